#include "inventory_posting/InventoryDocumentForm.h"

#include "blocks/CodeBlock.h"
#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "inventory_master/ProductChanged.h"
#include "inventory_posting/CounterParts.h"
#include "inventory_posting/DocumentFill.h"
#include "inventory_posting/InventoryHeader.h"
#include "inventory_posting/InventoryTotals.h"
#include "inventory_posting/ProductLineEntry.h"
#include "inventory_posting/ShownPrices.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"
#include "search/frm_SearchWindowSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace inventory_posting {

namespace {

const QString kHeaderTable = QStringLiteral("data_SalesInfo");

} // namespace

namespace {

// The design, once its kind is checked as the store can write it: refused here, when the window
// is made, rather than at its first save.
const InventoryDesign& checked(const InventoryDesign& design) {
    QStringList ownColumns;
    for (const frame::FieldSpec& f : design.ownFields())
        if (!f.column.isEmpty() &&
            (f.role == frame::Role::Entered || f.role == frame::Role::Locked))
            ownColumns << f.column;
    CheckKind(design.kind(), ownColumns);
    return design;
}

} // namespace

DataForm::Options InventoryDocumentForm::optionsOf(const InventoryDesign& design) {
    const InventoryKind& kind = checked(design).kind();
    Options o = Options::forDocument();
    o.tableName = kHeaderTable;
    o.keyColumn = QStringLiteral("SalesID");
    o.menuKey = kind.menuKey;
    o.prerequisites = {
        {QStringLiteral("SessionInfo"),
         QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.")},
        {QStringLiteral("DailyBalances"),
         QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.")},
        {QStringLiteral("gen_BusinessUnitsInfo"),
         QStringLiteral(
             "No Business Unit is Defined. Please First Make At least one Business Unit.")},
        {QStringLiteral("gen_StoreInfo"),
         QStringLiteral("No Store is Defined. Please First Make At least one Store.")},
        {QStringLiteral("gen_PartiesInfo"),
         QStringLiteral("No Party is Defined. Please First Make At least One Party.")},
        {QStringLiteral("Employees"),
         QStringLiteral("No Salesman is Defined. Please First Make At least One Salesman.")},
        {QStringLiteral("gen_ProductsInfo"),
         QStringLiteral("No Product is Defined. Please First Make At least One Product.")}};
    // Save needs ADD NEW, Update EDIT alone: a user who may edit stores his edit.
    o.checkReferences = true;
    const QStringList styles = kind.printStyles.isEmpty() ? kInvoiceStyles : kind.printStyles;
    o.print.styles = styles;
    const int style = kind.printStyle ? styles.indexOf(kind.printStyle()) : 0;
    // A kind whose own layouts print the last for a style none of them names (the purchase
    // invoice's two, under a setting the purchase return's four share) starts at the last, so
    // it prints as that text would; every other kind starts with the first of its styles.
    o.print.styleStart = style >= 0                    ? style
                         : kind.printLayouts.isEmpty() ? 0
                                                       : int(styles.size()) - 1;
    o.print.autoPrintDefault = kind.autoPrint && kind.autoPrint();
    o.print.afterUpdate = false;
    // Nothing to search for while the window's kind has no document.
    o.searchWhenEmpty = false;
    Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("SalesVNo");
    d.numberSeries = kind.type;
    d.remarksPrefix = kind.remarksPrefix;
    d.dateColumn = QStringLiteral("SalesDate");
    d.businessUnitColumn = QStringLiteral("BusinessUnitID");
    // The kind's Type, a text of ours.
    d.kindCondition = QStringLiteral("Type = '%1'").arg(kind.type);
    // The session is the working one, never chosen.
    d.sessionFixed = true;
    d.newOnToday = false;
    d.dateLimit = DateUpToDailyDate;
    d.postingAddKind = d.postingUpdateKind = d.postingDeleteKind = kind.postingKind;
    d.lineTable = QStringLiteral("data_SalesDetail");
    d.lineIdColumn = QStringLiteral("SalesDetailID");
    d.lineOrder = QStringLiteral("d.SalesDetailID");
    d.lineGrid.captionPercent = 150;
    d.lineGrid.captionWraps = true;
    d.lines =
        QList<frame::LineColumn>{
            {.name = "SalesDetailID", .kind = frame::LineKind::Key, .stored = false}} +
        kind.columns;
    // The number is never typed while entering: a missing one sends the clerk to the lines.
    d.numberRefusedAtLines = true;
    // The store writes the lines as the window holds them, every stored one replaced.
    d.linesRewrittenWhole = true;
    // The store's insert takes the number.
    d.numberTakenByInsert = true;
    // A return's Go fills it from its invoice.
    d.goesWhileEntering = !kind.fillsFrom.isEmpty();
    design.adjust(o);
    return o;
}

InventoryDocumentForm::InventoryDocumentForm(std::unique_ptr<const InventoryDesign> design,
                                             QWidget* parent)
    : DocumentForm(optionsOf(*design), parent), design_(std::move(design)), kind_(design_->kind()),
      header_(std::make_unique<InventoryHeader>(fields_, *design_)),
      line_(std::make_unique<ProductLineEntry>(fields_, lines_, *design_)),
      totals_(std::make_unique<InventoryTotals>(fields_, *design_, *header_)),
      fill_(std::make_unique<DocumentFill>(fields_, lines_, kind_, *header_)),
      counter_(std::make_unique<CounterFields>(fields_, *fill_)) {
    setObjectName(kind_.windowName);
    setWindowTitle(kind_.caption);
    frame::setDesktopBackground(this, kind_.picture);
    declareFields();
    describeWindow();
    // A new document keeps the session and the business unit shown.
    setKeptOnClear({dbc_Session, dbc_BusinessUnit});
}

InventoryDocumentForm::InventoryDocumentForm(InventoryKind kind, QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const InventoryDesign>(std::move(kind)), parent) {}

InventoryDocumentForm::~InventoryDocumentForm() = default;

QList<QLineEdit*> InventoryDocumentForm::rateBoxes() const {
    const QList<ui::AmountBox*>& boxes = line_->rateBoxes();
    return {boxes.cbegin(), boxes.cend()};
}

void InventoryDocumentForm::FillCombo() {
    frame::LookupField::refillAll(this);
}

blocks::CodeBlock* InventoryDocumentForm::party() const {
    return header_->party();
}

void InventoryDocumentForm::declareFields() {
    design_->declare({*header_, *line_, *totals_, *counter_});
    QList<frame::Field> stored;
    for (const frame::FieldSpec& f : design_->ownFields()) {
        fields_.declare({f});
        QWidget* control = field<QWidget>(f.name);
        // One without a column is the window's own to open, shut and clear with the record; one
        // with a column is the header's, shown, cleared, checked and stored with it.
        if (f.column.isEmpty() && f.role == frame::Role::Entered)
            unstoredOwn_ << UnstoredField{control, f.kept};
        const bool written = f.role == frame::Role::Entered || f.role == frame::Role::Locked;
        if (!f.column.isEmpty() && written) {
            storedOwn_ << StoredField{f.column, control};
            stored << *fieldTable().fieldOf(control);
        }
    }
    ownTable_ = frame::FieldTable(stored);
    // A typed amount sets the rate.
    line_->followTypedAmount();
}

void InventoryDocumentForm::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    // The header in two rows of captions over their fields: the document's place and number
    // with the customer's name, then the party with its balance and the remarks beside it.
    HeaderCells cells = header_->cells();
    counter_->placeIn(cells);
    const Cell header = design_->header(cells);
    // The lines take the window's width; the totals stand in one row under them, at its right
    // end beneath the amounts, in the order they are worked out.
    const Cell lines = Cell::group({{Cell(Slot::LineEntry)}, {Cell(Slot::Lines)}}).named("Frame1");
    const Cell totals = Cell::group({totals_->cells(counter_->changeDueCells())}).named("Frame4");
    QWidget* productCode = line_->product()->box();
    QWidget* afterNew = counter_->patientId() ? counter_->patientId()
                        : party()             ? party()->box()
                                              : productCode;
    // Auto Print and the print style in the tab order, where the kind puts them.
    using Place = InventoryDesign::PrintPlace;
    QList<frame::Layout::TabAfter> printOrder;
    switch (design_->printPlace()) {
    case Place::BeforePrint:
        printOrder = {{cmd_Search, {chk_AutoPrint, Cbo_PrintStyle}}};
        break;
    case Place::StyleAfterPrint:
        printOrder = {{cmd_Search, {chk_AutoPrint}}, {cmd_Print, {Cbo_PrintStyle}}};
        break;
    case Place::AutoPrintWithTotals:
        printOrder = {{cmd_Print, {Cbo_PrintStyle}}};
        break;
    case Place::AutoPrintLast:
        printOrder = {{cmd_Print, {Cbo_PrintStyle}}, {cmd_Close, {chk_AutoPrint}}};
        break;
    }
    describe({.heading = kind_.heading,
              .rows = {{header}, {lines}, {totals}},
              .lineEntry = line_->cells(),
              .tabAfter = printOrder,
              .focus = {.afterNew = afterNew, .afterEdit = productCode}});
}

void InventoryDocumentForm::clearRecord() {
    line_->forgetTakenBack();
    line_->forgetStockHeld();
    if (ShownPrices* prices = line_->shownPrices())
        prices->forget();
    // A document shown or started afresh proposes an expiry 720 days ahead, which the lines
    // added to it (at New or at Edit) take until the picker is changed.
    line_->startExpiry();
    if (QLineEdit* number = header_->fillNumber(); number && !design_->keepsFillNumber())
        number->clear();
    for (const UnstoredField& own : std::as_const(unstoredOwn_)) {
        if (own.kept)
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(own.control))
            box->clear();
        else if (auto* combo = qobject_cast<ui::DataCombo*>(own.control))
            combo->clearChoice();
        else if (auto* flag = qobject_cast<QCheckBox*>(own.control))
            flag->setChecked(false);
    }
}

