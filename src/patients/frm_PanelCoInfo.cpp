#include "patients/frm_PanelCoInfo.h"

#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QHeaderView>
#include "platform/ui/FormHelpers.h"
#include "frame/LookupCatalogue.h"
#include <QLineEdit>

namespace {

MasterDataForm::Options panelCompanyOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("PanelCompany");
    o.keyColumn = QStringLiteral("PanelCompanyID");
    o.menuKey = QStringLiteral("mnuGenralPanelCompanyInfo");
    o.prerequisites = {{QStringLiteral("Groups"),
                        QStringLiteral("No Panel Company Group is Defined. Please First Make At least One Panel "
                                       "Company Group.")}};
    o.master.listBeside = true;
    o.master.listTail = 25;
    // One panel group at a time; Cancel starts over from the first group.
    o.master.parentColumn = QStringLiteral("GID");
    o.cancelReloadsCombos = true;
    // The group's name beside each company (empty when its group row is missing). Within the one
    // group listed the names give the order.
    o.master.list = {{QStringLiteral("PanelCompanyID"), QStringLiteral("ID")},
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
    dbc_Group = ui::make<ui::DataCombo>(this, "dbc_Group");
    // The groups by name, the first chosen: its companies are listed.
    lookUp(dbc_Group, {.entry = frame::Lookup::PanelGroups, .order = QStringLiteral(" ORDER BY GName")})
        .startWith(frame::LookupField::Start::FirstRow);
    txt_Code = ui::makeLine(this, "txt_Code", 9);
    chk_Discontinoue = ui::make<QCheckBox>(this, "chk_Discontinoue", QStringLiteral("Discontinue"));
    txt_Title = ui::makeLine(this, "txt_Title", 50);
    dbc_Account = ui::make<ui::DataCombo>(this, "dbc_Account");
    lookUp(dbc_Account, {.entry = frame::Lookup::DetailAccounts});
    txt_Remarks = ui::make<ui::MemoBox>(this, "txt_Remarks");
    txt_Remarks->setMaxLength(100);
    // The entry boxes' look: bold 12-point type on a light green ground.
    frame::dressEntryBoxes({dbc_Group, txt_Code, txt_Title, dbc_Account, txt_Remarks}, QColor(0xCC, 0xFF, 0xCC), 12);
    // Each caption over its box: the group, the code with Discontinue beside it, the name, the
    // account and the remarks.
    using frame::Cell;
    describe({.heading = QStringLiteral("Panel Company Information"),
              .rows = {{Cell("Group", dbc_Group).above()},
                       {Cell("Panel Company Code", txt_Code).above(), {chk_Discontinoue}},
                       {Cell("Panel Company Name", txt_Title).above()},
                       {Cell("Panel Company A/c", dbc_Account).above()},
                       {Cell("Remarks", txt_Remarks).above()}},
              .focus = {.afterNew = txt_Title, .afterEdit = txt_Title}});

    // Checked in this order: the code, the name, the group, the account; then the name among all
    // companies. The group is the one whose list is shown.
    using frame::FieldKind;
    const QString repeated = QStringLiteral("Repetation Discouraged");
    setFields({{QStringLiteral("PanelCompanyCode"), txt_Code, FieldKind::Number,
                QStringLiteral(" Please Enter The Valid PanelCompanyCode No. "), QString(),
                QStringLiteral("Save Validation"), false, true},
               {QStringLiteral("PanelCompanyName"), txt_Title, FieldKind::CleanText,
                QStringLiteral(" Please Enter The Panel Company Name "),
                QStringLiteral("Panel Company Name Already Exists")},
               {QStringLiteral("GID"), dbc_Group, FieldKind::Lookup,
                QStringLiteral(" Please Select a Valid Panel Group "), QString(), repeated, false, false, true},
               {QStringLiteral("PcAccountNo"), dbc_Account, FieldKind::Lookup,
                QStringLiteral("Please Select a Valid Account Title"), QString(), repeated},
               {QStringLiteral("Discontinue"), chk_Discontinoue, FieldKind::Flag},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText}});
    setParentFilter(dbc_Group);

    // F1, or Enter with no account chosen: the Detail accounts in use, by title.
    search::ConnectSearchList(dbc_Account, [] { search::ShowAccountSearchByTitle(0, {}, false, {}); });

    // Rows low enough for the last 25 companies of a long group to be in view at once.
    Grid->verticalHeader()->setMinimumSectionSize(Grid->fontMetrics().height() + 2);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 2);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(771, 592);
}

