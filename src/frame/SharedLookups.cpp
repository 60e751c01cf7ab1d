#include "frame/SharedLookups.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

db::Connection& conn() { return db::current(); }

QVariant first(const QString& sql, const QVariantList& params) {
    return conn().scalar(sql, params, QVariant());
}

qint64 wholeOr0(const QVariant& v) {
    return v.isNull() ? 0 : static_cast<qint64>(db::roundWhole(v.toDouble()));
}

double realOr0(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString textOrEmpty(const QVariant& v) {
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Codes held as numbers read back as plain whole numbers, not "120001.0".
    if (ok && v.metaType().id() != QMetaType::QString && d == static_cast<double>(static_cast<qint64>(d)))
        return QString::number(static_cast<qint64>(d));
    return v.toString();
}

// A typed code that is not a whole number matches nothing: no query is run for it.
bool wholeNumber(const QString& text, qint64* value) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        *value = n;
    return ok;
}

// The half-open period of two days: [from 00:00, to + 1 day 00:00).
QVariantList period(const QDate& from, const QDate& to) {
    return {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
}

QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace

QString KeyText(const QVariant& value) { return textOrEmpty(value); }

qint64 GetPartyIDByCode(const QString& partyCode) {
    qint64 code = 0;
    if (!wholeNumber(partyCode, &code))
        return 0;
    return wholeOr0(first(QStringLiteral("SELECT PartyID FROM gen_PartiesInfo WHERE PartyCode = ?"),
                          {code}));
}

QString GetPartyCodeByID(qint64 partyID) {
    return textOrEmpty(
        first(QStringLiteral("SELECT PartyCode FROM gen_PartiesInfo WHERE PartyID = ?"), {partyID}));
}

ui::CodePairRules PartyCodeRules() {
    ui::CodePairRules rules;
    rules.codeOfChoice = [](const ui::DataCombo* combo) { return GetPartyCodeByID(combo->boundId()); };
    rules.keyOfCode = [](const QString& code) { return QString::number(GetPartyIDByCode(code)); };
    return rules;
}

qint64 GetPartyIDByAccountNo(qint64 accountNo) {
    return wholeOr0(first(QStringLiteral("SELECT PartyID FROM gen_PartiesInfo WHERE AccountNo = ?"),
                          {accountNo}));
}

qint64 GetEmployeeIDByCode(const QString& employeeCode) {
    qint64 code = 0;
    if (!wholeNumber(employeeCode, &code))
        return 0;
    return wholeOr0(
        first(QStringLiteral("SELECT EmployeeID FROM Employees WHERE EmployeeCode = ?"), {code}));
}

QString GetEmployeeCodeByID(qint64 employeeID) {
    return textOrEmpty(
        first(QStringLiteral("SELECT EmployeeCode FROM Employees WHERE EmployeeID = ?"), {employeeID}));
}

qint64 GetProductIDByCode(qint64 productCode) {
    return wholeOr0(first(QStringLiteral("SELECT ProductID FROM gen_ProductsInfo WHERE ProductCode = ?"),
                          {productCode}));
}

QString GetProductCodeByID(qint64 productID) {
    return textOrEmpty(first(
        QStringLiteral("SELECT ProductCode FROM gen_ProductsInfo WHERE ProductID = ?"), {productID}));
}

qint64 GetProductRate(qint64 productID, int rateKind) {
    QString sql;
    if (rateKind == 0)
        sql = QStringLiteral("SELECT SalePrice FROM gen_ProductsInfo WHERE ProductID = ?");
    else if (rateKind == 1)
        sql = QStringLiteral("SELECT UnitPrice AS SalePrice FROM gen_ProductsInfo WHERE ProductID = ?");
    else
        return 0; // no other price exists
    return wholeOr0(first(sql, {productID}));
}

double GetTestCategoryRate(qint64 testCategoryID) {
    return realOr0(first(
        QStringLiteral("SELECT TestRate FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
        {testCategoryID}));
}

double GetTestRate(qint64 testID) {
    return realOr0(first(QStringLiteral("SELECT TestRate FROM gen_TestsInfo WHERE TestID = ?"), {testID}));
}

double GetChargesDefaultRate(qint64 chargesID) {
    return realOr0(first(QStringLiteral("SELECT DefaultRate FROM gen_ChargesInfo WHERE ChargesID = ?"),
                         {chargesID}));
}

double GetProductDefaultRate(qint64 productID) {
    return realOr0(first(
        QStringLiteral("SELECT SalePrice AS DefaultRate FROM gen_ProductsInfo WHERE ProductID = ?"),
        {productID}));
}

QString GetPatientName(qint64 patientID) {
    return textOrEmpty(first(
        QStringLiteral("SELECT PatientName FROM gen_PatientsInfo WHERE PatientID = ?"), {patientID}));
}

QString GetTestDefaultValue(qint64 testID) {
    return textOrEmpty(
        first(QStringLiteral("SELECT DefaultValueT FROM gen_TestsInfo WHERE TestID = ?"), {testID}));
}

double GetRoomRate(qint64 roomID, qint64 panelCompanyID) {
    const QVariant group =
        first(QStringLiteral("SELECT GID AS GID FROM PanelCompany WHERE PanelCompanyID = ?"),
              {panelCompanyID});
    db::RecordSet room = conn().query(
        QStringLiteral("SELECT DefaultRate, PRate FROM gen_RoomInfo WHERE RoomID = ?"), {roomID});
    if (room.isEmpty())
        return 0;
    // A company without a group is charged like group 1: the hospital's own rate.
    const bool hospitalRate = group.isNull() || group.toInt() == 1;
    return realOr0(room.value(hospitalRate ? QStringLiteral("DefaultRate") : QStringLiteral("PRate")));
}

QList<qint64> ParseIdList(const QString& ids) {
    QList<qint64> out;
    const QStringList parts = ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (!ok)
            return {};
        out << n;
    }
    return out;
}

double GetOrderedQuantity(const QString& orderPrefix, const QDate& fromDate, const QDate& toDate,
                          const QString& patientID, const QString& itemFilter) {
    qint64 patient = 0;
    if (!wholeNumber(patientID, &patient))
        return 0;
    QString sql = QStringLiteral("SELECT SUM(QTY) AS Total FROM vw_Order WHERE OrderNo LIKE ? "
                                 "AND PatientID = ? AND EntryDateTime >= ? AND EntryDateTime < ?");
    QVariantList params{orderPrefix + QLatin1Char('%'), patient};
    params << period(fromDate, toDate);
    if (!itemFilter.trimmed().isEmpty()) {
        if (orderPrefix.compare(QLatin1String("HS"), Qt::CaseInsensitive) == 0) {
            const QList<qint64> items = ParseIdList(itemFilter);
            if (items.isEmpty())
                return 0;
            sql += QStringLiteral(" AND ItemID IN (%1)").arg(placeholders(items.size()));
            for (qint64 id : items)
                params << id;
        } else {
            qint64 category = 0;
            if (!wholeNumber(itemFilter, &category))
                return 0;
            sql += QStringLiteral(" AND ItemID IN (SELECT ProductID FROM vw_ProductsInfo "
                                  "WHERE CategoryID = ?)");
            params << category;
        }
    }
    return realOr0(first(sql, params));
}

QString GetOrderRemarksSummary(const QString& orderPrefix, const QDate& fromDate,
                               const QDate& toDate, const QString& patientID,
                               const QString& itemFilter) {
    qint64 patient = 0;
    if (!wholeNumber(patientID, &patient))
        return {};
    QString sql = QStringLiteral(
        "SELECT COUNT(ChargesRemarks) AS Counter, ChargesRemarks FROM vw_Order "
        "WHERE OrderNo LIKE ? AND PatientID = ? AND OrderDate >= ? AND OrderDate < ?");
    QVariantList params{orderPrefix + QLatin1Char('%'), patient};
    params << period(fromDate, toDate);
    if (!itemFilter.trimmed().isEmpty()) {
        const QList<qint64> items = ParseIdList(itemFilter);
        if (items.isEmpty())
            return {};
        sql += QStringLiteral(" AND ItemID IN (%1)").arg(placeholders(items.size()));
        for (qint64 id : items)
            params << id;
    }
    sql += QStringLiteral(" GROUP BY ChargesRemarks ORDER BY ChargesRemarks");
    db::RecordSet rs = conn().query(sql, params);
    QString out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.position() > 0)
            out += QStringLiteral(", ");
        out += QStringLiteral(" %1 %2").arg(rs.integer(QStringLiteral("Counter")))
                   .arg(rs.text(QStringLiteral("ChargesRemarks")));
    }
    return out;
}

