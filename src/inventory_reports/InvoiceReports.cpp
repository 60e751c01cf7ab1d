/*
 * Builds the windows and SQL of three reports on the documents in data_SalesInfo: two summaries
 * and a listing of document lines. A public report function makes its filter panel, fills a
 * ReportSpec and passes it through onInvoicePanel for the shared settings. The spec carries a
 * statement function, which reads the choices from the window and assembles the query. The
 * statements begin with an open WHERE, so conditions are appended as AND clauses and any ORDER BY
 * must follow them. Control names and list positions tie panels, statements and titles together,
 * so they have to change together.
 */
#include "inventory_reports/InvoiceReports.h"

#include "inventory_master/DocumentKinds.h"
#include "parties/PartyFilterPanel.h"
#include "platform/db/Connection.h"

namespace inventory_reports {

namespace {

using InvoiceFilter = frame::ReportSpec::Filter;
using InvoiceParameter = frame::ReportSpec::Parameter;
using PanelPart = parties::PartyFilterPanel::Part;

// Ends inside a WHERE so that callers can append " AND ..." directly. The party join has to supply
// vw_PartiesInfo, whose title invoiceListing selects.
const QString kInvoiceDocuments =
    QStringLiteral(" FROM data_SalesInfo") +
    parties::PartyFilterPanel::documentParty(QStringLiteral("data_SalesInfo.PartyID")) +
    QStringLiteral(" WHERE data_SalesInfo.SalesID > 0");
// The document's remarks, ", " and its customer; none when the remarks are none.
const QString kInvoiceRemarks = QStringLiteral(
    "data_SalesInfo.Remarks || ', ' || COALESCE(data_SalesInfo.CustomerName, '') AS Remarks");

// Positions in the type list of salesSummaryPanel, compared with the index chosen in Cbo_Type: 0
// is SALES, 1 SRETURN, 2 NET SALES. Reordering either list alone would select the wrong documents.
enum SalesSummaryKind { SummarySales, SummaryReturns, SummaryNetSales };
// Positions in the styles list of SalesSummaryReport, compared with the window's style(): 0 prints
// a row per document, 1 the totals. The two produce different columns, so a style must keep the
// layout made for its query.
enum SalesSummaryStyle { SummaryInvoiceWise, SummaryTotals };

// The panels of the three windows: what each offers and the order of its criteria parts.
parties::PartyFilterPanel salesSummaryPanel() {
    // The order of the types must match SalesSummaryKind. The panel is built anew for the window
    // and again for the query, so both work from this one description.
    return parties::PartyFilterPanel(
        {.types = {"SALES", "SRETURN", "NET SALES"},
         .type = SummaryNetSales,
         .criteria = {PanelPart::Region, PanelPart::Area, PanelPart::Sector, PanelPart::Party,
                      PanelPart::Patient, PanelPart::Numbers, PanelPart::User}});
}

parties::PartyFilterPanel purchaseSummaryPanel() {
    // These type texts are also what the query compares with data_SalesInfo.Type, and
    // PurchaseSummaryReport takes position 0 to mean purchases when it picks its title.
    return parties::PartyFilterPanel(
        {.withoutCashParty = true,
         .types = {"PURCHASE", "PRETURN"},
         .criteria = {PanelPart::Region, PanelPart::Area, PanelPart::Sector, PanelPart::Party}});
}

parties::PartyFilterPanel invoiceDetailPanel() {
    return parties::PartyFilterPanel(
        {.types = {"All", "PURCHASE", "PRETURN", "SALES", "SRETURN"},
         .numberFromCaption = "V.No From :",
         .criteria = {PanelPart::Region, PanelPart::Area, PanelPart::Sector, PanelPart::Party,
                      PanelPart::Patient, PanelPart::User, PanelPart::Numbers}});
}

// The conditions every invoice summary applies after its document types: the period (whole
// days, a To before From selects nothing), the party panel's and the document filters.
void addInvoiceConditions(db::Statement& s, const frame::ReportWindow& w,
                          const parties::PartyFilterPanel& panel, bool documentFilters) {
    // Extends a WHERE that is already open, so it must run before any ORDER BY. The purchase
    // summary passes false for documentFilters because its window shows no patient, user or number
    // filters.
    s.addWholeDays(QStringLiteral("data_SalesInfo.SalesDate"), w.fromDate(), w.toDate());
    panel.addPartyConditions(s, w);
    if (documentFilters)
        parties::PartyFilterPanel::addDocumentConditions(s, w);
}

// The listing of one document a row; `sign` wraps each amount (the net sales' returns negated).
db::Statement invoiceListing(const std::function<QString(const QString&)>& sign) {
    // The sign function receives an SQL expression and returns the expression to select in its
    // place. It changes the printed amounts and leaves the stored columns, which the conditions
    // test, as they are.
    const QString gross = QStringLiteral("data_SalesInfo.GrossAmount");
    // The parentheses matter once a sign is put in front: for gross 1000 and discount 50, -1 *
    // (1000 - 50) is -950, while without them it would be -1050.
    const QString net =
        QStringLiteral("(data_SalesInfo.GrossAmount - data_SalesInfo.SpecialDiscount)");
    // What is still owed: gross 1000, discount 50 and 600 received leave 350, or -350 for a return
    // in the net sales.
    const QString balance =
        QStringLiteral("(data_SalesInfo.GrossAmount - data_SalesInfo.SpecialDiscount - "
                       "data_SalesInfo.CashReceived)");
    // The column aliases are what the InvoiceSummary layout receives from both the sales and the
    // purchase summary, so renaming one affects both reports. The text ends in the open WHERE of
    // kInvoiceDocuments, ready for the callers' conditions.
    return db::Statement(
        QStringLiteral(
            "SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, data_SalesInfo.SalesDate, "
            "data_SalesInfo.PartyID, vw_PartiesInfo.PartyTitle, ") +
        kInvoiceRemarks + QStringLiteral(", ") +
        sign(QStringLiteral("data_SalesInfo.TotalAmount")) + QStringLiteral(" AS TotalAmount, ") +
        sign(QStringLiteral("data_SalesInfo.Expense")) + QStringLiteral(" AS Expense, ") +
        sign(gross) + QStringLiteral(" AS GrossAmount, ") +
        sign(QStringLiteral("data_SalesInfo.SpecialDiscount")) +
        QStringLiteral(" AS SpecialDiscount, ") + sign(net) + QStringLiteral(" AS NetAmount, ") +
        sign(QStringLiteral("data_SalesInfo.CashReceived")) + QStringLiteral(" AS CashReceived, ") +
        sign(balance) + QStringLiteral(" AS Balance") + kInvoiceDocuments);
}

// The sign for listings of a single document type, where nothing has to be negated.
QString amountAsStored(const QString& value) {
    return value;
}

// Chooses between two query shapes by style: a listing with a row per document, or a single row of
// sums. Both apply the same period, party, document and recovery conditions, so the totals agree
// with the listing for the same choices.
db::Statement salesSummaryStatement(const frame::ReportWindow& w) {
    const int kind = w.chosenItem(QStringLiteral("Cbo_Type"));
    if (w.style() == SummaryInvoiceWise) {
        // For net sales a return counts against the sales: a sale of 1000 and a return of 200 are
        // listed as 1000 and -200, which add up to 800. The one arg(v) fills both places marked
        // %1.
        db::Statement s = kind == SummaryNetSales ? invoiceListing([](const QString& v) {
            return QStringLiteral(
                       "CASE WHEN data_SalesInfo.Type = 'SALES' THEN %1 ELSE -1 * %1 END")
                .arg(v);
        })
                                                  : invoiceListing(amountAsStored);
        // Limiting the types to these two is what makes the ELSE of the sign mean a return;
        // another type let in here would be negated as well.
        if (kind == SummaryNetSales)
            s.add(QStringLiteral(" AND data_SalesInfo.Type IN ('SALES', 'SRETURN')"));
        else
            s.add(QStringLiteral(" AND data_SalesInfo.Type = ?"),
                  {kind == SummarySales ? QStringLiteral("SALES") : QStringLiteral("SRETURN")});
        addInvoiceConditions(s, w, salesSummaryPanel(), true);
        // Tests the balance as stored, before the sign, so a return is judged by the same rule as
        // a sale.
        addRecoveryCondition(s, w);
        // Sorting by Type first puts the sales ahead of the returns in a net listing, as SALES
        // sorts before SRETURN; within a type the documents go by date and number.
        s.add(QStringLiteral(
            " ORDER BY data_SalesInfo.Type, data_SalesInfo.SalesDate, data_SalesInfo.SalesVNo"));
        return s;
    }
    // One row of totals: the sales' sums, less the returns' for the net sales.
    const auto block = [&w](const char* type, const QString& factor) {
        // The factor is put before each of the six sums by the one arg call: empty for amounts as
        // they are, "-1 * " to subtract them. With no GROUP BY the block yields one row even when
        // no document matches, its sums then being null.
        db::Statement b(
            QStringLiteral(
                "SELECT %1SUM(data_SalesInfo.TotalAmount) AS TotalAmount, "
                "%1SUM(data_SalesInfo.Expense) AS Expense, "
                "%1SUM(data_SalesInfo.GrossAmount) AS GrossAmount, "
                "%1SUM(data_SalesInfo.SpecialDiscount) AS SpecialDiscount, "
                "%1SUM(data_SalesInfo.GrossAmount - data_SalesInfo.SpecialDiscount) AS NetAmount, "
                "%1SUM(data_SalesInfo.CashReceived) AS CashReceived")
                .arg(factor) +
            kInvoiceDocuments);
        b.add(QStringLiteral(" AND data_SalesInfo.Type = ?"), {QString::fromLatin1(type)});
        addInvoiceConditions(b, w, salesSummaryPanel(), true);
        // Applied inside the block, so the choice falls on single documents before they are
        // summed, not on the balance of the total.
        addRecoveryCondition(b, w);
        return b;
    };
    // The outer SUM merges the blocks into one row. It skips nulls, so sales of 1000 with no
    // returns give 1000, where adding the two block results directly would give null.
    db::Statement s(
        QStringLiteral("SELECT SUM(TotalAmount) AS TotalAmount, SUM(Expense) AS Expense, "
                       "SUM(GrossAmount) AS GrossAmount, SUM(SpecialDiscount) AS SpecialDiscount, "
                       "SUM(NetAmount) AS NetAmount, SUM(CashReceived) AS CashReceived FROM ("));
    // Net sales also start from the SALES block; only the returns kind replaces it with SRETURN,
    // whose amounts then stay positive.
    s.add(block(kind == SummaryReturns ? "SRETURN" : "SALES", QString()));
    // Adds the returns as a negative row: sales of 1000 and returns of 200 become 1000 and -200,
    // and the outer SUM makes 800 of them.
    if (kind == SummaryNetSales)
        s.add(QStringLiteral(" UNION ALL ")).add(block("SRETURN", QStringLiteral("-1 * ")));
    // Closes the subquery opened above; the alias is unused but many servers refuse a subquery in
    // FROM without one.
    s.add(QStringLiteral(") t"));
    return s;
}

db::Statement purchaseSummaryStatement(const frame::ReportWindow& w) {
    db::Statement s = invoiceListing(amountAsStored);
    // A purchase return keeps its stored sign here, since a listing holds one type and nothing is
    // netted. For the same reason the ORDER BY below needs no Type.
    s.add(QStringLiteral(" AND data_SalesInfo.Type = ?"),
          {parties::PartyFilterPanel::chosenType(w)});
    addInvoiceConditions(s, w, purchaseSummaryPanel(), false);
    addRecoveryCondition(s, w);
    s.add(QStringLiteral(" ORDER BY data_SalesInfo.SalesDate, data_SalesInfo.SalesVNo"));
    return s;
}

// The documents' lines: on PostgreSQL found by each document's key, a LATERAL subquery it cannot
// flatten, since without the columns' statistics it would hash every line of every session
// against the few documents of the period's days.
QString invoiceLines() {
    // The subquery takes the name data_SalesDetail so that the rest of the statement reads the
    // same for both engines. A further line column used outside must also be added to this inner
    // list. OFFSET 0 is what keeps PostgreSQL from flattening it.
    if (db::current().engine() == db::Engine::PostgreSQL)
        return QStringLiteral(
            " FROM data_SalesInfo CROSS JOIN LATERAL (SELECT d.SalesDetailID, d.ProductID, "
            "d.Quantity, d.UnitRate, d.Remarks FROM data_SalesDetail d WHERE d.SalesID = "
            "data_SalesInfo.SalesID OFFSET 0) data_SalesDetail");
    // Gives the same rows as the other branch: a document without lines is left out by both.
    return QStringLiteral(" FROM data_SalesDetail INNER JOIN data_SalesInfo ON "
                          "data_SalesInfo.SalesID = data_SalesDetail.SalesID");
}

db::Statement invoiceDetailStatement(const frame::ReportWindow& w) {
    // The document's amounts repeat on each of its lines: a document of 900 with three lines
    // brings 900 three times, so they must be taken once per document and not summed over the
    // rows. The left join keeps a line whose product is not found, with an empty code and title.
    db::Statement s(
        QStringLiteral(
            "SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, data_SalesInfo.SalesDate, "
            "data_SalesInfo.PartyID, "
            "vw_PartiesInfo.PartyCode, vw_PartiesInfo.PartyTitle, "
            "data_SalesInfo.CustomerName || ', ' || data_SalesInfo.Remarks AS Remarks, "
            "data_SalesDetail.ProductID, gen_ProductsInfo.ProductCode, "
            "gen_ProductsInfo.ProductTitle, "
            "data_SalesDetail.Quantity, data_SalesDetail.UnitRate, data_SalesDetail.Remarks AS "
            "DetailRemarks, "
            "data_SalesInfo.TotalAmount, data_SalesInfo.Expense, data_SalesInfo.GrossAmount, "
            "data_SalesInfo.SpecialDiscount, data_SalesInfo.CashReceived") +
        invoiceLines() +
        QStringLiteral(
            " INNER JOIN vw_PartiesInfo ON vw_PartiesInfo.PartyID = data_SalesInfo.PartyID"
            " LEFT JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID = data_SalesDetail.ProductID"
            " WHERE data_SalesInfo.SalesID > 0"));
    // Store documents stay out whatever type is chosen in the window, including "All".
    s.addNotIn(QStringLiteral("data_SalesInfo.Type"), inventory_master::StoreDocumentTypes());
    // The panel adds its conditions in one call instead of through addInvoiceConditions. No
    // recovery condition follows, because this window has no recovery options.
    invoiceDetailPanel().addDocumentLineConditions(s, w);
    // The layout prints each document with its lines under it, in the order they were entered.
    s.add(QStringLiteral(
        " ORDER BY data_SalesInfo.SalesDate, data_SalesInfo.Type, data_SalesInfo.SalesVNo, "
        "data_SalesInfo.SalesID, data_SalesDetail.SalesDetailID"));
    return s;
}

// What the three invoice windows share of their window: the panel's criteria, the period on the
// working day whose To goes back to the working date after any From not past it, the company,
// criteria and footer fields, and an empty report rather than a refusal when nothing matches.
frame::ReportSpec onInvoicePanel(const parties::PartyFilterPanel& panel, frame::ReportSpec spec) {
    // The spec is a copy, and the settings below overwrite whatever the caller put in the same
    // fields. A window that needs another value must set it on the returned spec.
    spec.fromDaysBack = 0;
    spec.fromCaption = QStringLiteral("From :");
    spec.toCaption = QStringLiteral("To :");
    // Taken from the panel, so callers should pass the same one they built their filters from;
    // otherwise the printed criteria and the controls could differ.
    spec.criteria = panel.criteria();
    spec.parameters = {InvoiceParameter::CompanyName, InvoiceParameter::Criteria,
                       InvoiceParameter::LetterHeadFooter};
    spec.refuseEmpty = false;
    spec.fromPastWorkingDateMovesTo = false;
    return spec;
}

} // namespace

// The names are the link to addRecoveryCondition, which looks up the last two with isChecked.
// Opt_All is not looked up there: it works by leaving both others unchosen, so no condition is
// added.
QList<frame::ReportSpec::Filter> RecoveryOptions() {
    return {{.kind = InvoiceFilter::Option, .name = "Opt_All", .text = "All Invoices"},
            {.kind = InvoiceFilter::Option, .name = "Opt_Recoverable", .text = "Only Recoverable"},
            {.kind = InvoiceFilter::Option,
             .name = "Opt_FullyRecovered",
             .text = "Only Fully Recovered"}};
}

// The statement must have data_SalesInfo in its FROM and an open WHERE, and the call must come
// before any GROUP BY or ORDER BY.
void addRecoveryCondition(db::Statement& s, const frame::ReportWindow& w) {
    // What an invoice still owes, to the ten-thousandth.
    const QString balance =
        QStringLiteral(" AND ROUND(data_SalesInfo.GrossAmount - data_SalesInfo.SpecialDiscount - "
                       "data_SalesInfo.CashReceived, 4)");
    // With gross 1000 and discount 50, 950 received gives 0 and counts as fully recovered, while
    // 949.99 leaves 0.01 and counts as recoverable. A remainder such as 0.00004 rounds to 0, so
    // tiny differences do not keep a paid invoice open.
    if (w.isChecked(QStringLiteral("Opt_Recoverable")))
        s.add(balance + QStringLiteral(" <> 0"));
    else if (w.isChecked(QStringLiteral("Opt_FullyRecovered")))
        s.add(balance + QStringLiteral(" = 0"));
}

frame::ReportSpec SalesSummaryReport() {
    // One panel supplies both the filters and, through onInvoicePanel, the printed criteria; the
    // query builds an equal one when it runs.
    const parties::PartyFilterPanel panel = salesSummaryPanel();
    return onInvoicePanel(
        panel,
        {
            .name = "frm_rpt_SalesSummaryReport",
            .caption = " Invoice Wise Sales Summary Report",
            .heading = "Invoice Wise Sales Summary Report",
            .styles = {{.caption = "Invoice Wise Report", .layout = "InvoiceSummary"},
                       {.caption = "Summary Report", .layout = "BillsSummary"}},
            .defaultStyle = SummaryTotals,
            .statement = salesSummaryStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    // The title follows the document kind alone, so both styles of a kind print
                    // under the same one.
                    switch (w.chosenItem(QStringLiteral("Cbo_Type"))) {
                    case SummarySales:
                        return QStringLiteral("Invoice Wise Sales Summary Report");
                    case SummaryReturns:
                        return QStringLiteral("Invoice Wise Sales Return Summary Report");
                    default:
                        return QStringLiteral("Invoice Wise Net Sales Summary Report");
                    }
                },
            // The recovery options stand in the column of the party's code box and combo, the
            // widest already, so that the filters fit a 1024 px screen (the purchases' too).
            .filters = panel.geography() +
                       QList<InvoiceFilter>{panel.type(),
                                            {.kind = InvoiceFilter::Style, .caption = "Style :"},
                                            panel.partyType(),
                                            panel.party(),
                                            panel.patient(),
                                            {.kind = InvoiceFilter::Dates},
                                            panel.user(),
                                            panel.numberFrom()} +
                       RecoveryOptions() + QList<InvoiceFilter>{panel.numberTo()},
            .zoom = 120,
        });
}

