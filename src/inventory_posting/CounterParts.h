#pragma once

#include "frame/FieldGroup.h"

#include <QObject>
#include <QString>

#include <functional>

class DataForm;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class RecordSet;
} // namespace db
namespace ui {
class AmountBox;
class DataCombo;
} // namespace ui

// The pieces the counter documents share (the pending sale invoice, the net cash sale counter,
// the sales return): the patient's id box, a package's products as the lines, and the change due
// to the customer.
namespace inventory_posting {

class DocumentFill;
class InventoryDocumentForm;
struct InventoryKind;

// The patient's id box "ID.#": every change shows the patient's name in `name` (empty for an id
// no patient has) and, when `balance` is given, his medicine balance of the current stay; F1, or
// Enter while the box is blank, lists the admitted patients and puts the chosen id into the box,
// the focus then going on to `next`. `keptWithoutId`: an id of 0 or an empty box leaves the name
// and the balance as they were.
class PatientBox : public QObject {
    Q_OBJECT
public:
    PatientBox(QLineEdit* id, QLineEdit* name, QLabel* balance, std::function<QWidget*()> next,
               bool keptWithoutId = false);

    // The id typed, as a number (0 for none).
    qint64 patientId() const;
    // The id as it is stored: its plain number text ("12" for "0012").
    QString storedId() const;
    // The balance shown for an empty or zero id; none: the balance is emptied.
    void setBalanceWithoutPatient(const QString& text);

private:
    void follow();

    QLineEdit* id_;
    QLineEdit* name_;
    QLabel* balance_;
    bool keptWithoutId_;
    QString noPatientBalance_;
};

// The products of a package, read for the lines: ProductID, ProductCode and ProductTitle (empty
// for a product no longer on file), Quantity (the package's) and UnitRate (the product's sale
// price), in the order the package holds them.
db::RecordSet PackageLines(db::Connection& c, qint64 packageId);

// A group of the counter that acts on the screen alone: it shows nothing of the record, clears
// nothing and writes nothing; only its opening follows the mode.
class ScreenOnlyGroup : public frame::FieldGroup {
public:
    void show(const db::RecordSet& record) override { Q_UNUSED(record); }
    void clear() override {}
    void startNew(db::Connection& c) override { Q_UNUSED(c); }
    void write(db::Connection& c, bool adding) override { Q_UNUSED(c); Q_UNUSED(adding); }
};

// The "&?" button beside a package list: it fills the document's lines with the chosen package's
// products, replacing every line entered ("Please Select a Valid Package Name" without a package;
// a package without products changes nothing). It is open while the list is, for an entry only,
// unless `whileBrowsing`: then a document shown takes the package's lines on the screen alone.
class PackageFill : public QObject, public ScreenOnlyGroup {
    Q_OBJECT
public:
    // `fill` replaces the lines with the rows of PackageLines (never empty).
    PackageFill(DataForm* window, ui::DataCombo* packages, std::function<void(const db::RecordSet&)> fill,
                bool whileBrowsing = false);

    QPushButton* button() const { return button_; }
    void Fill();

    void enable(bool entering, bool adding) override;

private:
    DataForm* window_;
    ui::DataCombo* packages_;
    QPushButton* button_;
    std::function<void(const db::RecordSet&)> fill_;
    bool whileBrowsing_;
};

// "Pending #" (txt_PVNo) and its "?" (Cmd_Pending), open in every mode: the lines of the pending
// sale invoice of that number in the document's session in place of every line shown ("Invalid
// Voucher No..." for no number; "Sorry.. Pending Voucher No Not Found..." when it has no line,
// the lines then emptied). The pending invoice is only read.
class PendingImport : public QObject, public ScreenOnlyGroup {
    Q_OBJECT
public:
    // `session` the document's session; `fill` puts the lines of a pending invoice (its SalesID,
    // 0 for none) in place of those shown and says how many came.
    PendingImport(DataForm* window, std::function<qint64()> session,
                  std::function<int(db::Connection&, qint64 salesId)> fill);

    QLineEdit* box() const { return box_; }
    QPushButton* button() const { return button_; }
    void Import();
    // The pending invoice of the number in the session: its SalesID, 0 for none.
    static qint64 PendingDocument(db::Connection& c, qint64 sessionId, qint64 number);

    void enable(bool entering, bool adding) override;

private:
    DataForm* window_;
    QLineEdit* box_;
    QPushButton* button_;
    std::function<qint64()> session_;
    std::function<int(db::Connection&, qint64)> fill_;
};

// "Cash Rec. by Customer" and the change due in lbl_Balance: the cash the customer hands over
// less the net amount, unrounded and negative when he gave too little, shown while he gave more
// than 0 and emptied otherwise. Open in every mode; neither figure is stored.
class ChangeDue : public QObject, public ScreenOnlyGroup {
    Q_OBJECT
public:
    ChangeDue(DataForm* window, ui::AmountBox* net);

    ui::AmountBox* box() const { return box_; }
    QLabel* label() const { return label_; }
    // The change due text for the cash handed over and the net amount: empty unless the cash is
    // above 0; of texts as typed, their leading numbers.
    static QString changeText(double cash, double net);
    static QString changeText(const QString& cash, const QString& net);

    void clear() override;
    void enable(bool entering, bool adding) override;

private:
    ui::AmountBox* net_;
    ui::AmountBox* box_;
    QLabel* label_;
};

// The counter kinds' pieces of an inventory window, each made when its kind's design adds it:
// the patient's id box, the package list with its fill, the pending import and the change due.
// Added after the totals: the change due follows the net.
class CounterFields {
public:
    CounterFields(InventoryDocumentForm& window, DocumentFill& fill);

    // The patient's id box "ID.#" after the remarks, his name shown in the customer name box;
    // the id is stored as the document's CustomerName. With `balance` his medicine balance
    // beside it (lbl_PtBalance), `withoutPatient` what it shows for an empty or zero id (none:
    // it is emptied); `keptWithoutId` as PatientBox takes it.
    void addPatient(bool balance, bool keptWithoutId = false, const QString& withoutPatient = QString());
    // The package list (dbc_Package, stored as PackageID) with its button filling the lines;
    // `whileBrowsing`: a document only shown takes them too, on the screen alone.
    void addPackages(bool whileBrowsing = false);
    // "Pending #" (txt_PVNo) with its "?" (Cmd_Pending): the lines of the session's pending sale
    // invoice of that number, in every mode, the pending invoice left as it is.
    void addPendingImport();
    // "Cash Rec. by Customer" with the change due in lbl_Balance.
    void addChangeDue();
    // The patient's id box; none for a kind without one.
    PatientBox* patient() const { return patient_; }

private:
    InventoryDocumentForm& w_;
    DocumentFill& fill_;
    PatientBox* patient_ = nullptr;
    PackageFill* package_ = nullptr;
    ChangeDue* change_ = nullptr;
    PendingImport* pending_ = nullptr;
};

} // namespace inventory_posting
