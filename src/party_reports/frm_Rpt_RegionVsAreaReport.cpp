/*
 * Builds a report on regions, areas and sectors that has two forms, switched by a pair of options:
 * regions with their areas, or sectors with the area and region above them. The "Area / Sector"
 * option is read in three places, by the statement, by the choice of layout and by the summarize
 * parameter, and these must agree because the two SELECTs return different columns. The toggle
 * handlers keep the window in step with the form, clearing and disabling the filters that the
 * form's statement does not use. Some conditions are correct only because of that clearing, so
 * handlers and statement have to be changed together.
 */
#include "party_reports/frm_Rpt_RegionVsAreaReport.h"

#include "parties/PartyFilterPanel.h"

namespace party_reports {

namespace {

using GeographyFilter = frame::ReportSpec::Filter;
using GeographyParameter = frame::ReportSpec::Parameter;

const QString kRegionSummarize = QStringLiteral("chk_Summarize");
const QString kAreaSectors = QStringLiteral("opt_Area");
// The order carries no meaning: the list is only walked to clear or enable all three combos.
const QStringList kCombos = {QStringLiteral("dbc_Region"), QStringLiteral("dbc_Area"),
                             QStringLiteral("dbc_Sector")};

// The sector form starts from gen_SectorInfo and joins upwards, so a sector without an area is
// still listed, with null area and region, until a region or area is chosen. The region form
// starts from gen_RegionInfo; there AreaID > 0 is not true for the null of a region without areas,
// which makes the outer join act as an inner one unless the report is summarized.
db::Statement geographyStatement(const frame::ReportWindow& w) {
    if (w.isChecked(kAreaSectors)) {
        db::Statement s(QStringLiteral(
            "SELECT gen_SectorInfo.SectorID, gen_SectorInfo.SectorTitle, gen_SectorInfo.Remarks, "
            "gen_SectorInfo.Discontinue, gen_AreaInfo.RegionID, gen_RegionInfo.RegionTitle, "
            "gen_RegionInfo.Remarks AS RegionDesc, gen_SectorInfo.AreaID, gen_AreaInfo.AreaTitle "
            "FROM gen_SectorInfo LEFT OUTER JOIN gen_AreaInfo ON gen_AreaInfo.AreaID = "
            "gen_SectorInfo.AreaID "
            "LEFT OUTER JOIN gen_RegionInfo ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID "
            "WHERE 0 = 0"));
        w.addChosenKey(s, QStringLiteral("dbc_Region"),
                       QStringLiteral(" AND gen_AreaInfo.RegionID = ?"));
        w.addChosenKey(s, QStringLiteral("dbc_Area"),
                       QStringLiteral(" AND gen_SectorInfo.AreaID = ?"));
        w.addChosenKey(s, QStringLiteral("dbc_Sector"),
                       QStringLiteral(" AND gen_SectorInfo.SectorID = ?"));
        return s;
    }
    // Both Remarks columns, the region's then the area's: the layout reads them by position.
    db::Statement s(QStringLiteral("SELECT gen_RegionInfo.RegionTitle, gen_RegionInfo.Remarks, "
                                   "gen_AreaInfo.AreaID, gen_AreaInfo.AreaTitle, "
                                   "gen_AreaInfo.Remarks, gen_RegionInfo.RegionID FROM "
                                   "gen_RegionInfo LEFT OUTER JOIN gen_AreaInfo ON "
                                   "gen_AreaInfo.RegionID = gen_RegionInfo.RegionID WHERE 0 = 0"));
    // Summarized, regions without areas are listed too (the combos are empty then).
    if (!w.isChecked(kRegionSummarize))
        s.add(QStringLiteral(" AND gen_AreaInfo.AreaID > 0"));
    // Both conditions test columns of the joined area, so a chosen region or area would remove the
    // regions without areas that summarizing is meant to keep. The summarize handler clears the
    // combos, and then neither condition narrows the list.
    w.addChosenKey(s, QStringLiteral("dbc_Region"),
                   QStringLiteral(" AND gen_AreaInfo.RegionID = ?"));
    w.addChosenKey(s, QStringLiteral("dbc_Area"), QStringLiteral(" AND gen_AreaInfo.AreaID = ?"));
    return s;
}

void clearCombos(frame::ReportWindow& w) {
    for (const QString& combo : kCombos)
        w.clearFilter(combo);
}

} // namespace

frame::ReportSpec GeographyListReport() {
    const parties::PartyFilterPanel panel(
        {.regionCaption = "Region :", .areaCaption = "Area :", .sectorCaption = "Sector :"});
    // Every region, the discontinued ones too; a read of none leaves the list as it was.
    GeographyFilter region = panel.region();
    // The filter is a copy of the panel's, so replacing its statement leaves the panel itself
    // unchanged.
    region.source.statement =
        QStringLiteral("SELECT RegionID, RegionTitle FROM gen_RegionInfo WHERE 0 = 0");
    region.keepsListWhenEmpty = true;
    GeographyFilter sector = panel.sector();
    // Only the order is replaced; the rest of the source stays as the panel set it.
    sector.source.order = QStringLiteral(" ORDER BY SectorTitle");
    GeographyFilter summarize{.kind = GeographyFilter::Check,
                              .name = kRegionSummarize,
                              .text = "Region Summarize",
                              .toggled = [](frame::ReportWindow& w, bool on) {
                                  // Runs when the box is set and when it is unset, so choices made
                                  // before either change are lost.
                                  clearCombos(w);
                                  w.enableFilter(QStringLiteral("dbc_Region"), !on);
                                  w.enableFilter(QStringLiteral("dbc_Area"), !on);
                                  // Disabled in both directions, unlike the other two: the box
                                  // belongs to the region form, whose statement has no sector
                                  // condition.
                                  w.enableFilter(QStringLiteral("dbc_Sector"), false);
                              }};
    GeographyFilter regionAreas{.kind = GeographyFilter::Option,
                                .name = "opt_Region",
                                .text = "Region / Area Wise Report",
                                .toggled = [](frame::ReportWindow& w, bool) {
                                    // Region and area keep their choices here, since the region
                                    // form's statement reads both; only the sector has no use in
                                    // it.
                                    w.clearFilter(QStringLiteral("dbc_Sector"));
                                    w.enableFilter(QStringLiteral("dbc_Sector"), false);
                                    // Undoes the disabling done by the "Area / Sector" option.
                                    w.enableFilter(kRegionSummarize, true);
                                }};
    GeographyFilter areaSectors{.kind = GeographyFilter::Option,
                                .name = kAreaSectors,
                                .text = "Area / Sector Wise Report",
                                .toggled = [](frame::ReportWindow& w, bool) {
                                    // The sector form's statement never reads this box, so it is
                                    // cleared and locked while that form is chosen.
                                    w.clearFilter(kRegionSummarize);
                                    w.enableFilter(kRegionSummarize, false);
                                    clearCombos(w);
                                    // Enabling has to come last: the summarize handler disables
                                    // the sector combo, so if clearing the box runs that handler,
                                    // this loop still leaves all three combos usable.
                                    for (const QString& combo : kCombos)
                                        w.enableFilter(combo, true);
                                }};
    return {.name = "frm_Rpt_RegionVsAreaReport",
            .caption = "  Regions / Areas / Sectors List Report",
            .heading = "Regions / Areas / Secotrs List Report",
            .title = "Regions And Areas List.",
            .layout = "RegionAreaList",
            .statement = geographyStatement,
            .layoutOf =
                [](const frame::ReportWindow& w) {
                    // Decided by the same option as in geographyStatement, so that the layout and
                    // the columns it reads change together.
                    return w.isChecked(kAreaSectors) ? QStringLiteral("AreaSectorList") : QString();
                },
            .filters = {region, panel.area(), summarize, sector, regionAreas, areaSectors},
            .parameters = {GeographyParameter::CompanyName, GeographyParameter::LetterHeadFooter,
                           GeographyParameter([](const frame::ReportWindow& w) {
                               // True only for the summarized region form; with the sector form
                               // chosen it is false whatever the box holds.
                               return QVariant(w.isChecked(kRegionSummarize) &&
                                               !w.isChecked(kAreaSectors));
                           })},
            .zoom = 100};
}

} // namespace party_reports
