/*
 * Describes the ledger window for one account and builds the statement that fills it. The account
 * chosen in the window is read twice: AccountLedgerSource binds it to list the period's lines, and
 * the spec's parameter lambda asks AccountOpening for the balance before them. Both read the
 * window when they are called, so they follow the same session, dates and account.
 */
#include "account_reports/frm_rpt_AccountLedgerReport.h"

#include "account_reports/AccountReportForm.h"
#include "ledger/LedgerSql.h"

namespace account_reports {

db::Statement AccountLedgerSource(const frame::ReportWindow& w) {
    // Opening is a constant 0 on every line, because the real opening balance reaches the layout
    // once, as a parameter of the spec.
    db::Statement s(QStringLiteral("SELECT VoucherID, VoucherDate, VoucherNo, AccountNo, "
                                   "AccountTitle, 0 AS Opening, Debit, Credit, DrOrCr, Remarks "
                                   "FROM "));
    s.add(ledger::accountLinesTable(db::current()));
    // The condition that is true for every row lets each later one begin with AND, whichever
    // filters are set.
    s.add(QStringLiteral(" l WHERE 0 = 0"));
    // Show refuses without an account; a statement built anyway lists nothing.
    s.add(QStringLiteral(" AND AccountNo = ?"), {w.chosenKey(kAccountCombo).value_or(0)});
    AddPeriodConditions(s, w);
    // The same session and dates also bound VoucherID, on top of the period conditions; with no
    // session chosen the key passed is 0.
    ledger::addPeriodVoucherRange(
        s, QStringLiteral("VoucherID"),
        static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0)), w.fromDate(),
        w.toDate());
    // A voucher's lines together, as they were entered.
    s.add(QStringLiteral(" ORDER BY VoucherDate, VoucherID, VoucherDetailID"));
    return s;
}

frame::ReportSpec AccountLedgerReport() {
    return {.name = "frm_rpt_AccountLedgerReport",
            .caption = " Account Ledger Report",
            .heading = "Account Ledger Report",
            .title = "Account Ledger Report",
            .layout = "AccountLedgerA",
            .statement = AccountLedgerSource,
            .inDateOrder = true,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = " As on Date :",
            .filters = {SessionFilter(),
                        BusinessUnitFilter(),
                        AccountFilter(QStringLiteral(
                            "Pleases Select A Valid Account Title To View its Transactions.")),
                        {.kind = Filter::Dates},
                        DecimalsFilter()},
            .criteria = {{.filter = kAccountCombo, .label = "Account Title : ", .withKey = true}},
            // The balance the ledger opens with, taken before its lines are read.
            .parameters = {Parameter::CompanyName, Parameter::LetterHeadFooter,
                           Parameter([](const frame::ReportWindow& w) {
                               // With no account chosen this asks for account 0, the same fallback
                               // the statement binds, so lines and opening cannot come from
                               // different accounts.
                               return QVariant(
                                   AccountOpening(w, w.chosenKey(kAccountCombo).value_or(0)));
                           }),
                           Parameter::Criteria, Parameter::Decimals},
            .focus = kAccountCombo,
            .focusEveryActivation = true,
            .zoom = 120,
            .refuseEmpty = false};
}

} // namespace account_reports
