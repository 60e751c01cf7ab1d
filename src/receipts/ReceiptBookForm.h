#pragma once

#include "frame/DocumentForm.h"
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
class ReceiptBookForm : public DocumentForm {
    Q_OBJECT
public:
    ui::DataCombo* dbc_Shift = nullptr;
    QCheckBox* Chk_NewEntry = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;
    QComboBox* Cbo_Gender = nullptr;
    QLineEdit* txt_Age = nullptr;
    QLineEdit* txt_NICNo = nullptr;
    QLineEdit* txt_Phone = nullptr;
    QLineEdit* txt_Address = nullptr;
    QLabel* lbl_RoomNo = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::DataCombo* dbc_Receipt = nullptr;
    QLineEdit* txt_Amount = nullptr;
    QLineEdit* txt_Concession = nullptr;
    QLineEdit* txt_TotalAmount = nullptr;
    QLabel* lbl_DrPercent = nullptr;
    QLineEdit* txt_DrPercent = nullptr;
    QLabel* lbl_DrAmount = nullptr;
    QLineEdit* txt_DrAmount = nullptr;
    QLabel* lbl_NetAmount = nullptr;
    QLineEdit* txt_NetAmount = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;
    QCheckBox* Chk_Paid = nullptr;

    // The patient's fields, the room of the patient's open admission and its doctor.
    void LoadPatient(qint64 patientId);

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
        // The patient is typed in the window: registered with the receipt when "New Entry" (ticked
        // by New) is ticked, else the registered patient is updated from the fields. Otherwise a
        // registered patient is taken by number and shown only.
        bool registersPatient = false;
        // The receipt's business unit is chosen in a list; otherwise it is the workstation's.
        bool businessUnitList = true;
        // The room of the patient's open admission is shown and its doctor proposed.
        bool admissionLookup = true;
        // The doctors: the parties of the sectors shown in receipts; otherwise every party.
        bool doctorsOfReceiptSectors = true;
        PercentRule percentRule = PercentRule::DoctorWhenTypeCalculates;
        // The print list ends with the account voucher.
        bool accountVoucherStyle = true;
        // The amount-change setting may reserve an edit's date and amounts to the administrator.
        bool amountsReservable = true;
    };
    ReceiptBookForm(const Variant& variant, QWidget* parent);
    const Variant& variant() const { return variant_; }

private:
    db::Statement baseStatement() const override;
    void fillCombos() override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    bool validate() override;
    QWidget* firstField() const override;
    bool refuseDelete(qint64 key) override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;
    void startNew() override;
    void startEdit() override;
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    qint64 insertDocument(db::Connection& c, qint64 number) override;
    void updateDocument(db::Connection& c, qint64 key) override;
    void deleteDocument(db::Connection& c, qint64 key) override;
    std::unique_ptr<DocumentPosting> createPosting() override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    void beforeDelete(db::Connection& c, qint64 key) override;

    bool entering() const;
    void patientTyped();
    void patientChosen();
    // The patient chosen by name or in the search list: the number and the fields.
    void loadChosenPatient();
    // A typed patient: inserted under a number taken now, or the registered one updated.
    void writePatient(db::Connection& c);
    // The columns the window writes beside its fields.
    QList<frame::ColumnValue> fixedColumns() const;
    // The percent the rule gives for the change of `changed` (the doctor or the type); then
    // the amounts from it.
    void applyPercentRule(const ui::DataCombo* changed);
    double lastReceiptPercent(db::Connection& c) const;
    void amountsTyped(QLineEdit* box);
    void showAmounts(double total, double percent, double drAmount, double net, const QLineEdit* typed);
    void setBox(QLineEdit* box, double value);
    double boxValue(const QLineEdit* box) const;

    Variant variant_;
    search::SearchCaller search_;
    bool loadingPatient_ = false;
    // The remarks New proposed; left so, they are written with the number stored.
    QString proposedRemarks_;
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
