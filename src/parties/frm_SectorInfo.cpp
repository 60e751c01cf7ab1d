#include "parties/frm_SectorInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"

namespace {

MasterDataForm::Options sectorOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_SectorInfo");
    o.keyColumn = QStringLiteral("SectorID");
    o.menuKey = QStringLiteral("mnuGeneralSectors");
    o.prerequisites = {
        {QStringLiteral("gen_RegionInfo"),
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
    o.usedIn = {{QStringLiteral("gen_PartiesInfo"), QStringLiteral("SectorID"),
                 QStringLiteral("This Sector is Used in Parties Information...")}};
    o.master.saveScroll = {9, 8};
    o.master.listTail = 7;
    o.master.listBeside = true;
    return o;
}

} // namespace

frm_SectorInfo::frm_SectorInfo(QWidget* parent) : MasterDataForm(sectorOptions(), parent) {
    setObjectName(QStringLiteral("frm_SectorInfo"));
    setWindowTitle(QStringLiteral("Sectors Information"));
    // The first region chosen, then the first of its areas; a region the user empties changes
    // nothing. A new area chosen (or none left) shows its sectors. The control accounts are the
    // General accounts of the second level; a sector without one holds no party until it has one.
    // Enter passes over the receipt box, and the remarks take no line break from it. A new
    // sector's remarks are stored trimmed with the lines pasted into them; an update joins them.
    using frame::Input;
    declare({{.input = Input::Lookup,
              .name = "dbc_Region",
              .into = &dbc_Region,
              .caption = "Region Title :",
              .label = "lbl_TerminalName",
              .lookup = {.entry = frame::Lookup::Regions}},
             {.input = Input::Lookup,
              .name = "dbc_Area",
              .into = &dbc_Area,
              .column = "AreaID",
              .caption = "Area Title :",
              .label = "Label2",
              .role = frame::Role::Parent,
              .lookup = {.entry = frame::Lookup::Areas},
              .follows = {.parent = "dbc_Region", .column = "RegionID", .clearedRefills = false}},
             {.input = Input::Lookup,
              .name = "dbc_AssociatedAccount",
              .column = "AssociatedAccouunt",
              .caption = "Control A/c :",
              .label = "lbl_AssociatedAccount",
              .lookup = {.entry = frame::Lookup::GeneralAccounts,
                         .where = {{QStringLiteral("AccountLevel"), 2}},
                         .listed = false}},
             {.name = "txt_Title",
              .length = 50,
              .column = "SectorTitle",
              .caption = "Sector Title :",
              .label = "lbl_TerminalCode",
              .enterTo = "txt_Remarks",
              .required = " Please Enter The Sector Title ",
              .unique = "Sector Name or Title Already Exists"},
             {.input = Input::Check,
              .name = "Chk_ShowInReceipt",
              .column = "ShowInReceipt",
              .caption = "Show in Receipt Vouchers"},
             {.input = Input::Remarks,
              .name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .label = "Label1",
              .saveOnEnter = true,
              .save = frame::FieldKind::TrimmedText,
              .lines = 3},
             {.input = Input::Check,
              .name = "chk_Discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .role = frame::Role::Locked}});
    // After a confirmed Cancel the focus is on the region, above the area filter.
    describe({.heading = QStringLiteral("Sectors Information"),
              .focus = {.afterNew = field("txt_Title"),
                        .afterEdit = field("txt_Title"),
                        .afterCancel = dbc_Region}});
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
        s.add(QStringLiteral(" AND gen_SectorInfo.AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE "
                             "RegionID = ?)"),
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
    return underChoice(
               QStringLiteral(
                   "SELECT gen_SectorInfo.SectorID, gen_SectorInfo.SectorTitle, "
                   "gen_SectorInfo.AreaID, "
                   "gen_AreaInfo.AreaTitle, gen_AreaInfo.RegionID, gen_RegionInfo.RegionTitle "
                   "FROM (gen_SectorInfo INNER JOIN gen_AreaInfo ON gen_AreaInfo.AreaID = "
                   "gen_SectorInfo.AreaID) "
                   "INNER JOIN gen_RegionInfo ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID "
                   "WHERE gen_SectorInfo.Discontinue = 0"))
        .add(QStringLiteral(" ORDER BY gen_RegionInfo.RegionTitle, gen_AreaInfo.AreaTitle, "
                            "gen_SectorInfo.SectorTitle"));
}

void frm_SectorInfo::enableFields(bool entering) {
    // The area combo is the pattern's parent filter; the region combo is locked with it.
    dbc_Region->setEnabled(!entering);
}

QList<frame::Check> frm_SectorInfo::saveChecks() {
    const QString title = QStringLiteral("Repetation Discouraged");
    return {
        frame::Check::RequiredFields,
        {dbc_Region->hasChoice(), QStringLiteral("Please Select a Valid Region"), nullptr, title},
        {dbc_Area->hasChoice(), QStringLiteral("Please Select a Valid Area"), nullptr, title}};
}

void frm_SectorInfo::updateRecord(db::Connection& c, qint64 key) {
    updateRecordAs(c, key, fieldTable().storing(field("txt_Remarks"), frame::FieldKind::CleanText));
}
