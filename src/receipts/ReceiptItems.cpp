/*
 * Offers, stores and reads back the products attached to a receipt. The receipt type picks a
 * product category, and that category's products become the entries ReceiptTypeItems returns, with
 * the rate inside their text. RemarksWithItems works on such texts alone, while saving and reading
 * back deal in product ids. SaveReceiptItems only adds lines, so replacing a receipt's items needs
 * DeleteReceiptItems first.
 */
#include "receipts/ReceiptItems.h"

#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"

#include <QSet>

namespace receipts {

std::optional<int> ItemCategoryOfType(qint64 receiptTypeId) {
    switch (receiptTypeId) {
    case 4:
        return 4;
    case 8:
        return 7;
    case 10:
        return 8;
    default:
        return std::nullopt;
    }
}

QList<ReceiptItem> ReceiptTypeItems(db::Connection& c, qint64 receiptTypeId, int patientType) {
    const std::optional<int> category = ItemCategoryOfType(receiptTypeId);
    if (!category)
        return {};
    // The price column is ours to choose, never typed text.
    const QString price =
        patientType == 0 ? QStringLiteral("SalePrice") : QStringLiteral("UnitPrice");
    // A column name can't be a bound parameter, so it goes in through arg while the category stays
    // bound. ProductID settles the order of equal titles.
    db::RecordSet r =
        c.query(QStringLiteral("SELECT ProductID, ProductTitle, %1 AS Price FROM gen_ProductsInfo "
                               "WHERE CategoryID = ? ORDER BY ProductTitle, ProductID")
                    .arg(price),
                {*category});
    QList<ReceiptItem> items;
    for (db::RecordSet row = r; !row.eof(); row.moveNext()) {
        const QVariant p = row.value(QStringLiteral("Price"));
        ReceiptItem item;
        item.productId = row.integer(QStringLiteral("ProductID"));
        // The rate Insert adds for the entry, so the list never shows one amount and adds another.
        item.text = row.text(QStringLiteral("ProductTitle")) + QLatin1Char('-') +
                    QString::number(p.isNull() ? 0 : qint64(db::roundWhole(p.toDouble())));
        items << item;
    }
    return items;
}

void SaveReceiptItems(db::Connection& c, qint64 receiptId, const QList<qint64>& productIds) {
    // Serves only to spot repeats; the loop follows the list, so the ids 5, 3, 5 write 5, then 3.
    QSet<qint64> written;
    for (qint64 productId : productIds) {
        if (written.contains(productId))
            continue;
        written.insert(productId);
        c.execute(QStringLiteral(
                      "INSERT INTO data_ReceiptDetail (ReceiptID, ItemID, Rate) VALUES (?, ?, ?)"),
                  {receiptId, productId, GetProductRate(productId, 0)});
    }
}

void DeleteReceiptItems(db::Connection& c, qint64 receiptId) {
    c.execute(QStringLiteral("DELETE FROM data_ReceiptDetail WHERE ReceiptID = ?"), {receiptId});
}

QList<qint64> StoredReceiptItems(db::Connection& c, qint64 receiptId) {
    db::RecordSet r = c.query(
        QStringLiteral(
            "SELECT ItemID FROM data_ReceiptDetail WHERE ReceiptID = ? ORDER BY ReceiptDetailID"),
        {receiptId});
    QList<qint64> ids;
    for (db::RecordSet row = r; !row.eof(); row.moveNext())
        ids << row.integer(QStringLiteral("ItemID"));
    return ids;
}

QString RemarksWithItems(const QString& remarks, QString& appended, const QStringList& itemTexts) {
    QString base = remarks;
    // With `appended` ", A-100", the remarks "Paid, A-100" are cut to "Paid", and the texts A-100
    // and B-50 then give "Paid, A-100 + B-50". Remarks whose end was edited no longer match and
    // are left whole.
    if (!appended.isEmpty() && base.endsWith(appended))
        base.chop(appended.size());
    QString part;
    for (const QString& text : itemTexts)
        part += (part.isEmpty() ? QStringLiteral(", ") : QStringLiteral(" + ")) + text;
    appended = part;
    return base + part;
}

} // namespace receipts
