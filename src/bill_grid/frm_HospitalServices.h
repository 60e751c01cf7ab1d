#pragma once

#include "admissions/StayDocument.h"
#include "bill_fixed/BillSave.h"

#include <QVariant>

namespace ui {
class DateTimeBox;
} // namespace ui

// The grid discharge bill: one 'DISCHARGE' row of data_PatientAdmitInfo per bill, with one
// charge grid row per charge line, the stay's receipts and expense receipts linked to it, and the
// bill's totals. It browses the bills of the session that was current when it first opened (of
// every session when none was), finds a bill by its number, and starts a new bill or edits the
// one shown. A charge line's amount is typed over as text, read by the number it begins with.
class frm_HospitalServices : public admissions::StayDocument, public admissions::StayTotals {
    Q_OBJECT
public:
    explicit frm_HospitalServices(QWidget* parent = nullptr);

    ui::DateTimeBox* dtp_DischargeDate = nullptr;
    QComboBox* Cbo_Status = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    // Taken from the stay, never typed.
    ui::DataCombo* dbc_Package = nullptr;
    ui::DataCombo* dbc_Charges = nullptr;
    // The charge lines (typed over in the grid: their amount and remarks).
    frame::LineGrid*& GridChrg = Grid;
    ui::AmountBox* txt_TotalChargesP = nullptr;
    ui::AmountBox* txt_BalanceRec = nullptr;

    // The bill's totals from the charge lines, the discount and the advance; each running sum is
    // rounded to 2 decimals as a line is added.
    void CalculateBillTotals();
    // Rows appended to the lines and the lists; once they are more than the grid shows, the
    // newest stay in view.
    void AddChargeRow(const QVariant& chargesId, const QVariant& title, const QVariant& amount,
                      const QVariant& receiptNo, const QVariant& amountP);
    void AddReceiptRow(const QVariant& receiptId, const QString& date, const QVariant& receiptVNo,
                       const QVariant& amount, const QVariant& typeTitle, const QVariant& remarks);
    // Load: the patient's checks, then the open stay turned into a draft bill.
    void Load();
    // The open stay's doctor, room, package and admission moment, one charge row per active charge
    // type (at most 30, by id), the stay's receipts and expense receipts and the advance, then
    // the totals. Nothing is written.
    void LoadStayCharges();
    // The admitting party of the stay the bill shown accounts for (0 when none).
    qint64 admitBy() const { return admitBy_; }

protected:
    db::Statement baseStatement() const override;
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void startNew() override;
    void startEdit() override;
    QList<frame::Check> saveChecks() override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    void completeLine(frame::Line& line) override;
    // The lines are typed over in the grid: a double click takes none back.
    void lineChosen(int line) override { Q_UNUSED(line); }
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    // The patient admitted again, or the bill's panel bill posted.
    QString deleteRefusal(db::Connection& c, qint64 key) const override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    std::optional<report::PrintJob> printJob() override;

private:
    // The indoor panel bill of a group 2 panel company: raised with a new bill, kept in step
    // with it on every update.
    void AddIndoorPanelBill(db::Connection& c);
    void UpdateIndoorPanelBill(db::Connection& c);
    // The next panel bill number, over every panel row of the session chosen (of every session
    // without one); the bill's own number is the document's series.
    qint64 nextPanelNumber(db::Connection& c) const;
    // The stay the bill accounts for: the patient and the admission's date and time, with the
    // discharge date and time shown.
    bill_fixed::BillValues stayValues() const;
    // The columns the bill's insert and update share, in their order.
    QVariantList billValues() const;
    // What the patient still owes once the bill is saved: the remaining dues less the balance
    // received.
    double storedBalance() const;
    void declareFields();
    void loadStay(db::Connection& c);
    void describeWindow();
    void cutGrids();

    // The session the navigation covers, fixed when the bills are first listed (0: every session).
    mutable std::optional<qint64> browsedSession_;
    qint64 admitBy_ = 0;
    // New or Edit began: the next bill shown (a cancel) starts on the first page again.
    bool backToFirstPage_ = false;
};
