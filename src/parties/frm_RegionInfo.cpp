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
    d.titleWidth = 6000;
    d.emptyTitle = QStringLiteral(" Please Enter The Region Title ");
    d.repeatedTitle = QStringLiteral("Region Title Already Exists");
    return d;
}

} // namespace

frm_RegionInfo::frm_RegionInfo(QWidget* parent) : TitleListForm(regionDesign(), parent) {}

bool frm_RegionInfo::refuseDelete(qint64 key) {
    // Asked after the delete guard, whatever its rules say: an area never loses its region.
    return refuseWhenUsed(QStringLiteral("gen_AreaInfo"), QStringLiteral("RegionID"), key,
                          QStringLiteral("This Region is Used in Area Information..."));
}
