#pragma once

#include "platform/ui/CodeComboPair.h"

#include <QDate>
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
// party has, none), a choice shows the party's code.
ui::CodePairRules PartyCodeRules();
qint64 GetEmployeeIDByCode(const QString& employeeCode);
QString GetEmployeeCodeByID(qint64 employeeID);
qint64 GetProductIDByCode(qint64 productCode);
QString GetProductCodeByID(qint64 productID);
// rateKind 0: the sale price, 1: the purchase price; rounded to a whole number, halves to even.
qint64 GetProductRate(qint64 productID, int rateKind);
double GetTestCategoryRate(qint64 testCategoryID);
double GetTestRate(qint64 testID);
double GetChargesDefaultRate(qint64 chargesID);
double GetProductDefaultRate(qint64 productID);
QString GetPatientName(qint64 patientID);
QString GetTestDefaultValue(qint64 testID);
// The room's hospital rate for a panel company of panel group 1, its panel rate otherwise;
// 0 when the room does not exist. A company without a row or group counts as group 1.
double GetRoomRate(qint64 roomID, qint64 panelCompanyID);

// Whole numbers of a comma-separated id list ("3, 5,8"); any part that is not a whole number
// makes the whole list empty, so no text ever reaches a statement.
QList<qint64> ParseIdList(const QString& ids);

// Order queries over vw_Order for one patient. The period is half-open: from `fromDate` 00:00
// to the day after `toDate` 00:00, so nothing entered in the last minute of a day is lost.
// `itemFilter`: for "HS" orders a list of item ids, for the other kinds a product category id.
double GetOrderedQuantity(const QString& orderPrefix, const QDate& fromDate, const QDate& toDate,
                          const QString& patientID, const QString& itemFilter);
QString GetOrderRemarksSummary(const QString& orderPrefix, const QDate& fromDate,
                               const QDate& toDate, const QString& patientID,
                               const QString& itemFilter);

// One figure of an admitted (statusFilter 0) or discharged (1) patient's medicine account:
// amountKind 0 Balance, 1 TotalMedicineBill, 2 TotalReceipts, 3 TotalMedicineBillReturn; rounded
// to a whole number. `pharmacyReceiptIDs` are the receipt types whose receipts pay for medicines.
// No patient (0 or less) gives 0.
double GetPatientBalance(qint64 patientID, int amountKind, int statusFilter,
                         const QList<qint64>& pharmacyReceiptIDs);

// Writes each line's two previous results of the same test (of earlier-sampled bookings of the
// patient, the most recently entered first) into the new booking's history columns. Runs inside
// the caller's save transaction.
void UpdatePreviousTestResults(qint64 patientTestID, qint64 patientID, const QDateTime& sampleDate);
