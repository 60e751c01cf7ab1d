/*
 * Builds the cash book, or the day book once other vouchers are included, by describing branches
 * of voucher lines and handing them to CashLinesSource. DayBookReport ties the window to these
 * statements: CashBookSource picks the main rows by style, and two styles add a receipts and a
 * payments subreport with sources of their own. The functions read the ticks and the style from
 * the window at each call and keep no state. Ticks are found by filter name and styles by
 * position, so the names and the order must agree between the spec and the functions that read
 * them.
 */
#include "account_reports/frm_rpt_DayBookReport.h"

#include "account_reports/AccountReportForm.h"
#include "account_reports/CashBookSources.h"
#include "frame/Settings.h"

namespace account_reports {

namespace {

using B = CashBranch;
using V = CashBranch::Vouchers;
using L = CashBranch::Lines;
using E = CashBranch::Entry;

// These names are given to the check filters in DayBookReport and asked of isChecked, so both uses
// must go through the same constant.
const QString kAllVouchers = QStringLiteral("ChK_AllVouchers");
const QString kSummarize = QStringLiteral("Chk_Summarize");
// The position in this list is the style number. It must follow the order of the styles in
// DayBookReport, and "Style A" and "Style B" must stay first for the comparison in CashBookSource.
const QStringList kDayBookStyles = {QStringLiteral("Style A"), QStringLiteral("Style B"),
                                    QStringLiteral("Style C"), QStringLiteral("Style D")};
constexpr int kDayBookStyleA = 0;
constexpr int kDayBookStyleB = 1;

// The two lists hold the same nine columns and differ only in which amount comes first.
const QStringList kDebitFirst = {"VoucherID", "VoucherDate",  "VoucherNo",
                                 "AccountNo", "AccountTitle", "Debit",
                                 "Credit",    "DrOrCr",       "Remarks"};
const QStringList kCreditFirst = {"VoucherID", "VoucherDate",  "VoucherNo",
                                  "AccountNo", "AccountTitle", "Credit",
                                  "Debit",     "DrOrCr",       "Remarks"};

// The branches always taken, and the other vouchers' one when "Include All Vouchers" is ticked,
// in the place `at` names.
QList<B> branches(const frame::ReportWindow& w, QList<B> always, const B& others, int at = 1) {
    // With one fixed branch, position 1 is the end of the list. With two, as in
    // CashBookWithDocumentsSource, the others land between them: cash, other, inventory. The
    // position may not exceed the number of fixed branches.
    if (w.isChecked(kAllVouchers))
        always.insert(at, others);
    return always;
}

// Shared by the two "Style B" subreport sources and the choice of layout, so that rows summed per
// account and the summary layout go together.
bool summarised(const frame::ReportWindow& w) {
    return w.isChecked(kSummarize);
}

} // namespace

db::Statement CashBookLinesSource(const frame::ReportWindow& w) {
    // No side is set, so receipts and payments both come. The other vouchers' lines change sides:
    // one stored as a debit of 500 comes out as a credit of 500, while the cash vouchers' contra
    // lines stay as stored.
    return CashLinesSource(
        w,
        branches(w, {B{.vouchers = V::Cash, .lines = L::Contra}},
                 B{.vouchers = V::Other, .lines = L::All, .entry = E::Typed, .exchanged = true}),
        w.style() == kDayBookStyleA ? kDebitFirst : kCreditFirst, CashForm::Running);
}

// A cash receipt debits cash and credits the account behind it, so its contra line is the "Cr"
// one. The other vouchers are picked by their debit, which the exchange then shows as a credit
// beside those lines.
db::Statement CashBookIncomeSource(const frame::ReportWindow& w) {
    return CashLinesSource(w,
                           branches(w, {B{.vouchers = V::Cash, .lines = L::Contra, .side = "Cr"}},
                                    B{.vouchers = V::Other,
                                      .lines = L::All,
                                      .entry = E::Typed,
                                      .nonZero = "Debit",
                                      .exchanged = true}),
                           kCreditFirst, summarised(w) ? CashForm::Summarised : CashForm::Detailed);
}

db::Statement CashBookExpenseSource(const frame::ReportWindow& w) {
    // The payments are the cash vouchers' "Dr" contra lines in both forms, typed and posted
    // alike: a receipt's own cash line is no payment, and cash paid on a purchase is one.
    const B payments{.vouchers = V::Cash, .lines = L::Contra, .side = "Dr"};
    // The two forms take different lines of the other vouchers. The summary sums the typed
    // vouchers' lines with a credit, whatever the account.
    if (summarised(w))
        return CashLinesSource(w,
                               branches(w, {payments},
                                        B{.vouchers = V::Other,
                                          .lines = L::All,
                                          .entry = E::Typed,
                                          .nonZero = "Credit",
                                          .exchanged = true}),
                               kDebitFirst, CashForm::Summarised);
    // The detailed form keeps only the cash lines and sets no entry, so posted vouchers count too.
    // A cash line credited with 300 comes out as a debit of 300, on the side of the "Dr" contra
    // lines.
    return CashLinesSource(
        w,
        branches(w, {payments},
                 B{.vouchers = V::Other, .lines = L::Cash, .nonZero = "Credit", .exchanged = true}),
        kDebitFirst);
}

// Cash vouchers are narrowed to the typed ones because the posted ones of the inventory documents
// come through their own branch; without that limit such a voucher could be listed twice.
db::Statement CashBookWithDocumentsSource(const frame::ReportWindow& w) {
    return CashLinesSource(
        w,
        branches(w,
                 {B{.vouchers = V::Cash, .lines = L::Contra, .entry = E::Typed},
                  B{.vouchers = V::Inventory, .lines = L::Contra, .entry = E::System}},
                 B{.vouchers = V::Other, .lines = L::All, .exchanged = true}),
        kCreditFirst + QStringList{"SalesVNo"}, CashForm::Running);
}

// The daily sums fold the inventory receipts: 100, 200 and 300 on one account in one day become a
// single row of 600. The typed receipts stay one by one.
db::Statement CashBookIncomeWithDailySalesSource(const frame::ReportWindow& w) {
    // Debit stands before Credit here, the reverse of the "Style B" receipts, so kCreditFirst
    // cannot replace this list.
    return CashLinesSource(
        w,
        branches(w,
                 {B{.vouchers = V::Cash, .lines = L::Contra, .entry = E::Typed, .side = "Cr"},
                  B{.vouchers = V::Inventory,
                    .lines = L::Contra,
                    .entry = E::System,
                    .side = "Cr",
                    .dailySums = true}},
                 B{.vouchers = V::Other, .lines = L::Cash, .nonZero = "Debit", .exchanged = true}),
        {"VoucherID", "VoucherDate", kVoucherNoWithDocument, "AccountNo", "AccountTitle", "Debit",
         "Credit", "DrOrCr", "Remarks", "SalesVNo"});
}

// Unlike the receipts of this style, the inventory payments are not summed by day, so each can
// carry its own document's number. Credit stands before Debit, again the reverse of "Style B".
db::Statement CashBookExpenseWithDocumentsSource(const frame::ReportWindow& w) {
    return CashLinesSource(
        w,
        branches(
            w,
            {B{.vouchers = V::Cash, .lines = L::Contra, .entry = E::Typed, .side = "Dr"},
             B{.vouchers = V::Inventory, .lines = L::Contra, .entry = E::System, .side = "Dr"}},
            B{.vouchers = V::Other, .lines = L::Cash, .nonZero = "Credit", .exchanged = true}),
        {"VoucherID", "VoucherDate", kVoucherNoWithDocument, "AccountNo", "AccountTitle", "Credit",
         "Debit", "DrOrCr", "Remarks", "SalesVNo"});
}

db::Statement CashBookSource(const frame::ReportWindow& w) {
    return w.style() <= kDayBookStyleB ? CashBookLinesSource(w) : CashBookWithDocumentsSource(w);
}

// The sources are passed as functions, not as finished statements, so the filters are read when
// the rows are asked for.
frame::ReportSpec DayBookReport() {
    using Sub = frame::ReportSpec::Style::Subreport;
    const QList<Parameter> decimals = {Parameter::Decimals};
    // The filter is a local copy, so starting it on the workstation's unit changes this report
    // alone.
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    return {.name = "frm_rpt_DayBookReport",
            .caption = " Cash Book Report",
            .heading = "Cash Book Report",
            .styles = {{.caption = kDayBookStyles[0], .layout = "TransactionsOpening"},
                       {.caption = kDayBookStyles[1],
                        .layout = "DayBookB",
                        .subreports = {Sub{"Sub_Income.rpt", CashBookIncomeSource, decimals},
                                       Sub{"Sub_Expense.rpt", CashBookExpenseSource, decimals}}},
                       {.caption = kDayBookStyles[2], .layout = "DayBookC"},
                       {.caption = kDayBookStyles[3],
                        .layout = "DayBookD",
                        .subreports = {Sub{"Sub_Income.rpt", CashBookIncomeWithDailySalesSource,
                                           decimals},
                                       Sub{"Sub_Expense.rpt", CashBookExpenseWithDocumentsSource,
                                           decimals}}}},
            .statement = CashBookSource,
            .inDateOrder = true,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    // "Include All Vouchers" starts ticked, so the report opens under the day book
                    // title.
                    return w.isChecked(kAllVouchers) ? QStringLiteral("Day Book Report")
                                                     : QStringLiteral("Cash Book Report");
                },
            .layoutOf =
                [](const frame::ReportWindow& w) {
                    // Both conditions are needed: the summary tick is offered in all four styles,
                    // but only the "Style B" subreports change with it. Otherwise no layout is
                    // named here.
                    return w.style() == kDayBookStyleB && summarised(w)
                               ? QStringLiteral("DayBookSummary")
                               : QString();
                },
            .fromDaysBack = 0,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = "Dated: ",
            .filters = {SessionFilter(),
                        unit,
                        {.kind = Filter::Dates},
                        DecimalsFilter(),
                        {.kind = Filter::Style, .caption = "Style :"},
                        {.kind = Filter::Check, .name = kSummarize, .text = "Show  Summraize"},
                        {.kind = Filter::Check,
                         .name = kAllVouchers,
                         .text = "Include All Vouchers",
                         .ticked = true}},
            .criteria = {{.label = "Cash Book Report", .styles = {1, 3}},
                         {.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "B-Unit : "}},
            .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter,
                           Parameter([](const frame::ReportWindow& w) {
                               // The opening and closing cash are worked out from the window's
                               // filters, apart from the rows, so they do not depend on the
                               // statement returning any.
                               return QVariant(OpeningCash(w));
                           }),
                           Parameter::Decimals, Parameter([](const frame::ReportWindow& w) {
                               return QVariant(ClosingCash(w));
                           })},
            .zoom = 120,
            .refuseEmpty = false,
            // A setting naming no style of the list opens on "Style A".
            .defaultStyleOf =
                [] {
                    // "Style C" gives 2, and an unknown name gives -1, which is raised to 0. The
                    // cast gives both arguments of std::max the same type.
                    return std::max(
                        0, static_cast<int>(kDayBookStyles.indexOf(gDefaultCashBookReportStyle)));
                }};
}

} // namespace account_reports
