#pragma once

#include "bill_fixed/BillSave.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class RecordSet;
} // namespace db

// The record sources of the fixed-field bill's two prints on the hospital services bill layout:
// the saved bill, read from its row and charge lines, and the estimate, built in memory from the
// window's boxes. Both give the same 20 columns in the same positions (the layout binds them by
// position), the estimate under names of its own.
namespace bill_fixed {

inline const QString kHospitalBillTitle = QStringLiteral("Hospital Services Bill");
inline const QString kBillEstimateTitle = QStringLiteral("Hospital Services Bill *** ESTIMATE ***");

// Formula fields 1 to 3 of both prints: the company's name, "Date: " and the admission day as
// dd-MMM-yyyy, the letter-head footer.
QStringList BillPrintFormulas(const QDate& admitDate);

// The saved bill: one row per charge line (the bill row outer-joined to its room, doctor,
// patient and lines, each line to its charge type), one row with empty line columns when it has
// none. `summary` ("Summary Bill") leaves out the lines of amount 0, and so a bill without lines.
// Column 20 (`Advance`) is the advance received, or the bill's receipts when none is stored. After
// the twenty, read by name, what the window shows besides, under its captions: TotalAmountCaption
// ("Net Bill Amount") and AdvanceCaption ("Total Receipts") for columns 18 and 20, TotalExpenses
// (the refunds the bill counts) and Balance (the remaining dues).
db::RecordSet HospitalBillSource(db::Connection& c, qint64 admitId, bool summary);

// What the estimate takes from the window beside the bill's values: the texts as shown.
struct BillEstimateTexts {
    QString number{};  // txt_VNo
    QString age{};     // txt_Age
    QString gender{};  // Cbo_Gender
    QString nicNo{};   // txt_NICNo
    QString phone{};   // txt_Phone
    QString address{}; // txt_Address
    QString room{};    // dbc_Room
};
// The estimate: line 1 (the surgeon fee) always, lines 2 to 20 only when their fee is above 0,
// each numbered by its place (AdmitID) and titled as the estimate titles it; every other column
// the same on every line. Column 3 is the admission date as text in the workstation's short date
// form with the time unless it is midnight; column 4 is NULL. Typed text stays data: nothing of
// it reaches a statement.
db::RecordSet BillEstimateSource(const BillValues& v, const BillEstimateTexts& t);

} // namespace bill_fixed
