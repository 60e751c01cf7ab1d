/*
 * Builds the specification of a bills report with two forms, chosen by one tick box: a row for
 * each bill, or a row for each product of a bill. The specification carries callbacks that read
 * the window they are given: one puts the SQL together, the others pick the title and the layout.
 * All three test the same box, so a change to the columns of one form has to be matched in the
 * layout that reads them. The SQL is appended in clause order, and the filter panel supplies both
 * the filters shown and the conditions on them.
 */
#include "party_reports/frm_rpt_PartyWiseDailyBillsReport.h"

#include "inventory_master/DocumentKinds.h"
#include "parties/PartyFilterPanel.h"

namespace party_reports {

namespace {

using DailyBillsFilter = frame::ReportSpec::Filter;
using DailyBillsParameter = frame::ReportSpec::Parameter;
using DailyBillsPart = parties::PartyFilterPanel::Part;

// The statement, the title, the layout and the filter itself all take the name from here, so that
// a renamed box stays the same box for each of them.
const QString kDailyBillsDetail = QStringLiteral("chk_Detail");
// Read in titleOf, and there only once the detail box is ticked.
const QString kDailyBillsSales = QStringLiteral("Chk_Sales");

// Called once for the specification and again whenever a statement is built, so the conditions
// always come from the same settings as the filters on the window. A criterion added here reaches
// both.
parties::PartyFilterPanel dailyBillsPanel() {
    return parties::PartyFilterPanel(
        {.partyColumn = "vw_PartiesInfo.PartyID",
         .types = {"All", "PURCHASE", "PRETURN", "SALES", "SRETURN"},
         .type = 3,
         .numberFromCaption = "V.No From :",
         .patientCaption = "P.ID#:",
         .criteria = {DailyBillsPart::Region, DailyBillsPart::Area, DailyBillsPart::Sector,
                      DailyBillsPart::PartyType, DailyBillsPart::Party,
                      DailyBillsPart::PatientNumber, DailyBillsPart::Numbers}});
}

// A bill whose party the view lacks has no title: it comes first on both engines. The parties of
// one title one after the other.
const QString kDailyBillsOrder =
    QStringLiteral(" ORDER BY CASE WHEN vw_PartiesInfo.PartyTitle IS NULL THEN 0 ELSE 1 END, "
                   "vw_PartiesInfo.PartyTitle, data_SalesInfo.PartyID, data_SalesInfo.SalesDate, "
                   "data_SalesInfo.SalesVNo, data_SalesInfo.SalesID");

// Besides the report's columns, what the layouts group and total by: the bill's number with its
// kind's prefix (a sale and a return of one number are two bills) and, in the summary, its
// amounts counted against the party where it is a return.
db::Statement dailyBillsStatement(const frame::ReportWindow& w) {
    const bool detail = w.isChecked(kDailyBillsDetail);
    const QString sign = inventory_master::ReturnSignSql(QStringLiteral("data_SalesInfo"));
    // The detail form folds the lines of one product in one bill into a single row. Two lines of
    // 10 at 5.00 and 30 at 7.00 give Quantity 40 and UnitRate 6.00, the plain mean of the two
    // rates, not the 6.50 that weighting by quantity would give. Quantity times UnitRate is
    // therefore not the amount of such a row.
    db::Statement s(
        detail ? QStringLiteral(
                     "SELECT data_SalesInfo.PartyID, vw_PartiesInfo.PartyTitle, "
                     "data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, data_SalesInfo.SalesDate, "
                     "gen_ProductsInfo.ProductID, gen_ProductsInfo.ProductCode, "
                     "gen_ProductsInfo.ProductTitle, SUM(data_SalesDetail.Quantity) AS Quantity, "
                     "AVG(data_SalesDetail.UnitRate) AS UnitRate, ")
               : QStringLiteral("SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, "
                                "data_SalesInfo.SalesDate, vw_PartiesInfo.PartyID, "
                                "vw_PartiesInfo.PartyTitle, data_SalesInfo.TotalAmount, "
                                "data_SalesInfo.Expense, data_SalesInfo.GrossAmount, "
                                "data_SalesInfo.SpecialDiscount, data_SalesInfo.CashReceived, "));
    // Both SELECT lists above end in a comma because this expression follows in either form; its
    // alias is added next.
    s.add(inventory_master::DocumentNumberSql(QStringLiteral("data_SalesInfo")));
    s.add(QStringLiteral(" AS DocumentNo"));
    // Each amount is given a second time with the sign applied: for Expense the text added is the
    // sign expression, then "* data_SalesInfo.Expense AS SignedExpense". Both places of %2 take
    // the column's name, so a new column needs only its name in this list, besides its place in
    // the SELECT and GROUP BY lists of the summary.
    if (!detail)
        for (const char* column :
             {"TotalAmount", "Expense", "GrossAmount", "SpecialDiscount", "CashReceived"})
            s.add(QStringLiteral(", %1 * data_SalesInfo.%2 AS Signed%2")
                      .arg(sign, QLatin1String(column)));
    // The inner join drops a bill without lines from the detail, while the summary reads the bills
    // alone and keeps it. The outer join keeps a line whose product is not there; its product
    // columns are null, and as GROUP BY takes nulls as equal, such lines of one bill come out as
    // one row.
    s.add(detail ? QStringLiteral(" FROM data_SalesInfo INNER JOIN data_SalesDetail ON "
                                  "data_SalesDetail.SalesID = data_SalesInfo.SalesID"
                                  " LEFT OUTER JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID "
                                  "= data_SalesDetail.ProductID")
                 : QStringLiteral(" FROM data_SalesInfo"));
    // Has to stand between FROM and WHERE: it brings in vw_PartiesInfo, which the columns, the
    // party conditions and the order all name.
    s.add(parties::PartyFilterPanel::documentParty(QStringLiteral("data_SalesInfo.PartyID")));
    // Gives the WHERE a first condition, so that whatever is added after it can simply be joined
    // on, even when no filter is set.
    s.add(QStringLiteral(" WHERE data_SalesInfo.SalesID > 0"));
    s.addNotIn(QStringLiteral("data_SalesInfo.Type"), inventory_master::StoreDocumentTypes());
    parties::PartyFilterPanel::addTypeCondition(s, w);
    dailyBillsPanel().addPartyConditions(s, w);
    // The period is tested on the bill's own date, so the lines of one bill come in or stay out
    // together and the sums per product are not cut by it.
    s.addWholeDays(QStringLiteral("data_SalesInfo.SalesDate"), w.fromDate(), w.toDate());
    // No user in this window: the number range and the patient id alone.
    parties::PartyFilterPanel::addDocumentConditions(s, w);
    // The summary has no aggregate, so its grouping only names what is selected or sorted by.
    // PostgreSQL demands this of each column used outside an aggregate, which is why both PartyID
    // columns are here: the view's is selected and the bill's is in the order.
    s.add(detail ? QStringLiteral(
                       " GROUP BY gen_ProductsInfo.ProductID, gen_ProductsInfo.ProductCode, "
                       "gen_ProductsInfo.ProductTitle, data_SalesInfo.SalesID, "
                       "data_SalesInfo.SalesVNo, data_SalesInfo.SalesDate, data_SalesInfo.Type, "
                       "data_SalesInfo.PartyID, vw_PartiesInfo.PartyTitle")
                 : QStringLiteral(" GROUP BY data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, "
                                  "data_SalesInfo.SalesDate, data_SalesInfo.Type, "
                                  "data_SalesInfo.PartyID, vw_PartiesInfo.PartyID, "
                                  "vw_PartiesInfo.PartyTitle, data_SalesInfo.TotalAmount, "
                                  "data_SalesInfo.Expense, data_SalesInfo.GrossAmount, "
                                  "data_SalesInfo.SpecialDiscount, data_SalesInfo.CashReceived"));
    // Added last, because the detail form extends this list with one more key.
    s.add(kDailyBillsOrder);
    // Only the detail form joins gen_ProductsInfo, so the summary could not sort by it. Coming
    // after SalesID, the title orders the products inside a bill without splitting the bill.
    if (detail)
        s.add(QStringLiteral(", gen_ProductsInfo.ProductTitle"));
    return s;
}

} // namespace

// The panel here is local and serves only to fill in the filters and criteria; the callbacks
// capture nothing and read the window passed to them, so the returned specification depends on
// nothing that ends with this call.
frame::ReportSpec PartyBillsSummaryReport() {
    const parties::PartyFilterPanel panel = dailyBillsPanel();
    return {.name = "frm_rpt_PartyWiseDailyBillsReport",
            .caption = " Party Wise Bills Summraize Report",
            .heading = "Party Wise Bills Summraize Report",
            .title = "Party Wise Bills Summraize Report",
            .layout = "PartyBillsSummary",
            .statement = dailyBillsStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    // The summary gives no title of its own here, since .title already holds the
                    // summary's.
                    if (!w.isChecked(kDailyBillsDetail))
                        return QString();
                    return w.isChecked(kDailyBillsSales)
                               ? QStringLiteral("Party Wise Sales Bills Detail Report")
                               : QStringLiteral("Party Wise Purchase Bills Detail Report");
                },
            .layoutOf =
                [](const frame::ReportWindow& w) {
                    // Must follow the same box as the statement: the daily layout needs the
                    // product columns, which only the detail form selects.
                    return w.isChecked(kDailyBillsDetail) ? QStringLiteral("PartyBillsDaily")
                                                          : QString();
                },
            .fromDaysBack = 0,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters =
                panel.geography() + QList<DailyBillsFilter>{panel.type(),
                                                            panel.numberFrom(),
                                                            panel.numberTo(),
                                                            panel.patient(),
                                                            panel.partyType(),
                                                            panel.party(),
                                                            {.kind = DailyBillsFilter::Check,
                                                             .name = kDailyBillsDetail,
                                                             .text = "Show Detail"},
                                                            {.kind = DailyBillsFilter::Check,
                                                             .name = kDailyBillsSales,
                                                             .text = "Show Sales Report"},
                                                            {.kind = DailyBillsFilter::Dates}},
            .criteria = panel.criteria(),
            .parameters = {DailyBillsParameter::CompanyName, DailyBillsParameter::Criteria,
                           DailyBillsParameter::LetterHeadFooter},
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace party_reports