double GetPatientBalance(qint64 patientID, int amountKind, int statusFilter,
                         const QList<qint64>& pharmacyReceiptIDs) {
    if (patientID <= 0 || amountKind < 0 || amountKind > 3 || statusFilter < 0 || statusFilter > 1)
        return 0;
    const QString patientText = QString::number(patientID);

    double recovery = 0;
    if (!pharmacyReceiptIDs.isEmpty()) {
        QVariantList params{patientID};
        for (qint64 id : pharmacyReceiptIDs)
            params << id;
        recovery = realOr0(first(
            QStringLiteral("SELECT COALESCE(SUM(IncomeReceipt), 0) - COALESCE(SUM(ExpReceipt), 0) "
                           "FROM vw_PatientsIncome WHERE PatientID = ? AND ReceiptTypeID IN (%1)")
                .arg(placeholders(pharmacyReceiptIDs.size())),
            params));
    }
    // Only documents not settled in cash at the counter count, each with its whole net amount.
    const QString medicines = QStringLiteral(
        "SELECT COALESCE(SUM(GrossAmount), 0) - COALESCE(SUM(SpecialDiscount), 0) "
        "FROM data_SalesInfo WHERE SalesID > 0 AND Type = ? AND CustomerName = ? "
        "AND COALESCE(GrossAmount, 0) - COALESCE(SpecialDiscount, 0) - COALESCE(CashReceived, 0) <> 0");
    const double net = realOr0(first(medicines, {QStringLiteral("SALES"), patientText}));
    const double netReturn = realOr0(first(medicines, {QStringLiteral("SRETURN"), patientText}));

    const QString status =
        statusFilter == 0 ? QStringLiteral("Type = 'ADMIT' AND DischargeDate IS NULL")
                          : QStringLiteral("Type = 'DISCHARGE'");
    const int rows = first(QStringLiteral("SELECT COUNT(*) FROM vw_PatientsCurrentStatus "
                                          "WHERE PatientID = ? AND %1")
                               .arg(status),
                           {patientID})
                         .toInt();
    if (rows == 0)
        return 0; // no stay of that status: an out-patient has no medicine balance here

    double figure = 0;
    switch (amountKind) {
    case 0:
        figure = net - (recovery + netReturn);
        break;
    case 1:
        figure = net;
        break;
    case 2:
        figure = recovery + netReturn;
        break;
    case 3:
        figure = netReturn;
        break;
    }
    return db::roundWhole(figure);
}

