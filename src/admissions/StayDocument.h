#pragma once

#include "frame/DocumentForm.h"
#include "frame/FieldDeclaration.h"
#include "patients/PatientBlock.h"
#include "platform/ui/AmountBox.h"

#include <QDate>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataCombo;
} // namespace ui

namespace admissions {

// Load's refusals of a patient without a stay on record, or without one still open, under their
// title; the discharge bills refuse a save so too.
inline const QString kStayRefusalTitle = QStringLiteral("Repetation Discouraged");
inline const QString kNoAdmission =
    QStringLiteral("This Patient currently has no admission record.");
inline const QString kDischarged = QStringLiteral("This Patient has already been discharged.");
// A bill's save while its lists and totals are not those of the patient shown (another patient
// typed or chosen since Load, or Load not run).
inline const QString kStayNotLoaded = QStringLiteral(
    "The Bill Does Not Hold The Stay Of The Patient Shown. Please Press Load For This Patient...");

// The row of data_PatientAdmitInfo a stay document stands on: a discharge bill's own
// 'DISCHARGE' row, or the stay's 'ADMIT' row its services are recorded against.
enum class StayRow { Discharge, Admit };

// The windows over a patient's stay: the fixed-field and the grid discharge bills and the stay
// services. Each is a row of data_PatientAdmitInfo with the stay's shift, doctor, room and room
// type, the registered patient of the stay, a Load that brings in what the database knows of
// the stay, and the stay's receipts and expense receipts on tab pages beside the charges. What
// they share stands here once; each window adds its own fields, rows, statements and checks.
inline const QString kBillRoomTaken = QStringLiteral(
    "The Room Of This Bill Is Given To Another Patient Now. The Bill Can't Be Deleted.");

class StayDocument : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Room = nullptr;
    QComboBox* Cbo_RoomType = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QPushButton* Cmd_Load = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // The stay's receipts and expense receipts (the services window: its lab tests and medicines).
    frame::DetailList* GridGRec = nullptr;
    frame::DetailList* GridExp = nullptr;

    // The totals of the two lists into their boxes.
    void SumReceiptGrids();

    // The options of a stay document on `row`, opened by the menu item `menuKey`: the table, its
    // key, number, date with time and session, the read-only flag and the prerequisites; a bill
    // is numbered in the discharge series, dated up to the working day, with its own remarks.
    static Options stayOptions(StayRow row, const QString& menuKey);

protected:
    StayDocument(Options options, StayRow row, QWidget* parent);

    // What differs between the windows' stay fields (the doctor, the room and its type are
    // Load's and the stay's in all three, shown and never typed).
    struct StayFields {
        bool roomTypeKept = false; // New carries the room type over from the document shown
        frame::FieldKind remarks = frame::FieldKind::CleanText;
        int patientNumberLength = 0; // the digits the MR number takes; 0: the block's own
    };
    // Makes the patient block with `patient`, the shift (kept for the next document), the
    // doctor, the room, the room type, the remarks and Load (which runs `load`); the window's own
    // fields follow.
    void declareStayFields(const patients::PatientBlock::Options& patient, StayFields stay,
                           const std::function<void()>& load);
    // The patient block's rows, one across the window, with the window's captions.
    QList<frame::Row> patientRows(const patients::PatientCaptions& captions) const;
    // A bill's patient rows in a header of three captioned fields a row: the number, the name over
    // the next two fields' columns (under its own caption in the second field's caption column,
    // where the captions give it one) and Load beside it; the details with the address on the
    // next row.
    QList<frame::Row> billPatientRows(const patients::PatientCaptions& captions) const;
    // Each box at least as wide as an amount of millions with its decimals.
    static void showAmountsWhole(const QList<QLineEdit*>& boxes);
    // The two lists of the receipt pages, and the tab control that holds them.
    void makeReceiptLists(frame::DetailListSpec receipts, frame::DetailListSpec expenses);
    // The tab control: the window's first page, then the receipts and the expenses pages.
    struct ReceiptPages {
        QString receipts;
        QString expenses;
        const char* receiptsName = nullptr;
        const char* expensesName = nullptr;
    };
    frame::Cell stayTabs(const frame::Cell& firstPage, const ReceiptPages& pages) const;