void InventoryDocumentForm::enableFields(bool enabled) {
    if (QLineEdit* number = header_->fillNumber())
        number->setEnabled(enabled);
    for (const UnstoredField& own : std::as_const(unstoredOwn_))
        own.control->setEnabled(enabled);
    // A patient's name typed while entering; it is not a column of the record.
    if (design_->customer() == InventoryDesign::Customer::PatientOrTyped)
        header_->customerName()->setEnabled(enabled);
    // The computed figures are only shown, in every mode.
    for (const char* name : {"txt_Amount", "txt_NetQty", "txt_TotalAmount", "txt_NetAmount"})
        if (QWidget* shown = findChild<QWidget*>(QLatin1String(name)))
            shown->setEnabled(false);
    if (design_->amountTyped())
        line_->amount()->setEnabled(enabled);
    if (design_->unitFixed() && dbc_BusinessUnit)
        dbc_BusinessUnit->setEnabled(false);
    placeLineGrid(!enabled);
}

void InventoryDocumentForm::placeLineGrid(bool browsing) {
    // While browsing the grid stands over the entry row's place, as tall again as that row, so
    // that its foot and the totals under it stay where they are while entering.
    auto* entry = findChild<QWidget*>(QStringLiteral("fra_Entry"));
    if (!Grid || !entry)
        return;
    int spacing = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this);
    if (spacing < 0)
        spacing = style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                         Qt::Vertical, nullptr, this);
    Grid->setExtraHeight(browsing ? entry->sizeHint().height() + std::max(spacing, 0) : 0);
}

