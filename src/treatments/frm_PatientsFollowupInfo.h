#pragma once

#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"
#include "platform/ui/AmountBox.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace ui {
class DataCombo;
class DateBox;
class MemoBox;
} // namespace ui

namespace treatments {

// One lithotripsy session of a patient: the token of the day, the patient's follow-up number,
// new or follow-up session, contrast, the machine (or that none was used, or the discharge), the
// operator and the times, the next visit, the package figures and the patient's balance at the
// time, on the account of a doctor; numbered within the accounting session. The patient's
// register is only read here. Nothing is posted.
class frm_PatientsFollowupInfo : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    explicit frm_PatientsFollowupInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Operator = nullptr;
    ui::AmountBox* txt_Balance = nullptr;
    QLineEdit* txt_FollowupNo = nullptr;
    QLineEdit* txt_TokenNo = nullptr;
    QCheckBox* Chk_Litho = nullptr;
    QComboBox* Cbo_Machine = nullptr;
    ui::DateBox* dtp_TrDate = nullptr;
    ui::AmountBox* txt_Pkg = nullptr;
    ui::AmountBox* txt_PkgO = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;

    // The print of the style chosen: the three copies of the follow-up shown, or the patient's
    // follow-ups (every patient's without a patient chosen).
    std::optional<report::PrintJob> printJob() override;

private:
    void clearRecord() override;
    void startNew() override;
    QList<frame::Check> saveChecks() override;
    void beforeWrite(db::Connection& c, bool adding) override;
    // What a patient found while entering brings: his balance, and in a new follow-up the
    // package figures of his latest one and his next follow-up number in the session.
    void patientShown(const patients::ShownPatient& shown);

    patients::PatientBlock* patient_ = nullptr;
};

} // namespace treatments
