#include "account_reports/frm_rpt_DailySummaryReport.h"

#include "account_reports/AccountReportForm.h"
#include "frame/Settings.h"

namespace account_reports {

namespace {

// A line of the summary: its number and title, the start of its vouchers' numbers, the side it
// sums, and which of its vouchers' lines count.
struct SummaryKind {
    int number;
    const char* title;
    const char* prefix;
    bool credit;
    enum Lines { Every, SalesAccount, Typed, Posted } lines = Every;
};

const QList<SummaryKind> kSummaryKinds = {
    {111, "Purchase Voucher - (PV)", "PV-", false},
    {222, "Purchase Return Voucher - (PR)", "PR-", true},
    {333, "Sales Voucher - (SV)", "SV-", true, SummaryKind::SalesAccount},
    {444, "Sales Return Voucher - (SR)", "SR-", false},
    {555, "Cash Payment Voucher - (CP) Through Accounts", "CP-", true, SummaryKind::Typed},
    {666, "Cash Payment Voucher - (CP) Through Inventory", "CP-", true, SummaryKind::Posted},
    {777, "Cash Receipt Voucher - (CR) Through Accounts", "CR-", false, SummaryKind::Typed},
    {888, "Cash Receipt Voucher - (CR) Through Inventory", "CR-", false, SummaryKind::Posted},
    {999, "Bank Payment Voucher - (BP)", "BP-", true},
    {1000, "Bank Payment Voucher - (BP)", "BP-", false},
    {2000, "Bank Receipt Voucher - (BR)", "BR-", true},
    {3000, "Bank Receipt Voucher - (BR)", "BR-", false},
    {4000, "Journal Voucher Debit Vouchers - (JV)", "JV-", false},
    {5000, "Journal Voucher Credit Vouchers - (JV)", "JV-", true},
    {6000, "Bank Journal Debit Vouchers - (BJ)", "BJ-", false},
    {7000, "Bank Journal Credit Vouchers - (BJ)", "BJ-", true},
};

} // namespace

db::Statement VouchersSummarySource(const frame::ReportWindow& w) {
    // The sixteen kinds as rows of their own (the numbers, titles and prefixes are the system's
    // constants), each in its place.
    QString kinds;
    for (qsizetype i = 0; i < kSummaryKinds.size(); ++i) {
        const SummaryKind& k = kSummaryKinds[i];
        kinds +=
            QStringLiteral(
                "%1SELECT %2 AS Seq, %3 AS Number, '%4' AS Title, '%5' AS Prefix, %6 AS OnCredit, "
                "%7 AS Lines")
                .arg(i > 0 ? QStringLiteral(" UNION ALL ") : QString())
                .arg(i)
                .arg(k.number)
                .arg(QString::fromLatin1(k.title), QString::fromLatin1(k.prefix))
                .arg(k.credit ? 1 : 0)
                .arg(static_cast<int>(k.lines));
    }
    // The prefixes of the kinds: the lines of the period's other vouchers (the receipt books')
    // are never read.
    QStringList prefixes;
    for (const SummaryKind& k : kSummaryKinds)
        if (!prefixes.contains(QLatin1String(k.prefix)))
            prefixes << QStringLiteral("'%1'").arg(QLatin1String(k.prefix));
    // The lines of the period's vouchers of those kinds read once, summed by the start of their
    // voucher's number (compared as LIKE compares it, without regard to case), by entry and by
    // whether they are on the sales account; then each kind takes the sums of its lines. Every
    // value from the filters is bound. The start is taken from the number upper-cased, not as the
    // serial index keeps it (the upper-cased start): through that index the engines would read
    // every voucher of those kinds in the session to find a day's.
    const QString start = QStringLiteral("SUBSTR(UPPER(v.VoucherNo), 1, 3)");
    db::Statement s(
        QStringLiteral("SELECT k.Number AS AccountNo, k.Title AS AccountTitle, 0 AS Opening, "
                       "CASE WHEN k.OnCredit = 1 THEN SUM(g.Credit) ELSE 0 END AS Credit, "
                       "CASE WHEN k.OnCredit = 1 THEN 0 ELSE SUM(g.Debit) END AS Debit FROM (") +
            kinds +
            QStringLiteral(
                ") k LEFT OUTER JOIN (SELECT l.Prefix, l.ReadOnly, l.OnSales, SUM(l.Debit) AS "
                "Debit, SUM(l.Credit) AS Credit FROM (SELECT %1 AS Prefix, v.ReadOnly, CASE WHEN "
                "d.AccountNo = ? THEN 1 ELSE 0 END AS OnSales, "
                "CASE WHEN d.DrOrCr = 'Dr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Debit, "
                "CASE WHEN d.DrOrCr = 'Cr' THEN COALESCE(d.Amount, 0) ELSE 0 END AS Credit "
                "FROM Voucher v INNER JOIN VoucherDetails d ON d.VoucherID = v.VoucherID WHERE "
                "%1 IN (%2)")
                .arg(start, prefixes.join(QStringLiteral(", "))),
        {static_cast<qint64>(gSalesAccount)});
    AddPeriodConditions(s, w, QStringLiteral("v."));
    s.add(QStringLiteral(") l GROUP BY l.Prefix, l.ReadOnly, l.OnSales) g ON g.Prefix = k.Prefix "
                         "AND (k.Lines = %1 OR (k.Lines = %2 "
                         "AND g.OnSales = 1) OR (k.Lines = %3 AND g.ReadOnly = 0) OR (k.Lines = %4 "
                         "AND g.ReadOnly = 1)) "
                         "GROUP BY k.Seq, k.Number, k.Title, k.OnCredit ORDER BY k.Seq")
              .arg(static_cast<int>(SummaryKind::Every))
              .arg(static_cast<int>(SummaryKind::SalesAccount))
              .arg(static_cast<int>(SummaryKind::Typed))
              .arg(static_cast<int>(SummaryKind::Posted)));
    return s;
}

frame::ReportSpec VouchersSummaryReport() {
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    return {.name = "frm_rpt_DailySummaryReport",
            .caption = " Vouchers Summary Report",
            .heading = "Vouchers Summary Report",
            .layout = "BalancesList",
            .statement = VouchersSummarySource,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    return w.fromDate() == w.toDate()
                               ? QStringLiteral("Daily Vouchers Summary Report")
                               : QStringLiteral("Vouchers Summary Report");
                },
            .fromDaysBack = 0,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = "Dated: ",
            .filters = {SessionFilter(), unit, {.kind = Filter::Dates}, DecimalsFilter()},
            .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
            .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter,
                           Parameter::Decimals},
            .fromMovesTo = false,
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace account_reports
