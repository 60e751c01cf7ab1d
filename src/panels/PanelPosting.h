#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace panels {

// A panel bill as its two vouchers book it, taken from the bill window at the save.
struct PanelVoucherValues {
    qint64 entryNumber = 0; // both vouchers are "PJ-" + the entry number
    qint64 sessionId = 0;
    qint64 businessUnitId = 0;
    QDate journalDate; // the discharge date
    QDate bankDate;    // the cheque date
    qint64 panelCompanyId = 0;
    QString panelCompanyName; // as the window shows it, named when its account is missing
    qint64 incomeAccount = 0;
    qint64 bankAccount = 0;
    qint64 taxAccount = 0;
    qint64 debtsAccount = 0;
    double claimed = 0;
    double gross = 0;
    double tax = 0;
    double net = 0;
    double debts = 0;
    QString chequeNo;
    QString patientText; // the MR number as typed, "-", the patient's name
    qint64 patientId = 0;
};

// The labels of the account lists, as a refusal names them.
inline const char* const kIncomeAccountLabel = "Panel income A/c";
inline const char* const kBankAccountLabel = "Bank Deposit A/c";
inline const char* const kTaxAccountLabel = "W.Holding Tax A/c";
inline const char* const kDebtsAccountLabel = "Bad Debts A/c";

// Posts bill `panelId` inside the caller's transaction: the journal voucher (the company's
// receivable debited, the panel income credited with the claim; "Panel Hospital Bill Accounts
// Entry", dated on the discharge date) and the bank voucher (the bank debited with the net
// deposit, the tax account with the tax, the company credited with the gross; the bad debts
// account debited and the company credited with the bad debts; "Panel Hospital Bill Bank
// Accounts Entry", dated on the cheque date, with its bank account). Both read-only, numbered
// "PJ-" + the entry number, their headers written on every save, their lines only for amounts
// above 0, rewritten in place (ids kept) and their ids stored on the bill; a stored id whose
// voucher is gone gets a new header.
//
// Refused with db::SaveRefused before anything is written: a line's account that is not an
// existing Detail account ("Posting Account Is Not Defined For: " + the list's label, or the
// company's name), and a bank voucher whose debits and credits differ ("Panel Voucher Is Not
// Balanced. The Bill Is Not Saved."). Both vouchers are then handed to the ledger whole
// (ledger::PostVouchers), which checks them before it writes them. Nothing happens when the bill
// does not exist.
void PostPanelBill(db::Connection& c, qint64 panelId, const PanelVoucherValues& v);

// Deletes both vouchers of bill `panelId` (lines and headers) inside the caller's transaction; a
// bill without vouchers (raised by the discharge bill) has nothing to delete.
void DeletePanelVouchers(db::Connection& c, qint64 panelId);

} // namespace panels
