/*
 * Builds the optional header parts of a counter sale window: the patient id with its name and
 * balance, the package list, the import of a pending invoice and the change due to the customer.
 * CounterFields creates the parts a window asks for, declaring the stored ones in PartFields, and
 * later hands their cells to the layout. Package and pending rows travel from the database through
 * a callback into DocumentFill, which owns the replacing of lines. The helper objects are children
 * of the window or of the id box, so Qt deletes them with it.
 */
#include "inventory_posting/CounterParts.h"

#include "admissions/MedicineBalance.h"
#include "frame/DataForm.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "inventory_posting/DocumentFill.h"
#include "inventory_posting/InventoryDesign.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace inventory_posting {

// The id box is the parent, so this object lives as long as the box whose edits it follows.
// `balance` may be null and `next` empty.
PatientBox::PatientBox(QLineEdit* id, QLineEdit* name, QLabel* balance,
                       std::function<QWidget*()> next, bool keptWithoutId)
    : QObject(id), id_(id), name_(name), balance_(balance), keptWithoutId_(keptWithoutId) {
    connect(id_, &QLineEdit::textChanged, this, [this] { follow(); });
    // The target of the focus is asked for only after a patient is chosen, so `next` may name a
    // box that does not exist yet when this is built.
    search::ConnectSearchList(id_, {.entry = frame::Lookup::AdmittedPatients},
                              frame::ListKind::Titles, true, [next] {
                                  QWidget* to = next ? next() : nullptr;
                                  if (to && to->isEnabled())
                                      to->setFocus();
                              });
}

qint64 PatientBox::patientId() const {
    return ui::leadingWhole(id_->text());
}

// An id of 0 is stored as the text "0", not as an empty string.
QString PatientBox::storedId() const {
    return QString::number(patientId());
}

void PatientBox::setBalanceWithoutPatient(const QString& text) {
    noPatientBalance_ = text;
    // Shows the new text at once instead of at the next edit, unless an id is typed or
    // keptWithoutId_ stops follow() early.
    follow();
}

void PatientBox::follow() {
    const qint64 id = patientId();
    // Leaves the name, the balance and found_ as they stand, so that a name typed by hand for
    // someone without an id is not wiped.
    if (id <= 0 && keptWithoutId_)
        return;
    // A database fault while typing leaves the name empty; the save reports its own.
    found_ = 0;
    // This runs inside a textChanged slot, and Qt does not support exceptions leaving a slot, so
    // they end here.
    try {
        name_->setText(id > 0 ? GetPatientName(id) : QString());
        // An id counts as found only when a name came back for it; an unknown id keeps found_ at
        // 0.
        if (id > 0 && !name_->text().isEmpty())
            found_ = id;
        if (balance_)
            balance_->setText(
                id > 0 ? ui::plainNumber(GetPatientBalance(id, 0, 0, gPharmacyReceiptIDs))
                       : noPatientBalance_);
    } catch (const std::exception&) {
        name_->clear();
        if (balance_)
            balance_->clear();
    }
}

// Gives the package's products in the order of their detail rows. Quantity and UnitRate are
// aliases the receiver of the rows depends on. For a product no longer on file the code, title and
// rate are null, while Quantity still comes from the package.
db::RecordSet PackageLines(db::Connection& c, qint64 packageId) {
    // Outer, so that a product no longer on file still brings its line (empty, worth 0).
    return c.query(
        QStringLiteral("SELECT p.ProductID, p.ProductCode, p.ProductTitle, d.Qty AS Quantity, "
                       "p.SalePrice AS UnitRate FROM PackagesDetail d "
                       "LEFT OUTER JOIN gen_ProductsInfo p ON p.ProductID = d.ProductID "
                       "WHERE d.PackageID = ? ORDER BY d.PackageDetailID"),
        {packageId});
}

