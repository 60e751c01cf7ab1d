#include "admissions/frm_rpt_PatientAdmitRoomReport.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

const QStringList& admissionReportStyles() {
    static const QStringList styles = {
        QStringLiteral("Admit Report Overall Remarks Wise"),
        QStringLiteral("Admit Report Overall Rate Wise"),
        QStringLiteral("Admit Report Current A "),
        QStringLiteral("Admit Report Current B (BILL CALCULATOR)"),
        QStringLiteral("Discharge Report - Admit Date Wise A"),
        QStringLiteral("Discharge Report - Admit Date Wise B"),
        QStringLiteral("Discharge Report - Disch.Date Wise A"),
        QStringLiteral("Discharge Report - Disch.Date Wise B"),
        QStringLiteral("Todate Patients Hospital Activity Report"),
        QStringLiteral("Todate Patients Pharmacy Balances Report"),
    };
    return styles;
}

constexpr int kBillCalculatorStyle = 3;
constexpr int kDischargeByDischargeDateB = 7;

std::optional<qint64> admissionChoice(const ui::DataCombo* combo) {
    if (combo->hasChoice())
        return combo->boundId();
    return std::nullopt;
}

} // namespace

frm_rpt_PatientAdmitRoomReport::frm_rpt_PatientAdmitRoomReport(QWidget* parent) : ReportFilterForm(parent) {
    setObjectName(QStringLiteral("frm_rpt_PatientAdmitRoomReport"));
    setWindowTitle(QStringLiteral(" Patients Admit Date And Time And Room Report"));
    setCaption(QStringLiteral("Patients Admit Room Report"));

    dbc_Area = addLookupCombo(QStringLiteral("dbc_Area"), QStringLiteral("Area Title :"));
    addStyleList(admissionReportStyles());
    Cbo_Status = ui::make<QComboBox>(fra_Filters, "Cbo_Status");
    Cbo_Status->addItems({QStringLiteral("Admitted"), QStringLiteral("Discharged")});
    addFilter(QStringLiteral("Status :"), Cbo_Status);

    dbc_Sector = addLookupCombo(QStringLiteral("dbc_Sector"), QStringLiteral("Sector Title :"));
    dbc_AdmitBy = addLookupCombo(QStringLiteral("dbc_AdmitBy"), QStringLiteral("Adimt By:"));
    dbc_Shift = addLookupCombo(QStringLiteral("dbc_Shift"), QStringLiteral("Shift :"));

    dbc_PanelCompany = addLookupCombo(QStringLiteral("dbc_PanelCompany"), QStringLiteral("Company :"));
    // The doctor's code box shows the party code; a code that no party has chooses no doctor.
    ui::CodePairRules doctorCodes;
    doctorCodes.codeOfChoice = [](const ui::DataCombo* c) {
        return c->hasChoice() ? GetPartyCodeByID(c->boundId()) : QString();
    };
    doctorCodes.keyOfCode = [](const QString& code) { return QString::number(GetPartyIDByCode(code)); };
    dbc_Party = addLookupCombo(QStringLiteral("dbc_Party"), QStringLiteral("Dr.Name:"), QStringLiteral("txt_PCode"),
                               &txt_PCode, std::move(doctorCodes));
    dbc_GPanel = addLookupCombo(QStringLiteral("dbc_GPanel"), QStringLiteral("Panel :"));

    auto* rooms = new QWidget(fra_Filters);
    auto* roomsRow = new QHBoxLayout(rooms);
    roomsRow->setContentsMargins(0, 0, 0, 0);
    dbc_GRoom = ui::make<ui::DataCombo>(rooms, "dbc_GRoom");
    dbc_Room = ui::make<ui::DataCombo>(rooms, "dbc_Room");
    roomsRow->addWidget(dbc_GRoom);
    roomsRow->addWidget(dbc_Room, 1);
    addFilter(QStringLiteral("Room :"), rooms);
    addDatePickers(false, QStringLiteral("From :"), QStringLiteral("To :"));

    connect(dbc_Area, &ui::DataCombo::choiceChanged, this, [this] {
        dbc_Sector->clearChoice();
        dbc_Party->clearChoice();
        txt_PCode->clear();
        PopulateSector();
        PopulateDoctors();
    });
    connect(dbc_Sector, &ui::DataCombo::choiceChanged, this, [this] {
        dbc_Party->clearChoice();
        txt_PCode->clear();
        PopulateDoctors();
    });
    connect(dbc_GPanel, &ui::DataCombo::choiceChanged, this, [this] {
        if (dbc_GPanel->hasChoice())
            PopulatePanelCompanies();
    });
    connect(dbc_GRoom, &ui::DataCombo::choiceChanged, this, [this] {
        if (dbc_GRoom->hasChoice())
            PopulateRooms();
    });
    connect(Cbo_Status, &QComboBox::activated, this, &frm_rpt_PatientAdmitRoomReport::statusChosen);

    const auto doctorSearch = [] { search::ShowPartySearchByTitle({0, 1, 2}, {}, 1); };
    search::ConnectSearchList(dbc_Party, doctorSearch);
    search::ConnectSearchList(dbc_AdmitBy, doctorSearch);
    search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
    search::ConnectSearchList(dbc_Room, [] { search::ShowVacantRoomSearch(); });
}

