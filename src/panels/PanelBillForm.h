#pragma once

#include "frame/DocumentForm.h"
#include "panels/PanelPosting.h"
#include "patients/PatientBlock.h"

class QComboBox;

namespace ui {
class DataCombo;
}

namespace panels {

// The panel bill window: one claim (a data_Panelinfo row) at a time against a panel company for
// a patient treated on an employee's card, in the session current when the window opened, with
// the patient and the employee, the doctor, the company, the ledger accounts of its postings
// and its amounts. Built once, shown as two variants: the OPD bills (OPD = 0) and the indoor
// bills (any other type), which differ in some fields, captions, their tab order and which
// bills they list and number.
class PanelBillForm : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    enum class Variant { Opd, Indoor };

    // The fields the window's own code reads; the others are declared and read by the pattern.
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    QComboBox* Cbo_OPD = nullptr;
    QComboBox* Cbo_RoomType = nullptr; // indoor

    // The withholding tax the company deducts: a fixed share of the approved amount.
    static constexpr double kWithholdingTaxRate = 0.11;

    Variant variant() const { return variant_; }
    bool isOpd() const { return variant_ == Variant::Opd; }

protected:
    PanelBillForm(Variant variant, QWidget* parent);

    // The variant's bills: OPD = 0, or any other type; SQL of ours.
    QString variantCondition() const;

private:
    void declareFields();
    void describeWindow();

    // The bills of the variant in the session that was current at the first activation (every
    // session when none was).
    db::Statement baseStatement() const override;
    // The next entry number of the bill's series in the session chosen (the whole table's
    // highest + 1 when none is); the bill's series is its type's, OPD or the others.
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    QList<frame::Check> saveChecks() override;
    // The bill's two vouchers, posted inside the save's transaction and deleted with it.
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    void beforeDelete(db::Connection& c, qint64 key) override;
    void saved(bool adding) override;
    // The journal or the bank voucher of the bill shown, as the print style chooses.
    std::optional<report::PrintJob> printJob() override;

    // The amounts computed from the typed ones (formulas over the boxes).
    void declareAmounts();
    PanelVoucherValues voucherValues() const;

    Variant variant_;
    patients::PatientBlock* patient_ = nullptr;
    // The session the window works on, taken at the first activation; 0: every session.
    qint64 recordSession_ = 0;
};

// The OPD panel bills.
class frm_PanelOPD : public PanelBillForm {
    Q_OBJECT
public:
    explicit frm_PanelOPD(QWidget* parent = nullptr) : PanelBillForm(Variant::Opd, parent) {}
};

// The indoor panel bills (in door and swap bills).
class frm_PanelInfo : public PanelBillForm {
    Q_OBJECT
public:
    explicit frm_PanelInfo(QWidget* parent = nullptr) : PanelBillForm(Variant::Indoor, parent) {}
};

} // namespace panels