frame::ReportSpec PurchaseSummaryReport() {
    // There is one style here, and it shares the InvoiceSummary layout with the sales summary,
    // which works because both queries come from invoiceListing.
    const parties::PartyFilterPanel panel = purchaseSummaryPanel();
    return onInvoicePanel(
        panel,
        {
            .name = "frm_rpt_PurchaseSummaryReport",
            .caption = " Invoice Wise Purchase Summary Report",
            .heading = "Invoice Wise Purchase Summary Report",
            .layout = "InvoiceSummary",
            .statement = purchaseSummaryStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    // Position 0 is PURCHASE in purchaseSummaryPanel. The query goes by chosenType
                    // instead, so a reordered list would change the title but not the rows.
                    return w.chosenItem(QStringLiteral("Cbo_Type")) == 0
                               ? QStringLiteral("Invoice Wise Purchase Summary Report")
                               : QStringLiteral("Invoice Wise Purchase Return Summary Report");
                },
            .filters = panel.geography() +
                       QList<InvoiceFilter>{
                           panel.partyType(), panel.party(), {.kind = InvoiceFilter::Dates}} +
                       RecoveryOptions() + QList<InvoiceFilter>{panel.type()},
            .zoom = 95,
        });
}

frame::ReportSpec InvoiceWiseDetailReport() {
    // Unlike the summaries, this report has a fixed title for any chosen type, and its rows are
    // document lines rather than documents.
    const parties::PartyFilterPanel panel = invoiceDetailPanel();
    return onInvoicePanel(
        panel,
        {
            .name = "frm_rpt_InvoiceWiseDetailReport",
            .caption = " Invoice Wise Detail Report",
            .heading = "Invoice Wise Detail Report",
            .title = "Invoice Wise Detail Report",
            .layout = "InvoiceDetail",
            .statement = invoiceDetailStatement,
            .inDateOrder = true,
            .filters = panel.geography() + QList<InvoiceFilter>{panel.type(),
                                                                panel.partyType(),
                                                                panel.party(),
                                                                panel.numberFrom(),
                                                                panel.numberTo(),
                                                                panel.user(),
                                                                panel.patient(),
                                                                {.kind = InvoiceFilter::Dates}},
            .focus = "dbc_Party",
            .zoom = 100,
        });
}

} // namespace inventory_reports
