#pragma once

#include "admissions/StayDocument.h"
#include "bill_fixed/BillSave.h"

class QLabel;

namespace ui {
class AmountBox;
class DateTimeBox;
} // namespace ui

// The fixed-field discharge bill: one bill per stay, entered in a fixed set of fee boxes. A bill
// is a 'DISCHARGE' row of data_PatientAdmitInfo numbered within its session; it carries the
// admission date and time of the stay it bills, by which the stay's 'ADMIT' row is found again.
// Load fills a new bill from the patient's open stay (its fees, the day-rate charges, the
// medicine bill, and the stay's receipts and refunds that no other bill counts); the totals
// follow every fee and discount typed. A saved bill shows the figures it was saved and posted
// with. Deleting a bill takes its voucher, charge lines and receipt links with it and opens the
// stay again.
class frm_HospitalServicesB : public admissions::StayDocument {
    Q_OBJECT
public:
    explicit frm_HospitalServicesB(QWidget* parent = nullptr);

    ui::DateTimeBox* dtp_DischargeDate = nullptr;
    // The first fee box (the package fee, in no total) and the totals.
    ui::AmountBox* txt_PackageFee = nullptr;
    ui::AmountBox* txt_TotalCharges = nullptr;
    ui::AmountBox* txt_Discount = nullptr;
    ui::AmountBox* txt_TotalAmount = nullptr;
    ui::AmountBox* txt_TotalReceipts = nullptr;
    ui::AmountBox* txt_NetExpenses = nullptr;
    ui::AmountBox* txt_Balance = nullptr;
    QPushButton* Cmd_PrintEst = nullptr;
    QLabel* lbl_PtBalance = nullptr;
    QLabel* lbl_PtBalance1 = nullptr;
    QLabel* lbl_PtBalance2 = nullptr;

    // A fee box by its name ("txt_SurgeonFee").
    ui::AmountBox* feeBox(const QString& name) const;

    // Total Charges, Net Bill Amount and Balance from the boxes.
    void CalculateBillTotals();
    // The Load button: its four checks, then the stay's fees, receipts and refunds.
    void Load();
    // Fills the bill from the patient's open stay.
    void LoadStayFees();
    // The estimate of the bill from what the boxes hold now, in any mode.
    void PrintBillEstimate();
    // The estimate's rows: line 1 always, lines 2 to 20 where their box holds more than 0.
    db::RecordSet EstimateRecordSource() const;

protected:
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool entering) override;
    void startNew() override;
    void startEdit() override;
    QList<frame::Check> saveChecks() override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    // The stay this bill closed may be opened again only while the patient has no other open
    // admission.
    QString deleteRefusal(db::Connection& c, qint64 key) const override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    std::optional<report::PrintJob> printJob() override;

private:
    void declareFields();
    void describeWindow();
    // The three medicine figures of the patient in the number box: of the patient's bills while
    // a bill is shown, of the open stay while one is entered.
    void showMedicineBalance();
    // The stay's receipts (REC, Dr) or refunds (EXP, Cr) from the admission day to the discharge
    // day that no other bill counts.
    void loadStayReceipts(frame::DetailList* list, const QStringList& types);
    // The bill as the boxes, combos and grids hold it, for the save and the update.
    bill_fixed::BillValues billValues() const;

    bool estimating_ = false;
};
