#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

class QWidget;

namespace db {
class Connection;
class LockedRow;
} // namespace db

// The fixed-field discharge bill as stored and posted: its value set, the save of a new bill and
// the update of a saved one (the bill row, its charge lines, its receipt links, its ledger voucher
// and the closing of the stay, all in one transaction), and the re-posting of every bill. The
// window gathers the values from its fields and shows the messages; everything that is written
// is written here, so the window's save and the re-posting share one path.
namespace bill_fixed {

// The fee boxes of the bill, in the order of the bill row's columns.
enum class Fee {
    Package,
    Surgeon,
    AssistantSurgeon,
    Anesthesia,
    OTCharges,
    Visits,
    RoomCharges,
    AdmissionFee,
    Recovery,
    ECG,
    Ligasure,
    AcHeater,
    Refill,
    ServiceCharges,
    Medicine,
    PharmacyRet,
    OtherConsultant,
    BTProcedure,
    HService1,
    HService2,
    HService3,
    HService4
};
inline constexpr int kFeeCount = 22;

// One fee: its box, the bill row's column that stores it, the charge type of its charge line (0:
// no line) with the line's text and sign, and how it is posted (no prefix: not posted; the
// credit goes to the doctor's account or to the income account of the charge type).
struct FeeSpec {
    Fee fee;
    const char* box;
    const char* column;
    int chargesId;
    const char* lineText;
    int lineSign;
    const char* postingPrefix;
    bool doctorCredit;
};
// The 22 fees in column order (which is also the order of the lines and of the postings).
const QList<FeeSpec>& BillFees();

// A bill's values: what the window shows, or what a stored bill holds.
struct BillValues {
    QDateTime admitDate;     // the stay's admission date and time
    QDateTime dischargeDate; // the bill's discharge date and time
    qint64 sessionId = 0;
    qint64 shiftId = 0; // 0: none
    qint64 patientId = 0;
    qint64 doctorId = 0; // PartyID
    qint64 roomId = 0;
    QString roomType;
    QString remarks;     // as typed: the save removes its line breaks
    QString patientText; // the patient number as shown, for the voucher lines' remarks
    QString patientName;
    QString doctorName; // also what a refusal names for the doctor's account
    std::array<double, kFeeCount> fees{};
    double totalReceipts = 0;
    double balance = 0;
    double totalCharges = 0;
    double discount = 0;
    double totalAmount = 0;
    QList<qint64> receipts; // the ReceiptIDs of the receipts grid, in its order
    QList<qint64> expenses; // those of the expenses grid
    // The amounts the grids listed, one per document in their order, which the save holds the
    // documents to (InsertBillLinks); empty: not compared.
    QList<double> receiptAmounts;
    QList<double> expenseAmounts;
    // The number New proposed: remarks left as "Hopital Services V.No. " and it name the number
    // stored instead when the save takes another.
    qint64 shownNumber = 0;

