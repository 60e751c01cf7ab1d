#pragma once

#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace ui {
class CellEditor;
class DateTimeBox;
class FlexGrid;
} // namespace ui

// The grid discharge bill: one 'DISCHARGE' row of data_PatientAdmitInfo per bill, with one
// charge grid row per charge line, the stay's receipts and expense receipts linked to it, and the
// bill's totals. It browses the bills of the session that was current when it first opened (of
// every session when none was), finds a bill by its number, and starts a new bill or edits the
// one shown. Every cell and every amount box holds text; totals read each text as the number it
// begins with and are written back as plain number text.
class frm_HospitalServices : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    explicit frm_HospitalServices(QWidget* parent = nullptr);

    ui::DateTimeBox* dtp_DischargeDate = nullptr;
    ui::DataCombo* dbc_Shift = nullptr;
    QPushButton* Cmd_Load = nullptr;
    QComboBox* Cbo_Status = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    // Taken from the stay, never typed.
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Room = nullptr;
    QComboBox* Cbo_RoomType = nullptr;
    ui::DataCombo* dbc_Package = nullptr;
    ui::DataCombo* dbc_Charges = nullptr;

    QTabWidget* SSTab1 = nullptr;
    ui::FlexGrid* GridChrg = nullptr;
    ui::FlexGrid* GridGRec = nullptr;
    ui::FlexGrid* GridExp = nullptr;
    ui::CellEditor* txt_Grid = nullptr;

    QLineEdit* txt_TotalCharges = nullptr;
    QLineEdit* txt_TotalChargesP = nullptr;
    QLineEdit* txt_Discount = nullptr;
    QLineEdit* txt_TotalAmount = nullptr;
    QLineEdit* txt_Advance = nullptr;
    QLineEdit* txt_RemainingBalance = nullptr;
    QLineEdit* txt_BalanceRec = nullptr;
    QLineEdit* txt_NetGRAmount = nullptr;
    QLineEdit* txt_NetExpenses = nullptr;

    // The charge grid's columns.
    enum ChargeColumn { ChargeId = 0, ChargeTitle = 1, ChargeAmount = 2, ChargeRemarks = 3, ChargePanel = 4 };
    // The receipts and expenses grids' columns.
    enum ReceiptColumn { ReceiptId = 0, ReceiptDate = 1, ReceiptNumber = 2, ReceiptAmount = 3, ReceiptType = 4,
                         ReceiptRemarks = 5 };

    // The bill's totals from the charge grid, the discount and the advance; each running sum is
    // rounded to 2 decimals as a row is added.
    void CalculateBillTotals();
    // The totals of the receipts and expenses grids, rounded the same way.
    void CalculateReceiptTotals();
    // Rows appended to the grids, each value written as its text (NULL as empty text); past 15
    // rows the newest stay in view.
    void AddChargeRow(const QVariant& chargesId, const QVariant& title, const QVariant& amount,
                      const QVariant& receiptNo, const QVariant& amountP);
    void AddReceiptRow(const QVariant& receiptId, const QString& date, const QVariant& receiptVNo,
                       const QVariant& amount, const QVariant& typeTitle, const QVariant& remarks);
    void AddExpenseRow(const QVariant& receiptId, const QString& date, const QVariant& receiptVNo,
                       const QVariant& amount, const QVariant& typeTitle, const QVariant& remarks);
    // The next serial of a number column of `table` within the session chosen (every session
    // without one), over the DISCHARGE rows unless `allTypes`: the bill numbers, and the panel
    // bill numbers over every panel row of the session. `table` and `column` are the program's
    // own names, never typed text.
    qint64 GetNextVNo(db::Connection& c, const QString& table, const QString& column, bool allTypes) const;
    // The admitting party of the stay the bill shown accounts for (0 when none).
    qint64 admitBy() const { return admitBy_; }

protected:
    db::Statement baseStatement() const override;
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool entering) override;
    void startNew() override;
    void startEdit() override;

private:
    void makeFields();
    void describeWindow();
    // Fills the three grids from the stored bill, then the totals.
    void LoadBillLines(db::Connection& c, qint64 key);
    void cutGrids();
    static void appendRow(ui::FlexGrid* grid, const QVariantList& values);

    // The session the navigation covers, fixed when the bills are first listed (0: every session).
    mutable std::optional<qint64> browsedSession_;
    qint64 admitBy_ = 0;
    // New or Edit began: the next bill shown (a cancel) starts on the first page again.
    bool backToFirstPage_ = false;
    patients::PatientBlock* patient_ = nullptr;
};
