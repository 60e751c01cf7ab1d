/*
 * Each look-up here runs one parameterised SELECT through the current connection, and small
 * converters turn its value into a key, a rate or a text, with null becoming 0 or an empty text.
 * Codes typed by the user are parsed as whole numbers before a query is built. The three rule
 * builders wrap these look-ups in callbacks with which a code box and its combo find each other's
 * value. Nothing is cached and no error is caught here, so a call reflects the database as it
 * stands and a failure passes to the caller.
 */
#include "frame/SharedLookups.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"

#include <QRegularExpression>

namespace {

db::Connection& conn() {
    return db::current();
}

// The fallback is a null QVariant, so a missing row and a NULL column look the same to the
// converters below.
QVariant first(const QString& sql, const QVariantList& params) {
    return conn().scalar(sql, params, QVariant());
}

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Keys pass through here too and
// come out unchanged, being whole already.
qint64 wholeOr0(const QVariant& v) {
    return v.isNull() ? 0 : static_cast<qint64>(db::roundWhole(v.toDouble()));
}

double realOr0(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// The type test keeps text columns as stored: the string "007" stays "007", although it parses as
// a number. A double 120001.0 becomes "120001", while 12.5 fails the whole-number comparison and
// keeps its fraction.
QString textOrEmpty(const QVariant& v) {
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Codes held as numbers read back as plain whole numbers, not "120001.0".
    if (ok && v.metaType().id() != QMetaType::QString &&
        d == static_cast<double>(static_cast<qint64>(d)))
        return QString::number(static_cast<qint64>(d));
    return v.toString();
}

// A typed code that is not a whole number matches nothing: no query is run for it.
bool wholeNumber(const QString& text, qint64* value) {
    bool ok = false;
    // Blanks around the number are accepted, and so are leading zeros: " 0042 " gives 42. Text
    // beyond the 64-bit range fails like a word does, and then *value is left untouched.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        *value = n;
    return ok;
}

} // namespace

QString KeyText(const QVariant& value) {
    return textOrEmpty(value);
}

qint64 GetPartyIDByCode(const QString& partyCode) {
    qint64 code = 0;
    if (!wholeNumber(partyCode, &code))
        return 0;
    return wholeOr0(
        first(QStringLiteral("SELECT PartyID FROM gen_PartiesInfo WHERE PartyCode = ?"), {code}));
}

QString GetPartyCodeByID(qint64 partyID) {
    return textOrEmpty(first(
        QStringLiteral("SELECT PartyCode FROM gen_PartiesInfo WHERE PartyID = ?"), {partyID}));
}

ui::CodePairRules PartyCodeRules(bool ownCodeWhileTyping) {
    ui::CodePairRules rules;
    rules.rewritesTypedCode = ownCodeWhileTyping;
    rules.codeOfChoice = [](const ui::DataCombo* combo) {
        return GetPartyCodeByID(combo->boundId());
    };
    // A code without a party yields the key text "0", not an empty text.
    rules.keyOfCode = [](const QString& code) { return QString::number(GetPartyIDByCode(code)); };
    return rules;
}

ui::CodePairRules PatientNumberRules() {
    ui::CodePairRules rules;
    // The typed number serves as the key itself, so no query is needed in this direction.
    rules.keyOfCode = [](const QString& code) { return QString::number(ui::leadingWhole(code)); };
    rules.followEveryChoice = false;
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
    return textOrEmpty(first(
        QStringLiteral("SELECT EmployeeCode FROM Employees WHERE EmployeeID = ?"), {employeeID}));
}

qint64 GetProductIDByCode(qint64 productCode) {
    return wholeOr0(
        first(QStringLiteral("SELECT ProductID FROM gen_ProductsInfo WHERE ProductCode = ?"),
              {productCode}));
}

QString GetProductCodeByID(qint64 productID) {
    return textOrEmpty(
        first(QStringLiteral("SELECT ProductCode FROM gen_ProductsInfo WHERE ProductID = ?"),
              {productID}));
}

ui::CodePairRules ProductCodeRules() {
    ui::CodePairRules rules;
    rules.codeOfChoice = [](const ui::DataCombo* combo) {
        return GetProductCodeByID(combo->boundId());
    };
    rules.keyOfCode = [](const QString& code) {
        // Product codes are 32-bit whole numbers: any other text names no product.
        bool ok = false;
        // toInt also refuses numbers outside 32 bits: "3000000000" gives the key "0" without a
        // query.
        const int n = code.trimmed().toInt(&ok);
        return QString::number(ok ? GetProductIDByCode(n) : 0);
    };
    return rules;
}

// The price is rounded to a whole number, so a SalePrice of 12.5 comes back as 12;
// GetProductDefaultRate reads the same column and keeps the fraction.
qint64 GetProductRate(qint64 productID, int rateKind) {
    QString sql;
    if (rateKind == 0)
        sql = QStringLiteral("SELECT SalePrice FROM gen_ProductsInfo WHERE ProductID = ?");
    else if (rateKind == 1)
        sql = QStringLiteral(
            "SELECT UnitPrice AS SalePrice FROM gen_ProductsInfo WHERE ProductID = ?");
    else
        return 0; // no other price exists
    return wholeOr0(first(sql, {productID}));
}

double GetChargesDefaultRate(qint64 chargesID) {
    return realOr0(
        first(QStringLiteral("SELECT DefaultRate FROM gen_ChargesInfo WHERE ChargesID = ?"),
              {chargesID}));
}

double GetProductDefaultRate(qint64 productID) {
    return realOr0(first(
        QStringLiteral("SELECT SalePrice AS DefaultRate FROM gen_ProductsInfo WHERE ProductID = ?"),
        {productID}));
}

QString GetPatientName(qint64 patientID) {
    return textOrEmpty(
        first(QStringLiteral("SELECT PatientName FROM gen_PatientsInfo WHERE PatientID = ?"),
              {patientID}));
}

// The company's group is read first and then picks the column: group 1 takes DefaultRate, group 3
// takes PRate. A NULL in the chosen column gives 0; the other rate is not tried.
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
    return realOr0(
        room.value(hospitalRate ? QStringLiteral("DefaultRate") : QStringLiteral("PRate")));
}

// Order and duplicates are kept. "3,,5" gives 3 and 5 because empty parts are skipped, but "3, ,5"
// gives an empty list: the blank part is not empty when split and fails as a number once trimmed.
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
