#include "admissions/frm_PatientsAdmitInfoB.h"

#include "frame/SaveChecks.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "platform/db/Dialect.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The room types that carry the surcharge: "A/C" and "Heater".
constexpr double kRoomTypeSurcharge = 1000;
bool surchargedRoomType(int index) {
    return index == 0 || index == 2;
}

} // namespace

frm_PatientsAdmitInfo::Shape frm_PatientsAdmitInfoB::secondShape() {
    Shape s;
    s.labels = {
        {QStringLiteral("dbc_Shift"), QStringLiteral("Shift")},
        {QStringLiteral("txt_VNo"), QStringLiteral("Ent&ry No #")},
        {QStringLiteral("dbc_Session"), QStringLiteral("Session")},
        {QStringLiteral("dtp_Date"), QStringLiteral("Admission Date Time")},
        {QStringLiteral("txt_PatientID"), QStringLiteral("Patient ID       Patient Name")},
        {QStringLiteral("txt_Age"), QStringLiteral("Age")},
        {QStringLiteral("Cbo_Gender"), QStringLiteral("Gender")},
        {QStringLiteral("txt_NICNo"), QStringLiteral("N.I.C. No")},
        {QStringLiteral("txt_Phone"), QStringLiteral("Phone No")},
        {QStringLiteral("txt_Address"), QStringLiteral("Address")},
        {QStringLiteral("dbc_Accountof"), QStringLiteral("Doctor Name")},
        {QStringLiteral("dbc_Room"), QStringLiteral("Room No #")},
        {QStringLiteral("Cbo_RoomType"), QStringLiteral("Room Type")},
        {QStringLiteral("dbc_Package"), QStringLiteral("Package Name  / Operative Procedure Name")},
        {QStringLiteral("txt_Remarks"), QStringLiteral("Remarks")}};
    // Four boxes hold columns named otherwise than their captions, as
    // the discharge bill reads them.
    s.fees = {{"txt_PackageFee", "Package Fee", "PackageFee"},
              {"txt_SurgeonFee", "Surgeon Fee", "SurgeonFee"},
              {"txt_AssistantSurgeonFee", "Asst. Surgeon", "AssistantSurgeonFee"},
              {"txt_AnesthesiaFee", "Anesthesia Fee", "AnesthesiaFee", "3500"},
              {"txt_OTCharges", "O.T Charges", "OTCharges", "3000"},
              {"txt_Visits", "Doctor Visit Fee", "Visits", "1000"},
              {"txt_RoomCharges", "Room Charges", "RoomCharges"},
              {"txt_AdmissionFee", "Admission Fee", "AdmissionFee"},
              {"txt_Recovery", "Recovery Fee", "Recovery"},
              {"txt_ECG", "ECG / ECHO", "ECG"},
              {"txt_ACHeater", "AC / Heater", "Others"},
              {"txt_Refill", "Refill Charges", "Labs"},
              {"txt_ServiceCharges", "Service Charges", "XRays"},
              {"txt_OtherConsultant", "Other Consult Visit", "OtherConsultant"},
              {"txt_BTProcedure", "B.T Charges", "BTProcedure"},
              {"txt_HService1", "Hospital Service 01", "HService1"},
              {"txt_HService2", "Hospital Service 02", "HService2"},
              {"txt_HService3", "Hospital Service 03", "HService3"},
              {"txt_HService4", "Hospital Service 04", "HService4"},
              {"txt_Ligasure", "Ligasure Charges", "Sugar"}};
    s.feeRows = 10;
    s.feeColumnsWritten = {QStringLiteral("PackageFee"),
                           QStringLiteral("SurgeonFee"),
                           QStringLiteral("AssistantSurgeonFee"),
                           QStringLiteral("AnesthesiaFee"),
                           QStringLiteral("OTCharges"),
                           QStringLiteral("RoomCharges"),
                           QStringLiteral("AdmissionFee"),
                           QStringLiteral("Visits"),
                           QStringLiteral("Recovery"),
                           QStringLiteral("Labs"),
                           QStringLiteral("Others"),
                           QStringLiteral("BTProcedure"),
                           QStringLiteral("OtherConsultant"),
                           QStringLiteral("ECG"),
                           QStringLiteral("Sugar"),
                           QStringLiteral("HService1"),
                           QStringLiteral("HService2"),
                           QStringLiteral("HService3"),
                           QStringLiteral("HService4"),
                           QStringLiteral("XRays")};
    s.payer = false;
    // A registered patient by number, shown only: the row stays as it is.
    s.patientTyped = false;
    s.doctors = frame::Lookup::ReceiptDoctors;
    s.accountOfFirst = true;
    // A new admission starts with the shift and the package of the one shown; the room type is
    // "A/C" after every clear.
    s.roomTypeKept = false;
    s.packageKept = true;
    s.firstOnNew = "txt_PatientID";
    s.firstOnEdit = "dbc_Accountof";
    return s;
}

