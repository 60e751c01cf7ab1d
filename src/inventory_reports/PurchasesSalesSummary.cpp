#include "inventory_reports/PurchasesSalesSummary.h"

#include "frame/Settings.h"
#include "parties/PartyFilterPanel.h"

namespace inventory_reports {

namespace {

using SummaryFilter = frame::ReportSpec::Filter;
using SummaryParameter = frame::ReportSpec::Parameter;

bool summaryOfPurchases(const frame::ReportWindow& w) {
    return w.isChecked(QStringLiteral("chK_Purchase"));
}

// The documents of the mode, the session and unit chosen and the period (whole days).
void addSummaryDocuments(db::Statement& s, const frame::ReportWindow& w) {
    s.add(QStringLiteral(" AND data_SalesInfo.Type = ?"),
          {summaryOfPurchases(w) ? QStringLiteral("PURCHASE") : QStringLiteral("SALES")});
    w.addChosenKey(s, QStringLiteral("dbc_Session"),
                   QStringLiteral(" AND data_SalesInfo.SessionID = ?"));
    w.addChosenKey(s, QStringLiteral("dbc_BusinessUnit"),
                   QStringLiteral(" AND data_SalesInfo.BusinessUnitID = ?"));
    s.addWholeDays(QStringLiteral("data_SalesInfo.SalesDate"), w.fromDate(), w.toDate());
}

const QString kSummaryDocuments =
    QStringLiteral(" FROM data_SalesInfo") +
    parties::PartyFilterPanel::documentParty(QStringLiteral("data_SalesInfo.PartyID")) +
    QStringLiteral(" WHERE 0 = 0");
const QString kSummaryByDayAndParty =
    QStringLiteral(" GROUP BY data_SalesInfo.SalesDate, vw_PartiesInfo.PartyTitle");

// The sum of `amount` under the posting account the settings row names in `account`: one row
// titled with the account, none when the account is not configured or the period has no
// documents; `onlyAboveZero`: none either while the sum is 0. The documents are summed first
// and the account found after: a plan that joined the account to every document could scan
// the accounts once per document where the server misjudges the documents as few (a table it
// has not measured yet, as after a restore).
db::Statement summaryAccountRow(const frame::ReportWindow& w, const QString& account,
                                const QString& amount, const QString& name, bool onlyAboveZero) {
    db::Statement s(QStringLiteral("SELECT Accounts.AccountTitle, SUM(d.Amount) AS %1 FROM "
                                   "(SELECT SUM(data_SalesInfo.%2) AS Amount FROM data_SalesInfo "
                                   "WHERE 0 = 0")
                        .arg(name, amount));
    addSummaryDocuments(s, w);
    // The account is read from the one settings row every window reads: a second row must not
    // count the documents twice.
    s.add(QStringLiteral(" HAVING COUNT(*) > 0) d CROSS JOIN (SELECT %1 FROM gen_AppConfig%2) cfg "
                         "INNER JOIN Accounts ON Accounts.AccountNo = cfg.%1 "
                         "GROUP BY Accounts.AccountTitle")
              .arg(account, settingsRowOrder));
    if (onlyAboveZero)
        s.add(QStringLiteral(" HAVING SUM(d.Amount) > 0"));
    return s;
}

} // namespace

db::Statement CashStatement(const frame::ReportWindow& w) {
    // The cash received on sales leaves the customers' side: negative; the cash paid on
    // purchases positive.
    db::Statement s(
        QStringLiteral(
            "SELECT vw_PartiesInfo.PartyTitle, %1SUM(COALESCE(data_SalesInfo.CashReceived, 0))"
            " AS NetCashSales")
            .arg(summaryOfPurchases(w) ? QString() : QStringLiteral("-1 * ")) +
        kSummaryDocuments);
    addSummaryDocuments(s, w);
    s.add(kSummaryByDayAndParty +
          QStringLiteral(" ORDER BY data_SalesInfo.SalesDate, vw_PartiesInfo.PartyTitle"));
    return s;
}

db::Statement IncomeExpenseStatement(const frame::ReportWindow& w) {
    const bool p = summaryOfPurchases(w);
    db::Statement s =
        summaryAccountRow(w, p ? QStringLiteral("PurchaseAccount") : QStringLiteral("SalesAccount"),
                          QStringLiteral("TotalAmount"), QStringLiteral("NetIncome"), false);
    s.add(QStringLiteral(" UNION ALL "))
        .add(summaryAccountRow(
            w, p ? QStringLiteral("PurchaseExpenseAccount") : QStringLiteral("SalesExpenseAccount"),
            QStringLiteral("Expense"), QStringLiteral("NetExpense"), true));
    return s;
}

db::Statement PartyCreditStatement(const frame::ReportWindow& w) {
    db::Statement s(
        QStringLiteral(
            "SELECT vw_PartiesInfo.PartyTitle, SUM(COALESCE(data_SalesInfo.GrossAmount, 0))"
            " - SUM(COALESCE(data_SalesInfo.SpecialDiscount, 0))"
            " - SUM(COALESCE(data_SalesInfo.CashReceived, 0)) AS NetPartyCredit") +
        kSummaryDocuments);
    addSummaryDocuments(s, w);
    s.add(kSummaryByDayAndParty);
    s.add(QStringLiteral(" UNION ALL "))
        .add(summaryAccountRow(w,
                               summaryOfPurchases(w) ? QStringLiteral("PurchaseDiscountAccount")
                                                     : QStringLiteral("SalesDiscountAccount"),
                               QStringLiteral("SpecialDiscount"),
                               QStringLiteral("NetSpecialDiscount"), true));
    return s;
}

frame::ReportSpec PurchasesSalesSummaryReport() {
    // "Sub_Income.rpt - 01" takes what the documents' posting debits, "Sub_Income.rpt" what it
    // credits: for sales the customers' balances and the discount, then the sales account; for
    // purchases the other way round.
    const QList<SummaryParameter> decimals = {SummaryParameter::Decimals};
    return {.name = "frm_rpt_RoruRorozuReport",
            .caption = " Purchases And Sales Summary Report",
            .heading = "Purchases And Sales Summary Report",
            .layout = "SalesPurchaseSummary",
            .statement = CashStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    return summaryOfPurchases(w) ? QStringLiteral("Purchases Summary Report")
                                                 : QStringLiteral("Sales Summary Report");
                },
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = {{.kind = SummaryFilter::Session, .caption = "Session :"},
                        {.kind = SummaryFilter::BusinessUnit, .caption = "B-Unit :"},
                        {.kind = SummaryFilter::Dates},
                        {.kind = SummaryFilter::Check,
                         .name = "chK_Purchase",
                         .text = "PURCHASE REPORT"},
                        {.kind = SummaryFilter::Decimals, .caption = "Decimal :"}},
            .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "B-Unit : "}},
            .parameters = {SummaryParameter::CompanyName, SummaryParameter::Criteria,
                           SummaryParameter::LetterHeadFooter, SummaryParameter::Decimals},
            .zoom = 100,
            .refuseEmpty = false,
            .subreports = {{.name = "Sub_Income.rpt - 01",
                            .statement =
                                [](const frame::ReportWindow& w) {
                                    return summaryOfPurchases(w) ? IncomeExpenseStatement(w)
                                                                 : PartyCreditStatement(w);
                                },
                            .parameters = decimals},
                           {.name = "Sub_Income.rpt",
                            .statement =
                                [](const frame::ReportWindow& w) {
                                    return summaryOfPurchases(w) ? PartyCreditStatement(w)
                                                                 : IncomeExpenseStatement(w);
                                },
                            .parameters = decimals}},
            .decimals = 2,
            .fromPastWorkingDateMovesTo = false,
            .opensOnWorkingDate = true};
}

} // namespace inventory_reports
