#include "parties/frm_SectorInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

MasterDataForm::Options sectorOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_SectorInfo");
    o.keyColumn = QStringLiteral("SectorID");
    o.menuKey = QStringLiteral("mnuGeneralSectors");
    o.prerequisites = {{QStringLiteral("gen_RegionInfo"),
                        QStringLiteral("No Region is Defined. Please First Make At least One Region.")},
                       {QStringLiteral("gen_AreaInfo"),
                        QStringLiteral("No Area is Defined. Please First Make At least One Area.")}};
    o.master.list = {{QStringLiteral("SectorID"), QStringLiteral("SectorID ")},
                     {QStringLiteral("SectorTitle"), QStringLiteral("Sector Name "), 6100},
                     {QStringLiteral("AreaID"), QStringLiteral("Area ID ")},
                     {QStringLiteral("AreaTitle"), QStringLiteral("Area Name ")},
                     {QStringLiteral("RegionID"), QStringLiteral("Region ID ")},
                     {QStringLiteral("RegionTitle"), QStringLiteral("Region Name ")}};
    o.master.parentColumn = QStringLiteral("AreaID");
    // Its one delete check is its own: the parties of the sector.
    o.checkReferences = false;
    o.master.saveScroll = {9, 8};
    o.master.listTail = 7;
    o.master.listBeside = true;
    return o;
}

} // namespace

frm_SectorInfo::frm_SectorInfo(QWidget* parent) : MasterDataForm(sectorOptions(), parent) {
    setObjectName(QStringLiteral("frm_SectorInfo"));
    setWindowTitle(QStringLiteral("Sectors Information"));
    lbl_TerminalName = ui::make<QLabel>(this, "lbl_TerminalName", QStringLiteral("Region Title :"));
    dbc_Region = ui::make<ui::DataCombo>(this, "dbc_Region");
    Label2 = ui::make<QLabel>(this, "Label2", QStringLiteral("Area Title :"));
    dbc_Area = ui::make<ui::DataCombo>(this, "dbc_Area");
    lbl_AssociatedAccount = ui::make<QLabel>(this, "lbl_AssociatedAccount", QStringLiteral("Control A/c :"));
    dbc_AssociatedAccount = ui::make<ui::DataCombo>(this, "dbc_AssociatedAccount");
    // The control accounts: the General accounts of the second level.
    lookUp(dbc_AssociatedAccount,
           {.entry = frame::Lookup::GeneralAccounts, .where = {{QStringLiteral("AccountLevel"), 2}}});
    // The first region chosen, then the first of its areas; a region the user empties changes
    // nothing. A new area chosen (or none left) shows its sectors.
    lookUp(dbc_Region, {.entry = frame::Lookup::Regions});
    lookUp(dbc_Area, {.entry = frame::Lookup::Areas}).follows(dbc_Region, QStringLiteral("RegionID"), false);
    lbl_TerminalCode = ui::make<QLabel>(this, "lbl_TerminalCode", QStringLiteral("Sector Title :"));
    txt_Title = ui::makeLine(this, "txt_Title", 50);
    Chk_ShowInReceipt = ui::make<QCheckBox>(this, "Chk_ShowInReceipt", QStringLiteral("Show in Receipt Vouchers"));
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Remarks :"));
    txt_Remarks = ui::makeRemarks(this, "txt_Remarks", 100, fontMetrics().lineSpacing() * 3 + 12);
    chk_Discontinue = ui::make<QCheckBox>(this, "chk_Discontinue", QStringLiteral("Discontinue"));
    // The control account is optional: a sector without one holds no party until it has one.
    setFields({frame::Field::parentOf(QStringLiteral("AreaID"), dbc_Area),
               {QStringLiteral("AssociatedAccouunt"), dbc_AssociatedAccount, frame::FieldKind::Lookup},
               {QStringLiteral("SectorTitle"), txt_Title, frame::FieldKind::CleanText,
                QStringLiteral(" Please Enter The Sector Title "), QStringLiteral("Sector Name or Title Already Exists")},
               {QStringLiteral("ShowInReceipt"), Chk_ShowInReceipt, frame::FieldKind::Flag},
               {QStringLiteral("Remarks"), txt_Remarks},
               frame::Field::locked(QStringLiteral("Discontinue"), chk_Discontinue)});
    setParentFilter(dbc_Area);
    // Enter passes over the receipt box, and the remarks take no line break from it. After a
    // confirmed Cancel the focus is on the region, above the area filter.
    describe({.heading = QStringLiteral("Sectors Information"),
              .rows = {{{lbl_TerminalName, dbc_Region}},
                       {{Label2, dbc_Area}},
                       {{lbl_AssociatedAccount, dbc_AssociatedAccount}},
                       {frame::Cell(lbl_TerminalCode, txt_Title).enterTo(txt_Remarks)},
                       {{"", Chk_ShowInReceipt}},
                       {frame::Cell(Label1, txt_Remarks).saveOnEnter()},
                       {{"", chk_Discontinue}}},
              .focus = {.afterNew = txt_Title, .afterEdit = txt_Title, .afterCancel = dbc_Region}});
    // An area emptied widens list and navigation to the region chosen.
    connect(dbc_Area, &ui::DataCombo::choiceChanged, this, [this] {
        if (loaded() && FormMode() == ModeBrowse && !dbc_Area->hasChoice())
            reloadRecords();
    });

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(860, 460);
}