namespace {

// The "&?" button beside a package list: "Please Select a Valid Package Name" without a package;
// a package without products changes nothing; `fill` replaces the lines with its rows.
class PackageFill : public QObject, public ScreenOnlyGroup {
public:
    PackageFill(DataForm* window, ui::DataCombo* packages,
                std::function<void(const db::RecordSet&)> fill, bool whileBrowsing)
        : QObject(window), window_(window), packages_(packages),
          button_(new QPushButton(QStringLiteral("&?"), window)), fill_(std::move(fill)),
          whileBrowsing_(whileBrowsing) {
        // CounterFields::placeIn() finds the button by this name, so the two must change together.
        button_->setObjectName(QStringLiteral("cmd_Package"));
        button_->setEnabled(false);
        connect(button_, &QPushButton::clicked, this, [this] { Fill(); });
        window->addGroup(this);
    }
    void Fill() {
        if (!packages_->hasChoice()) {
            ui::msgInformation(QStringLiteral("Please Select a Valid Package Name"));
            if (packages_->isEnabled())
                packages_->setFocus();
            return;
        }
        window_->guarded(QStringLiteral("reading the package"), [this] {
            const db::RecordSet rows = PackageLines(db::current(), packages_->boundId());
            if (rows.isEmpty())
                return;
            fill_(rows);
            // Handles queued events, such as repainting the new lines, before the guarded call
            // ends. Waiting user input is handled too, so a step added after this could find the
            // lines already changed.
            QCoreApplication::processEvents();
        });
    }
    // Only while a document is entered: a package shown with a stored one fills nothing unseen,
    // unless the window fills a shown document on the screen alone.
    void enable(bool entering, bool adding) override {
        Q_UNUSED(adding);
        // A new document and one being edited are treated alike, which is why `adding` is not
        // used.
        button_->setEnabled(entering || whileBrowsing_);
    }

private:
    DataForm* window_;
    ui::DataCombo* packages_;
    QPushButton* button_;
    std::function<void(const db::RecordSet&)> fill_;
    bool whileBrowsing_;
};

// "Pending #" (txt_PVNo) and its "?" (Cmd_Pending), open in every mode: "Invalid Voucher No..."
// for no number; "Sorry.. Pending Voucher No Not Found..." when the invoice has no line, the
// lines then emptied. `fill` puts the lines of a pending invoice (its SalesID, 0 for none) in
// place of those shown and says how many came.
class PendingImport : public QObject, public ScreenOnlyGroup {
public:
    // The session comes as a function, called at each import, so a number is looked up in the
    // session that is current then and not in the one at construction.
    PendingImport(DataForm* window, QString type, std::function<qint64()> session,
                  std::function<int(db::Connection&, qint64)> fill)
        : QObject(window), window_(window), type_(std::move(type)), box_(new QLineEdit(window)),
          // Alt+? is the package button's beside it: this one takes no Alt key.
          button_(new QPushButton(QStringLiteral("?"), window)), session_(std::move(session)),
          fill_(std::move(fill)) {
        box_->setObjectName(QStringLiteral("txt_PVNo"));
        box_->setAlignment(Qt::AlignCenter);
        ui::NumericKeyFilter(box_);
        ui::ShowsWhole(box_, QStringLiteral("9999999"));
        button_->setObjectName(QStringLiteral("Cmd_Pending"));
        connect(button_, &QPushButton::clicked, this, [this] { Import(); });
        window->addGroup(this);
    }
    void enable(bool entering, bool adding) override {
        Q_UNUSED(entering);
        Q_UNUSED(adding);
        box_->setEnabled(true);
        button_->setEnabled(true);
    }

private:
    void Import() {
        const auto backToBox = [this] {
            if (box_->isEnabled())
                box_->setFocus();
        };
        const double typed = ui::leadingNumber(box_->text());
        // Written as a negated comparison so that NaN is refused along with 0 and negative
        // numbers.
        if (!(typed > 0)) {
            ui::msgInformation(QStringLiteral("Invalid Voucher No..."));
            backToBox();
            return;
        }
        window_->guarded(QStringLiteral("reading the pending invoice"), [&] {
            // Typing 12 looks for invoice 12 of this type and session; 12.5 skips the query and
            // gives 0, as does a number that is not found. Should a number occur twice, the order
            // makes the lowest SalesID win.
            db::Connection& c = db::current();
            // Numbers are whole: a number with a fraction is no invoice's.
            const qint64 pending =
                typed != std::floor(typed)
                    ? 0
                    : c.scalar(
                           QStringLiteral("SELECT SalesID FROM data_SalesInfo WHERE Type = ? AND "
                                          "SalesVNo = ? AND SessionID = ? ORDER BY SalesID"),
                           {type_, qint64(typed), session_()}, 0)
                          .toLongLong();
            // Called for 0 as well, because that call is what empties the lines. The count decides
            // the message, so an invoice that exists but has no lines is reported as not found
            // too.
            if (fill_(c, pending) > 0)
                return;
            ui::msgInformation(QStringLiteral("Sorry.. Pending Voucher No Not Found..."));
            backToBox();
        });
    }

    DataForm* window_;
    QString type_;
    QLineEdit* box_;
    QPushButton* button_;
    std::function<qint64()> session_;
    std::function<int(db::Connection&, qint64)> fill_;
};

} // namespace

ChangeDue::ChangeDue(DataForm* window, ui::AmountBox* net)
    : QObject(window), net_(net), box_(ui::makeAmount(window, "txt_CashRecbyCustomer", 9, -1)),
      label_(new QLabel(QStringLiteral("Balance"), window)) {
    box_->setAlignment(Qt::AlignCenter);
    ui::ShowsWhole(box_, QStringLiteral("99999999.99"));
    label_->setObjectName(QStringLiteral("lbl_Balance"));
    // The net amount is read when the cash is edited; nothing here listens to net_, so a later
    // change of the net alone does not redraw the label.
    connect(box_, &ui::AmountBox::valueEdited, this,
            [this](double given) { label_->setText(changeText(given, net_->value())); });
    window->addGroup(this);
}

