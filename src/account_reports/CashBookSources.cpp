#include "account_reports/CashBookSources.h"

#include "account_reports/AccountReportForm.h"
#include "frame/Settings.h"
#include "inventory_master/DocumentKinds.h"
#include "ledger/AccountBalances.h"
#include "ledger/LedgerSql.h"
#include "ledger/Lookups.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <algorithm>

namespace account_reports {

namespace {

// A cash voucher ("CP-", "CR-") of the lines named `alias`.
QString cashVoucher(const QString& alias) {
    return QStringLiteral("(%1.VoucherNo LIKE 'CP-%' OR %1.VoucherNo LIKE 'CR-%')").arg(alias);
}
const QString kCashVoucher = cashVoucher(QStringLiteral("v"));

int sessionOf(const frame::ReportWindow& w) {
    return static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
}

// What a listed line moves of the cash as the running balance counts it there, debit positive: a
// line on a cash account its own amount, a contra line of a cash voucher what the voucher's cash
// lines took against it, any other line nothing (its voucher's cash is counted before its lines,
// with every cash line no row lists).
db::Statement cashStep(const CashBranch& b, const QList<qint64>& cash) {
    const QString contra = b.vouchers == CashBranch::Vouchers::Other
                               ? QStringLiteral("0")
                               : QStringLiteral("v.Credit - v.Debit");
    switch (b.lines) {
    case CashBranch::Lines::Cash:
        return db::Statement(QStringLiteral("v.Debit - v.Credit"));
    case CashBranch::Lines::Contra:
        return db::Statement(contra);
    case CashBranch::Lines::All:
        break;
    }
    db::Statement s(QStringLiteral("CASE WHEN 0 = 0"));
    AddCashAccountsCondition(s, cash, true);
    s.add(QStringLiteral(" THEN v.Debit - v.Credit ELSE %1 END").arg(contra));
    return s;
}

db::Statement branchStatement(const frame::ReportWindow& w, const QList<qint64>& cash,
                              const CashBranch& b) {
    const bool documents = b.vouchers == CashBranch::Vouchers::Inventory;
    // A line's side goes with its amount: exchanged, a stored debit prints under Credit and is
    // named "Cr" there, so that the book's Dr/Cr names the column the amount stands in.
    const QString amounts =
        b.exchanged ? QStringLiteral("v.Credit AS Debit, v.Debit AS Credit, CASE v.DrOrCr WHEN "
                                     "'Dr' THEN 'Cr' WHEN 'Cr' THEN 'Dr' END AS DrOrCr")
                    : QStringLiteral("v.Debit AS Debit, v.Credit AS Credit, v.DrOrCr AS DrOrCr");
    db::Statement s;
    if (b.dailySums) {
        s.add(QStringLiteral(
            "SELECT 786 AS VoucherID, 0 AS VoucherDetailID, v.VoucherDate AS VoucherDate, "
            "'MMC-CR' AS VoucherNo, v.AccountNo AS AccountNo, v.AccountTitle AS AccountTitle, "
            "COALESCE(SUM(v.Debit), 0) AS Debit, COALESCE(SUM(v.Credit), 0) AS Credit, "
            "NULL AS DrOrCr, NULL AS Remarks, CAST(NULL AS VARCHAR(30)) AS SalesVNo, "
            "SUM(v.Credit - v.Debit) AS CashStep"));
    } else {
        s.add(
            QStringLiteral(
                "SELECT v.VoucherID AS VoucherID, v.VoucherDetailID AS VoucherDetailID, "
                "v.VoucherDate AS VoucherDate, v.VoucherNo AS VoucherNo, v.AccountNo AS AccountNo, "
                "v.AccountTitle AS AccountTitle, %1, v.Remarks AS Remarks, ")
                .arg(amounts));
        // The document's number with its kind's prefix.
        if (documents) {
            s.add(inventory_master::DocumentNumberSql(QStringLiteral("s")));
        } else {
            s.add(QStringLiteral("CAST(NULL AS VARCHAR(30))"));
        }
        s.add(QStringLiteral(" AS SalesVNo, "));
        s.add(cashStep(b, cash));
        s.add(QStringLiteral(" AS CashStep"));
    }
    // The period's lines alone: the cash accounts' (the ledger's most) read by account, the
    // others by their vouchers, both within the period's range of vouchers.
    const bool cashLines = b.lines == CashBranch::Lines::Cash;
    s.add(QStringLiteral(" FROM "));
    s.add(cashLines ? ledger::accountLinesTable(db::current())
                    : db::Statement(ledger::periodLinesTable()));
    s.add(QStringLiteral(" v"));
    if (documents)
        s.add(QStringLiteral(" INNER JOIN data_SalesInfo s ON s.CashVoucherID = v.VoucherID"));
    s.add(QStringLiteral(" WHERE "));
    s.add(b.vouchers == CashBranch::Vouchers::Other ? QStringLiteral("NOT ") + kCashVoucher
                                                    : kCashVoucher);
    if (b.lines != CashBranch::Lines::All)
        AddCashAccountsCondition(s, cash, b.lines == CashBranch::Lines::Cash);
    if (b.entry != CashBranch::Entry::Any)
        s.add(QStringLiteral(" AND v.ReadOnly = ?"),
              {b.entry == CashBranch::Entry::System ? 1 : 0});
    if (!b.side.isEmpty())
        s.add(QStringLiteral(" AND v.DrOrCr = ?"), {b.side});
    if (!b.nonZero.isEmpty())
        s.add(QStringLiteral(" AND v.%1 <> 0")
                  .arg(b.nonZero == QStringLiteral("Debit") ? QStringLiteral("Debit")
                                                            : QStringLiteral("Credit")));
    AddPeriodConditions(s, w, QStringLiteral("v."));
    // PostgreSQL reads the lines taken by their vouchers through the period's vouchers alone: the
    // range of their numbers, which those conditions imply, has ends its planner cannot know,
    // and takes it to read every line of the range into a hash first, several times slower over
    // a session. The cash accounts' lines are read by account within the range.
    if (cashLines || db::current().engine() != db::Engine::PostgreSQL)
        ledger::addPeriodVoucherRange(s, QStringLiteral("v.VoucherID"), sessionOf(w), w.fromDate(),
                                      w.toDate());
    if (b.dailySums)
        s.add(QStringLiteral(" GROUP BY v.VoucherDate, v.AccountNo, v.AccountTitle"));
    return s;
}

// The cash accounts' movement, debit positive, over the days from `from` to `to` of the
// window's session, every unit's: what the ledger holds of them, whichever lines are listed.
ledger::BalancePeriod cashPeriod(const frame::ReportWindow& w, const QList<qint64>& cash,
                                 const QDate& from, const QDate& to) {
    ledger::BalancePeriod period{.sessionId = sessionOf(w), .from = from, .to = to};
    for (const qint64 account : cash)
        period.accounts << account;
    return period;
}

// Whether the branches list the contra lines of every cash voucher (of the unit chosen): each such
// voucher's rows then count its cash in full.
bool listsEveryCashVoucher(const QList<CashBranch>& branches) {
    return std::any_of(branches.cbegin(), branches.cend(), [](const CashBranch& b) {
        return b.vouchers == CashBranch::Vouchers::Cash && b.lines == CashBranch::Lines::Contra &&
               b.entry == CashBranch::Entry::Any && b.side.isEmpty() && b.nonZero.isEmpty() &&
               !b.dailySums;
    });
}

// Every cash line of the piece's vouchers that its rows do not count, a row per voucher: the
// voucher's cash lines less what its listed rows count (a system voucher no branch lists: a
// staff advance, a loan, a salary, a refund; a journal listed by its other lines), dated and
// keyed as the voucher, before its lines, so that the running balance steps at the voucher's
// first row. A voucher no row lists is listed by this row alone ("Cash of the voucher", its
// number and remarks, the cash received under Credit and paid under Debit, as a cash voucher's
// contra line stands): every step of the running balance is a row on paper. Where the rows count
// every cash voucher of the unit chosen in full, only the other vouchers are read.
db::Statement uncountedCash(const frame::ReportWindow& w, const QList<qint64>& cash,
                            bool everyCashVoucher) {
    db::Statement s(QStringLiteral(
        "SELECT m.VoucherID, 0, m.VoucherDate, h.VoucherNo, NULL, 'Cash of the voucher', "
        "CASE WHEN SUM(m.CashStep) < 0 THEN 0 - SUM(m.CashStep) ELSE 0 END, "
        "CASE WHEN SUM(m.CashStep) > 0 THEN SUM(m.CashStep) ELSE 0 END, "
        "CASE WHEN SUM(m.CashStep) > 0 THEN 'Cr' ELSE 'Dr' END, h.Remarks, NULL, "
        "SUM(m.CashStep), CASE WHEN SUM(m.ListedRows) > 0 THEN 0 ELSE 1 END FROM (SELECT "
        "c.VoucherID AS VoucherID, c.VoucherDate AS VoucherDate, c.Debit - c.Credit AS CashStep, "
        "0 AS ListedRows FROM "));
    s.add(ledger::accountLinesTable(db::current()));
    s.add(QStringLiteral(" c WHERE 0 = 0"));
    AddCashAccountsCondition(s, cash, true, QStringLiteral("c.AccountNo"));
    if (everyCashVoucher) {
        s.add(QStringLiteral(" AND NOT (") + cashVoucher(QStringLiteral("c")));
        if (const auto unit = w.chosenKey(QStringLiteral("dbc_BusinessUnit")))
            s.add(QStringLiteral(" AND COALESCE(c.BusinessUnitID, 0) = ?"), {*unit});
        s.add(QStringLiteral(")"));
    }
    AddPeriodConditions(s, w, QStringLiteral("c."), false);
    ledger::addPeriodVoucherRange(s, QStringLiteral("c.VoucherID"), sessionOf(w), w.fromDate(),
                                  w.toDate());
    // What the listed rows count, and that the voucher has them.
    s.add(QStringLiteral(" UNION ALL SELECT l.VoucherID, l.VoucherDate, 0 - l.CashStep, 1 FROM "
                         "Listed l WHERE 0 = 0"));
    if (everyCashVoucher)
        s.add(QStringLiteral(" AND NOT ") + cashVoucher(QStringLiteral("l")));
    s.add(QStringLiteral(") m INNER JOIN Voucher h ON h.VoucherID = m.VoucherID GROUP BY "
                         "m.VoucherID, m.VoucherDate, h.VoucherNo, h.Remarks HAVING "
                         "SUM(m.CashStep) <> 0"));
    return s;
}

// The cash at the start of the piece being built: the opening cash of the period, and the
// movement of its days before the piece.
db::Statement cashAtPieceStart(const frame::ReportWindow& w, const QList<qint64>& cash) {
    const QDate periodFrom = w.periodFromDate();
    db::Statement s(QStringLiteral("CAST(? AS NUMERIC(19, 4))"), {OpeningCash(w, periodFrom)});
    if (periodFrom.isValid() && w.fromDate().isValid() && w.fromDate() > periodFrom) {
        s.add(QStringLiteral(" + "));
        s.add(ledger::PeriodMovementSql(db::current(),
                                        cashPeriod(w, cash, periodFrom, w.fromDate().addDays(-1))));
        s.add(QStringLiteral(" / 10000.0"));
    }
    return s;
}

// What the books' build and their parameters read of the cash, asked of the server in one round
// trip where it answers several reads at once, ahead of them (Connection::ReadsOnce keeps it for
// them): each cash account's opening at the period's start (the running balance's start, the
// opening cash) and their movement over the period (the closing cash).
void readCashAhead(const frame::ReportWindow& w, const QList<qint64>& cash) {
    db::Connection& c = db::current();
    QList<db::Statement> reads;
    for (const qint64 account : cash)
        if (std::optional<db::Statement> opening =
                AccountOpeningSql(c, account, w.periodFromDate(), sessionOf(w)))
            reads << *opening;
    reads << ledger::PeriodMovementQuery(c,
                                         cashPeriod(w, cash, w.periodFromDate(), w.periodToDate()));
    if (c.engine() == db::Engine::PostgreSQL && c.remembersReads() && reads.size() > 1)
        c.queryEach(reads);
}

} // namespace

void AddCashAccountsCondition(db::Statement& s, const QList<qint64>& accounts, bool onCash,
                              const QString& column) {
    QVariantList values;
    for (const qint64 a : accounts)
        values << a;
    const QStringList marks(values.size(), QStringLiteral("?"));
    s.add(QStringLiteral(" AND %1 %2 (%3)")
              .arg(column, onCash ? QStringLiteral("IN") : QStringLiteral("NOT IN"),
                   marks.join(QStringLiteral(", "))),
          values);
}

QList<qint64> CashAccounts(db::Connection& connection, std::optional<qint64> unit) {
    const auto systemCash = static_cast<qint64>(gCashAccount);
    if (unit)
        return {ledger::GetBusinessUnitCashAccount(connection, *unit, systemCash)};
    QList<qint64> accounts = {systemCash};
    for (db::RecordSet rs = connection.query(
             QStringLiteral("SELECT DISTINCT CashAccount FROM gen_BusinessUnitsInfo "
                            "WHERE CashAccount IS NOT NULL AND CashAccount <> 0 "
                            "ORDER BY CashAccount"));
         !rs.eof(); rs.moveNext()) {
        const qint64 account = rs.value(0).toLongLong();
        if (!accounts.contains(account))
            accounts << account;
    }
    return accounts;
}

QList<qint64> CashAccounts(const frame::ReportWindow& w) {
    return CashAccounts(db::current(), w.chosenKey(QStringLiteral("dbc_BusinessUnit")));
}

double OpeningCash(const frame::ReportWindow& w) {
    return OpeningCash(w, w.fromDate());
}

double OpeningCash(const frame::ReportWindow& w, const QDate& from) {
    double opening = 0;
    for (const qint64 account : CashAccounts(w))
        opening += AccountOpening(db::current(), account, from, sessionOf(w));
    return opening;
}

double ClosingCash(const frame::ReportWindow& w) {
    return OpeningCash(w) +
           ledger::PeriodMovement(db::current(),
                                  cashPeriod(w, CashAccounts(w), w.fromDate(), w.toDate()));
}

db::Statement CashLinesSource(const frame::ReportWindow& w, const QList<CashBranch>& branches,
                              const QStringList& columns, CashForm form) {
    const QList<qint64> cash = CashAccounts(w);
    // The books of a running balance show the opening and closing cash: read ahead with the
    // opening the balance starts from.
    if (form == CashForm::Running)
        readCashAhead(w, cash);
    db::Statement listed;
    for (int i = 0; i < branches.size(); ++i) {
        if (i > 0)
            listed.add(QStringLiteral(" UNION ALL "));
        listed.add(branchStatement(w, cash, branches[i]));
    }
    db::Statement s;
    if (form == CashForm::Running) {
        // The branches' rows and, before each voucher's, what its rows leave uncounted of its
        // cash; the cash after each row summed over both in the rows' order, from the cash at
        // the piece's start; the listed rows then, the uncounted cash of a voucher no row lists
        // among them.
        s.add(QStringLiteral("WITH Listed AS ("));
        s.add(listed);
        s.add(QStringLiteral(") SELECT ") + columns.join(QStringLiteral(", ")) +
              QStringLiteral(", CashBalance FROM (SELECT r.VoucherID AS VoucherID, "
                             "r.VoucherDetailID AS VoucherDetailID, r.VoucherDate AS VoucherDate, "
                             "r.VoucherNo AS VoucherNo, r.AccountNo AS AccountNo, r.AccountTitle "
                             "AS AccountTitle, r.Debit AS Debit, r.Credit AS Credit, r.DrOrCr AS "
                             "DrOrCr, r.Remarks AS Remarks, r.SalesVNo AS SalesVNo, r.Listed AS "
                             "Listed, "));
        s.add(cashAtPieceStart(w, cash));
        s.add(QStringLiteral(
            " + SUM(r.CashStep) OVER (ORDER BY r.VoucherDate, r.VoucherID, r.VoucherDetailID ROWS "
            "BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS CashBalance FROM (SELECT VoucherID, "
            "VoucherDetailID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Debit, Credit, "
            "DrOrCr, Remarks, SalesVNo, CashStep, 1 AS Listed FROM Listed UNION ALL "));
        s.add(uncountedCash(w, cash, listsEveryCashVoucher(branches)));
        s.add(QStringLiteral(") r) TEMPTABLE WHERE Listed = 1"));
    } else {
        if (form == CashForm::Summarised)
            s.add(QStringLiteral(
                "SELECT NULL AS VoucherID, NULL AS VoucherDate, NULL AS VoucherNo, AccountNo, "
                "AccountTitle, SUM(Debit) AS Debit, SUM(Credit) AS Credit, NULL AS DrOrCr, "
                "NULL AS Remarks"));
        else
            s.add(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
        s.add(QStringLiteral(" FROM ("));
        s.add(listed);
        s.add(QStringLiteral(") TEMPTABLE"));
    }
    // The summarised rows by account; the detailed ones by date and voucher, a voucher's lines
    // as they were entered.
    s.add(form == CashForm::Summarised
              ? QStringLiteral(" GROUP BY AccountNo, AccountTitle ORDER BY AccountNo")
              : QStringLiteral(" ORDER BY VoucherDate, VoucherID, VoucherDetailID"));
    return s;
}

} // namespace account_reports
