/*
 * Describes the doctor incentive report to the shared report window: its styles, filters, criteria
 * text and the SQL behind its rows. IncentiveFiltersOf turns the window's controls into one filter
 * set, and both ways of reading the rows start from it: the whole statement and the pieces that
 * let PostgreSQL show the first rows early. DoctorIncentivePieces answers with an empty list
 * whenever splitting does not apply, and the whole statement is then read instead. The style
 * number runs through all of this, as it picks the layout, the order of the rows and, for the case
 * counts, the title.
 */
#include "receipt_expenses/frm_rpt_DrIncentiveReport.h"

#include "receipt_expenses/frm_rpt_ReeceiptBookVouchersReport.h"

#include "frame/ReportPieces.h"
#include "frame/SharedLookups.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "search/mod_Search.h"

namespace receipt_expenses {

namespace {

// Compared with the window's style number in titleOf. The style entries carry no number of their
// own, so their order in DoctorIncentiveReport has to match the IncentiveStyle values.
constexpr int kCaseCountsStyle = int(receipts::IncentiveStyle::K);

} // namespace

// Each control is looked up by its name as a string, so a filter renamed in the report's
// description must be renamed here too. A list with nothing chosen gives an empty optional, which
// later code tests before it narrows or splits by that key.
receipts::IncentiveFilters IncentiveFiltersOf(const frame::ReportWindow& w) {
    receipts::IncentiveFilters f;
    f.style = w.style();
    // Either date may be missing, since the report sets datesMayBeEmpty.
    f.from = w.fromDate();
    f.to = w.toDate();
    f.region = w.chosenKey(QStringLiteral("dbc_Region"));
    f.area = w.chosenKey(QStringLiteral("dbc_Area"));
    f.sector = w.chosenKey(QStringLiteral("dbc_Sector"));
    f.party = w.chosenKey(QStringLiteral("dbc_Party"));
    f.receiptType = w.chosenKey(QStringLiteral("dbc_Receipt"));
    f.shift = w.chosenKey(QStringLiteral("dbc_Shift"));
    // The patient comes from the number box and not from the key chosen in dbc_Patient, so a
    // number that matches no patient still narrows the report.
    f.typedPatient = TypedPatientNumber(w);
    f.businessUnit = w.chosenKey(QStringLiteral("dbc_BusinessUnit"));
    return f;
}

// Handed to the layouts as a function, so the text is built from the controls as they stand when
// the report asks for it. Region, area and sector narrow the rows but have no part in this text.
QString IncentiveCriteria(const frame::ReportWindow& w) {
    QString text =
        QStringLiteral("User : ") +
        ledger::GetEmployeeName(db::current(), login::LoginManager::instance().UserCode());
    frame::ReportWindow::appendCriterion(
        text, w.chosenPart(QStringLiteral("dbc_Party"), QStringLiteral("Doctor: ")));
    frame::ReportWindow::appendCriterion(
        text, w.chosenPart(QStringLiteral("dbc_Receipt"), QStringLiteral("Type : ")));
    frame::ReportWindow::appendCriterion(
        text, w.chosenPart(QStringLiteral("dbc_Shift"), QStringLiteral("Shift : ")));
    frame::ReportWindow::appendCriterion(text, w.PeriodText());
    // Goes by the patient chosen in the list, not by the typed number: a number without a patient
    // has no name to print. Patient 57 gives "[ ID - Name : 57 - " followed by the text shown in
    // the list. The number is filled in first, and as it holds no percent sign it cannot disturb
    // the place of the name.
    if (const auto patient = w.chosenKey(QStringLiteral("dbc_Patient")))
        frame::ReportWindow::appendCriterion(text,
                                             QStringLiteral("[ ID - Name : %1 - %2 ]")
                                                 .arg(*patient)
                                                 .arg(w.shownText(QStringLiteral("dbc_Patient"))));
    frame::ReportWindow::appendCriterion(
        text, w.chosenPart(QStringLiteral("dbc_BusinessUnit"), QStringLiteral("BS.Unit: ")));
    return text;
}

// The pieces must give the same rows in the same order as the whole statement, because they are
// shown one after the other. So the cut always follows the leading sort of the style: dates,
// doctor titles or receipt type titles.
QVector<db::Statement> DoctorIncentivePieces(const frame::ReportWindow& w, qsizetype firstDoctors,
                                             qsizetype firstTypes) {
    using receipts::IncentiveOrder;
    db::Connection& c = db::current();
    // A server sorts or joins the whole period before it gives the first row, where SQLite, in
    // this process, gives the first rows of the statement as soon as those of a piece (and sorts
    // the receipts without a doctor first, where the server sorts them last, after every piece).
    if (c.engine() != db::Engine::PostgreSQL)
        return {};
    const receipts::IncentiveFilters f = IncentiveFiltersOf(w);
    const IncentiveOrder order = receipts::IncentiveOrderOf(f.style);
    const db::Dialect d(c);
    // Every piece is the full statement with a shorter period; the copied filters keep all the
    // other choices. A period of seven days, for instance, becomes three statements of one, two
    // and four days, so the first rows wait for a single day's receipts only.
    if (order == IncentiveOrder::Dates) {
        QVector<db::Statement> pieces;
        receipts::IncentiveFilters days = f;
        for (const auto& [from, to] : frame::PeriodInDoublingDays(f.from, f.to)) {
            days.from = from;
            days.to = to;
            pieces << receipts::DoctorIncentiveSQL(days, d);
        }
        return pieces;
    }
    // With one doctor chosen in a style sorted by doctors, all the rows belong to a single group
    // and there is nothing to split; the same goes for one type in a style sorted by types. A
    // chosen type does not stop a split by doctors, nor a chosen doctor a split by types.
    if (order == IncentiveOrder::None || (order == IncentiveOrder::Doctors && f.party) ||
        (order == IncentiveOrder::Types && f.receiptType))
        return {};
    // The user's name the criteria print goes in the same round trip.
    const QVariantList keys = frame::FirstKeysByTitle(
        c, receipts::IncentiveKeysByTitle(f),
        order == IncentiveOrder::Doctors ? firstDoctors : firstTypes,
        [&f](const QVariant& title) { return receipts::IncentiveKeysOfTitle(f, title); },
        ledger::EmployeeNameRead(login::LoginManager::instance().UserCode()));
    // No keys means that the first piece would already hold every doctor or type, so a second
    // statement would only cost time.
    if (keys.isEmpty())
        return {};
    // The same keys serve both pieces, first to pick receipts and then, with the flag set, to
    // leave them out, so each receipt falls into exactly one of the two. Doctors or types sharing
    // a title must stay in one piece: the rows are sorted by title, and a title cut in half would
    // break that order.
    const receipts::IncentivePiece listed{keys}, others{keys, true};
    return {receipts::DoctorIncentiveSQL(f, d, &listed),
            receipts::DoctorIncentiveSQL(f, d, &others)};
}

// The place filters form a chain: region narrows areas, region and area narrow sectors, and all
// three narrow the doctors. The sector list needs its columns qualified, because the region is
// reached through the joined area table and AreaID exists in both tables.
frame::ReportSpec DoctorIncentiveReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    // Serves the styles without a title of their own, such as A or F; D and E replace it, and K
    // gets its title from titleOf.
    const QString incentive = QStringLiteral("Dr. Incentive Calculations Report");
    // The parameters for the styles that list none themselves. Style K gives its own list, so a
    // parameter added here does not reach it.
    const QList<P> fields = {P::CompanyName, P(IncentiveCriteria), P::LetterHeadFooter};
    return {
        .name = "frm_rpt_DrIncentiveReport",
        .caption = " Dr. Incentive Calculations Report",
        .heading = "Dr. Incentive Calculations Report",
        .title = incentive,
        .styles = {{.caption = "Style A", .layout = "DrIncentiveA"},
                   {.caption = "Style B", .layout = "DrIncentiveB"},
                   {.caption = "Style C", .layout = "DrIncentiveC"},
                   {.caption = "Style D",
                    .layout = "ReceiptsSummary",
                    .title = "Receipt Book Vouchers Summarize Report"},
                   {.caption = "Style E",
                    .layout = "ReceiptsDetailC",
                    .title = "Receipt Book Vouchers Detail Report"},
                   {.caption = "Style F", .layout = "ReceiptsDetailA"},
                   {.caption = "Style G", .layout = "ReceiptsDetailB"},
                   {.caption = "Style H", .layout = "DrIncentiveH"},
                   {.caption = "Style I", .layout = "DrIncentiveI"},
                   {.caption = "Style J", .layout = "DrIncentiveJ"},
                   // The case counts leave the layout's own footer.
                   {.caption = "Style K",
                    .layout = "CaseCounts",
                    .parameters = {P::CompanyName, P(IncentiveCriteria)}}},
        .statement =
            [](const frame::ReportWindow& w) {
                // Must take its filters from the same function as the pieces do, or the two ways
                // of reading would show different receipts.
                return receipts::DoctorIncentiveSQL(IncentiveFiltersOf(w),
                                                    db::Dialect(db::current()));
            },
        .pieces = [](const frame::ReportWindow& w) { return DoctorIncentivePieces(w); },
        .titleOf =
            [](const frame::ReportWindow& w) {
                // An empty text leaves the title to the style or the report.
                if (w.style() != kCaseCountsStyle)
                    return QString();
                // With a receipt type shown as "ECG" the title ends in "Report... ( ECG... )";
                // without one it stays as it is here.
                const QString title =
                    QStringLiteral("Hospital Income Sources No. of Cases Calculations Report...");
                return w.chosenKey(QStringLiteral("dbc_Receipt"))
                           ? title + QStringLiteral(" ( ") +
                                 w.shownText(QStringLiteral("dbc_Receipt")) +
                                 QStringLiteral("... )")
                           : title;
            },
        .datesMayBeEmpty = true,
        .fromDaysBack = 0,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = " Dated: ",
        .namesEmptyPeriod = true,
        .filters =
            {
                {.name = "dbc_Region",
                 .caption = "Region Title :",
                 .source = {.entry = frame::Lookup::Regions}},
                {.name = "dbc_Area",
                 .caption = "Area Title :",
                 .source = {.entry = frame::Lookup::Areas},
                 .dependsOn = {{.filter = "dbc_Region", .column = "RegionID"}}},
                {.name = "dbc_Sector",
                 .caption = "Sector Title :",
                 .source =
                     {.statement =
                          "SELECT s.SectorID, s.SectorTitle FROM gen_SectorInfo s "
                          "LEFT JOIN gen_AreaInfo a ON a.AreaID = s.AreaID WHERE s.Discontinue = 0",
                      .key = "SectorID",
                      .text = "SectorTitle",
                      .order = " ORDER BY s.SectorTitle"},
                 .dependsOn = {{.filter = "dbc_Region", .column = "a.RegionID"},
                               {.filter = "dbc_Area", .column = "s.AreaID"}}},
                {.name = "dbc_Party",
                 .caption = "Party :",
                 .source = {.entry = frame::Lookup::ReceiptDoctorsByPlace},
                 .dependsOn = {{.filter = "dbc_Region", .column = "RegionID"},
                               {.filter = "dbc_Area", .column = "AreaID"},
                               {.filter = "dbc_Sector", .column = "SectorID"}},
                 .codeBox = "txt_PCode",
                 .codeRules = PartyCodeRules(true),
                 .width = 180},
                {.name = "dbc_Receipt",
                 .caption = "R.Type :",
                 .source = {.entry = frame::Lookup::ReceiptTypes}},
                {.name = "dbc_Shift",
                 .caption = "Shift :",
                 .source = {.entry = frame::Lookup::Shifts}},
                {.name = "dbc_Patient",
                 .caption = "P.ID :",
                 .source = {.entry = frame::Lookup::Patients},
                 .codeBox = "txt_PatientID",
                 .codeRules = PatientNumberRules(),
                 .width = 180,
                 .keepsTypedText = true},
                {.kind = F::BusinessUnit, .caption = "B-Unit :"},
                {.kind = F::Dates},
                {.kind = F::Style, .caption = "Style :"},
            },
        .parameters = fields,
        .focus = "dbc_Party",
        .zoom = 120,
        .refuseEmpty = false};
}

} // namespace receipt_expenses
