#pragma once

#include "frame/FieldGroup.h"
#include "frame/FormLayout.h"
#include "inventory_posting/PartFields.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>

#include <functional>

class DataForm;

namespace db {
class Connection;
class RecordSet;
} // namespace db

// The pieces the counter documents share (the pending sale invoice, the net cash sale counter,
// the sales return): the patient's id box, a package's products as the lines, and the change due
// to the customer.
namespace inventory_posting {

class DocumentFill;
struct HeaderCells;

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
    // The registered patient the id named when it was typed (his name shown); 0 for an id of
    // nobody (a customer the register does not hold).
    qint64 foundPatient() const { return found_ == patientId() ? found_ : 0; }

private:
    void follow();

    QLineEdit* id_;
    QLineEdit* name_;
    QLabel* balance_;
    bool keptWithoutId_;
    QString noPatientBalance_;
    qint64 found_ = 0;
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
    void write(db::Connection& c, bool adding) override {
        Q_UNUSED(c);
        Q_UNUSED(adding);
    }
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
    // above 0.
    static QString changeText(double cash, double net);

    void clear() override;
    void enable(bool entering, bool adding) override;

private:
    ui::AmountBox* net_;
    ui::AmountBox* box_;
    QLabel* label_;
};

// The counter kinds' fields of an inventory window, each made when its kind's design adds it:
// the patient's id box, the package list with its "&?" filling the lines with the package's
// products (while entering, or `whileBrowsing` on the screen alone too), "Pending #" with its "?"
// putting the lines of the session's pending sale invoice of that number in place of those
// shown (in every mode, the pending invoice only read), and the change due.
// Added after the totals: the change due follows the net.
class CounterFields {
public:
    // The fields among the window's `fields`, filling the lines through `fill`.
    CounterFields(PartFields& fields, DocumentFill& fill);

    // The patient's id box "ID.#" (PatientBox), stored as the document's CustomerName; with
    // `balance` his medicine balance beside it (lbl_PtBalance), `withoutPatient` shown for no id.
    void addPatient(bool balance, bool keptWithoutId = false,
                    const QString& withoutPatient = QString());
    // The package list (dbc_Package, stored as PackageID) with its button filling the lines;
    // `whileBrowsing`: a document only shown takes them too, on the screen alone.
    void addPackages(bool whileBrowsing = false);
    // "Pending #" with its button, taking the lines of the session's document of `pendingType`
    // (the pending sale's Type) of the number typed.
    void addPendingImport(const QString& pendingType);
    // "Cash Rec. by Customer" with the change due in lbl_Balance.
    void addChangeDue();
    // The patient's id box; none for a kind without one.
    PatientBox* patient() const { return patient_; }
    // The pieces added, each none where the kind has not added it: the patient's id and the
    // change due.
    QLineEdit* patientId() const { return fields_.find<QLineEdit>("txt_PID"); }
    ChangeDue* changeDue() const { return change_; }
    // The header's rows of the pieces added (the patient with his balance, the package with its
    // button, the pending invoice's number with its button), each caption above its field.
    void placeIn(HeaderCells& cells) const;
    // The change due's cells, after the totals: the cash handed over and the change; none
    // without the change due.
    frame::Row changeDueCells() const;

private:
    PartFields& fields_;
    DocumentFill& fill_;
    PatientBox* patient_ = nullptr;
    ChangeDue* change_ = nullptr;
};

} // namespace inventory_posting