void UpdatePreviousTestResults(qint64 patientTestID, qint64 patientID, const QDateTime& sampleDate) {
    db::Connection& c = conn();
    db::RecordSet lines = c.query(
        QStringLiteral("SELECT PatientTestID, PatientTestDetailID, TestID FROM data_PatientTestsDetail "
                       "WHERE PatientTestID = ?"),
        {patientTestID});
    const QLocale locale;
    const auto asText = [&locale](const QVariant& v) -> QString {
        if (v.isNull())
            return {};
        const QDateTime dt = db::toDateTime(v);
        if (!dt.isValid())
            return v.toString();
        if (dt.time() == QTime(0, 0))
            return locale.toString(dt.date(), QLocale::ShortFormat);
        return locale.toString(dt, QLocale::ShortFormat);
    };
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        if (lines.isNull(QStringLiteral("TestID")))
            continue; // a category-only line has no test to look back on
        db::RecordSet earlier = c.query(
            QStringLiteral(
                "SELECT i.PatientReportDate, d.PatientValue FROM data_PatientTestsDetail d "
                "INNER JOIN data_PatientTestsInfo i ON i.PatientTestID = d.PatientTestID "
                "WHERE i.PatientTestID <> ? AND i.PatientID = ? AND i.SampleDate < ? "
                "AND d.TestID = ? ORDER BY i.PatientTestID DESC LIMIT 2"),
            {patientTestID, patientID, sampleDate, lines.value(QStringLiteral("TestID"))});
        if (earlier.isEmpty())
            continue;
        QString head2 = asText(earlier.value(QStringLiteral("PatientReportDate")));
        QString value2 = earlier.text(QStringLiteral("PatientValue"));
        QString head3;
        QString value3;
        earlier.moveNext();
        if (!earlier.eof()) {
            head3 = asText(earlier.value(QStringLiteral("PatientReportDate")));
            value3 = earlier.text(QStringLiteral("PatientValue"));
        }
        c.execute(QStringLiteral("UPDATE data_PatientTestsDetail SET Head2 = ?, PatientValue2 = ?, "
                                 "Head3 = ?, PatientValue3 = ? WHERE PatientTestDetailID = ?"),
                  {head2, value2, head3, value3, lines.value(QStringLiteral("PatientTestDetailID"))});
    }
}
