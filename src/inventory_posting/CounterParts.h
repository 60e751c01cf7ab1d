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
class DataCombo;
}

// The pieces the counter documents share (the pending sale invoice, the net cash sale counter,
// the sales return): the patient's id box, a package's products as the lines, and the change due
// to the customer.
namespace inventory_posting {

// The patient's id box "ID.#": every change shows the patient's name in `name` (empty for an id
// no patient has) and, when `balance` is given, his medicine balance of the current stay; F1, or
// Enter while the box is blank, lists the admitted patients and puts the chosen id into the box,
// the focus then going on to `next`.
class PatientBox : public QObject {
    Q_OBJECT
public:
    PatientBox(QLineEdit* id, QLineEdit* name, QLabel* balance, std::function<QWidget*()> next);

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
    QString noPatientBalance_;
};

// The products of a package, read for the lines: ProductID, ProductCode and ProductTitle (empty
// for a product no longer on file), Quantity (the package's) and UnitRate (the product's sale
// price), in the order the package holds them.
db::RecordSet PackageLines(db::Connection& c, qint64 packageId);

// The "&?" button beside a package list: it fills the document's lines with the chosen package's
// products, replacing every line entered ("Please Select a Valid Package Name" without a package;
// a package without products changes nothing). It is open while the list is, for an entry only.
class PackageFill : public QObject, public frame::FieldGroup {
    Q_OBJECT
public:
    // `fill` replaces the lines with the rows of PackageLines (never empty).
    PackageFill(DataForm* window, ui::DataCombo* packages, std::function<void(const db::RecordSet&)> fill);

    QPushButton* button() const { return button_; }
    void Fill();

    void show(const db::RecordSet& record) override { Q_UNUSED(record); }
    void clear() override {}
    void enable(bool entering, bool adding) override;
    void startNew(db::Connection& c) override { Q_UNUSED(c); }
    void write(db::Connection& c, bool adding) override { Q_UNUSED(c); Q_UNUSED(adding); }

private:
    DataForm* window_;
    ui::DataCombo* packages_;
    QPushButton* button_;
    std::function<void(const db::RecordSet&)> fill_;
};

// "Cash Rec. by Customer" and the change due in lbl_Balance: the cash the customer hands over
// less the net amount, unrounded and negative when he gave too little, shown while he gave more
// than 0 and emptied otherwise. Open in every mode; neither figure is stored.
class ChangeDue : public QObject, public frame::FieldGroup {
    Q_OBJECT
public:
    ChangeDue(DataForm* window, QLineEdit* net);

    QLineEdit* box() const { return box_; }
    QLabel* label() const { return label_; }
    // The change due text for the cash handed over (as typed) and the net amount: empty unless
    // the cash is above 0.
    static QString changeText(const QString& cash, const QString& net);

    void show(const db::RecordSet& record) override { Q_UNUSED(record); }
    void clear() override;
    void enable(bool entering, bool adding) override;
    void startNew(db::Connection& c) override { Q_UNUSED(c); }
    void write(db::Connection& c, bool adding) override { Q_UNUSED(c); Q_UNUSED(adding); }

private:
    QLineEdit* net_;
    QLineEdit* box_;
    QLabel* label_;
};

} // namespace inventory_posting
