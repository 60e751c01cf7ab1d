#pragma once

#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"
#include "platform/ui/AmountBox.h"

namespace ui {
class DataCombo;
class MemoBox;
} // namespace ui

namespace treatments {

// The treatment package agreed with a patient: the diagnosis, the investigations, the treatment
// and the package price, on the account of a doctor, one voucher per record numbered within the
// accounting session. The patient is chosen by MR number or name; his details are typed here and
// written back to the patient register with the voucher. Nothing is posted: the package counts
// against the patient where the treatment vouchers are read (the package balances, the
// follow-up prints and reports, the patient's ledger).
class frm_PatientsTreatmentInfo : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    explicit frm_PatientsTreatmentInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::AmountBox* txt_TotalPackage = nullptr;
    ui::MemoBox* txt_Diagnoses = nullptr;
    ui::MemoBox* txt_Investigations = nullptr;
    ui::MemoBox* txt_Treatment = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;

    // The print of the voucher shown: its record source, layout, title and formula fields.
    std::optional<report::PrintJob> printJob() override;

private:
    QList<frame::Check> saveChecks() override;

    patients::PatientBlock* patient_ = nullptr;
};

} // namespace treatments
