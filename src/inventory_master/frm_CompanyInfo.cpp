#include "inventory_master/frm_CompanyInfo.h"

namespace {

ClassListForm::Design companyDesign() {
    using frame::Input;
    using frame::Role;
    ClassListForm::Design d;
    d.windowName = "frm_CompanyInfo";
    d.table = QStringLiteral("gen_CompanyInfo");
    d.keyColumn = QStringLiteral("CompanyID");
    d.menuKey = QStringLiteral("mnuGenralCompanyInfo");
    d.caption = QStringLiteral(" Company Informations");
    d.heading = QStringLiteral("Company Informations");
    d.background = QStringLiteral("formGraphicsLarge2");
    // A new company tests its title; an update its code, then its title. The flag is entered.
    d.fields = {{.input = Input::Whole,
                 .name = "txt_Code",
                 .column = "CompanyCode",
                 .caption = "Company Code :",
                 .role = Role::Code},
                {.input = Input::Check,
                 .name = "chk_Discontinoue",
                 .column = "Discontinue",
                 .caption = "Discontinue"},
                {.name = "txt_Title",
                 .length = 50,
                 .column = "CompanyTitle",
                 .caption = "Company Title :",
                 .required = " Please Enter The Company Title ",
                 .unique = "Company Name or Title Already Exists"},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 100,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .lines = 3}};
    d.codeRefusal = QStringLiteral(" Please Enter The Company Code ");
    d.records = QStringLiteral("SELECT CompanyID, CompanyCode, CompanyTitle, Remarks, Discontinue "
                               "FROM gen_CompanyInfo WHERE 0 = 0");
    d.listed =
        QStringLiteral("SELECT CompanyID, CompanyTitle, Remarks FROM gen_CompanyInfo WHERE 0 = 0");
    d.listOrder = QStringLiteral("CompanyTitle");
    d.list = {{QStringLiteral("CompanyID"), QStringLiteral("Company ID ")},
              {QStringLiteral("CompanyTitle"), QStringLiteral("Company Name "), 6100},
              {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    d.listTail = 8;
    d.saveScroll = {6, 5};
    d.inUse = {QStringLiteral("gen_ProductsInfo"), QStringLiteral("CompanyID"),
               QStringLiteral("This Company is Used in Products Information...")};
    d.noRecordTitle = QStringLiteral("Edit Validation");
    d.size = {840, 420};
    return d;
}

} // namespace

frm_CompanyInfo::frm_CompanyInfo(QWidget* parent) : ClassListForm(companyDesign(), parent) {}
