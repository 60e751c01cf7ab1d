#pragma once

#include "frame/DocumentForm.h"
#include "frame/FieldTable.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QGridLayout;

// The admission window: books a patient into a room for an indoor stay, one 'ADMIT' row of
// data_PatientAdmitInfo per admission, numbered within the session, with the patient (registered
// on the way when new), the room and its day's rate, the two doctors, the panel company, the
// package, the operative procedure and the fees agreed. A room and a patient have at most one
// open (not discharged) admission. The second admission window extends this one with its own
// fees and patient rules.
class frm_PatientsAdmitInfo : public DocumentForm {
    Q_OBJECT
public:
    explicit frm_PatientsAdmitInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Shift = nullptr;
    QCheckBox* Chk_NewEntry = nullptr;
    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;
    QComboBox* Cbo_Gender = nullptr;
    QLineEdit* txt_Age = nullptr;
    QLineEdit* txt_NICNo = nullptr;
    QLineEdit* txt_Phone = nullptr;
    QLineEdit* txt_Address = nullptr;
    ui::DataCombo* dbc_AdmitBy = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Room = nullptr;
    QComboBox* Cbo_RoomType = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    ui::DataCombo* dbc_Package = nullptr;
    ui::DataCombo* dbc_Charges = nullptr;
    QPlainTextEdit* txt_Remarks = nullptr;
    QLineEdit* txt_PackageFee = nullptr;
    QLineEdit* txt_SurgeonFee = nullptr;
    QLineEdit* txt_AssistantSurgeonFee = nullptr;
    QLineEdit* txt_AnesthesiaFee = nullptr;
    QLineEdit* txt_OTCharges = nullptr;
    QLineEdit* txt_RoomCharges = nullptr;
    QLineEdit* txt_AdmissionFee = nullptr;
    QLineEdit* txt_Visits = nullptr;
    QLineEdit* txt_AdvanceRec = nullptr;
    QLineEdit* txt_Balance = nullptr;

    // Shows the patient with this MR number beside it (nothing when it is not above 0).
    void ShowPatientDetails(qint64 patientId);

protected:
    // The fee boxes, in the window's order, and the columns they write.
    struct Fee {
        QLineEdit** box;
        const char* name;
        const char* caption;
        const char* column;
    };
    virtual QList<Fee> fees() const;
    // The day's room rate for the room and panel company chosen.
    virtual double roomRate() const;
    // Writes the patient row inside the save's transaction (a new one with New Entry ticked).
    virtual void writePatient(db::Connection& c);

    void fillCombos() override;
    void clearRecord() override;
    void showRecord(const db::RecordSet& record) override;
    void enableFields(bool enabled) override;
    bool validate() override;
    QWidget* firstField() const override;
    void startNew() override;
    qint64 insertDocument(db::Connection& c, qint64 number) override;
    void updateDocument(db::Connection& c, qint64 key) override;
    void deleteDocument(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;
    std::optional<report::PrintJob> printJob() override;

    QGridLayout* fieldGrid() const { return grid_; }

private:
    void makeFields();
    void orderTabs();
    void roomOrPanelChanged(ui::DataCombo* changed);
    void patientNumberTyped();
    void patientChosen();
    // The checks that another open admission holds the room or the patient, before the save and
    // again inside its transaction; false after the refusal (or throws it inside).
    bool refuseHeldRoomOrPatient(db::Connection& c, bool inTransaction);

    frame::FieldTable patient_; // the patient's own columns, shown from gen_PatientsInfo
    QGridLayout* grid_ = nullptr;
    bool showingPatient_ = false;
};
