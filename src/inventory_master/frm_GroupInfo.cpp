/*
 * Sets up the product group window from the shared coded-title design, with its own menu key,
 * texts, list tail and size, for the base class to run.
 */
#include "inventory_master/frm_GroupInfo.h"

namespace {

ClassListForm::Design groupDesign() {
    // The Discontinue box is kept unseen.
    ClassListForm::Design d =
        ClassListForm::codedTitleDesign("frm_GroupInfo", QStringLiteral("Group"), false);
    d.menuKey = QStringLiteral("mnuGenralGroupsInfo");
    d.caption = QStringLiteral(" Groups Informations");
    d.heading = QStringLiteral("Groups Informations");
    d.listTail = 6;
    d.size = {840, 400};
    return d;
}

} // namespace

frm_GroupInfo::frm_GroupInfo(QWidget* parent) : ClassListForm(groupDesign(), parent) {}
