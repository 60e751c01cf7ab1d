#pragma once

#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"
#include "receipts/ReceiptAmountBoxes.h"
#include "receipts/ReceiptSlips.h"
#include "search/SearchWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DataCombo;
class MemoBox;
} // namespace ui

namespace receipts {

// The counter income receipt window of the receipt books: one receipt ("REC" row of
// data_ReceiptsInfo) at a time in the session current when the window opened, taken from a
// registered patient on a doctor's account, with the doctor's share, numbered in the session's
// receipt series, posted by Cls_Sales2 and logged on every change. Each book is one variant.
class ReceiptBookForm : public DocumentForm, public patients::PatientFields, public ReceiptAmountFields {
    Q_OBJECT
public:
    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Receipt = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;
    QCheckBox* Chk_Paid = nullptr;

protected:
    // How the doctor's percent follows a change of the doctor or of the receipt type.
    enum class PercentRule {
        // Either changed: the doctor's own percent when the type calculates one, else 0.
        DoctorWhenTypeCalculates,
        // The doctor changed: the doctor's own percent. The type changed: the percent of the last
        // receipt of that type (the chosen doctor's, any doctor's without one) when the type
        // calculates one, else 0.
        DoctorOrLastReceipt,
    };
    // What sets one book apart from the others.
    struct Variant {
        const char* name;
        const char* caption;
        const char* heading;
        const char* patientLabel = "Patient ID  - Patient Name :";
        // The patient block: by default a registered patient taken by number and shown only, with
        // the room of the patient's open admission; a book that types the patient registers a new
        // one with New Entry, else rewrites the registered one when a field changed.
        patients::PatientBlock::Options patient{.byName = false, .openAdmission = true};
        // The receipt's business unit is chosen in a list; otherwise it is the workstation's.
        bool businessUnitList = true;
        // With the open admission shown: its doctor proposed too; otherwise the room only.
        bool admissionDoctor = true;
        // The doctors: the parties of the sectors shown in receipts; otherwise every party.
        bool doctorsOfReceiptSectors = true;
        PercentRule percentRule = PercentRule::DoctorWhenTypeCalculates;
        // The book's print styles, in the order of its style list.
        const SlipBook* slips = &ReceiptBookASlips();
        // The amount-change setting may reserve an edit's date and amounts to the administrator.
        bool amountsReservable = true;
    };
    ReceiptBookForm(const Variant& variant, QWidget* parent);
    const Variant& variant() const { return variant_; }
    // What a book adds to the shared description: rows after the doctor, the rows standing for
    // Paid (the visit details), rows at the end, where Enter in the remarks goes, its own tab
    // exceptions and focus after New and Edit.
    struct BookParts {
        QList<frame::Row> afterDoctor{};
        QList<frame::Row> visit{};
        QList<frame::Row> last{};
        QWidget* remarksEnter = nullptr;
        QList<frame::Layout::TabAfter> tabAfter{};
        frame::FocusTarget afterNew{};
        frame::FocusTarget afterEdit{};
    };
    // Describes the book's window; each book's constructor calls it once.
    void describeBook(const BookParts& parts);

    // What a book adds to the shared window.
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void startEdit() override;
    // A patient shown (found or not): the patient's type, 0 an ordinary patient, 1 an employee's
    // dependant (0 when not found).
    virtual void patientShown(int patientType) { Q_UNUSED(patientType); }
    patients::PatientBlock* patientBlock() const { return patient_; }
    // Inside the save's and the update's transaction, after the receipt row is written and
    // before its posting: the receipt's dependent rows (`replacing` on an update).
    virtual void writeItems(db::Connection& c, qint64 receiptId, bool replacing) {
        Q_UNUSED(c); Q_UNUSED(receiptId); Q_UNUSED(replacing);
    }
    // What a book's slips take from the window beyond the shared request.
    virtual void completeSlip(SlipRequest& request) const { Q_UNUSED(request); }
    // Total, doctor's share and net again from the boxes, the percent kept.
    void CalculateAmounts() { amounts_->recompute(); }

private:
    db::Statement baseStatement() const override;
    QList<frame::Check> saveChecks() override;
    bool refuseDelete(qint64 key) override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    std::unique_ptr<DocumentPosting> createPosting() override;
    std::optional<report::PrintJob> printJob() override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    void beforeDelete(db::Connection& c, qint64 key) override;

    bool entering() const;
    // The columns the window writes beside its fields.
    QList<frame::ColumnValue> fixedColumns() const;
    // The percent the rule gives for the change of `changed` (the doctor or the type); then
    // the amounts from it.
    void applyPercentRule(const ui::DataCombo* changed);

    Variant variant_;
    search::SearchCaller search_;
    patients::PatientBlock* patient_ = nullptr;
    ReceiptAmountBoxes* amounts_ = nullptr;
    // The session browsed: the one current when the window opened.
    mutable qint64 browseSession_ = 0;
};

// Receipt book A: registered patients only, by their number; the doctor of the patient's open
// admission is proposed.
class frm_ReceiptBookVoucherA : public ReceiptBookForm {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucherA(QWidget* parent = nullptr);
};

// Receipt book B: the patient registered on the spot with the receipt, or a registered one
// updated; the workstation's business unit; every party a doctor.
class frm_ReceiptBookVoucherB : public ReceiptBookForm {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucherB(QWidget* parent = nullptr);
};

} // namespace receipts
