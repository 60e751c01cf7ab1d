/*
 * Builds the SQL and the window description of a report that lists party types with the parties
 * under them. PartiesListReport gives the report window partiesStatement as a callback; when
 * called, it reads the filters' current choices and turns them into conditions on the joined
 * parties. The "Summarize" box steers both sides: it decides where those conditions stand in the
 * SQL, and its state is passed to the layout as a parameter. Filters are found by name, so the
 * strings used in the statement and in the toggle handler must match the names the filters carry.
 */
#include "party_reports/frm_Rpt_PartiesReport.h"

#include "parties/PartyFilterPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

namespace party_reports {

namespace {

using ListFilter = frame::ReportSpec::Filter;
using ListParameter = frame::ReportSpec::Parameter;

const QString kSummarize = QStringLiteral("chk_Summarize");

// The conditions are gathered apart because their place varies, and each starts with " AND " so
// that it fits after the ON clause as well as after WHERE 0 = 0. With an area chosen and no
// summarizing, a type without a party in that area is dropped, since its null AreaID fails the
// WHERE; summarized, the same text extends the ON clause and the type stays as one row with null
// party columns. With nothing chosen both forms give the same rows.
db::Statement partiesStatement(const frame::ReportWindow& w) {
    db::Statement conditions;
    // The region is tested through the party's area, so a party with a null AreaID matches no
    // region.
    w.addChosenKey(
        conditions, QStringLiteral("dbc_Region"),
        QStringLiteral(
            " AND gen_PartiesInfo.AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE RegionID = ?)"));
    w.addChosenKey(conditions, QStringLiteral("dbc_Area"),
                   QStringLiteral(" AND gen_PartiesInfo.AreaID = ?"));
    w.addChosenKey(conditions, QStringLiteral("dbc_Sector"),
                   QStringLiteral(" AND gen_PartiesInfo.SectorID = ?"));
    w.addChosenKey(conditions, QStringLiteral("dbc_PartyType"),
                   QStringLiteral(" AND gen_PartiesInfo.PartyTypeID = ?"));
    // Both Remarks columns, the type's then the party's: the layout reads them by position.
    db::Statement s(QStringLiteral(
        "SELECT gen_PartyTypesInfo.PartyTypeID, gen_PartyTypesInfo.PartyTypeTitle, "
        "gen_PartyTypesInfo.Remarks, "
        "gen_PartiesInfo.PartyID, gen_PartiesInfo.PartyCode, gen_PartiesInfo.PartyTitle, "
        "gen_PartiesInfo.BusinessType, gen_PartiesInfo.Address, gen_PartiesInfo.City, "
        "gen_PartiesInfo.HomePhone, "
        "gen_PartiesInfo.MobilePhone, gen_PartiesInfo.NICNO, gen_PartiesInfo.HireDate, "
        "gen_PartiesInfo.Remarks "
        "FROM gen_PartyTypesInfo LEFT OUTER JOIN gen_PartiesInfo ON "
        "gen_PartiesInfo.PartyTypeID = gen_PartyTypesInfo.PartyTypeID"));
    // Summarized, the conditions narrow the parties joined, so that every type is listed.
    if (w.isChecked(kSummarize))
        s.add(conditions).add(QStringLiteral(" WHERE 0 = 0"));
    else
        s.add(QStringLiteral(" WHERE 0 = 0")).add(conditions);
    const db::Dialect d(db::current());
    s.add(QStringLiteral(" ORDER BY %1, %2")
              .arg(d.caseBlindKey(QStringLiteral("gen_PartyTypesInfo.PartyTypeTitle")),
                   d.caseBlindKey(QStringLiteral("gen_PartiesInfo.PartyTitle"))));
    return s;
}

} // namespace

frame::ReportSpec PartiesListReport() {
    const parties::PartyFilterPanel panel({});
    ListFilter summarize{.kind = ListFilter::Check,
                         .name = kSummarize,
                         .text = "Summarize",
                         .toggled = [](frame::ReportWindow& w, bool on) {
                             // Cleared as well as disabled: partiesStatement asks for the chosen
                             // type without looking at whether the combo is enabled.
                             w.clearFilter(QStringLiteral("dbc_PartyType"));
                             w.enableFilter(QStringLiteral("dbc_PartyType"), !on);
                         }};
    return {.name = "frm_Rpt_PartiesReport",
            .caption = " Parties Information Report",
            .heading = "Parties Information Report",
            .title = "Party Types And Parties List.",
            .layout = "PartiesList",
            .statement = partiesStatement,
            .filters = {panel.region(), panel.area(), panel.partyType(), panel.sector(), summarize},
            .parameters = {ListParameter::CompanyName, ListParameter::LetterHeadFooter,
                           ListParameter([](const frame::ReportWindow& w) {
                               // Read from the window at each call, so the flag agrees with the
                               // form of join chosen from the same box.
                               return QVariant(w.isChecked(kSummarize));
                           })},
            .zoom = 97};
}

} // namespace party_reports