frm_PatientsAdmitInfoB::frm_PatientsAdmitInfoB(QWidget* parent)
    : frm_PatientsAdmitInfo(admissionOptions(), secondShape(), parent) {
    setObjectName(QStringLiteral("frm_PatientsAdmitInfoB"));
    setWindowTitle(QStringLiteral(" Patients Admit Entry Information - B"));
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    txt_Recovery = feeBox(QStringLiteral("Recovery"));
    txt_ECG = feeBox(QStringLiteral("ECG"));
    txt_ACHeater = feeBox(QStringLiteral("Others"));
    txt_Refill = feeBox(QStringLiteral("Labs"));
    txt_ServiceCharges = feeBox(QStringLiteral("XRays"));
    txt_OtherConsultant = feeBox(QStringLiteral("OtherConsultant"));
    txt_BTProcedure = feeBox(QStringLiteral("BTProcedure"));
    txt_HService1 = feeBox(QStringLiteral("HService1"));
    txt_HService2 = feeBox(QStringLiteral("HService2"));
    txt_HService3 = feeBox(QStringLiteral("HService3"));
    txt_HService4 = feeBox(QStringLiteral("HService4"));
    txt_Ligasure = feeBox(QStringLiteral("Sugar"));
    // The room charges follow the room and the room type alike, in whichever order chosen.
    const auto typeChosen = [this] {
        if (Cbo_RoomType->currentIndex() >= 0)
            rateInputChanged(false);
    };
    connect(Cbo_RoomType, &QComboBox::currentIndexChanged, this, typeChosen);
    connect(Cbo_RoomType, &QComboBox::activated, this, typeChosen);
    // The surgeon's share of the package: what the anaesthesia and the theatre leave of it.
    using frame::amount;
    setFormulas(
        {{.box = "txt_SurgeonFee",
          .is = amount("txt_PackageFee") - amount("txt_AnesthesiaFee") - amount("txt_OTCharges")}});
}

double frm_PatientsAdmitInfoB::roomRate() const {
    // Panel company 1 is of the hospital's own group: the room's hospital rate.
    const double rate = dbc_Room->hasChoice() ? GetRoomRate(dbc_Room->boundId(), 1) : 0;
    return rate + (surchargedRoomType(Cbo_RoomType->currentIndex()) ? kRoomTypeSurcharge : 0);
}

QList<frame::Check> frm_PatientsAdmitInfoB::feeChecks() {
    return {{txt_SurgeonFee->value() >= 0, QStringLiteral("Surgeon Fee Can't Be Less Than Zero..."),
             txt_SurgeonFee}};
}

QString frm_PatientsAdmitInfoB::slipRoom() const {
    // A missing room type never blanks the room, nor leaves a " * " behind it.
    return db::Dialect::joinedText({QStringLiteral("r.RoomTitle"), QStringLiteral("a.RoomType")},
                                   QStringLiteral(" * "));
}

QString frm_PatientsAdmitInfoB::slipFee() const {
    return QStringLiteral("a.Recovery AS AdvanceRec, 'Recovery Fee :' AS AdvanceCaption");
}

void frm_PatientsAdmitInfoB::clearRecord() {
    frm_PatientsAdmitInfo::clearRecord();
    // The type's surcharge worked out on the way, with no room chosen, does not remain.
    Cbo_RoomType->setCurrentIndex(0);
    txt_RoomCharges->setText(QStringLiteral("0"));
}

void frm_PatientsAdmitInfoB::startNew() {
    // No patient number is proposed: the patient is a registered one, chosen by its number.
    txt_Remarks->setPlainText(defaultRemarks());
}
