/*
 * Searches lab test bookings. The constructor builds the filter controls, loadKind sets the
 * caption, the grid columns and the SELECT kept in baseQuery_, and buildQuery adds the chosen
 * filters to that SELECT, so loadKind has to run before it. rowCells turns a result row into cells
 * in the column order loadKind laid out, and the two have to change together. Doctor and patient
 * each have a code box paired with a combo; the query reads the combo, not the box.
 */
#include "search/frm_SearchWindowPatients.h"

#include "frame/SharedLookups.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "search/mod_Search.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace search {

namespace {

constexpr int kLabTests = 5;

} // namespace

frm_SearchWindowPatients::frm_SearchWindowPatients(QWidget* parent) : SearchWindow(parent) {
    setObjectName(QStringLiteral("frm_SearchWindowPatients"));
    auto* from = newControl<FilterDateBox>("dtp_From");
    auto* to = newControl<FilterDateBox>("dtp_To");
    dbc_Session = newControl<ui::DataCombo>("dbc_Session");
    dbc_BusinessUnit = newControl<ui::DataCombo>("dbc_BusinessUnit");
    txt_VNo = newControl<QLineEdit>("txt_VNo");
    txt_VNo->setEnabled(false);
    txt_VNo->setFixedWidth(48);
    txt_PartyCode = newControl<QLineEdit>("txt_PartyCode");
    txt_PartyCode->setFixedWidth(70);
    dbc_Party = newControl<ui::DataCombo>("dbc_Party");
    txt_PatientID = newControl<QLineEdit>("txt_PatientID");
    txt_PatientID->setFixedWidth(70);
    dbc_Patient = newControl<ui::DataCombo>("dbc_Patient");

    addFilter(0, 0, QStringLiteral("Session :"), dbc_Session);
    addFilter(0, 1, QStringLiteral("Business Unit :"), dbc_BusinessUnit);
    addFilter(1, 0, QStringLiteral("Doctor Name :"), sideBySide(txt_PartyCode, dbc_Party));
    addFilter(1, 1, QStringLiteral("V.No :"), txt_VNo);
    addFilter(2, 0, QStringLiteral("Patient Name :"), sideBySide(txt_PatientID, dbc_Patient));
    addFilter(3, 0, QStringLiteral("Date From :"), from);
    addFilter(3, 1, QStringLiteral("Date To :"), to);

    useDateFilters(from, to);
    clearPartyTextOnDateKey(dbc_Party);
    // The first function gives the code for the combo's choice, the second the bound ID for a
    // typed code. PartyID and party code are separate values, so both directions need a lookup.
    pairCodeBox(
        txt_PartyCode, dbc_Party,
        [](const ui::DataCombo* c) { return GetPartyCodeByID(c->boundId()); },
        [](const QString& code) { return QString::number(GetPartyIDByCode(code)); });
    // The patient's number is its own code.
    pairCodeBox(
        txt_PatientID, dbc_Patient, [](const ui::DataCombo* c) { return c->BoundText().trimmed(); },
        [](const QString& code) {
            // Through qint64 the text is plain digits. QString::number on a double keeps six
            // significant digits, so 1234567 would become 1.23457e+06 and match no patient.
            return QString::number(static_cast<qint64>(ui::leadingNumber(code)));
        });
    connectComboSearch(
        dbc_Patient, [] { ShowSearchList({.entry = frame::Lookup::Patients}); }, true);

    setFocusOrder({txt_PatientID, dbc_Patient, txt_PartyCode, dbc_Party, dtp_From, dtp_To,
                   dbc_Session, dbc_BusinessUnit, cmd_Show, cmd_Clear, Cmd_Cancel, Grid});
    resize(1000, 600);
    finishSetup(txt_PatientID);
}

