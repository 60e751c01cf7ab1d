/*
 * Describes the party shift to the generic ShiftForm as data and callbacks: an area, a sector that
 * follows it, and the party to move. The form gets its combos, questions and refusals from this
 * design, and the actual write is handed to parties::ShiftParty.
 */
#include "parties/frm_PartyAreaSectorChange.h"

#include "frame/SharedLookups.h"
#include "parties/PartyRecords.h"

namespace {

ShiftForm::Design partyShiftDesign() {
    ShiftForm::Design d;
    d.windowName = "frm_PartyAreaSectorChange";
    d.caption = QStringLiteral(" Party Area Sector Shifting");
    d.heading = QStringLiteral("Party Area Sector Shifting");
    d.menuKey = QStringLiteral("mnuPartyAreaSectorChange");
    d.status = QStringLiteral("Party Data Shifting...");
    // The first two entries name a table alone; just the party table brings its own message for
    // the user.
    d.prerequisites = {
        {QStringLiteral("SessionInfo")},
        {QStringLiteral("DailyBalances")},
        {QStringLiteral("gen_PartiesInfo"),
         QStringLiteral("No Party is  Defined. Please First Make At least One Party.")}};
    // Discontinued areas and sectors are offered too: a party may still stand in one. A sector
    // chosen always belongs to the area chosen.
    d.parent = {.label = "Label1",
                .caption = QStringLiteral("Area :"),
                .name = "dbc_Area",
                .rows = {.statement = QStringLiteral(
                             "SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE 0 = 0"),
                         .key = QStringLiteral("AreaID"),
                         .text = QStringLiteral("AreaTitle"),
                         .order = QStringLiteral(" ORDER BY AreaTitle")},
                .refusal = QStringLiteral("Pleases Select a Valid Area Title...")};
    d.child = {.label = "Label6",
               .caption = QStringLiteral("Sector :"),
               .name = "dbc_Sector",
               .rows = {.statement = QStringLiteral(
                            "SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE 0 = 0"),
                        .key = QStringLiteral("SectorID"),
                        .text = QStringLiteral("SectorTitle"),
                        .order = QStringLiteral(" ORDER BY SectorTitle")},
               .refusal = QStringLiteral("Pleases Select a Valid Sector Title...")};
    // The column of gen_SectorInfo that ties the sector rows to the chosen area: with area 3
    // chosen, the sectors offered are those whose AreaID is 3.
    d.childFollows = QStringLiteral("AreaID");
    d.record = {
        .caption = QStringLiteral("Party :"),
        .name = "dbc_Party",
        .rows = {.entry = frame::Lookup::Parties, .listWhere = {frame::partiesOfEverySide()}},
        .refusal = QStringLiteral("Pleases Select A Valid Party To Shifts Its Area And Sector.")};
    d.codeLabel = "Label2";
    // Only a party in use is chosen by its code.
    d.keyOfCode = [](const QString& code) { return GetPartyIDByCode(code); };
    // The reverse of keyOfCode: it gives the code of a party known by its key, so code and choice
    // can be kept in step both ways.
    d.codeOfKey = [](qint64 key) { return GetPartyCodeByID(key); };
    d.question =
        QStringLiteral("Are You Sure..... You Want to Change The All Transaction Of Given Party in "
                       "Selected Area And Sector...");
    d.action = QStringLiteral("shifting the party");
    // The three ids share one type, so the compiler would not notice a swapped pair; keep the
    // order party, area, sector here and in the call. The write goes through the connection passed
    // in, not one fetched here.
    d.shift = [](db::Connection& c, qint64 party, qint64 area, qint64 sector) {
        parties::ShiftParty(c, party, area, sector);
    };
    d.shiftedOpening = QStringLiteral(" All The Party Transactions In Given Criteria.....");
    d.shiftedOf = QStringLiteral(" Of  Party  ");
    d.size = {520, 250};
    return d;
}

} // namespace

// The base is built from the finished design before this class's own members, which lets the
// references dbc_Area, dbc_Sector and dbc_Party bind to base members that already exist.
frm_PartyAreaSectorChange::frm_PartyAreaSectorChange(QWidget* parent)
    : ShiftForm(partyShiftDesign(), parent) {}
