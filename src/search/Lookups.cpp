/*
 * Translates between the codes people type and the keys of their tables, one scalar query a call.
 * Codes given as text pass wholeCode first, then keyOf or codeOf turns the single value found into
 * a number or a display text. Database errors are not caught here and reach the caller.
 */
#include "search/Lookups.h"

#include "platform/db/Connection.h"

namespace search {

namespace {

QVariant firstValue(const char* sql, const QVariant& key) {
    if (!db::gConnection)
        throw db::DbError(QStringLiteral("The database connection is not open."), QString());
    return db::gConnection->scalar(QString::fromLatin1(sql), {key});
}

// Null, which is also what an unknown code comes to, becomes 0, so callers test for 0.
qint64 keyOf(const char* sql, const QVariant& code) {
    const QVariant v = firstValue(sql, code);
    return v.isNull() ? 0 : qRound64(v.toDouble());
}

QString codeOf(const char* sql, qint64 key) {
    return keyText(firstValue(sql, key));
}

bool wholeCode(const QString& text, qint64* code) {
    bool ok = false;
    *code = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

QString keyText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A string stays as it is, so "007" keeps its zeros; a numeric 120001.0 becomes "120001",
    // while 12.5 fails the comparison and keeps its fraction.
    if (ok && value.metaType().id() != QMetaType::QString &&
        d == static_cast<double>(static_cast<qint64>(d)))
        return QString::number(static_cast<qint64>(d));
    return value.toString();
}

qint64 GetPartyIDByCode(const QString& partyCode) {
    qint64 code = 0;
    return wholeCode(partyCode, &code)
               ? keyOf("SELECT PartyID FROM gen_PartiesInfo WHERE PartyCode = ?", code)
               : 0;
}

QString GetPartyCodeByID(qint64 partyID) {
    return codeOf("SELECT PartyCode FROM gen_PartiesInfo WHERE PartyID = ?", partyID);
}

qint64 GetEmployeeIDByCode(const QString& employeeCode) {
    qint64 code = 0;
    return wholeCode(employeeCode, &code)
               ? keyOf("SELECT EmployeeID FROM Employees WHERE EmployeeCode = ?", code)
               : 0;
}

QString GetEmployeeCodeByID(qint64 employeeID) {
    return codeOf("SELECT EmployeeCode FROM Employees WHERE EmployeeID = ?", employeeID);
}

qint64 GetProductIDByCode(qint64 productCode) {
    return keyOf("SELECT ProductID FROM gen_ProductsInfo WHERE ProductCode = ?", productCode);
}

QString GetProductCodeByID(qint64 productID) {
    return codeOf("SELECT ProductCode FROM gen_ProductsInfo WHERE ProductID = ?", productID);
}

} // namespace search