// ---- lists ----------------------------------------------------------------------------------

void frm_rpt_PatientAdmitRoomReport::FillCombo() {
    db::Connection& c = db::current();
    dbc_Shift->fill(c, QStringLiteral("SELECT ShiftID, ShiftTitle FROM gen_ShiftInfo WHERE Discontinue = 0 ORDER BY ShiftID"),
                    {}, QStringLiteral("ShiftTitle"), QStringLiteral("ShiftID"));
    Cbo_Status->setCurrentIndex(0);
    const QString groups = QStringLiteral("SELECT GID, GName FROM Groups WHERE Type = ? ORDER BY GID");
    dbc_GPanel->fill(c, groups, {1}, QStringLiteral("GName"), QStringLiteral("GID"));
    dbc_GRoom->fill(c, groups, {2}, QStringLiteral("GName"), QStringLiteral("GID"));
    PopulateRooms();
    PopulatePanelCompanies();
    dbc_Area->fill(c, QStringLiteral("SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE Discontinue = 0 ORDER BY AreaTitle"),
                   {}, QStringLiteral("AreaTitle"), QStringLiteral("AreaID"));
    PopulateSector();
    PopulateDoctors();
}

void frm_rpt_PatientAdmitRoomReport::PopulateSector() {
    db::Statement s(QStringLiteral("SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE Discontinue = 0"));
    if (dbc_Area->hasChoice())
        s.add(QStringLiteral(" AND AreaID = ?"), {dbc_Area->boundId()});
    s.add(QStringLiteral(" ORDER BY SectorID"));
    dbc_Sector->fill(db::current(), s.sql, s.params, QStringLiteral("SectorTitle"), QStringLiteral("SectorID"));
}