db::Statement frm_SectorInfo::underChoice(const QString& select) const {
    db::Statement s(select);
    if (dbc_Region->hasChoice())
        s.add(QStringLiteral(" AND gen_SectorInfo.AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE RegionID = ?)"),
              {dbc_Region->boundId()});
    if (dbc_Area->hasChoice())
        s.add(QStringLiteral(" AND gen_SectorInfo.AreaID = ?"), {dbc_Area->boundId()});
    return s;
}

db::Statement frm_SectorInfo::baseStatement() const {
    // Discontinued sectors are browsed, though not listed.
    return underChoice(QStringLiteral("SELECT * FROM gen_SectorInfo WHERE 1 = 1"));
}

db::Statement frm_SectorInfo::listStatement() const {
    return underChoice(QStringLiteral(
                           "SELECT gen_SectorInfo.SectorID, gen_SectorInfo.SectorTitle, gen_SectorInfo.AreaID, "
                           "gen_AreaInfo.AreaTitle, gen_AreaInfo.RegionID, gen_RegionInfo.RegionTitle "
                           "FROM (gen_SectorInfo INNER JOIN gen_AreaInfo ON gen_AreaInfo.AreaID = gen_SectorInfo.AreaID) "
                           "INNER JOIN gen_RegionInfo ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID "
                           "WHERE gen_SectorInfo.Discontinue = 0"))
        .add(QStringLiteral(" ORDER BY gen_RegionInfo.RegionTitle, gen_AreaInfo.AreaTitle, gen_SectorInfo.SectorTitle"));
}

void frm_SectorInfo::enableFields(bool entering) {
    // The area combo is the pattern's parent filter; the region combo is locked with it.
    dbc_Region->setEnabled(!entering);
}

QList<frame::Check> frm_SectorInfo::saveChecks() {
    const QString title = QStringLiteral("Repetation Discouraged");
    return {frame::Check::RequiredFields,
            {dbc_Region->hasChoice(), QStringLiteral("Please Select a Valid Region"), nullptr, title},
            {dbc_Area->hasChoice(), QStringLiteral("Please Select a Valid Area"), nullptr, title}};
}

bool frm_SectorInfo::refuseDelete(qint64 key) {
    return refuseWhenUsed(QStringLiteral("gen_PartiesInfo"), QStringLiteral("SectorID"), key,
                          QStringLiteral("This Sector is Used in Parties Information..."));
}
