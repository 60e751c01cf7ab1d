#include "account_reports/CashBookSources.h"

#include "account_reports/AccountReportForm.h"
#include "frame/Settings.h"
#include "ledger/LedgerSql.h"
#include "ledger/Lookups.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace account_reports {

namespace {

const QString kCashVoucher = QStringLiteral("(v.VoucherNo LIKE 'CP-%' OR v.VoucherNo LIKE 'CR-%')");

db::Statement branchStatement(const frame::ReportWindow& w, const QList<qint64>& cash,
                              const CashBranch& b) {
    const bool documents = b.vouchers == CashBranch::Vouchers::Inventory;
    const QString amounts = b.exchanged ? QStringLiteral("v.Credit AS Debit, v.Debit AS Credit")
                                        : QStringLiteral("v.Debit AS Debit, v.Credit AS Credit");
    const QString salesVNo =
        documents ? QStringLiteral(
                        "CASE s.Type WHEN 'PURCHASE' THEN 'PV-' WHEN 'PRETURN' THEN 'PR-' "
                        "WHEN 'SALES' THEN 'SV-' ELSE 'SR-' END || CAST(s.SalesVNo AS VARCHAR(20))")
                  : QStringLiteral("CAST(NULL AS VARCHAR(30))");
    db::Statement s;
    if (b.dailySums)
        s.add(QStringLiteral(
            "SELECT 786 AS VoucherID, 0 AS VoucherDetailID, v.VoucherDate AS VoucherDate, "
            "'MMC-CR' AS VoucherNo, v.AccountNo AS AccountNo, v.AccountTitle AS AccountTitle, "
            "COALESCE(SUM(v.Debit), 0) AS Debit, COALESCE(SUM(v.Credit), 0) AS Credit, "
            "NULL AS DrOrCr, NULL AS Remarks, CAST(NULL AS VARCHAR(30)) AS SalesVNo"));
    else
        s.add(
            QStringLiteral(
                "SELECT v.VoucherID AS VoucherID, v.VoucherDetailID AS VoucherDetailID, "
                "v.VoucherDate AS VoucherDate, v.VoucherNo AS VoucherNo, v.AccountNo AS AccountNo, "
                "v.AccountTitle AS AccountTitle, %1, v.DrOrCr AS DrOrCr, v.Remarks AS Remarks, "
                "%2 AS SalesVNo")
                .arg(amounts, salesVNo));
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
    ledger::addPeriodVoucherRange(
        s, QStringLiteral("v.VoucherID"),
        static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0)), w.fromDate(),
        w.toDate());
    if (b.dailySums)
        s.add(QStringLiteral(" GROUP BY v.VoucherDate, v.AccountNo, v.AccountTitle"));
    return s;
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
    double opening = 0;
    for (const qint64 account : CashAccounts(w))
        opening += AccountOpening(w, account);
    return opening;
}

db::Statement CashLinesSource(const frame::ReportWindow& w, const QList<CashBranch>& branches,
                              const QStringList& columns, CashForm form) {
    const QList<qint64> cash = CashAccounts(w);
    db::Statement s;
    if (form == CashForm::Summarised)
        s.add(QStringLiteral(
            "SELECT NULL AS VoucherID, NULL AS VoucherDate, NULL AS VoucherNo, AccountNo, "
            "AccountTitle, SUM(Debit) AS Debit, SUM(Credit) AS Credit, NULL AS DrOrCr, "
            "NULL AS Remarks"));
    else
        s.add(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    s.add(QStringLiteral(" FROM ("));
    for (int i = 0; i < branches.size(); ++i) {
        if (i > 0)
            s.add(QStringLiteral(" UNION ALL "));
        s.add(branchStatement(w, cash, branches[i]));
    }
    s.add(QStringLiteral(") TEMPTABLE"));
    // The summarised rows by account; the detailed ones by date and voucher, a voucher's lines
    // as they were entered.
    s.add(form == CashForm::Summarised
              ? QStringLiteral(" GROUP BY AccountNo, AccountTitle ORDER BY AccountNo")
              : QStringLiteral(" ORDER BY VoucherDate, VoucherID, VoucherDetailID"));
    return s;
}

} // namespace account_reports
