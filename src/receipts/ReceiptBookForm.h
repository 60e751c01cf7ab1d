#pragma once

#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"
#include "receipts/ReceiptAmountBoxes.h"
#include "receipts/ReceiptRecords.h"
#include "receipts/ReceiptSlips.h"
#include "search/DocumentList.h"
#include "search/SearchWindow.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class AmountBox;
class DataCombo;
class MemoBox;
} // namespace ui

namespace receipts {

// The documents of a receipt book, rows of data_ReceiptsInfo: the counter's income receipts
// ("REC") and expense receipts ("EXP"), numbered in one series per session, and the patient
// journal vouchers ("Dr" or "Cr", as the window's type list says), numbered in their own.
enum class Documents { Income, Expense, Journal };
// The documents' Types, and the document search window's list of them.
QStringList DocumentTypes(Documents documents);
search::DocumentList SearchList(Documents documents);

// The posting of the income receipts (Cls_Sales2).
std::unique_ptr<DocumentPosting> IncomeReceiptPosting();

// The counter window of the receipt books: one document of data_ReceiptsInfo at a time in the
// session current when the window opened, on a doctor's account, optionally for a patient,
// numbered in its series, posted where its book posts and logged on every change. Each book is
// one variant: the income receipt books A, B and the plain one, the expense receipt windows and
// the patient journal.
class ReceiptBookForm : public DocumentForm,
                        public patients::PatientFields,
                        public ReceiptAmountFields {
    Q_OBJECT
public:
    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Receipt = nullptr; // nullptr in a book without receipt types
    ui::MemoBox* txt_Remarks = nullptr;
    QCheckBox* Chk_Paid = nullptr; // nullptr in a book without it
    // The visit details, in the books that take them (addVisitFields); the X-ray film size and
    // the panel letter are reached by name.
    ui::DataCombo* dbc_PanelCompany = nullptr;
    ui::DataCombo* dbc_XOpr = nullptr;
    QComboBox* Cbo_OPD = nullptr;

protected:
    // What the doctor of the patient's open admission does, where the room is shown.
    enum class AdmissionDoctor {
        None,     // nothing: the room alone
        Proposed, // proposed as the doctor; a patient without an open admission leaves none
        Replaces, // replaces the doctor chosen; without an open admission the doctor stays
    };
    // How the remarks are stored.
    enum class RemarksRule {
        Unbroken,      // as typed, each line break removed
        Cleaned,       // trimmed, every line break removed
        AsTyped,       // as typed, line breaks included
        CleanedOnSave, // cleaned by a save, as typed by an update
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
        // The documents the book writes, and the rights it obeys.
        Documents documents = Documents::Income;
        const char* menuKey = "mnuRecBookVoucher";
        // The window's background picture (the main window's picture of this key).
        const char* background = "formGraphicsMedium2";
        // New proposes this and the number shown as the remarks (the number stored when they are
        // left so); nullptr: New keeps the remarks of the document shown.
        const char* remarksPrefix = "Receipt Book V.No. ";
        RemarksRule remarks = RemarksRule::Unbroken;
        // An income receipt without a shift chosen stores 0 (else none).
        bool shiftZeroWithoutChoice = false;
        // The amount with its concession and the doctor's share (an income receipt); otherwise the
        // one amount, which is the total too.
        bool shareAmounts = true;
        // The receipt type list, and the "Receipt Paid" box (ticked by New with `paidTicked`).
        bool receiptType = true;
        bool paid = true;
        bool paidTicked = false;
        // The receipt's business unit is chosen in a list; otherwise it is the workstation's, or
        // without `workstationUnit` none is written.
        bool businessUnitList = true;
        bool workstationUnit = true;
        AdmissionDoctor admissionDoctor = AdmissionDoctor::Proposed;
        // The doctors: the parties of the sectors shown in receipts; otherwise every party.
        bool doctorsOfReceiptSectors = true;
        // The book's print styles, in the order of its style list (nullptr: the book does not
        // print), and whether the list starts at the setting gDefaultReceivePrintStyle (one it
        // does not hold opens on the first style) or at its first style.
        const SlipBook* slips = &ReceiptBookASlips();
        bool printStyleFromSetting = true;
        // The amount-change setting governs an edit's date and amounts: 0 every user may change
        // them, 1 only the administrator.
        bool amountsReservable = true;
        // Only the staff's own user codes (1 to 200) date a document; others keep the date
        // proposed or stored.
        bool dateByUserCode = false;
        // The posting of the book's documents (nullptr: none) and the kind its refusal on a save
        // names ("Error Found Posting <kind> Account Voucher Transaction....").
        std::unique_ptr<DocumentPosting> (*posting)() = &IncomeReceiptPosting;
        const char* postingAddKind = "Receipt Book";
    };
    ReceiptBookForm(const Variant& variant, QWidget* parent);
    const Variant& variant() const { return variant_; }
    // The panel company, the X-ray operator and film size, the panel letter (with `letter`) and
    // the OPD list, made for the books that take them, with their fields.
    void addVisitFields(bool letter);

    // What a book adds to the shared description: rows after the doctor, the rows standing for
    // Paid (the visit details), rows at the end, where Enter in the remarks goes, its own tab
    // exceptions and focus after New and Edit.
    struct BookParts {
        QList<frame::Row> afterDoctor{};
        QList<frame::Row> visit{};
        QList<frame::Row> last{};
        QList<frame::Cell> besideRemarks{}; // on the remarks' row, after them
        // Where Enter in the receipt type goes once a type is chosen (the amount, over a button
        // the tab order puts between them); none: the next stop.
        QWidget* receiptTypeEnter = nullptr;
        QWidget* remarksEnter = nullptr;
        QList<frame::Layout::TabAfter> tabAfter{};
        frame::FocusTarget afterNew{};
        frame::FocusTarget afterEdit{};
    };
    // Describes the income books' window; each such book's constructor calls it once.
    void describeBook(const BookParts& parts);
    // The pieces of the description, for a book that arranges its window itself (beside the
    // declared fields' cells): the patient's rows under the book's label, the amount (or amounts)
    // and the remarks
    // (Enter in them going to `remarksEnter`, or with `saveOnEnter` to Save).
    QList<frame::Row> patientRows() const;
    frame::Cell amountCell() const;
    frame::Cell remarksCell(QWidget* remarksEnter = nullptr, bool saveOnEnter = false) const;
    // Describes the window with these rows under the book's heading: the print controls where the
    // pattern puts them (unless the rows place them), the tab exceptions and the focus of `parts`.
    void describeDocument(const QList<frame::Row>& rows, const BookParts& parts);

    // What a book adds to the shared window.
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void startNew() override;
    void startEdit() override;
    // A patient shown (found or not): the patient's type, 0 an ordinary patient, 1 an employee's
    // dependant (0 when not found).
    virtual void patientShown(int patientType) { Q_UNUSED(patientType); }
    patients::PatientBlock* patientBlock() const { return patient_; }
    // Inside the save's and the update's transaction, after the receipt row is written and
    // before its posting: the receipt's dependent rows (`replacing` on an update).
    virtual void writeItems(db::Connection& c, qint64 receiptId, bool replacing) {
        Q_UNUSED(c);
        Q_UNUSED(receiptId);
        Q_UNUSED(replacing);
    }
    // What a book's slips take from the window beyond the shared request.
    virtual void completeSlip(SlipRequest& request) const { Q_UNUSED(request); }
    // Total, doctor's share and net again from the boxes, the percent kept.
    void CalculateAmounts() {
        if (amounts_)
            amounts_->recompute();
    }

private:
    static Options optionsOf(const Variant& variant);
    QList<frame::Check> saveChecks() override;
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

    // The columns the window writes beside its fields.
    QList<frame::ColumnValue> fixedColumns() const;
    // The fields as a save (`adding`) or an update writes them: the remarks by the book's rule.
    frame::FieldTable writtenFields(bool adding) const;
    // The doctor's percent after the doctor or the type changed; then the amounts from it.
    void applyPercentRule();
    // The date as the book's user-code rule leaves it.
    void applyDateRule();

    Variant variant_;
    search::SearchCaller search_;
    patients::PatientBlock* patient_ = nullptr;
    ReceiptAmountBoxes* amounts_ = nullptr; // the income amounts; nullptr with the one amount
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
