#include "services/OrderedServices.h"

#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include <optional>

namespace {

// A typed id: one whole number, or none (then no query is run for it).
std::optional<qint64> orderId(const QString& text) {
    const QList<qint64> ids = ParseIdList(text);
    if (ids.size() != 1)
        return std::nullopt;
    return ids.front();
}

// The item ids of a list, as bound values; empty when any part is not a whole number.
QVariantList orderItems(const QString& itemFilter) {
    QVariantList values;
    for (qint64 id : ParseIdList(itemFilter))
        values << id;
    return values;
}

// The patient's orders of the kind over the period of the date column; false when the patient
// or the item filter is not made of whole numbers.
bool ordersOf(db::Statement& s, const QString& orderPrefix, const QString& dateColumn,
              const QDate& fromDate, const QDate& toDate, const QString& patientID,
              const QString& itemFilter, bool byCategory) {
    const std::optional<qint64> patient = orderId(patientID);
    if (!patient)
        return false;
    s.add(QStringLiteral(" WHERE OrderNo LIKE ? AND PatientID = ?"),
          {orderPrefix + QLatin1Char('%'), *patient});
    s.addWholeDays(dateColumn, fromDate, toDate);
    if (itemFilter.trimmed().isEmpty())
        return true;
    if (byCategory) {
        const std::optional<qint64> category = orderId(itemFilter);
        if (!category)
            return false;
        s.add(QStringLiteral(
                  " AND ItemID IN (SELECT ProductID FROM vw_ProductsInfo WHERE CategoryID = ?)"),
              {*category});
        return true;
    }
    const QVariantList items = orderItems(itemFilter);
    if (items.isEmpty())
        return false;
    s.addIn(QStringLiteral("ItemID"), items);
    return true;
}

} // namespace

double GetOrderedQuantity(const QString& orderPrefix, const QDate& fromDate, const QDate& toDate,
                          const QString& patientID, const QString& itemFilter) {
    db::Statement s(QStringLiteral("SELECT SUM(QTY) AS Total FROM vw_Order"));
    const bool byCategory = orderPrefix.compare(QLatin1String("HS"), Qt::CaseInsensitive) != 0;
    if (!ordersOf(s, orderPrefix, QStringLiteral("EntryDateTime"), fromDate, toDate, patientID,
                  itemFilter, byCategory))
        return 0;
    return db::current().scalar(s.sql, s.params, 0.0).toDouble();
}

QString GetOrderRemarksSummary(const QString& orderPrefix, const QDate& fromDate,
                               const QDate& toDate, const QString& patientID,
                               const QString& itemFilter) {
    db::Statement s(
        QStringLiteral("SELECT COUNT(ChargesRemarks) AS Counter, ChargesRemarks FROM vw_Order"));
    if (!ordersOf(s, orderPrefix, QStringLiteral("OrderDate"), fromDate, toDate, patientID,
                  itemFilter, false))
        return {};
    // The orders without a remark come first on both engines, as the server the hospital's
    // orders come from sorts a NULL.
    s.add(QStringLiteral(" GROUP BY ChargesRemarks ORDER BY CASE WHEN ChargesRemarks IS NULL THEN "
                         "0 ELSE 1 END, ChargesRemarks"));
    db::RecordSet rs = db::current().query(s);
    QString out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.position() > 0)
            out += QStringLiteral(", ");
        out += QStringLiteral(" %1 %2")
                   .arg(rs.integer(QStringLiteral("Counter")))
                   .arg(rs.text(QStringLiteral("ChargesRemarks")));
    }
    return out;
}