void frm_SearchWindowPatients::loadKind() {
    setBackground(QStringLiteral("reportGraphics"));
    setCaption(QStringLiteral("Search Window - Lab Tests"));
    // Six columns, filled by position from rowCells. The ID column has width 0 but keeps its
    // place, because rowCells puts the PatientTestID there.
    layoutGrid({"ID", 0, 1, "Lab No", 1000, 4, "Test Date", 1600, 4, "PID - Patient Name", 5800, 1,
                "Amount", 1000, 4, "Doctor Name", 4800, 1},
               500);
    // The outer joins keep a booking whose doctor or patient has no matching row; inner joins
    // would drop it from the list.
    baseQuery_ = QStringLiteral(
        "SELECT data_PatientTestsInfo.PatientTestID, data_PatientTestsInfo.PatientTestVNo, "
        "data_PatientTestsInfo.PatientTestDate, data_PatientTestsInfo.PatientReportDate, "
        "data_PatientTestsInfo.PatientID, gen_PatientsInfo.PatientName, "
        "data_PatientTestsInfo.Amount, data_PatientTestsInfo.PartyID, gen_PartiesInfo.PartyTitle"
        " FROM data_PatientTestsInfo"
        " LEFT OUTER JOIN gen_PartiesInfo ON data_PatientTestsInfo.PartyID = "
        "gen_PartiesInfo.PartyID"
        " LEFT OUTER JOIN gen_PatientsInfo ON data_PatientTestsInfo.PatientID = "
        "gen_PatientsInfo.PatientID");
}

void frm_SearchWindowPatients::firstActivation() {
    setOpeningFilters(366);
    txt_VNo->clear(); // lab bookings have no number prefix
}

void frm_SearchWindowPatients::everyActivation() {
    if (txt_PatientID->isEnabled())
        txt_PatientID->setFocus(Qt::OtherFocusReason);
}

void frm_SearchWindowPatients::FillCombo() {
    fillLookup(dbc_Session, {.entry = frame::Lookup::CurrentSessions});
    fillLookup(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnitsByTitle},
               frame::LookupField::Start::FirstRow);
    fillLookup(dbc_Party, {.entry = frame::Lookup::Parties});
    fillLookup(dbc_Patient, {.entry = frame::Lookup::Patients});
}

// Overwrites *sql but appends to *params, so the caller has to pass an empty parameter list.
// Placeholders are matched by position, so each condition and its value are added in the same
// step.
bool frm_SearchWindowPatients::buildQuery(QString* sql, QVariantList* params) const {
    if (gSelectedSearchWindow != kLabTests)
        return false;
    *sql = baseQuery_ + QStringLiteral(" WHERE data_PatientTestsInfo.PatientTestID > 0");
    // With doctor 12 and patient 57 chosen and no session, the loop adds the PartyID and PatientID
    // conditions and the values 12 and 57, in that order.
    const std::pair<const char*, const ui::DataCombo*> choices[] = {
        {" AND data_PatientTestsInfo.SessionID = ?", dbc_Session},
        {" AND data_PatientTestsInfo.PartyID = ?", dbc_Party},
        {" AND data_PatientTestsInfo.PatientID = ?", dbc_Patient},
    };
    for (const auto& [condition, combo] : choices) {
        if (!combo->hasChoice())
            continue;
        *sql += QLatin1String(condition);
        *params << combo->boundId();
    }
    // The date condition belongs to the WHERE clause, so it has to be added before the ORDER BY.
    addDateCondition(sql, params, QStringLiteral("data_PatientTestsInfo.PatientTestDate"));
    *sql += QStringLiteral(" ORDER BY data_PatientTestsInfo.PatientTestDate DESC, "
                           "data_PatientTestsInfo.PatientTestVNo DESC");
    return true;
}

QStringList frm_SearchWindowPatients::rowCells(const db::RecordSet& rs) const {
    return {fieldText(rs, QStringLiteral("PatientTestID")),
            fieldText(rs, QStringLiteral("PatientTestVNo")),
            dateText(rs, QStringLiteral("PatientTestDate")),
            fieldText(rs, QStringLiteral("PatientID")) + QStringLiteral(" - ") +
                fieldText(rs, QStringLiteral("PatientName")),
            fieldText(rs, QStringLiteral("Amount")),
            fieldText(rs, QStringLiteral("PartyTitle"))};
}

// The session is not touched here, so its choice still narrows the next search.
void frm_SearchWindowPatients::clearFilters() {
    dbc_BusinessUnit->clearChoice();
    txt_PartyCode->clear();
    dbc_Party->clearChoice();
    txt_PatientID->clear();
    dbc_Patient->clearChoice();
    dtp_To->setEmpty();
    dtp_From->setEmpty();
}

} // namespace search
