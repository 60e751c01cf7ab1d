#include "party_reports/frm_rpt_PartyWiseBillsReport.h"

#include "frame/ReportPieces.h"
#include "inventory_master/DocumentKinds.h"
#include "parties/PartyFilterPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace party_reports {

namespace {

using BillsFilter = frame::ReportSpec::Filter;
using BillsParameter = frame::ReportSpec::Parameter;
using BillsPart = parties::PartyFilterPanel::Part;

const QString kBillsCompany = QStringLiteral("dbc_Company");

parties::PartyFilterPanel billsDetailPanel() {
    return parties::PartyFilterPanel(
        {.types = {"All", "PURCHASE", "PRETURN", "SALES", "SRETURN"},
         .type = 3,
         .numberFromCaption = "V.No From :",
         .patientCaption = "P.ID#:",
         .criteria = {BillsPart::Region, BillsPart::Area, BillsPart::Sector, BillsPart::PartyType,
                      BillsPart::Party, BillsPart::PatientNumber, BillsPart::User}});
}

// The parties a piece of the report reads, by their keys: those listed, or (`rest`) the others.
struct BillsPiece {
    QVariantList parties;
    bool rest = false;
};

db::Statement billsDetailStatement(const frame::ReportWindow& w, const BillsPiece* piece) {
    // The party and the product outer-joined: a document without a party, a line without a
    // product still gives its row. Besides the report's columns, what the layout groups and
    // totals by: the document's party and key (two parties of one title, a sale and a return of
    // one number, are two), its number with its kind's prefix, and each line's amount counted
    // against the party where the document is a return.
    db::Statement s(QStringLiteral(
        "SELECT vw_PartiesInfo.PartyCode, vw_PartiesInfo.PartyTitle, "
        "COALESCE(data_SalesInfo.CustomerName, '') AS CustomerName, data_SalesInfo.SalesVNo, "
        "data_SalesInfo.SalesDate, "
        "data_SalesInfo.GrossAmount - data_SalesInfo.SpecialDiscount AS NetAmount, "
        "gen_ProductsInfo.ProductCode, gen_ProductsInfo.ProductTitle, data_SalesDetail.Quantity, "
        "data_SalesDetail.UnitRate, "
        "data_SalesDetail.Quantity * data_SalesDetail.UnitRate AS InvoiceAmount, "
        "COALESCE(data_SalesDetail.Remarks, data_SalesInfo.Remarks) AS DetailRemarks, "
        "data_SalesInfo.PartyID AS PartyID, data_SalesInfo.SalesID AS SalesID, "));
    s.add(inventory_master::DocumentNumberSql(QStringLiteral("data_SalesInfo")));
    s.add(QStringLiteral(" AS DocumentNo, ") +
          inventory_master::ReturnSignSql(QStringLiteral("data_SalesInfo")) +
          QStringLiteral(
              " * data_SalesDetail.Quantity * data_SalesDetail.UnitRate AS SignedAmount"
              " FROM data_SalesDetail INNER JOIN data_SalesInfo ON data_SalesInfo.SalesID = "
              "data_SalesDetail.SalesID"
              " LEFT OUTER JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID = "
              "data_SalesDetail.ProductID"));
    s.add(parties::PartyFilterPanel::documentParty(QStringLiteral("data_SalesInfo.PartyID")));
    s.add(QStringLiteral(" WHERE data_SalesInfo.SalesID > 0"));
    s.addNotIn(QStringLiteral("data_SalesInfo.Type"), inventory_master::StoreDocumentTypes());
    billsDetailPanel().addDocumentLineConditions(s, w);
    w.addChosenKey(s, kBillsCompany, " AND gen_ProductsInfo.CompanyID = ?");
    if (piece && !piece->rest)
        s.addIn(QStringLiteral("data_SalesInfo.PartyID"), piece->parties);
    else if (piece)
        s.addNotIn(QStringLiteral("data_SalesInfo.PartyID"), piece->parties);
    // The layout prints each party's documents with their lines in the order they were entered,
    // the parties of one title one after the other.
    s.add(QStringLiteral(
        " ORDER BY vw_PartiesInfo.PartyTitle, data_SalesInfo.PartyID, data_SalesInfo.SalesDate, "
        "data_SalesInfo.Type, data_SalesInfo.SalesVNo, data_SalesInfo.SalesID, "
        "data_SalesDetail.SalesDetailID"));
    return s;
}

db::Statement billsDetailWhole(const frame::ReportWindow& w) {
    return billsDetailStatement(w, nullptr);
}

} // namespace

