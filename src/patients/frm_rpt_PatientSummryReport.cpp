/*
 * Describes the patient balances report as data and builds its query from the controls of the
 * report window. PatientBalancesReport hands balancesStatement to the window as a callback, and
 * the callback reads the filters back by the names the specification gives them, so a filter
 * renamed in one place must be renamed in the other.
 */
#include "patients/frm_rpt_PatientSummryReport.h"

#include "search/mod_Search.h"

namespace patients {

namespace {

// Both the list entry and the text the statement compares with, so the two cannot drift apart.
const QString kOpdItem = QStringLiteral("OPD");

// The patient's name with his panel company, "." for none, so no name prints empty.
QString patientNameWithPanel(const QString& view) {
    // A patient "Sara" without a company gives "Sara * .". Without COALESCE a null company would
    // make the whole joined text null.
    return view + QStringLiteral(".PatientName || ' * ' || COALESCE(") + view +
           QStringLiteral(".PanelCompanyName, '.')");
}

// The OPD query swaps the documents' sides (the patient's debit is the hospital's credit) and
// groups them, leaving out the patients whose sides are equal. Either reads the patients whose
// balance may be other than 0 alone: every other one's documents are on both sides alike.
db::Statement balancesStatement(const frame::ReportWindow& w) {
    // Every entry other than OPD reads the current balances.
    const bool opd = w.shownText(QStringLiteral("Cbo_OPD")) == kOpdItem;
    const QString view =
        opd ? QStringLiteral("vw_PatientsInfo") : QStringLiteral("vw_PatientCurrentBalance");
    const QString name = patientNameWithPanel(view);
    // Both texts end inside their WHERE clause, so the conditions below can be appended with AND.
    // In the second, an opening of 100 with debits of 50 and credits of 150 rounds to 0 and is
    // left out; credits of 149.99 leave 0.01 and the patient stays.
    db::Statement s(
        opd ? QStringLiteral("SELECT vw_PatientsInfo.PatientID, ") + name +
                  QStringLiteral(
                      " AS PatientName, 0 AS Opening, SUM(vw_ReceiptsInfo.Credit) AS Debit, "
                      "SUM(vw_ReceiptsInfo.Debit) AS Credit "
                      "FROM vw_PatientsInfo LEFT OUTER JOIN vw_ReceiptsInfo "
                      "ON vw_PatientsInfo.PatientID = vw_ReceiptsInfo.PatientID "
                      "WHERE vw_ReceiptsInfo.OPD = 0 AND vw_PatientsInfo.PatientID IN "
                      "(SELECT PatientID FROM vw_PatientsUnsettled)")
            : QStringLiteral("SELECT PatientID, ") + name +
                  QStringLiteral(
                      " AS PatientName, Opening, TotalDebit, TotalCredit FROM "
                      "vw_PatientCurrentBalance WHERE vw_PatientCurrentBalance.PatientID IN "
                      "(SELECT PatientID FROM vw_PatientsUnsettled) "
                      "AND ROUND(Opening + TotalDebit - TotalCredit, 4) <> 0"));
    // Qualified with the view, as the name is, so the same condition fits either query.
    const QString company = view + QStringLiteral(".PanelCompanyID");
    // Without a choice no condition is added. A group and a company chosen together must both
    // match.
    if (const auto group = w.chosenKey(QStringLiteral("dbc_GPanel")))
        s.add(QStringLiteral(" AND ") + company +
                  QStringLiteral(" IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)"),
              {*group});
    if (const auto chosen = w.chosenKey(QStringLiteral("dbc_PanelCompany")))
        s.add(QStringLiteral(" AND ") + company + QStringLiteral(" = ?"), {*chosen});
    // Grouping has to follow the last AND and precede the ordering. The test on the sums stands in
    // HAVING because WHERE runs before they exist.
    if (opd)
        s.add(
            QStringLiteral(" GROUP BY vw_PatientsInfo.PatientID, ") + name +
            QStringLiteral(
                " HAVING ROUND(SUM(vw_ReceiptsInfo.Debit) - SUM(vw_ReceiptsInfo.Credit), 4) <> 0"));
    // Patients of the same name still come in a fixed order, because the number always follows as
    // the last sort key.
    const QString byTitle =
        w.isChecked(QStringLiteral("Chk_OrderBy")) ? name + QStringLiteral(", ") : QString();
    s.add(QStringLiteral(" ORDER BY ") + byTitle + view + QStringLiteral(".PatientID"));
    return s;
}

} // namespace

frame::ReportSpec PatientBalancesReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    // Designated initializers must keep the order in which the members are declared in ReportSpec,
    // so a new entry cannot go just anywhere.
    return {
        .name = "frm_rpt_PatientSummryReport",
        .caption = " Patients Current Balances Report",
        .heading = "Patients Current Balances Report",
        .title = "Patients Current Balances Report",
        .layout = "BalancesList",
        .statement = balancesStatement,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = "Dated: ",
        .filters =
            {
                {.kind = F::List,
                 .name = "Cbo_OPD",
                 .caption = "OPD :",
                 .items = {kOpdItem, "In Door", "ALL"},
                 .item = 2},
                {.kind = F::Session, .caption = "Session :"},
                {.kind = F::BusinessUnit, .caption = "B-Unit :"},
                {.name = "dbc_GPanel",
                 .caption = "Panel :",
                 .source = {.entry = frame::Lookup::PanelGroups}},
                // A group chosen narrows the companies offered to its own; clearing it changes
                // nothing.
                {.name = "dbc_PanelCompany",
                 .caption = "Panel :",
                 .source = {.entry = frame::Lookup::PanelCompanies},
                 .dependsOn = {{.filter = "dbc_GPanel", .column = "GID", .clearedRefills = false}}},
                {.kind = F::Dates},
                {.kind = F::Check, .name = "Chk_OrderBy", .text = "ORDER BY TITLE"},
            },
        .criteria = {{.filter = "dbc_Session", .label = "Session: "},
                     {.filter = "dbc_BusinessUnit", .label = "BS.Unit: "},
                     {.filter = "dbc_PanelCompany", .label = "Panel: "}},
        .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter, {P::Value, 0}},
        .zoom = 110};
}

} // namespace patients
