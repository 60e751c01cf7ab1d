/*
 * Builds a report's filter combos and boxes, the criteria text that tells what was chosen, and the
 * SQL conditions that apply it. The three are tied together by filter name alone: criteria() and
 * the condition methods read the report window under the names given here, so a box must be
 * renamed in all of them. Captions, lists and the party key column come from options_, which no
 * method here changes. The conditions are appended to a statement that must already know
 * data_SalesInfo and vw_PartiesInfo, the latter for instance through documentParty.
 */
#include "parties/PartyFilterPanel.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "platform/ui/FormHelpers.h"

namespace parties {

namespace {

using PanelFilter = frame::ReportSpec::Filter;
using PanelParent = frame::ReportSpec::Parent;

// A number box of the document filters: its leading number, 0 without one.
qint64 panelNumber(const frame::ReportWindow& w, const QString& box) {
    return ui::leadingWhole(w.shownText(box));
}

// Ten digits go beyond 32 bits (9999999999), which is why panelNumber returns a qint64.
PanelFilter panelNumberBox(const QString& name, const QString& caption) {
    return {.kind = PanelFilter::Number,
            .name = name,
            .caption = caption,
            .numericKeys = true,
            .maxLength = 10};
}

} // namespace

// The statement already has its WHERE and the order stands apart, so a further condition can be
// put between the two.
PanelFilter PartyFilterPanel::region() const {
    return {.name = "dbc_Region",
            .caption = options_.regionCaption,
            .source = {.statement =
                           "SELECT RegionID, RegionTitle FROM gen_RegionInfo WHERE Discontinue = 0",
                       .key = "RegionID",
                       .text = "RegionTitle",
                       .order = " ORDER BY RegionTitle"}};
}

// RegionID is a column of gen_AreaInfo itself, so the region held narrows this list without a
// join.
PanelFilter PartyFilterPanel::area() const {
    return {
        .name = "dbc_Area",
        .caption = options_.areaCaption,
        .source = {.statement = "SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE Discontinue = 0",
                   .key = "AreaID",
                   .text = "AreaTitle",
                   .order = " ORDER BY AreaTitle"},
        .dependsOn = {{.filter = "dbc_Region", .column = "RegionID"}}};
}

// gen_SectorInfo is narrowed through its AreaID, as the region is a column of the area. MAX makes
// the subquery a single value; for a sector without a matching area it is NULL, which equals no
// region, so such a sector drops out once a region is compared.
PanelFilter PartyFilterPanel::sector() const {
    // A region narrows the sectors through its areas, the discontinued ones too.
    return {.name = "dbc_Sector",
            .caption = options_.sectorCaption,
            .source = {.statement =
                           "SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE Discontinue = 0",
                       .key = "SectorID",
                       .text = "SectorTitle"},
            .dependsOn = {{.filter = "dbc_Region",
                           .column = "(SELECT MAX(ra.RegionID) FROM gen_AreaInfo ra WHERE "
                                     "ra.AreaID = gen_SectorInfo.AreaID)"},
                          {.filter = "dbc_Area", .column = "AreaID"}}};
}

// WHERE 0 = 0 holds for all rows. It keeps the statement in the same form as the other lists,
// ready for a condition that starts with AND.
PanelFilter PartyFilterPanel::partyType() const {
    // Every party type, the discontinued ones too; a read of none leaves the list as it was.
    return {.name = "dbc_PartyType",
            .caption = options_.partyTypeCaption,
            .source = {.statement =
                           "SELECT PartyTypeID, PartyTypeTitle FROM gen_PartyTypesInfo WHERE 0 = 0",
                       .key = "PartyTypeID",
                       .text = "PartyTypeTitle",
                       .order = " ORDER BY PartyTypeTitle"},
            .keepsTypedText = options_.partyTypeKeepsText,
            .keepsListWhenEmpty = true};
}

PanelFilter PartyFilterPanel::party() const {
    // The cash party is the settings' (gen_AppConfig.CashPartyID, the first party without one),
    // read when the list is filled.
    QString parties =
        QStringLiteral("SELECT PartyID, PartyTitle FROM vw_PartiesInfo WHERE Discontinue = 0");
    // COALESCE covers a settings table without a row as well as a NULL in it. Without it the
    // comparison would be PartyID <> NULL, which is true for no row, and the combo would be empty.
    if (options_.withoutCashParty)
        parties +=
            QStringLiteral(" AND PartyID <> COALESCE((SELECT CashPartyID FROM gen_AppConfig") +
            settingsRowOrder + QStringLiteral("), 1)");
    // The combo's statement and the F1 search are narrowed separately. This condition and the
    // LookupNarrowing below belong together: changing one alone would let the search offer parties
    // the combo lacks, or the reverse.
    if (options_.outsideReceiptSectors)
        parties += QStringLiteral(" AND ShowInReceipt = 0");
    // F1: the parties of every side (outside the receipts' sectors, where the rows are).
    QList<frame::LookupNarrowing> listed{frame::partiesOfEverySide()};
    if (options_.outsideReceiptSectors)
        listed << frame::LookupNarrowing{QStringLiteral("ShowInReceipt"), 0};
    // The four dependsOn columns are read from vw_PartiesInfo, which has a RegionID of its own;
    // the region needs no detour through the area as in sector().
    return {.name = "dbc_Party",
            .caption = options_.partyCaption,
            .source = {.statement = parties,
                       .key = "PartyID",
                       .text = "PartyTitle",
                       .order = " ORDER BY PartyTitle",
                       .listOf = frame::Lookup::Parties,
                       .listWhere = listed},
            .dependsOn = {{.filter = "dbc_Region", .column = "RegionID"},
                          {.filter = "dbc_Area", .column = "AreaID"},
                          {.filter = "dbc_Sector", .column = "SectorID"},
                          {.filter = "dbc_PartyType", .column = "PartyTypeID"}},
            .codeBox = options_.codeBox,
            .codeRules = PartyCodeRules()};
}

// The first entry of options_.types has to be the one that means no restriction, since
// addTypeCondition skips item 0. The other entries are compared with data_SalesInfo.Type by their
// text, so they must be spelled as the column stores them.
PanelFilter PartyFilterPanel::type() const {
    return {.kind = PanelFilter::List,
            .name = "Cbo_Type",
            .caption = "V.Type :",
            .items = options_.types,
            .item = options_.type,
            .picksOnly = true};
}

PanelFilter PartyFilterPanel::numberFrom() const {
    return panelNumberBox("txt_VNoFrom", options_.numberFromCaption);
}
PanelFilter PartyFilterPanel::numberTo() const {
    return panelNumberBox("txt_VNoTo", options_.numberToCaption);
}
PanelFilter PartyFilterPanel::patient() const {
    return panelNumberBox("txt_PID", options_.patientCaption);
}
PanelFilter PartyFilterPanel::user() const {
    return panelNumberBox("txt_UserID", "Usr.ID :");
}

// Follows the order of options_.criteria, and a part listed twice appears twice. Combo parts name
// their filter; number parts carry a function that reads the window when it is called, not now.
// Those functions capture nothing, so they stay valid after the panel object is gone.
QList<frame::ReportSpec::Criterion> PartyFilterPanel::criteria() const {
    QList<frame::ReportSpec::Criterion> parts;
    for (const Part part : options_.criteria) {
        switch (part) {
        case Part::Region:
            parts.push_back({.filter = "dbc_Region", .label = "Region : "});
            break;
        case Part::Area:
            parts.push_back({.filter = "dbc_Area", .label = "Area : "});
            break;
        case Part::Sector:
            parts.push_back({.filter = "dbc_Sector", .label = "Sector : "});
            break;
        case Part::PartyType:
            parts.push_back({.filter = "dbc_PartyType", .label = "P.Type : "});
            break;
        case Part::Party:
            parts.push_back({.filter = "dbc_Party", .label = "Party : "});
            break;
        case Part::Patient:
            parts.push_back({.text = [](const frame::ReportWindow& w) {
                const qint64 id = panelNumber(w, "txt_PID");
                // The name is looked up for a positive id alone; an empty box or 0 gives an empty
                // text.
                return id > 0 ? QStringLiteral(" Patient: %1 - %2").arg(id).arg(GetPatientName(id))
                              : QString();
            }});
            break;
        case Part::PatientNumber:
            parts.push_back({.text = [](const frame::ReportWindow& w) {
                const qint64 id = panelNumber(w, "txt_PID");
                return id > 0 ? QStringLiteral(" P.ID # : %1").arg(id) : QString();
            }});
            break;
        case Part::Numbers:
            parts.push_back({.text = [](const frame::ReportWindow& w) {
                const qint64 from = panelNumber(w, "txt_VNoFrom");
                const qint64 to = panelNumber(w, "txt_VNoTo");
                // Mirrors the cases of addDocumentConditions, so that the text tells what the
                // query did: 5 and 9 give " V.No From : 5 To 9", 5 alone gives " V.No : 5", and 9
                // in the last box alone gives nothing.
                if (from <= 0)
                    return QString();
                return to > 0 ? QStringLiteral(" V.No From : %1 To %2").arg(from).arg(to)
                              : QStringLiteral(" V.No : %1").arg(from);
            }});
            break;
        case Part::User:
            parts.push_back({.text = [](const frame::ReportWindow& w) {
                const qint64 user = panelNumber(w, "txt_UserID");
                return user > 0 ? QStringLiteral(" User.ID : %1").arg(user) : QString();
            }});
            break;
        }
    }
    return parts;
}

// If the party is joined with a LEFT JOIN, a document without a party has NULL in these columns,
// so a chosen region, area, sector or type drops it. The region's subquery takes discontinued
// areas too, so their parties still count.
void PartyFilterPanel::addPartyConditions(db::Statement& s, const frame::ReportWindow& w) const {
    w.addChosenKey(s, "dbc_Region",
                   " AND vw_PartiesInfo.AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE "
                   "RegionID = ?)");
    w.addChosenKey(s, "dbc_Area", " AND vw_PartiesInfo.AreaID = ?");
    w.addChosenKey(s, "dbc_Sector", " AND vw_PartiesInfo.SectorID = ?");
    // The column name becomes part of the SQL text, unlike the key, which is bound. It must be a
    // column expression fixed in the code, not something typed by a user.
    w.addChosenKey(s, "dbc_Party",
                   QStringLiteral(" AND ") + options_.partyColumn + QStringLiteral(" = ?"));
    w.addChosenKey(s, "dbc_PartyType", " AND vw_PartiesInfo.PartyTypeID = ?");
}

// The text begins with a blank so it can follow a FROM clause directly. partyKey is inserted as
// SQL and must be a column of a table named earlier in the statement. Being an outer join, it
// keeps documents whose party is missing.
QString PartyFilterPanel::documentParty(const QString& partyKey) {
    return QStringLiteral(" LEFT OUTER JOIN gen_PartiesInfo vw_PartiesInfo ON "
                          "vw_PartiesInfo.PartyID = ") +
           partyKey;
}

void PartyFilterPanel::addDocumentConditions(db::Statement& s, const frame::ReportWindow& w) {
    // A first number alone is that one document; a last number alone says nothing.
    const qint64 from = panelNumber(w, "txt_VNoFrom");
    // The numbers are not swapped when they are reversed: 9 to 5 becomes BETWEEN 9 AND 5, which
    // matches no document.
    const qint64 to = panelNumber(w, "txt_VNoTo");
    if (from > 0 && to > 0)
        s.add(QStringLiteral(" AND data_SalesInfo.SalesVNo BETWEEN ? AND ?"), {from, to});
    else if (from > 0)
        s.add(QStringLiteral(" AND data_SalesInfo.SalesVNo = ?"), {from});
    // A sale names its patient by the id as text: "012" is not "12".
    if (panelNumber(w, "txt_PID") > 0)
        s.add(QStringLiteral(" AND data_SalesInfo.CustomerName = ?"),
              {w.shownText("txt_PID").trimmed()});
    // The user is compared as a number, so "007" finds login 7, unlike the patient above, whose
    // typed text is what is bound.
    if (const qint64 user = panelNumber(w, "txt_UserID"); user > 0)
        s.add(QStringLiteral(" AND data_SalesInfo.EntryLoginID = ?"), {user});
}

QString PartyFilterPanel::chosenType(const frame::ReportWindow& w) {
    return w.shownText("Cbo_Type");
}

// With the entries "All" and "Sale", item 0 adds nothing and item 1 binds the text "Sale". The
// test goes by position, so the wording of the first entry doesn't matter.
void PartyFilterPanel::addTypeCondition(db::Statement& s, const frame::ReportWindow& w) {
    if (w.chosenItem(QStringLiteral("Cbo_Type")) > 0)
        s.add(QStringLiteral(" AND data_SalesInfo.Type = ?"), {chosenType(w)});
}

// Each call adds its SQL text together with its values, so the placeholders and the bound values
// stay in step whatever the filters hold.
void PartyFilterPanel::addDocumentLineConditions(db::Statement& s,
                                                 const frame::ReportWindow& w) const {
    addTypeCondition(s, w);
    addDocumentConditions(s, w);
    s.addWholeDays(QStringLiteral("data_SalesInfo.SalesDate"), w.fromDate(), w.toDate());
    addPartyConditions(s, w);
}

} // namespace parties