QVector<db::Statement> PartyBillsDetailPieces(const frame::ReportWindow& w,
                                              qsizetype firstParties) {
    // One party chosen: its bills are read whole.
    if (w.chosenKey(QStringLiteral("dbc_Party")))
        return {};
    db::Connection& c = db::current();
    // A bill of a party that is not there has no title, which one engine sorts first and the
    // other last: such a period is read whole.
    db::Statement orphans(
        QStringLiteral("SELECT 1 FROM data_SalesInfo WHERE data_SalesInfo.SalesID > 0"));
    orphans.addNotIn(QStringLiteral("data_SalesInfo.Type"), inventory_master::StoreDocumentTypes());
    orphans.addWholeDays(QStringLiteral("data_SalesInfo.SalesDate"), w.fromDate(), w.toDate());
    orphans.add(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM gen_PartiesInfo p WHERE p.PartyID "
                               "= data_SalesInfo.PartyID) LIMIT 1"));
    db::RecordSet found = c.query(orphans.sql, orphans.params);
    found.moveFirst();
    if (!found.eof())
        return {};
    // The first parties by title that the panel admits, with every party of the last one's
    // title.
    db::Statement byTitle(QStringLiteral(
        "SELECT vw_PartiesInfo.PartyID, vw_PartiesInfo.PartyTitle FROM gen_PartiesInfo "
        "vw_PartiesInfo WHERE 0 = 0"));
    billsDetailPanel().addPartyConditions(byTitle, w);
    byTitle.add(QStringLiteral(" ORDER BY vw_PartiesInfo.PartyTitle"));
    BillsPiece first;
    first.parties = frame::FirstKeysByTitle(c, byTitle, firstParties, [](const QVariant& title) {
        return db::Statement(QStringLiteral("SELECT vw_PartiesInfo.PartyID FROM gen_PartiesInfo "
                                            "vw_PartiesInfo WHERE vw_PartiesInfo.PartyTitle = ?"),
                             {title});
    });
    if (first.parties.isEmpty())
        return {};
    BillsPiece rest = first;
    rest.rest = true;
    return {billsDetailStatement(w, &first), billsDetailStatement(w, &rest)};
}

frame::ReportSpec PartyBillsDetailReport() {
    const parties::PartyFilterPanel panel = billsDetailPanel();
    // The brand companies are filled with the regions and narrow nothing else.
    const BillsFilter company{
        .name = kBillsCompany,
        .caption = "Comp. :",
        .source = {.statement =
                       "SELECT CompanyID, CompanyTitle FROM gen_CompanyInfo WHERE Discontinue = 0",
                   .key = "CompanyID",
                   .text = "CompanyTitle",
                   .order = " ORDER BY CompanyTitle"}};
    QList<frame::ReportSpec::Criterion> criteria = panel.criteria();
    criteria << frame::ReportSpec::Criterion{.filter = kBillsCompany, .label = "Company : "}
             << parties::PartyFilterPanel({.criteria = {BillsPart::Numbers}}).criteria();
    return {.name = "frm_rpt_PartyWiseBillsReport",
            .caption = " Party Wise Bills Detail Report",
            .heading = "Party Wise Bills Detail Report",
            .title = "Party Wise Bills Detail Report",
            .layout = "PartyBillsDetail",
            .statement = billsDetailWhole,
            .pieces = [](const frame::ReportWindow& w) { return PartyBillsDetailPieces(w); },
            .fromDaysBack = 0,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = panel.geography() + QList<BillsFilter>{panel.type(),
                                                              panel.numberFrom(),
                                                              panel.numberTo(),
                                                              panel.patient(),
                                                              panel.user(),
                                                              company,
                                                              panel.partyType(),
                                                              panel.party(),
                                                              {.kind = BillsFilter::Dates}},
            .criteria = criteria,
            .parameters = {BillsParameter::CompanyName, BillsParameter::Criteria,
                           BillsParameter::LetterHeadFooter},
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace party_reports