// Cash below the net gives a negative figure: 50 against 60 shows -10. Without cash the text is
// empty, so the label does not show the whole net as owed.
QString ChangeDue::changeText(double cash, double net) {
    if (!(cash > 0))
        return {};
    // To the ten-thousandth amounts are kept to: 100 - 97.49 shows 2.51, not the binary remainder.
    return ui::plainNumber(db::roundHalfEven(cash - net, 4));
}

void ChangeDue::clear() {
    box_->clearValue();
}

// Open in every mode: the box is not declared in PartFields with a column, so typing beside a
// stored document is arithmetic on the screen only.
void ChangeDue::enable(bool entering, bool adding) {
    Q_UNUSED(entering);
    Q_UNUSED(adding);
    box_->setEnabled(true);
}

// Both are kept by reference, and the callbacks made below keep pointers to them, so they must
// outlive the window's use of these parts.
CounterFields::CounterFields(PartFields& fields, DocumentFill& fill)
    : fields_(fields), fill_(fill) {}

void CounterFields::addPatient(bool balance, bool keptWithoutId, const QString& withoutPatient) {
    QLineEdit* id = nullptr;
    // The number typed is saved as text in the CustomerName column, hence a numeric input with a
    // text save kind.
    fields_.declare({{.input = frame::Input::Number,
                      .name = "txt_PID",
                      .into = &id,
                      .column = "CustomerName",
                      .caption = "ID.#",
                      .cell = {.elsewhere = true},
                      .enterTo = "txt_ProductCode",
                      .save = frame::FieldKind::Text}});
    id->setAlignment(Qt::AlignCenter);
    ui::ShowsWhole(id, QStringLiteral("9999999"));
    QLabel* shown =
        balance ? ui::make<QLabel>(fields_.owner(), "lbl_PtBalance", QStringLiteral("Balance"))
                : nullptr;
    // txt_CustomerName is fetched now and must already be declared; txt_ProductCode is looked up
    // only when a patient is chosen and may be declared later.
    patient_ = new PatientBox(
        id, fields_.field<QLineEdit>("txt_CustomerName"), shown,
        [f = &fields_] { return f->find("txt_ProductCode"); }, keptWithoutId);
    if (!withoutPatient.isEmpty())
        patient_->setBalanceWithoutPatient(withoutPatient);
}

void CounterFields::addPackages(bool whileBrowsing) {
    ui::DataCombo* packages = nullptr;
    fields_.declare({{.input = frame::Input::Lookup,
                      .name = "dbc_Package",
                      .into = &packages,
                      .column = "PackageID",
                      .caption = "Package Name",
                      .cell = {.elsewhere = true},
                      .save = frame::FieldKind::Lookup,
                      .lookup = {.entry = frame::Lookup::Packages, .listed = false},
                      .start = frame::LookupField::Start::FirstRow}});
    // Must follow declare(), which sets `packages` through .into. The window is the parent and
    // owns the object, so no pointer is kept.
    new PackageFill(
        fields_.owner(), packages,
        [fill = &fill_](const db::RecordSet& rows) { fill->fillFromPackage(rows); }, whileBrowsing);
}

void CounterFields::addPendingImport(const QString& pendingType) {
    new PendingImport(
        fields_.owner(), pendingType, [f = &fields_] { return f->sessionId(); },
        [fill = &fill_](db::Connection& c, qint64 salesId) {
            return fill->fillFromPending(c, salesId);
        });
}

void CounterFields::addChangeDue() {
    // txt_NetAmount must be declared before this call, since the change is worked out against that
    // box.
    change_ = new ChangeDue(fields_.owner(), fields_.field<ui::AmountBox>("txt_NetAmount"));
}

// Goes by the names of the boxes instead of by flags, so it must run after the add calls; a part
// that was not added leaves its list untouched. With a patient but no balance, cells.patient gains
// one cell instead of two.
void CounterFields::placeIn(HeaderCells& cells) const {
    using frame::Cell;
    if (fields_.find("txt_PID"))
        cells.patient << fields_.cell("txt_PID").above();
    if (auto* balance = fields_.find<QLabel>("lbl_PtBalance"))
        cells.patient << Cell::label(balance);
    // Testing the list alone is enough, because addPackages() creates the list and its button
    // together.
    if (fields_.find("dbc_Package"))
        cells.package << fields_.cell("dbc_Package").above().span(2)
                      << Cell(fields_.field("cmd_Package"));
    if (auto* pending = fields_.find("txt_PVNo"))
        cells.pending << Cell("Pending #", pending).above() << Cell(fields_.field("Cmd_Pending"));
}

frame::Row CounterFields::changeDueCells() const {
    // An empty row lets a window without this part use the result in the same way.
    if (!change_)
        return {};
    return {frame::Cell("Cash Rec. by Customer", change_->box()).above(),
            frame::Cell::label(change_->label())};
}

} // namespace inventory_posting
