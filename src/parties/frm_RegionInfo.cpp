/*
 * Supplies the names and messages that make the shared title list the regions window, and adds one
 * delete rule of its own, that a region still holding areas stays.
 */
#include "parties/frm_RegionInfo.h"

namespace {

TitleListForm::Design regionDesign() {
    TitleListForm::Design d;
    d.windowName = "frm_RegionInfo";
    d.table = QStringLiteral("gen_RegionInfo");
    d.keyColumn = QStringLiteral("RegionID");
    d.titleColumn = QStringLiteral("RegionTitle");
    d.menuKey = QStringLiteral("mnuGeneralRegion");
    d.windowCaption = QStringLiteral("Regions Information");
    d.heading = QStringLiteral("Region Information");
    d.titleLabel = QStringLiteral("Region Title :");
    d.keyCaption = QStringLiteral("id");
    d.titleCaption = QStringLiteral("Region Title");
    // In twips, 1440 to the inch: 6000 is about 4.2 inches, or 400 pixels at 96 dpi.
    d.titleWidth = 6000;
    d.emptyTitle = QStringLiteral(" Please Enter The Region Title ");
    d.repeatedTitle = QStringLiteral("Region Title Already Exists");
    return d;
}

} // namespace

frm_RegionInfo::frm_RegionInfo(QWidget* parent) : TitleListForm(regionDesign(), parent) {}

// The first refusal found is returned and ends the checks; an empty result means nothing objects.
// Deleting region 4 while an area has RegionID 4 gives the area message.
frame::DeleteGuardResult frm_RegionInfo::deleteGuard(db::Connection& c, qint64 key) {
    if (frame::DeleteGuardResult r = TitleListForm::deleteGuard(c, key))
        return r;
    // Asked after the delete guard's rules, whatever they say: an area never loses its region.
    return frame::UsedInRefusal(c, QStringLiteral("gen_AreaInfo"), QStringLiteral("RegionID"), key,
                                QStringLiteral("This Region is Used in Area Information..."));
}
