#pragma once

#include "frame/DocumentForm.h"
#include "frame/FieldTable.h"
#include "patients/PatientBlock.h"
#include "platform/ui/AmountBox.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The admission window: books a patient into a room for an indoor stay, one 'ADMIT' row of
// data_PatientAdmitInfo per admission, numbered within the session, with the patient (registered
// on the way when new), the room and its day's rate, the two doctors, the panel company, the
// package, the operative procedure and the fees agreed. A room and a patient have at most one
// open (not discharged) admission. The second admission window extends this one with its own
// fees and patient rules.
inline const QString kAdvanceThroughReceiptBook = QStringLiteral(
    "The Advance Is Received With A Receipt Of The Receipt Book, Which Posts It To Cash And "
    "Counts It In The Patient's Bill. Please Enter The Receipt There And Leave Advance Received "
    "Empty.");

class frm_PatientsAdmitInfo : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    explicit frm_PatientsAdmitInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_AdmitBy = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Room = nullptr;
    QComboBox* Cbo_RoomType = nullptr;
    // The panel company and the balance are nullptr in a window without a payer (the second
    // admission window), which has no operative procedure nor advance either.
    ui::DataCombo* dbc_PanelCompany = nullptr;
    ui::DataCombo* dbc_Package = nullptr;
    QPlainTextEdit* txt_Remarks = nullptr;
    ui::AmountBox* txt_PackageFee = nullptr;
    ui::AmountBox* txt_SurgeonFee = nullptr;
    ui::AmountBox* txt_AssistantSurgeonFee = nullptr;
    ui::AmountBox* txt_AnesthesiaFee = nullptr;
    ui::AmountBox* txt_OTCharges = nullptr;
    ui::AmountBox* txt_RoomCharges = nullptr;
    ui::AmountBox* txt_AdmissionFee = nullptr;
    ui::AmountBox* txt_Visits = nullptr;
    ui::AmountBox* txt_Balance = nullptr;

protected:
    // A fee box of the fee panel: its name, caption, the column it holds and its text after a
    // clear (the admission fee box always takes the admission fee setting).
    struct Fee {
        const char* name;
        const char* caption;
        const char* column;
        const char* cleared = "0";
    };
    // What the two admission windows build differently.
    struct Shape {
        QHash<QString, QString> labels; // a control's caption where it is not this window's
        QList<Fee> fees;                // the fee panel, in its order (the tab order)
        int feeRows = 0;                // boxes per column of the panel; 0: one column
        QStringList feeColumnsWritten;  // the fee columns in the order written; empty: the panel's
        bool payer = true;              // the panel company, operative procedure and balance
        // The patient typed too, registered with New Entry or rewritten when changed; otherwise a
        // registered patient chosen by number, shown only.
        bool patientTyped = true;
        // The parties both doctor lists offer, and their search list.
        frame::Lookup doctors = frame::Lookup::Doctors;
        bool accountOfFirst = false; // the doctor before the admitting doctor (tabs, checks)
        // What New carries over from the admission shown besides the shift and the panel company.
        bool roomTypeKept = true;
        bool packageKept = false;
        const char* firstOnNew = "Chk_NewEntry"; // the focus after New and Edit
        const char* firstOnEdit = "dbc_Patient";
    };
    frm_PatientsAdmitInfo(const DocumentForm::Options& options, const Shape& shape,
                          QWidget* parent);
    static DocumentForm::Options admissionOptions();
    // The box that holds a fee column (nullptr when the window has none).
    ui::AmountBox* feeBox(const QString& column) const;

    // The day's room rate for the choices made.
    virtual double roomRate() const;
    // A room-rate input changed while entering: `emptied` when its choice was cleared.
    void rateInputChanged(bool emptied);
    // The window's own fee checks, after the room charges.
    virtual QList<frame::Check> feeChecks() { return {}; }
    // The slip's room column and the fee column standing after the visits, with its caption.
    virtual QString slipRoom() const;
    virtual QString slipFee() const;

    void fillCombos() override;
    void clearRecord() override;
    void showRecord(const db::RecordSet& record) override;
    QList<frame::Check> saveChecks() override;
    void startNew() override;
    void beforeWrite(db::Connection& c, bool adding) override;
    void beforeDelete(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;
    std::optional<report::PrintJob> printJob() override;

private:
    static Shape firstShape();
    void declareFields();
    void describeWindow();
    QString label(const char* control, const char* caption) const;
    // The checks that another open admission holds the room or the patient, before the save and
    // again inside its transaction; false after the refusal (or throws it inside).
    bool refuseHeldRoomOrPatient(db::Connection& c, bool inTransaction);

    Shape shape_;
    QList<ui::AmountBox*> feeBoxes_; // the fee panel's boxes, in the shape's order
    patients::PatientBlock* patient_ = nullptr;
};
