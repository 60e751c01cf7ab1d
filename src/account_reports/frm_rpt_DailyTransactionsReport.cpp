/*
 * Two books are built on one source: each hands CashLinesSource two branches of vouchers, a column
 * list and the window. The first branch is the same in both, the cash vouchers' contra lines. The
 * second separates them: the daily book takes the other vouchers' lines off the cash accounts, the
 * cash ledger their lines on those accounts. Both print the cash at the start of the period as a
 * parameter; the daily book also prints the closing cash.
 */
#include "account_reports/frm_rpt_DailyTransactionsReport.h"

#include "account_reports/AccountReportForm.h"
#include "account_reports/CashBookSources.h"

namespace account_reports {

namespace {

using Books = CashBranch;

QVariant booksOpeningCash(const frame::ReportWindow& w) {
    return OpeningCash(w);
}

QVariant booksClosingCash(const frame::ReportWindow& w) {
    return ClosingCash(w);
}

} // namespace

db::Statement DailyTransactionsSource(const frame::ReportWindow& w) {
    // The exchanged branch swaps debit and credit. A journal voucher that touches no cash, 300
    // debit and 300 credit, is listed with both lines on the opposite sides, and the two still
    // cancel out.
    return CashLinesSource(w,
                           {Books{.vouchers = Books::Vouchers::Cash, .lines = Books::Lines::Contra},
                            Books{.vouchers = Books::Vouchers::Other,
                                  .lines = Books::Lines::Contra,
                                  .exchanged = true}},
                           {"VoucherID", "VoucherDate", "VoucherNo", "AccountNo", "AccountTitle",
                            "Debit", "Credit", "DrOrCr", "Remarks"},
                           CashForm::Running);
}

db::Statement CashInHandLedgerSource(const frame::ReportWindow& w) {
    // The exchange puts both branches on the same sides. A cash receipt of 500 has a contra line
    // crediting 500, listed as stored; a journal voucher debiting cash with 500 has its cash line
    // turned to credit 500. Both then read as cash received.
    return CashLinesSource(
        w,
        {Books{.vouchers = Books::Vouchers::Cash, .lines = Books::Lines::Contra},
         Books{.vouchers = Books::Vouchers::Other, .lines = Books::Lines::Cash, .exchanged = true}},
        {"VoucherID", "VoucherDate", "VoucherNo", "AccountNo", "AccountTitle", "0 AS Opening",
         "Credit", "Debit", "DrOrCr", "Remarks"});
}

frame::ReportSpec DailyTransactionsReport() {
    return {.name = "frm_rpt_DailyTransactionsReport",
            .caption = "  Daily Transactions Book Report.",
            .heading = "Daily Transactions Report",
            .title = "Daily Transactions Report",
            .layout = "TransactionsOpening",
            .statement = DailyTransactionsSource,
            .inDateOrder = true,
            .fromDaysBack = 0,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = "Dated: ",
            .filters = {SessionFilter(),
                        BusinessUnitFilter(),
                        {.kind = Filter::Dates},
                        DecimalsFilter("Decimal")},
            .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "B-Unit : "}},
            .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter,
                           Parameter(booksOpeningCash), Parameter::Decimals,
                           Parameter(booksClosingCash)},
            .zoom = 100};
}

frame::ReportSpec CashInHandLedgerReport() {
    // The name here differs from the function's and from the caption, so a search for the report
    // by name has to use this one.
    return {.name = "frm_rpt_AccountLedgerOverAllReport",
            .caption = "  Cash In Hand Account Ledger Report",
            .heading = "Cash In Hand Account Ledger Report",
            .title = "Cash In Hand Ledger",
            .layout = "CashInHandLedger",
            .statement = CashInHandLedgerSource,
            .inDateOrder = true,
            .fromDaysBack = 0,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .filters = {SessionFilter(),
                        BusinessUnitFilter(),
                        {.kind = Filter::Dates},
                        DecimalsFilter("Decimal")},
            // The period printed as two dates; the report names neither session nor unit.
            .parameters = {Parameter::CompanyName, PeriodFromField(), PeriodToField(),
                           Parameter::LetterHeadFooter, Parameter(booksOpeningCash),
                           Parameter::Decimals},
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace account_reports
