/*
 * Builds the specifications of the two panel bill report windows, OPD and indoor, over the same
 * table. Each specification carries a list of filters and callbacks that take the open window,
 * read those filters back by name, and produce one SQL statement with bound values and the text
 * printed on the report. The filter names are the link between the parts: a name declared in the
 * filter list has to be spelled the same in the statement and in the text builders. For most fixed
 * lists the position of the chosen entry is itself the value compared in the database, so the
 * order of the entries matters too.
 */
#include "panels/PanelReports.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "search/mod_Search.h"

namespace panels {

namespace {

using F = frame::ReportSpec::Filter;
using P = frame::ReportSpec::Parameter;
using frame::ReportWindow;

// CardNo is a constant dot, and the entry number, relation, designation and station columns come
// out a second time or under another name. The prefixes p and t are the aliases set in kFrom, so
// the list works only in front of it.
const QString kOpdColumns = QStringLiteral(
    "SELECT p.PanelID, p.PanelVNo, p.PanelDate, p.PartyID, p.PanelVNo AS SNo, p.OGNo, "
    "t.PatientName, p.EmpName, "
    "p.Relation AS RID, p.Relation, p.Designation AS DID, p.Designation, p.Others AS SID, "
    "p.Station, "
    "'.' AS CardNo, p.Claimed, p.Consultation, p.Labs, p.XRays, p.USG, p.ECG, p.ECHO");
// The CASE turns the OPD number into words; its 0, 1 and 2 are also the positions of the entries
// in the Cbo_OPD list, and any other value gives NULL. NetBill is selected twice, once as
// TotalBill.
const QString kIndoorColumns = QStringLiteral(
    "SELECT p.PanelID, p.PanelVNo, p.PanelDate, p.DischargeDate, p.PatientID, t.PatientName, "
    "CASE WHEN p.OPD = 0 THEN 'OPD' WHEN p.OPD = 1 THEN 'In Door' WHEN p.OPD = 2 THEN 'Bill Swap' "
    "END AS Type, "
    "d.PartyTitle, c.PanelCompanyName, p.EmpName, p.RoomType, k.PackageName, p.Remarks, p.OGNo, "
    "p.BillNo, "
    "p.SubmitDate, p.NetBill AS TotalBill, p.Advance, p.NetBill, p.Claimed, p.CHQNo, p.CHQDate, "
    "p.Gross, p.Tax, "
    "p.Net, p.Share1, p.Share2, p.Share3");
// The outer joins keep a bill on the report when its package, company, patient or doctor is not
// found. The closing WHERE lets each filter be appended as a clause starting with AND, whichever
// comes first.
const QString kFrom = QStringLiteral(
    " FROM data_Panelinfo p LEFT OUTER JOIN Packages k ON k.PackageID = p.PackageID "
    "LEFT OUTER JOIN PanelCompany c ON c.PanelCompanyID = p.PanelCompanyID "
    "LEFT OUTER JOIN gen_PatientsInfo t ON t.PatientID = p.PatientID "
    "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = p.PartyID WHERE p.PanelID > 0");

// The fixed lists' "ALL" entries, which filter nothing.
constexpr int kAllTypes = 3;
// Each of these constants is the zero-based position of "ALL" in its list in panelFilters; here it
// follows two entries, so it is 2. An entry added before "ALL" needs its constant raised, or
// choosing "ALL" would become a condition.
constexpr int kAllStatuses = 2;
constexpr int kAllRoomTypes = 4;

// The station chosen among the stored ones; typed text that names none filters nothing.
QString chosenStation(const ReportWindow& w) {
    // The cast gives null when the window has no such combo, and that counts as no station, like
    // typed text without a choice.
    const auto* station =
        qobject_cast<const ui::DataCombo*>(w.filterControl(QStringLiteral("dbc_Station")));
    return station && station->hasChoice() ? station->BoundText() : QString();
}

// Both reports' statement: the filters' clauses in the reports' order, every value bound, the
// period in whole days on the bill date or the cheque date.
db::Statement panelStatement(const ReportWindow& w, bool opd) {
    db::Statement s((opd ? kOpdColumns : kIndoorColumns) + kFrom);
    // In the indoor report the style also selects companies: a style number above 0 is the GID2
    // value looked for, so reordering the styles in PanelIndoorReport changes which bills each one
    // lists. In the OPD report the style changes only the layout and title.
    if (!opd && w.style() > 0)
        s.add(QStringLiteral(" AND p.PanelCompanyID IN (SELECT PanelCompanyID FROM PanelCompany "
                             "WHERE GID2 = ?)"),
              {w.style()});
    // A bill whose chosen date column is NULL cannot fall within a period, so going by cheque date
    // leaves out bills without one.
    s.addWholeDays(w.isChecked(QStringLiteral("ChK_CHQ")) ? QStringLiteral("p.CHQDate")
                                                          : QStringLiteral("p.PanelDate"),
                   w.fromDate(), w.toDate());
    w.addChosenKey(s, QStringLiteral("dbc_Letter"), QStringLiteral(" AND p.Letter = ?"));
    w.addChosenKey(s, QStringLiteral("dbc_Accountof"), QStringLiteral(" AND p.PartyID = ?"));
    w.addChosenKey(s, QStringLiteral("dbc_PanelCompany"),
                   QStringLiteral(" AND p.PanelCompanyID = ?"));
    // The station combo is declared only for OPD and the package combo only for indoor, so each is
    // read only in its own branch.
    if (opd) {
        if (const QString station = chosenStation(w); !station.isEmpty())
            s.add(QStringLiteral(" AND p.Station = ?"), {station});
    } else {
        w.addChosenKey(s, QStringLiteral("dbc_Package"), QStringLiteral(" AND p.PackageID = ?"));
    }
    w.addChosenKey(s, QStringLiteral("dbc_Patient"), QStringLiteral(" AND p.PatientID = ?"));
    // The position is bound as the stored type: "In Door" is entry 1 and gives p.OPD = 1. A
    // negative position means nothing is chosen and adds no clause.
    if (const int type = w.chosenItem(QStringLiteral("Cbo_OPD")); type >= 0 && type != kAllTypes)
        s.add(QStringLiteral(" AND p.OPD = ?"), {type});
    if (opd) {
        if (const int status = w.chosenItem(QStringLiteral("Cbo_Retired"));
            status >= 0 && status != kAllStatuses)
            s.add(QStringLiteral(" AND p.Retired = ?"), {status});
    } else if (const int room = w.chosenItem(QStringLiteral("Cbo_RoomType"));
               room >= 0 && room != kAllRoomTypes) {
        // Unlike the other fixed lists, this one compares the words: choosing "Heater", entry 2,
        // binds the text Heater. Rewording an entry in panelFilters therefore changes which bills
        // match.
        s.add(QStringLiteral(" AND p.RoomType = ?"),
              {w.shownText(QStringLiteral("Cbo_RoomType")).trimmed()});
    }
    w.addChosenKey(
        s, QStringLiteral("dbc_GRoom"),
        QStringLiteral(" AND p.RoomID IN (SELECT RoomID FROM gen_RoomInfo WHERE GID = ?)"));
    w.addChosenKey(s, QStringLiteral("dbc_Room"), QStringLiteral(" AND p.RoomID = ?"));
    // This group goes by GID while the indoor style goes by GID2; when both apply, a company has
    // to satisfy both.
    w.addChosenKey(
        s, QStringLiteral("dbc_GPanel"),
        QStringLiteral(
            " AND p.PanelCompanyID IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)"));
    w.addChosenKey(s, QStringLiteral("dbc_Shift"), QStringLiteral(" AND p.ShiftID = ?"));
    // This has to stay last, since a clause added after ORDER BY would make the SQL invalid. Rows
    // are sorted by bill date even when the period is on the cheque date.
    s.add(QStringLiteral(" ORDER BY p.PanelDate"));
    return s;
}

// The OPD report's text: the covering address block (unless "Hide Header Footer"), the area,
// then the filters, each after ", " once the text holds something.
QString opdReportText(const ReportWindow& w) {
    const QString br = QStringLiteral("\r\n");
    QString text;
    // The address shows whatever stands in the station box, typed text included, while the area
    // and station pieces below appear only for a station chosen from the list. The block ends with
    // a line break, so what follows starts on a new line.
    if (!w.isChecked(QStringLiteral("Chk_HideHF")))
        text += br + QStringLiteral("To,") + br + QStringLiteral("Regional Coordinator") + br +
                QStringLiteral("KELMA Regional") + br + QStringLiteral("Office Kavrel") + br +
                QStringLiteral(" ") + br + QStringLiteral("To,") + br +
                QStringLiteral("Medical Officer / Field Manager / Party Chief") + br +
                w.shownText(QStringLiteral("dbc_Station")) + br + QStringLiteral("KELMA") + br;
    const QString station = chosenStation(w);
    if (!station.isEmpty())
        text += QStringLiteral("Area : ") + station;
    // The lambda holds the text by reference, so the pieces are printed in the order of the calls
    // below.
    const auto add = [&text](const QString& piece) { ReportWindow::appendCriterion(text, piece); };
    if (const int status = w.chosenItem(QStringLiteral("Cbo_Retired"));
        status >= 0 && status != kAllStatuses)
        add(QStringLiteral("Staff: ") + w.shownText(QStringLiteral("Cbo_Retired")));
    add(w.chosenPart(QStringLiteral("dbc_Accountof"), QStringLiteral("Dr: ")));
    add(w.chosenPart(QStringLiteral("dbc_PanelCompany"), QStringLiteral("Panel: ")));
    if (!station.isEmpty())
        add(QStringLiteral("Station: ") + station);
    add(w.PeriodText());
    add(w.chosenPart(QStringLiteral("dbc_Letter"), QStringLiteral("Info: ")));
    return text;
}

// The indoor report's criteria: the period first, then the look-ups chosen.
QString indoorCriteria(const ReportWindow& w) {
    QString text = w.PeriodText();
    const struct {
        const char* filter;
        const char* label;
    } pieces[] = {{"dbc_Letter", "Info: "},        {"dbc_Accountof", "Dr: "},
                  {"dbc_PanelCompany", "Panel: "}, {"dbc_Package", "Package: "},
                  {"dbc_Patient", "Patient: "},    {"dbc_Shift", "Shift : "}};
    // The order of the table is the order on paper, and a filter needs a row here to be named in
    // the criteria.
    for (const auto& p : pieces)
        ReportWindow::appendCriterion(
            text, w.chosenPart(QLatin1String(p.filter), QLatin1String(p.label)));
    return text;
}

// The filters of both reports, in the order of their frame.
QList<F> panelFilters(bool opd) {
    // The room list depends on the room group through GID, and further down the company list
    // depends on the panel group the same way. These are the columns the statement's group clauses
    // use, so the entries offered agree with the rows selected.
    QList<F> f{
        {.name = "dbc_GPanel",
         .caption = "Panel :",
         .source = {.entry = frame::Lookup::PanelGroups}},
        {.name = "dbc_GRoom", .caption = "Room :", .source = {.entry = frame::Lookup::RoomGroups}},
        {.name = "dbc_Room",
         .source = {.entry = frame::Lookup::Rooms},
         .dependsOn = {{.filter = "dbc_GRoom", .column = "GID", .clearedRefills = false}},
         .beside = true},
        {.name = "dbc_Letter",
         .caption = "Bill Info. :",
         .source = {.entry = frame::Lookup::PanelLetters}},
        {.kind = F::Style, .caption = "Style :"},
        {.kind = F::List,
         .name = "Cbo_OPD",
         .caption = "OPD:",
         .items = {"OPD", "In Door", "Swap Bill", "ALL"},
         .item = opd ? 0 : kAllTypes}};
    if (opd)
        f << F{.kind = F::List,
               .name = "Cbo_Retired",
               .caption = "Retired :",
               .items = {"Retired", "Serving", "ALL"},
               .item = kAllStatuses};
    else
        f << F{.kind = F::List,
               .name = "Cbo_RoomType",
               .caption = "R.Type :",
               .items = {"A/C", "Non A/c", "Heater", "Non Heater", "ALL"},
               .item = kAllRoomTypes};
    f << F{.kind = F::Check, .name = "ChK_CHQ", .text = "CHEQUE DATE"};
    // "Hide Company" starts ticked, so the OPD report leaves out the company name and letterhead
    // until the user clears it.
    if (opd)
        f << F{.kind = F::Check, .name = "Chk_HideHF", .text = "Hide Header Footer"}
          << F{.kind = F::Check, .name = "Chk_HideCompany", .text = "Hide Company", .ticked = true};
    f << F{.name = "dbc_Accountof",
           .caption = "Doctor :",
           .source = {.entry = frame::Lookup::Doctors}};
    // The length test drops empty, NULL and one-character stations, such as a lone dot, from the
    // list. Key and text are the same column, so the bound value is the station's own text, as the
    // statement compares it.
    if (opd)
        // The stations stored on the bills; a station typed that none names stays in the box.
        f << F{
            .name = "dbc_Station",
            .caption = "Station :",
            .source =
                {.statement =
                     "SELECT DISTINCT Station FROM data_Panelinfo WHERE LENGTH(TRIM(Station)) > 1",
                 .key = "Station",
                 .text = "Station",
                 .order = " ORDER BY Station"},
            .keepsTypedText = true};
    else
        f << F{.name = "dbc_Package",
               .caption = "Packge :",
               .source = {.entry = frame::Lookup::Packages}};
    f << F{.name = "dbc_Shift", .caption = "Shift:", .source = {.entry = frame::Lookup::Shifts}}
      << F{.kind = F::Dates}
      << F{.name = "dbc_PanelCompany",
           .caption = "Company :",
           .source = {.entry = frame::Lookup::PanelCompanies},
           .dependsOn = {{.filter = "dbc_GPanel", .column = "GID", .clearedRefills = false}}}
      << F{.name = "dbc_Patient",
           .caption = "Patient :",
           .source = {.entry = frame::Lookup::Patients},
           .codeBox = "txt_PatientID",
           .codeRules = PatientNumberRules(),
           .width = 200};
    return f;
}

} // namespace

frame::ReportSpec PanelOpdReport() {
    // The callbacks below capture this lambda by copy, because they run after this function has
    // returned. It reads the tick from the window each time it is called.
    const auto hidden = [](const ReportWindow& w) {
        return w.isChecked(QStringLiteral("Chk_HideCompany"));
    };
    return {.name = "frm_rpt_PanelOPDReport",
            .caption = "Panel OPD Bills Report",
            .heading = "Panel OPD Bills Report",
            .styles = {{.caption = "Summary",
                        .layout = "PanelOpdSummary",
                        .title = "Panel OPD Bill Information Report (Summary)"},
                       {.caption = "Detail",
                        .layout = "PanelOpdDetail",
                        .title = "Panel OPD Bill Information Report (Detail)"}},
            .defaultStyle = 1,
            .statement = [](const ReportWindow& w) { return panelStatement(w, true); },
            .fromDaysBack = 30,
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = "Dated: ",
            .fromLabel = "From: ",
            .filters = panelFilters(true),
            .parameters = {P([hidden](const ReportWindow& w) {
                               // A hidden name is passed as an empty text rather than left out, so
                               // the parameter list keeps its length and order.
                               return QVariant(hidden(w) ? QString() : gCompanyName);
                           }),
                           P([](const ReportWindow& w) { return QVariant(opdReportText(w)); }),
                           P([hidden](const ReportWindow& w) {
                               return QVariant(hidden(w) ? QString() : gLetterHeadFooter);
                           }),
                           P([](const ReportWindow& w) {
                               // The flag is the reverse of the tick: 0 when "Hide Header Footer"
                               // is ticked, 1 otherwise. The same tick removes the address block
                               // in opdReportText.
                               return QVariant(w.isChecked(QStringLiteral("Chk_HideHF")) ? 0 : 1);
                           })},
            .focus = "dbc_Patient",
            .zoom = 110,
            .refuseEmpty = false,
            .bottomMargin = 500};
}

frame::ReportSpec PanelIndoorReport() {
    // The three styles share one layout and differ in their title, such as "Panel Bill Information
    // Report (Main Sheet)", and in the companies panelStatement selects for them.
    const auto style = [](const char* caption) {
        return frame::ReportSpec::Style{
            .caption = QLatin1String(caption),
            .layout = "PanelBillSheet",
            .title =
                QStringLiteral("Panel Bill Information Report (%1)").arg(QLatin1String(caption))};
    };
    return {.name = "frm_rpt_PanelBillReport",
            .caption = "Panel InDoor Bills Report",
            .heading = "Panel InDoor Bills Report",
            .styles = {style("Main Sheet"), style("KLV Team"), style("Panel Team")},
            .statement = [](const ReportWindow& w) { return panelStatement(w, false); },
            .fromDaysBack = 30,
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = " Dated: ",
            .filters = panelFilters(false),
            .parameters = {P::CompanyName,
                           P([](const ReportWindow& w) { return QVariant(indoorCriteria(w)); }),
                           P::LetterHeadFooter},
            .focus = "dbc_Patient",
            .zoom = 110,
            .refuseEmpty = false};
}

} // namespace panels
