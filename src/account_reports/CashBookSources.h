#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// The books of cash: the record sources of the cash book, the daily transactions book and the
// cash in hand ledger, and the cash accounts and opening cash they share.
//
// Every source is one shape: an outer SELECT over a derived table TEMPTABLE, the UNION ALL of
// branches over the voucher lines with their vouchers' columns. Each branch takes the session, unit
// and period of the window's filters; the outer SELECT picks TEMPTABLE's columns by name. A branch
// delivers the line's amounts as stored, or exchanged (its credit under Debit and its debit under
// Credit, its DrOrCr exchanged with them), so that a journal line reads as the cash book's receipt
// or payment and its Dr/Cr names the column its amount stands in. The books' main
// sources also carry the cash after each row as the ledger holds it (CashForm::Running), which
// the layouts print as the running cash balance, closing on ClosingCash.
namespace account_reports {

// The cash accounts of the books: with a unit chosen that unit's own cash account (gCashAccount
// when it has none); with none, gCashAccount together with every unit's cash account, since each
// unit's cash vouchers post on its own. A line on any of them is a cash line, never a contra line.
QList<qint64> CashAccounts(db::Connection& connection, std::optional<qint64> businessUnit);
QList<qint64> CashAccounts(const frame::ReportWindow& window);
// The cash at the start of the window's From date (or of `from`): the sum of the cash accounts'
// openings, each read by the subsystem's one opening rule.
double OpeningCash(const frame::ReportWindow& window);
double OpeningCash(const frame::ReportWindow& window, const QDate& from);
// The cash at the end of the window's To date, as the ledger holds it: the opening cash and
// every line on the cash accounts over the period, whatever the voucher and whichever unit wrote
// it, so that a day's closing is the next day's opening.
double ClosingCash(const frame::ReportWindow& window);

// " AND column IN (?, ...)" over the cash accounts (`onCash`), or NOT IN: the cash lines, or
// the contra lines.
void AddCashAccountsCondition(db::Statement& statement, const QList<qint64>& cashAccounts,
                              bool onCash, const QString& column = QStringLiteral("v.AccountNo"));

// One branch of a source: which lines of which vouchers it takes, and how.
struct CashBranch {
    // Cash vouchers ("CP-", "CR-"), the others, or the cash vouchers an inventory document's
    // posting wrote (their SalesVNo the document's number: "PV-", "PR-", "SV-", "SR-" + number).
    enum class Vouchers { Cash, Other, Inventory };
    // The lines not on a cash account, those on one, or both.
    enum class Lines { Contra, Cash, All };
    // Vouchers typed by hand (ReadOnly 0), written by a posting (1), or both.
    enum class Entry { Any, Typed, System };
    Vouchers vouchers = Vouchers::Cash;
    Lines lines = Lines::Contra;
    Entry entry = Entry::Any;
    QString side{};    // only the lines of this DrOrCr
    QString nonZero{}; // only the lines whose amount of this name ("Debit", "Credit") is not 0
    bool exchanged = false;
    // One row per day and contra account with the summed amounts: VoucherID 786, VoucherNo
    // "MMC-CR" (the day's cash taken on inventory documents).
    bool dailySums = false;
};

// The outer forms of a source.
enum class CashForm {
    Detailed,   // the listed columns, by date, voucher and line
    Summarised, // one row per account: the sums of Debit and Credit, the other columns Null
    // The detailed rows and, last, CashBalance: the cash after the row as the ledger holds it,
    // from the opening cash. Every line on a cash account counts, listed or not: a row's own
    // cash at its line (a contra line of a cash voucher the cash it took, a cash line its amount,
    // any other line none), a voucher's cash its rows leave uncounted (a system voucher no branch
    // lists, the cash line of a journal listed by its other lines) before its first row.
    Running,
};

// The statement: the branches in their order, the outer columns (TEMPTABLE's names, or
// expressions named as the layout reads them) and the form.
db::Statement CashLinesSource(const frame::ReportWindow& window, const QList<CashBranch>& branches,
                              const QStringList& columns, CashForm form = CashForm::Detailed);

// The outer VoucherNo of the sources with documents: the voucher's number, a comma and the
// document's number when the row has one ("CP-12,PV-34").
inline const QString kVoucherNoWithDocument = QStringLiteral(
    "CASE WHEN SalesVNo IS NULL THEN VoucherNo ELSE VoucherNo || ',' || SalesVNo END AS VoucherNo");

} // namespace account_reports
