#pragma once

#include "frame/DocumentForm.h"
#include "panels/PanelPosting.h"
#include "patients/PatientBlock.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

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

    // The bill's header besides the pattern's session, number and date (dtp_Date: the entry
    // date of an OPD bill, the admit date of an indoor one).
    ui::DataCombo* dbc_Shift = nullptr;
    QDateTimeEdit* dtp_DischargeDate = nullptr;
    // The employee, the doctor, the company, the references and the accounts.
    QLineEdit* txt_EmpName = nullptr;
    QLineEdit* txt_Relation = nullptr; // OPD
    ui::DataCombo* dbc_AdmitBy = nullptr; // indoor
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Room = nullptr;    // indoor
    QComboBox* Cbo_RoomType = nullptr;    // indoor
    ui::DataCombo* dbc_Package = nullptr; // indoor
    ui::DataCombo* dbc_PanelCompany = nullptr;
    QLineEdit* txt_Designation = nullptr; // OPD
    QLineEdit* txt_Station = nullptr;     // OPD
    QLineEdit* txt_BillNo = nullptr;
    QLineEdit* txt_OGNo = nullptr;
    // The seven billed items of an OPD visit.
    QLineEdit* txt_Consultation = nullptr;
    QLineEdit* txt_Labs = nullptr;
    QLineEdit* txt_XRays = nullptr;
    QLineEdit* txt_USG = nullptr;
    QLineEdit* txt_ECG = nullptr;
    QLineEdit* txt_ECHO = nullptr;
    QLineEdit* txt_Others = nullptr;
    QComboBox* Cbo_OPD = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QComboBox* Cbo_Retired = nullptr; // OPD
    QDateTimeEdit* dtp_SubmitDate = nullptr;
    ui::DataCombo* dbc_Letter = nullptr;
    ui::DataCombo* dbc_Bank = nullptr;
    ui::DataCombo* dbc_Tax = nullptr;
    ui::DataCombo* dbc_Debts = nullptr;
    ui::DataCombo* dbc_income = nullptr;
    // The amounts.
    QLineEdit* txt_TotalBill = nullptr;
    QLineEdit* txt_Advance = nullptr;
    QLineEdit* txt_NetBill = nullptr;
    QLineEdit* txt_Claimed = nullptr;
    QLineEdit* txt_CHQNo = nullptr;
    QDateTimeEdit* dtp_CHQDate = nullptr;
    QLineEdit* txt_Gross = nullptr;
    QLineEdit* txt_Tax = nullptr;
    QLineEdit* txt_Debts = nullptr;
    QLineEdit* txt_Net = nullptr;
    QLineEdit* txt_Share1 = nullptr;
    QLineEdit* txt_Share2 = nullptr;
    QLineEdit* txt_Share3 = nullptr;

    // The withholding tax the company deducts: a fixed share of the approved amount.
    static constexpr double kWithholdingTaxRate = 0.11;

    Variant variant() const { return variant_; }
    bool isOpd() const { return variant_ == Variant::Opd; }

    // The computed amounts from the typed ones, in this order: an OPD bill's total of its seven
    // items (not rounded), the net bill, the tax, the net bank deposit (the gross less the tax)
    // and the bad debts (the claim less the gross), each but the total and the deposit in whole
    // units, halves to the even unit.
    void CalculateAmounts();

protected:
    PanelBillForm(Variant variant, QWidget* parent);

    // The variant's bills: OPD = 0, or any other type; SQL of ours.
    QString variantCondition() const;

private:
    void makeFields();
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
    void enableFields(bool entering) override;
    QList<frame::Check> saveChecks() override;
    // The bill's two vouchers, posted inside the save's transaction and deleted with it.
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    void beforeDelete(db::Connection& c, qint64 key) override;
    void saved(bool adding) override;
    // The journal or the bank voucher of the bill shown, as the print style chooses.
    std::optional<report::PrintJob> printJob() override;

    // A typed amount: the recomputation it starts, only while a bill is entered.
    void recomputeOnTyping(QLineEdit* box, void (PanelBillForm::*recompute)());
    // A tax typed over: the net bank deposit and the bad debts follow it.
    void recomputeAfterTax();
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