// ---- the documents of the window --------------------------------------------------------------

db::Statement InventoryDocumentForm::baseStatement() const {
    db::Statement s = DocumentForm::baseStatement();
    addPartyCondition(s, *design_);
    return s;
}

qint64 InventoryDocumentForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    db::Statement s(
        QStringLiteral(
            "SELECT SalesID FROM data_SalesInfo WHERE SalesVNo = ? AND Type = ? AND SessionID = ?"),
        {number, kind_.type, sessionId});
    addPartyCondition(s, *design_);
    s.add(QStringLiteral(" ORDER BY SalesID"));
    return c.scalar(s.sql, s.params, 0).toLongLong();
}

// ---- the line entry -----------------------------------------------------------------------------

QList<frame::Check> InventoryDocumentForm::lineChecks() {
    return line_->checks();
}

void InventoryDocumentForm::completeLine(frame::Line& line) {
    line_->completeLine(line);
}

void InventoryDocumentForm::lineChosen(int line) {
    line_->takeBack(line);
}

double InventoryDocumentForm::GetAvailableStock(qint64 productId) const {
    return line_->GetAvailableStock(productId);
}

// ---- filling from another document ------------------------------------------------------------

void InventoryDocumentForm::FillFromDocument() {
    fill_->FillFromDocument();
}

