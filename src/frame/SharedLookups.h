#pragma once

#include "platform/ui/CodeComboPair.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace ui {
class DataCombo;
}

// Small shared look-ups: a code typed by the user to its key, a key back to its code or name,
// an item to its rate. Each answers a fixed value when nothing is found (0 or an empty text), so a
// caller can write the result straight into a box. They read through db::gConnection and let a
// database error reach the caller.

// A key or code as the boxes show it: a whole number without a fraction ("120001", never
// "120001.0"), other values as their text, Null as an empty text.
QString KeyText(const QVariant& value);

qint64 GetPartyIDByCode(const QString& partyCode);
QString GetPartyCodeByID(qint64 partyID);
qint64 GetPartyIDByAccountNo(qint64 accountNo);
// A party's code box beside its combo: a typed code chooses the party with that code (a code no
// party has, none), a choice shows the party's code. `ownCodeWhileTyping`: the party a typed code
// chooses shows its own code at once (a typed leading zero goes; one more key that breaks the
// match empties the box and the choice).
ui::CodePairRules PartyCodeRules(bool ownCodeWhileTyping = false);
// A patient's number box beside his combo: a typed number chooses that patient (a number no
// patient has, none), a patient the user picks writes his number.
ui::CodePairRules PatientNumberRules();
qint64 GetEmployeeIDByCode(const QString& employeeCode);
QString GetEmployeeCodeByID(qint64 employeeID);
qint64 GetProductIDByCode(qint64 productCode);
QString GetProductCodeByID(qint64 productID);
// A product's code box beside its combo: a typed code chooses the product with that code (a code
// no product has, or one that is no whole number a code column holds, none), a choice shows the
// product's code.
ui::CodePairRules ProductCodeRules();
// rateKind 0: the sale price, 1: the purchase price; rounded to a whole number, halves to even.
qint64 GetProductRate(qint64 productID, int rateKind);
double GetChargesDefaultRate(qint64 chargesID);
double GetProductDefaultRate(qint64 productID);
QString GetPatientName(qint64 patientID);
// The room's hospital rate for a panel company of panel group 1, its panel rate otherwise;
// 0 when the room does not exist. A company without a row or group counts as group 1.
double GetRoomRate(qint64 roomID, qint64 panelCompanyID);

// Whole numbers of a comma-separated id list ("3, 5,8"); any part that is not a whole number
// makes the whole list empty, so no text ever reaches a statement.
QList<qint64> ParseIdList(const QString& ids);
