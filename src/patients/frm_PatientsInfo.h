#pragma once

#include "frame/DataForm.h"

class QComboBox;
class QLineEdit;

namespace ui {
class DataCombo;
}

namespace patients {

// The patient windows: one record at a time, in number order, with look-up by number, New /
// Save, Edit / Update, Delete, Cancel and the patient sheet. Configured as the register of
// general patients (Type 0, with their panel company) or as the register of employees'
// dependants (Type 1, with their employee).
class PatientForm : public DataForm {
    Q_OBJECT
public:
    enum class Kind { General, Dependant };

    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;
    QLineEdit* txt_Age = nullptr;
    QComboBox* Cbo_Gender = nullptr;
    QLineEdit* txt_NICNo = nullptr;
    QLineEdit* txt_Phone = nullptr;
    QLineEdit* txt_Address = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr; // general patients
    ui::DataCombo* dbc_Employee = nullptr;     // dependants

    // Enter in the number box: the patient with that number, while browsing.
    void FindByNumber();

protected:
    PatientForm(Kind kind, QWidget* parent);

private:
    int patientType() const { return kind_ == Kind::General ? 0 : 1; }
    qint64 typedNumber() const;

    db::Statement baseStatement() const override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    QList<frame::Check> saveChecks() override;
    void startNew() override;
    std::optional<report::PrintJob> printJob() override;
    // Auto Print after every save; without the print right the sheet is shown.
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;

    Kind kind_;
    QString proposedNumber_;
};

// The register of general patients.
class frm_PatientsInfo : public PatientForm {
    Q_OBJECT
public:
    explicit frm_PatientsInfo(QWidget* parent = nullptr) : PatientForm(Kind::General, parent) {}
};

// The register of employees' dependants.
class frm_PatientsInfo1 : public PatientForm {
    Q_OBJECT
public:
    explicit frm_PatientsInfo1(QWidget* parent = nullptr) : PatientForm(Kind::Dependant, parent) {}
};

} // namespace patients
