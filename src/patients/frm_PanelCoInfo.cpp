#include "patients/frm_PanelCoInfo.h"

#include "frame/WindowDress.h"
#include "platform/ui/FlexGrid.h"
#include "search/mod_Search.h"

#include <QHeaderView>

namespace {

MasterDataForm::Options panelCompanyOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("PanelCompany");
    o.keyColumn = QStringLiteral("PanelCompanyID");
    o.menuKey = QStringLiteral("mnuGenralPanelCompanyInfo");
    o.prerequisites = {
        {QStringLiteral("Groups"),
         QStringLiteral("No Panel Company Group is Defined. Please First Make At least One Panel "
                        "Company Group.")}};
    o.master.listBeside = true;
    o.master.listTail = 25;
    // One panel group at a time; Cancel starts over from the first group.
    o.master.parentColumn = QStringLiteral("GID");
    o.cancelReloadsCombos = true;
    // The group's name beside each company (empty when its group row is missing). Within the one
    // group listed the names give the order.
    o.master.list = {
        {QStringLiteral("PanelCompanyID"), QStringLiteral("ID")},
        {QStringLiteral("PanelCompanyName"), QStringLiteral("Panel Company Name"), 6100},
        {QStringLiteral("GID"), QStringLiteral("Group ID")},
        {QStringLiteral("(SELECT Groups.GName FROM Groups WHERE Groups.GID = ListBase.GID)"),
         QStringLiteral("Group")}};
    o.master.listOrder = QStringLiteral("PanelCompanyName");
    return o;
}

} // namespace

frm_PanelCoInfo::frm_PanelCoInfo(QWidget* parent) : MasterDataForm(panelCompanyOptions(), parent) {
    setObjectName(QStringLiteral("frm_PanelCoInfo"));
    setWindowTitle(QStringLiteral(" Panel Company Information          "));
    // Each caption over its box: the group, the code with Discontinue beside it, the name, the
    // account and the remarks. Checked in this order: the code, the name, the group, the account;
    // then the name among all companies. The group is the one whose list is shown: the groups by
    // name, the first chosen.
    using frame::Input;
    const QString repeated = QStringLiteral("Repetation Discouraged");
    declare({{.name = "txt_Code",
              .length = 9,
              .column = "PanelCompanyCode",
              .caption = "Panel Company Code",
              .cell = {.row = 1, .above = true},
              .required = " Please Enter The Valid PanelCompanyCode No. ",
              .save = frame::FieldKind::Number,
              .role = frame::Role::Code},
             {.name = "txt_Title",
              .length = 50,
              .column = "PanelCompanyName",
              .caption = "Panel Company Name",
              .cell = {.row = 2, .above = true},
              .required = " Please Enter The Panel Company Name ",
              .unique = "Panel Company Name Already Exists"},
             {.input = Input::Lookup,
              .name = "dbc_Group",
              .column = "GID",
              .caption = "Group",
              .cell = {.row = 0, .above = true},
              .required = " Please Select a Valid Panel Group ",
              .title = repeated,
              .role = frame::Role::Parent,
              .lookup = {.entry = frame::Lookup::PanelGroups,
                         .order = QStringLiteral(" ORDER BY GName")},
              .start = frame::LookupField::Start::FirstRow},
             // F1, or Enter with no account chosen: the Detail accounts in use, by title.
             {.input = Input::Lookup,
              .name = "dbc_Account",
              .column = "PcAccountNo",
              .caption = "Panel Company A/c",
              .cell = {.row = 3, .above = true},
              .required = "Please Select a Valid Account Title",
              .title = repeated,
              .lookup = {.entry = frame::Lookup::DetailAccounts},
              // The company's receivable must be a Detail account in use: a stored one that is
              // no longer (a heading, a discontinued account) counts as none, so that the panel
              // bills never post to it.
              .keepsUnlisted = false},
             {.input = Input::Check,
              .name = "chk_Discontinoue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.row = 1}},
             {.input = Input::Memo,
              .name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks",
              .cell = {.above = true}}});
    describe({.heading = QStringLiteral("Panel Company Information"),
              .focus = {.afterNew = field("txt_Title"), .afterEdit = field("txt_Title")}});
    // The entry boxes' look: bold 12-point type on a light green ground.
    frame::dressEntryBoxes({field("dbc_Group"), field("txt_Code"), field("txt_Title"),
                            field("dbc_Account"), field("txt_Remarks")},
                           QColor(0xCC, 0xFF, 0xCC), 12);

    // Rows low enough for the last 25 companies of a long group to be in view at once.
    Grid->verticalHeader()->setMinimumSectionSize(Grid->fontMetrics().height() + 2);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 2);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(771, 592);
}