    // Load's first checks: a patient number and a patient chosen ("Please Select A Valid
    // Patient ID...", "... Name..."); with `admitted` also a stay of the patient, still open.
    bool patientLoadable(bool admitted);
    // The save's refusal of a discount above the charges.
    static frame::Check discountCheck(ui::AmountBox* discount, const ui::AmountBox* charges);

    // The patient whose stay a bill's lists and totals hold: the one Load ran for, or the bill's
    // own while a saved bill is shown or edited; 0 for none (a bill cleared).
    void setStayLoadedFor(qint64 patient) { loadedFor_ = patient; }
    // A patient shown while a bill is entered (a number typed again, a name chosen): true when
    // the bill holds another patient's stay, which is then forgotten, so that the window empties
    // the lists and the totals they give together; the same patient keeps them, and a bill that
    // holds no stay yet has nothing to empty.
    bool patientLeftLoadedStay();
    // The save's refusal (kStayNotLoaded, to Load) until Load has run for the patient shown.
    frame::Check loadedStayCheck() const;

    // The patient's receipts of one of `types` (REC, EXP, ...) dated from the day `from` to the
    // day `to`, both whole, oldest first, each with its type's title. With `otherBills`, those a
    // bill other than `otherBills` (0: any bill) already counts are left out, so that no receipt
    // is counted twice.
    static db::RecordSet stayReceipts(db::Connection& c, qint64 patient, const QStringList& types,
                                      QDate from, QDate to,
                                      std::optional<qint64> otherBills = std::nullopt);
    // Whether the patient of the bill `key` has an open stay: admitted again since, so that
    // reopening the billed stay would leave two stays holding two rooms.
    static bool admittedAgain(db::Connection& c, qint64 key);
    // Whether the room of the bill `key` is held by an open admission: its delete would open the
    // stay again in a room another patient holds.
    static bool roomTakenAgain(db::Connection& c, qint64 key);

    // Load is open while a new bill is entered (an edited bill stays on its stay), and through
    // any entry of a stay's services; an entry starts on the first page.
    void enableFields(bool entering) override;
    // The documents of the session chosen (of every session without one).
    db::Statement baseStatement() const override;
    void showRecord(const db::RecordSet& record) override;

    // Why the document `key` may not be deleted (its stay would be opened twice, a document made
    // from it is posted); empty when it may. Asked before the question, its answer shown under
    // `deleteRefusalTitle`, and again inside the delete's transaction: another workstation may have
    // admitted or posted meanwhile.
    virtual QString deleteRefusal(db::Connection& c, qint64 key) const;
    bool refuseDelete(qint64 key) override;
    void beforeDelete(db::Connection& c, qint64 key) override;
    QString deleteRefusalTitle;

    StayRow row() const { return row_; }
    patients::PatientBlock* patient_ = nullptr;

private:
    StayRow row_;
    qint64 loadedFor_ = 0;
};

// The totals of a stay's charges the grid bill and the stay services show: the charges of the
// lines, less the discount, the advance received and what remains, and the receipts' totals.
struct StayTotals {
    ui::AmountBox* txt_TotalCharges = nullptr;
    ui::AmountBox* txt_Discount = nullptr;
    ui::AmountBox* txt_TotalAmount = nullptr;
    ui::AmountBox* txt_Advance = nullptr;
    ui::AmountBox* txt_RemainingBalance = nullptr;
    ui::AmountBox* txt_NetGRAmount = nullptr;
    ui::AmountBox* txt_NetExpenses = nullptr;

    // An amount of the stay as stored (a plain number, `length` characters): typed (the
    // discount, the advance) or computed, only shown and kept disabled; `column` the one it
    // shows, if any.
    static frame::FieldSpec amountField(const char* name, ui::AmountBox** into, int length,
                                        const char* column = "", bool typed = false);
    // The seven boxes declared: the discount and the advance received typed and stored, the
    // net amount stored, the others computed.
    QList<frame::FieldSpec> stayTotalFields(int length);
    // Their formulas: the charges the lines add up to, less the discount typed, less the advance,
    // each rounded to 2 decimals; recomputed as the lines change and as the discount or the
    // advance is typed.
    static QList<frame::Formula> stayFormulas();
};

} // namespace admissions