// ---- the record cycle ---------------------------------------------------------------------------

QList<frame::Check> InventoryDocumentForm::saveChecks() {
    return design_->saveChecks(
               party() ? QList<frame::Check>{party()->check()} : QList<frame::Check>{},
               amountChecks(), dtp_Date->date(), dtp_Date, options().document.dateFixed) +
           ownFieldChecks();
}

QList<frame::Check> InventoryDocumentForm::ownFieldChecks() {
    if (ownTable_.isEmpty())
        return {};
    return {frame::Check::step([this] {
        return ownTable_.checkRequired() &&
               ownTable_.checkUnique(db::current(), kHeaderTable, options().keyColumn,
                                     FormMode() == ModeNew ? 0 : currentKey(),
                                     options().duplicateTitle);
    })};
}

QList<frame::Check> InventoryDocumentForm::amountChecks() {
    // The posting writes the expense and the discount on their accounts to the cent and the party
    // the net to the cent: a figure with a third decimal would leave the voucher unbalanced, and
    // a discount above the gross would credit the party. Both are refused here, naming the box,
    // before anything is written.
    if (!findChild<QWidget*>(QStringLiteral("txt_Expense")))
        return {}; // a store document has one total
    const auto* expense = field<ui::AmountBox>("txt_Expense");
    const auto* discount = field<ui::AmountBox>("txt_SpecicalDisc");
    const auto* gross = field<ui::AmountBox>("txt_GrossAmount");
    const auto inCents = [](double v) { return db::roundHalfEven(v, 2) == v; };
    const QString& title = kind_.messages.savingTitle;
    return {frame::Check{inCents(expense->value()),
                         QStringLiteral("Expense Can't Have More Than 2 Decimals..."),
                         field("txt_Expense"), title},
            frame::Check{inCents(discount->value()),
                         QStringLiteral("Discount Can't Have More Than 2 Decimals..."),
                         field("txt_SpecicalDisc"), title},
            frame::Check{discount->value() <= gross->value(),
                         QStringLiteral("Discount Can't Be Greater Than Gross Amount..."),
                         field("txt_SpecicalDisc"), title}};
}

bool InventoryDocumentForm::refuseNew() {
    if (dbc_Session->hasChoice())
        return false;
    ui::msgInformation(QStringLiteral("Please Select The Session"), kind_.messages.savingTitle);
    return true;
}

void InventoryDocumentForm::startNew() {
    dtp_Date->setDate(gDailyDate);
    if (QLineEdit* number = header_->fillNumber())
        number->clear();
    if (const qint64 atNew = design_->partyAtNew())
        party()->show(atNew);
    // A patient yet to be named: the kind's own proposal, the id its documents without a patient
    // are stored under (the pending sale's 2, registered or not, as an id no patient has).
    if (QLineEdit* patient = counter_->patientId())
        patient->setText(design_->patientAtNew());
}

