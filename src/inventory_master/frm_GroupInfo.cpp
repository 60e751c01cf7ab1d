#include "inventory_master/frm_GroupInfo.h"

namespace {

ClassListForm::Design groupDesign() {
    using frame::Input;
    using frame::Role;
    ClassListForm::Design d;
    d.windowName = "frm_GroupInfo";
    d.table = QStringLiteral("gen_GroupInfo");
    d.keyColumn = QStringLiteral("GroupID");
    d.menuKey = QStringLiteral("mnuGenralGroupsInfo");
    d.caption = QStringLiteral(" Groups Informations");
    d.heading = QStringLiteral("Groups Informations");
    d.background = QStringLiteral("formGraphicsLarge2");
    // A new group tests its title; an update its code, then its title. The flag is kept unseen:
    // a new group is not discontinued, an update writes the stored flag back.
    d.fields = {{.input = Input::Whole,
                 .name = "txt_Code",
                 .column = "GroupCode",
                 .caption = "Group Code :",
                 .role = Role::Code},
                {.input = Input::Check,
                 .name = "chk_Discontinoue",
                 .column = "Discontinue",
                 .caption = "Discontinue",
                 .cell = {.elsewhere = true},
                 .role = Role::Locked},
                {.name = "txt_Title",
                 .length = 50,
                 .column = "GroupTitle",
                 .caption = "Group Title :",
                 .required = " Please Enter The Group Title ",
                 .unique = "Group Name or Title Already Exists"},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 100,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .lines = 3}};
    d.codeRefusal = QStringLiteral(" Please Enter The Group Code ");
    d.records = QStringLiteral("SELECT GroupID, GroupCode, GroupTitle, Remarks, Discontinue FROM "
                               "gen_GroupInfo WHERE 0 = 0");
    d.listed = QStringLiteral("SELECT GroupID, GroupTitle, Remarks FROM gen_GroupInfo WHERE 0 = 0");
    d.listOrder = QStringLiteral("GroupTitle");
    d.list = {{QStringLiteral("GroupID"), QStringLiteral("Group ID ")},
              {QStringLiteral("GroupTitle"), QStringLiteral("Group Name "), 6100},
              {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    d.listTail = 6;
    d.saveScroll = {6, 5};
    d.inUse = {QStringLiteral("gen_ProductsInfo"), QStringLiteral("GroupID"),
               QStringLiteral("This Group is Used in Products Information...")};
    d.noRecordTitle = QStringLiteral("Edit Validation");
    d.size = {840, 400};
    return d;
}

} // namespace

frm_GroupInfo::frm_GroupInfo(QWidget* parent) : ClassListForm(groupDesign(), parent) {}
