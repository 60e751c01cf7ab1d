#pragma once

#include "bill_fixed/BillSave.h"
#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ui {
class DataCombo;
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
class frm_HospitalServicesB : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    explicit frm_HospitalServicesB(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Shift = nullptr;
    ui::DateTimeBox* dtp_DischargeDate = nullptr;
    QPushButton* Cmd_Load = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Room = nullptr;
    QComboBox* Cbo_RoomType = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QTabWidget* SSTab1 = nullptr;

    // The fee boxes (the package fee and the twenty that make the total) and the deduction box.
    QLineEdit* txt_PackageFee = nullptr;
    QLineEdit* txt_MedicineCharges = nullptr;
    QLineEdit* txt_PharmacyRet = nullptr;
    QLineEdit* txt_AcHeater = nullptr;
    QLineEdit* txt_ServiceCharges = nullptr;
    QLineEdit* txt_OtherConsultant = nullptr;
    // The totals.
    QLineEdit* txt_TotalCharges = nullptr;
    QLineEdit* txt_Discount = nullptr;
    QLineEdit* txt_TotalAmount = nullptr;
    QLineEdit* txt_TotalReceipts = nullptr;
    QLineEdit* txt_NetExpenses = nullptr;
    QLineEdit* txt_Balance = nullptr;
    QPushButton* Cmd_PrintEst = nullptr;
    QLabel* lbl_PtBalance = nullptr;
    QLabel* lbl_PtBalance1 = nullptr;
    QLabel* lbl_PtBalance2 = nullptr;
    // The stay's receipts and refunds the bill counts.
    frame::DetailList* GridGRec = nullptr;
    frame::DetailList* GridExp = nullptr;

    // A fee box by its name ("txt_SurgeonFee").
    QLineEdit* feeBox(const QString& name) const { return fees_.value(name); }

    // Total Charges, Net Bill Amount and Balance from the boxes.
    void CalculateBillTotals();
    // The totals of the two receipt lists into Total Receipts and Total Expenses.
    void SumReceiptGrids();
    // The Load button: its four checks, then the stay's fees, receipts and refunds.
    void Load();
    // Fills the bill from the patient's open stay.
    void LoadStayFees();
    void AddIncomeReceiptRow(const QVariantList& row);
    void AddExpenseReceiptRow(const QVariantList& row);
    // Puts both receipt grids about 10 pixels below the top of their frames.
    void ResetDetailGrids();
    // The estimate of the bill from what the boxes hold now, in any mode.
    void PrintBillEstimate();
    // The estimate's rows: line 1 always, lines 2 to 20 where their box holds more than 0.
    db::RecordSet EstimateRecordSource() const;

protected:
    db::Statement baseStatement() const override;
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool entering) override;
    void startNew() override;
    void startEdit() override;
    QList<frame::Check> saveChecks() override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;
    void beforeDelete(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    std::optional<report::PrintJob> printJob() override;

private:
    void makeFields();
    void describeWindow();
    // The three medicine figures of the patient in the number box: of the patient's bills while
    // a bill is shown, of the open stay while one is entered.
    void showMedicineBalance();
    // The stay's receipts (REC, Dr) or refunds (EXP, Cr) from the admission day to the discharge
    // day that no other bill counts.
    void loadStayReceipts(frame::DetailList* list, const QStringList& types);
    // The net amount and balance after the discount is typed; Total Charges stays.
    void discountTyped();
    bool patientReadmitted(db::Connection& c, qint64 key) const;
    // The bill as the boxes, combos and grids hold it, for the save and the update.
    bill_fixed::BillValues billValues() const;

    patients::PatientBlock* patient_ = nullptr;
    QMap<QString, QLineEdit*> fees_;
    QList<QLineEdit*> totalBoxes_;
    bool estimating_ = false;
};
