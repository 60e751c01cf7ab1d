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
    db::Statement s;
    for (const SummaryKind& k : kSummaryKinds) {
        if (k.number != kSummaryKinds.first().number)
            s.add(QStringLiteral(" UNION ALL "));
        // The numbers, titles and prefixes are the system's own constants; every value from the
        // filters is bound.
        s.add(QStringLiteral(
                  "SELECT %1 AS AccountNo, '%2' AS AccountTitle, 0 AS Opening, %3 FROM VW_Vouchers "
                  "WHERE (VoucherNo LIKE '%4%')")
                  .arg(k.number)
                  .arg(QString::fromLatin1(k.title),
                       k.credit ? QStringLiteral("SUM(Credit) AS Credit, 0 AS Debit")
                                : QStringLiteral("0 AS Credit, SUM(Debit) AS Debit"),
                       QString::fromLatin1(k.prefix)));
        if (k.lines == SummaryKind::SalesAccount)
            s.add(QStringLiteral(" AND AccountNo = ?"), {static_cast<qint64>(gSalesAccount)});
        else if (k.lines != SummaryKind::Every)
            s.add(QStringLiteral(" AND ReadOnly = ?"), {k.lines == SummaryKind::Posted ? 1 : 0});
        AddPeriodConditions(s, w);
    }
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