bool InventoryDocumentForm::closeHandled() {
    if (!design_->clearsLineOnClose())
        return false;
    QLineEdit* productCode = line_->product()->box();
    if (!productCode->text().isEmpty()) {
        ClearEntry();
        if (productCode->isEnabled())
            productCode->setFocus();
        return true;
    }
    // Esc from a field lands on the cash handed over; Close pressed itself (a click, its Alt+C,
    // Esc with the focus on it) asks to cancel.
    if (escaping_ && focusWidget() != cmd_Close) {
        const ChangeDue* change = counter_->changeDue();
        if (change && change->box()->isEnabled())
            change->box()->setFocus();
        return true;
    }
    return false;
}

void InventoryDocumentForm::keyPressEvent(QKeyEvent* event) {
    escaping_ = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    DocumentForm::keyPressEvent(event);
    escaping_ = false;
}

InventoryDocument InventoryDocumentForm::heldDocument() const {
    InventoryDocument d;
    d.kind = &kind_;
    d.salesVNo = number();
    d.date = dtp_Date->date();
    d.sessionId = sessionId();
    // The unit stored (an old document's unit since discontinued, kept), 0 without one.
    d.businessUnitId = dbc_BusinessUnit ? storedValue(dbc_BusinessUnit).toLongLong() : 0;
    // The header as its declared fields hold it, by column; the total is only shown.
    const QVariantMap f = fieldValues();
    const auto amount = [&f](const char* column) {
        return f.value(QLatin1String(column)).toDouble();
    };
    d.totalAmount = field<ui::AmountBox>("txt_TotalAmount")->value();
    d.expense = amount("Expense");
    d.grossAmount = amount("GrossAmount");
    d.specialDiscount = amount("SpecialDiscount");
    d.cashReceived = amount("CashReceived");
    d.packageId = f.value(QStringLiteral("PackageID")).toLongLong();
    const QString remarks = f.value(QStringLiteral("Remarks")).toString();
    d.remarks = remarks.isNull() ? QString(QLatin1String("")) : remarks;
    if (FormMode() == ModeNew)
        d.remarksNamingNumber = remarksNamingNumber();
    d.partyId = party() ? party()->key() : 0;
    // The patient kinds store the patient's id as the customer, his name only shown.
    if (const QLineEdit* customer = header_->customerName())
        d.customerName = customer->text();
    // A held line refused at the save was checked when it was added: entered again, the line
    // check looks at the stock as it is now (and asks, where the kind asks).
    d.shortStock +=
        QStringLiteral("\nIts Stock Was Taken Meanwhile. Please Enter This Line Again.");
    // The title a line shows, which the save's refusals name.
    const int titleColumn = Grid->lineModel()->column(QStringLiteral("ProductTitle"));
    const auto shownTitle = [&](int line) {
        return titleColumn < 0 ? QString() : Grid->textMatrix(line + 1, titleColumn);
    };
    if (counter_->patient())
        d.patientId = counter_->patient()->storedId();
    d.entryLoginId = login::LoginManager::instance().UserCode();
    for (const StoredField& own : storedOwn_)
        d.ownColumns.append({own.column, storedValue(own.control)});
    const bool remarked = kind_.hasRemarks();
    // A second rate box is the product's sale price from now on.
    const QString saleColumn =
        kind_.rateBoxes.size() > 1 ? kind_.rateBoxes.at(1).column : QString();
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line& l = lines()->line(i);
        d.lines << InventoryLine{.productId = l.key("ProductID"),
                                 .quantity = l.number("Quantity"),
                                 .unitRate = l.number(kind_.rateBoxes.value(0).column),
                                 .remarks = remarked ? l.text("Remarks") : QString(),
                                 .expiryDate =
                                     kind_.hasExpiry() ? l.value("ExpiryDate").toDate() : QDate(),
                                 .salePrice = saleColumn.isEmpty() ? 0 : l.number(saleColumn),
                                 .amount = l.number("Amount"),
                                 .title = shownTitle(i),
                                 .stockHeld = line_->stockHeld(l.key("ProductID"))};
    }
    if (const ShownPrices* prices = line_->shownPrices())
        prices->markSetPrices(d);
    design_->complete(d);
    return d;
}

QString InventoryDocumentForm::postingRefusal(const QString& message) const {
    return posting_ ? PostingRefusalText(message, *posting_) : message;
}