    double fee(Fee f) const { return fees[static_cast<size_t>(f)]; }
    void setFee(Fee f, double value) { fees[static_cast<size_t>(f)] = value; }
    // "<patient number>-<patient name> (<doctor name>)", the tail of every voucher line's remark.
    QString partyText() const;
};

// Reads every fee from its box, by the box's name (`valueOf` answers 0 for a box it lacks).
void ReadFeeBoxes(const std::function<double(const char* box)>& valueOf, BillValues& v);

// The values of a stored bill, read from its row with the patient's and the doctor's names and
// its links; empty values when there is no such bill.
BillValues StoredBillValues(db::Connection& c, qint64 admitId);

inline const QString kBillRemarksPrefix = QStringLiteral("Hopital Services V.No. ");
inline const QString kStayNotFound = QStringLiteral(
    "The Admission Of This Bill Was Not Found. Please Load The Patient's Stay Again.");
// An update that names another stay than the bill's own (another patient, or another admission
// of its patient).
inline const QString kBillStayChanged = QStringLiteral(
    "This Bill Belongs To Another Admission. Its Patient And Admission Can't Be Changed...");
inline const QString kPostingAccountMissing =
    QStringLiteral("Posting Account Is Not Defined For: ");
inline const QString kBillsReposted =
    QStringLiteral("All Bills Accounts Vouchers has been updated...");

// The stay of a bill, by the patient (patientId) and the admission's date and time to the
// second (admitDate), for both bill windows, inside the caller's transaction. The stay must be
// there: exactly one 'ADMIT' row of it (still open when `stillOpen`), else db::SaveRefused with
// kStayNotFound. Closing gives every row of the stay (its admission and its bill) the bill's
// dischargeDate; reopening sets it back to NULL, so the stay can be billed again.
void RefuseMissingStay(db::Connection& c, const BillValues& v, bool stillOpen);
void CloseStay(db::Connection& c, const BillValues& v);
void ReopenStay(db::Connection& c, const BillValues& v);
// The bill deleted and the stay it closed open again: the patient's admission row, found by the
// admission moment the bill carries, as the save closed it. `bill` is the bill's row of
// data_PatientAdmitInfo as the caller's transaction locked it (a window's delete takes its record
// first), with its PatientID and AdmitDate; it is not locked again. db::RecordGone when there is
// no such bill. A row of another table, or one whose lock the transaction open on `c` does not
// hold, is a fault of the caller (std::logic_error).
void DeleteBillReopeningStay(db::Connection& c, const db::LockedRow& bill);

struct BillSaveResult {
    bool saved = false;
    qint64 admitId = 0; // the bill's key
    qint64 billNo = 0;  // its number as stored
    QString refusal;    // when not saved: the message to show as it stands (critical icon)
};

// A new bill or a changed one, each in one transaction of its own, committed only when every
// step passed; a refusal comes back in the result with nothing written, a database error is
// thrown (db::DbError) after the rollback. Nothing here processes window events: the window keeps
// the main window disabled around the call.
BillSaveResult SaveNewBill(db::Connection& c, const BillValues& v);
BillSaveResult UpdateBill(db::Connection& c, qint64 admitId, const BillValues& v);

// The same steps inside the caller's transaction; a refusal throws db::SaveRefused.
// A new bill: its number taken under the lock of the session's bill numbers (the highest + 1),
// the row, its lines and links, its voucher, then its stay closed; the stay must be the
// patient's open admission of that admission date and time. Returns the new key.
qint64 WriteNewBill(db::Connection& c, const BillValues& v);
// A saved bill: the row rewritten (number, session, user, type and voucher kept), its lines and
// links written again, its stay's discharge date rewritten, its voucher rebuilt in place. `bill`
// is the bill's row of data_PatientAdmitInfo as the caller's transaction locked it (a window's
// edit takes its record first; UpdateBill locks it itself), with its ReadOnly, DischargeDate,
// PatientID, AdmitDate and Type; it is not locked again, and a row of another table or one whose
// lock the transaction open on `c` does not hold is a fault of the caller (std::logic_error).
// Refused when the bill is gone (db::RecordGone), read-only or, while back dates may not be
// changed, discharged on another day than the working date ("This Record is Locked, So it Can't
// Be Changed..."), and when `v` names another stay than the one stored with the bill (its
// PatientID and AdmitDate): kBillStayChanged.
void WriteBillUpdate(db::Connection& c, const db::LockedRow& bill, const BillValues& v);
// The charge lines (one per fee above 0, none for the package fee) and the receipt links.
void WriteBillDetails(db::Connection& c, qint64 admitId, const BillValues& v);

// The bill's read-only voucher "HS-" + its number, dated on the discharge day, in the bill's
// session and the workstation's business unit: created on the first posting, then rebuilt in
// place (id and number kept) with its lines replaced; its id stored on the bill. Refused with
// "Posting Account Is Not Defined For: " and the account's name when a line is due on an account
// that is not an existing Detail account (the hospital bill debit account of the settings, the
// doctor's, a charge type's income account). Its lines are the pair of each posted fee above 0:
// the debit on the hospital bill debit account, the credit on the fee's account, both with the
// fee's prefix and the party text, no patient. The voucher is handed to the ledger whole
// (ledger::PostVouchers), which checks it before it writes it. Nothing happens when the bill
// does not exist.
void PostBillToLedger(db::Connection& c, qint64 admitId, const BillValues& v);

// Re-posts every bill that has a voucher from its stored values, one transaction per bill, each
// voucher keeping its business unit. Stops at the first refusal, the bills before it re-posted.
struct RepostResult {
    bool complete = false;
    int reposted = 0;
    QString message; // kBillsReposted when complete, else the refusal naming the bill's number
};
RepostResult RepostAllBills(db::Connection& c);

} // namespace bill_fixed