void frm_rpt_PatientAdmitRoomReport::PopulateDoctors() {
    db::Statement s(QStringLiteral("SELECT PartyID, PartyTitle FROM vw_PartiesInfo WHERE Discontinue = 0 AND ShowInReceipt = 1"));
    if (dbc_Area->hasChoice())
        s.add(QStringLiteral(" AND AreaID = ?"), {dbc_Area->boundId()});
    if (dbc_Sector->hasChoice())
        s.add(QStringLiteral(" AND SectorID = ?"), {dbc_Sector->boundId()});
    s.add(QStringLiteral(" ORDER BY PartyTitle"));
    const db::RecordSet rows = db::current().query(s.sql, s.params);
    dbc_Party->setRowSource(rows, QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    dbc_AdmitBy->setRowSource(rows, QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    txt_PCode->setText(dbc_Party->hasChoice() ? GetPartyCodeByID(dbc_Party->boundId()) : QString());
}

void frm_rpt_PatientAdmitRoomReport::PopulatePanelCompanies() {
    db::Statement s(QStringLiteral("SELECT PanelCompanyID, PanelCompanyName FROM PanelCompany WHERE Discontinue = 0"));
    if (dbc_GPanel->hasChoice())
        s.add(QStringLiteral(" AND GID = ?"), {dbc_GPanel->boundId()});
    s.add(QStringLiteral(" ORDER BY PanelCompanyName"));
    dbc_PanelCompany->fill(db::current(), s.sql, s.params, QStringLiteral("PanelCompanyName"),
                           QStringLiteral("PanelCompanyID"));
}

void frm_rpt_PatientAdmitRoomReport::PopulateRooms() {
    db::Statement s(QStringLiteral("SELECT RoomID, RoomTitle FROM gen_RoomInfo WHERE Discontinue = 0"));
    if (dbc_GRoom->hasChoice())
        s.add(QStringLiteral(" AND GID = ?"), {dbc_GRoom->boundId()});
    s.add(QStringLiteral(" ORDER BY RoomTitle"));
    dbc_Room->fill(db::current(), s.sql, s.params, QStringLiteral("RoomTitle"), QStringLiteral("RoomID"));
}

// The user's status chooses the style that suits it and starts the period again.
void frm_rpt_PatientAdmitRoomReport::statusChosen() {
    Cbo_Style->setCurrentIndex(Cbo_Status->currentIndex() == 0 ? kBillCalculatorStyle : kDischargeByDischargeDateB);
    dtp_From->setDate(defaultFromDate());
}

QDate frm_rpt_PatientAdmitRoomReport::defaultFromDate() const { return gDailyDate.addDays(-30); }

QWidget* frm_rpt_PatientAdmitRoomReport::mainFilter() const { return dbc_Party; }

// ---- the report -----------------------------------------------------------------------------

admissions::AdmissionReportFilter frm_rpt_PatientAdmitRoomReport::filter() const {
    admissions::AdmissionReportFilter f;
    f.status = Cbo_Status->currentIndex() == 1 ? 1 : 0;
    f.style = Cbo_Style->currentIndex();
    f.from = fromDate();
    f.to = toDate();
    f.doctor = admissionChoice(dbc_Party);
    f.admitBy = admissionChoice(dbc_AdmitBy);
    f.shift = admissionChoice(dbc_Shift);
    f.roomGroup = admissionChoice(dbc_GRoom);
    f.room = admissionChoice(dbc_Room);
    f.panelGroup = admissionChoice(dbc_GPanel);
    f.panelCompany = admissionChoice(dbc_PanelCompany);
    return f;
}

ReportFilterForm::Statement frm_rpt_PatientAdmitRoomReport::BuildStatement() const {
    return admissions::BuildAdmissionReportSource(filter());
}

QString frm_rpt_PatientAdmitRoomReport::ReportTitle() const {
    const QString to = ui::formatDate(toDate().isValid() ? toDate() : fromDate());
    switch (Cbo_Style->currentIndex()) {
    case kBillCalculatorStyle:
        return QStringLiteral("Patients Admission List Report ### Hospital Bill Calculator");
    case 8:
        return QStringLiteral("Indoor Patients Activity Report (") + to + QStringLiteral(")");
    case 9:
        return QStringLiteral("Indoor Patients Pharmacy Balances Activity Report (") + to + QStringLiteral(")");
    default:
        return Cbo_Status->currentIndex() == 1 ? QStringLiteral("Patients Discharge List Report")
                                               : QStringLiteral("Patients Admission List Report");
    }
}

report::ReportObject frm_rpt_PatientAdmitRoomReport::layout() const {
    static const QStringList layouts = {
        QStringLiteral("AdmitListRemarks"), QStringLiteral("AdmitListRates"),   QStringLiteral("AdmitCurrentA"),
        QStringLiteral("BillCalculator"),   QStringLiteral("DischargeListA"),   QStringLiteral("DischargeListB"),
        QStringLiteral("DischargeListA"),   QStringLiteral("DischargeListB"),   QStringLiteral("HospitalActivity"),
        QStringLiteral("PharmacyBalances")};
    const int style = qBound(0, Cbo_Style->currentIndex(), int(layouts.size()) - 1);
    // The bill calculator follows the admission window in use; any other setting than window B
    // prints the first layout.
    if (style == kBillCalculatorStyle && gDefaultAdmissionForm == 1)
        return report::ReportLibrary::instance().open(QStringLiteral("BillCalculatorB"));
    return report::ReportLibrary::instance().open(layouts[style]);
}

QVariantList frm_rpt_PatientAdmitRoomReport::parameters() const {
    return {gCompanyName, CriteriaText(), gLetterHeadFooter};
}

QStringList frm_rpt_PatientAdmitRoomReport::criteriaParts() const {
    QStringList parts;
    if (dbc_Party->hasChoice())
        parts << QStringLiteral("Dr: ") + dbc_Party->currentText();
    if (dbc_AdmitBy->hasChoice())
        parts << QStringLiteral("Admit By: ") + dbc_AdmitBy->currentText();
    if (dbc_PanelCompany->hasChoice())
        parts << QStringLiteral("Panel: ") + dbc_PanelCompany->currentText();
    if (dbc_Shift->hasChoice())
        parts << QStringLiteral("Shift : ") + dbc_Shift->currentText();
    return parts;
}