DocumentPosting* InventoryDocumentForm::documentPosting() {
    if (!posting_ && kind_.posting)
        posting_ = kind_.posting();
    return posting_.get();
}

template <typename Write> auto InventoryDocumentForm::storeWrite(db::Connection& c, Write write) {
    try {
        return write();
    } catch (const inventory_master::ProductChanged& changed) {
        // Read under the product's lock, inside the transaction: what the refusal says is shown.
        if (ShownPrices* prices = line_->shownPrices())
            prices->showStored(c, changed.productId(), *lines());
        throw;
    }
}

QList<frame::NamedMaster> InventoryDocumentForm::namedMasters(bool adding) const {
    QList<frame::NamedMaster> masters = DocumentForm::namedMasters(adding);
    if (const PatientBox* patient = counter_ ? counter_->patient() : nullptr)
        if (const qint64 id = patient->foundPatient(); id > 0)
            masters << frame::NamedMaster{QStringLiteral("gen_PatientsInfo"),
                                          QStringLiteral("PatientID"),
                                          id,
                                          QStringLiteral("patient"),
                                          QString::number(id),
                                          counter_->patientId()};
    return masters;
}

qint64 InventoryDocumentForm::insertRecord(db::Connection& c) {
    InventoryDocument d = heldDocument();
    const qint64 key = storeWrite(c, [&] { return SaveNewDocument(c, d, documentPosting()); });
    if (key == 0)
        throw db::SaveRefused(postingRefusal(kind_.messages.postingFailed.arg(kind_.postingKind)));
    txt_VNo->setText(QString::number(d.salesVNo));
    return key;
}

// The document is the record the edit's or the delete's transaction locked (`key`'s): the store
// writes it under that lock.
void InventoryDocumentForm::updateRecord(db::Connection& c, qint64 key) {
    Q_UNUSED(key);
    if (!storeWrite(c, [&] {
            return SaveEditedDocument(c, heldRecord(), heldDocument(), documentPosting());
        }))
        throw db::SaveRefused(postingRefusal(kind_.messages.updateFailed.arg(kind_.postingKind)));
}

void InventoryDocumentForm::loadLines(db::Connection& c, qint64 key) {
    DocumentForm::loadLines(c, key);
    if (ShownPrices* prices = line_->shownPrices())
        prices->linesRead(c, *lines());
}

void InventoryDocumentForm::deleteRecord(db::Connection& c, qint64 key) {
    Q_UNUSED(key);
    if (!DeleteDocument(c, heldRecord(), kind_, documentPosting()))
        throw db::SaveRefused(postingRefusal(kind_.messages.deleteFailed.arg(kind_.postingKind)));
}

// ---- search -------------------------------------------------------------------------------------

void InventoryDocumentForm::openSearch() {
    search_.openWith<search::frm_SearchWindowSystem>(kind_.searchList, QStringList{kind_.type});
}

std::optional<qint64> InventoryDocumentForm::takeSearchAnswer() {
    // The search lists documents this window does not show (a sale of the cash party): those
    // leave the document shown as it is.
    return browsedChoice(search_.takeSelectedId());
}

// ---- print --------------------------------------------------------------------------------------

std::optional<report::PrintJob> InventoryDocumentForm::printJob() {
    return InventoryPrintJob(
        *design_,
        {.salesId = currentKey(),
         .partyId = party() ? party()->key() : 0,
         .firstStyle = Cbo_PrintStyle->currentText() == Cbo_PrintStyle->itemText(0),
         .style = Cbo_PrintStyle->currentText(),
         .customerShown = header_->customerName() ? header_->customerName()->text() : QString(),
         // A unit shown names the company on the print where the setting says so; none
         // shown: the company's own name.
         .unit = dbc_BusinessUnit && dbc_BusinessUnit->hasChoice()
                     ? std::optional<QString>(dbc_BusinessUnit->currentText())
                     : std::nullopt,
         .date = dtp_Date->date()});
}

} // namespace inventory_posting
