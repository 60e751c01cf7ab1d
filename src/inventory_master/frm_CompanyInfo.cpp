/*
 * Sets up the brand company window from the shared coded-title design, replacing the menu key,
 * texts, list tail and size.
 */
#include "inventory_master/frm_CompanyInfo.h"

namespace {

ClassListForm::Design companyDesign() {
    // The Discontinue box is entered.
    ClassListForm::Design d =
        ClassListForm::codedTitleDesign("frm_CompanyInfo", QStringLiteral("Company"), true);
    // These must follow the call above, which returns the whole design.
    d.menuKey = QStringLiteral("mnuGenralCompanyInfo");
    d.caption = QStringLiteral(" Company Informations");
    d.heading = QStringLiteral("Company Informations");
    d.listTail = 8;
    d.size = {840, 420};
    return d;
}

} // namespace

frm_CompanyInfo::frm_CompanyInfo(QWidget* parent) : ClassListForm(companyDesign(), parent) {}
