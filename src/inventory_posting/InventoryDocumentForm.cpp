#include "inventory_posting/InventoryDocumentForm.h"

#include "blocks/CodeBlock.h"
#include "frame/SharedLookups.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "inventory_posting/CounterParts.h"
#include "inventory_master/mod_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"
#include "search/frm_SearchWindowSystem.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace inventory_posting {

namespace {

const QString kHeaderTable = QStringLiteral("data_SalesInfo");

// The document's own parties: never the workstation's cash party, or for a counter kind only it.
QList<frame::LookupNarrowing> partyNarrowing(const InventoryKind& kind) {
    if (kind.cashPartyOnly)
        return {{QStringLiteral("PartyID"), gMyCashPartyID}};
    if (!kind.cashPartyLeftOut)
        return {{QStringLiteral("ShowIn"), kind.partyShowInLeftOut, true}};
    return {{QStringLiteral("ShowIn"), kind.partyShowInLeftOut, true}, {QStringLiteral("PartyID"), gMyCashPartyID, true}};
}

// The party condition of the kind's documents, its value bound.
void addPartyCondition(db::Statement& s, const InventoryKind& kind) {
    if (!kind.cashPartyOnly && !kind.cashPartyLeftOut)
        return;
    s.add(kind.cashPartyOnly ? QStringLiteral(" AND PartyID = ?") : QStringLiteral(" AND PartyID <> ?"),
          {gMyCashPartyID});
}

} // namespace

frame::LineColumn ProductItemColumn() {
    return {.name = "ProductID", .caption = "ItemID", .kind = frame::LineKind::Key};
}

frame::LineColumn ProductCodeColumn(const QString& caption, int width) {
    return {.name = "ProductCode", .caption = caption, .width = width, .align = 4,
            .shows = {.entry = frame::Lookup::Products, .key = QStringLiteral("ProductID"),
                      .column = QStringLiteral("ProductCode"), .required = true}};
}

frame::LineColumn ProductTitleColumn(const QString& caption, int width) {
    return {.name = "ProductTitle", .caption = caption, .width = width,
            .shows = {.entry = frame::Lookup::Products, .key = QStringLiteral("ProductID"), .required = true}};
}

QString InvoiceLayoutOf(const QString& style) {
    const int i = kInvoiceStyles.indexOf(style);
    return QStringLiteral("InvoiceStyle%1").arg(i < 0 ? 1 : i + 1);
}

QString EntryTimeText(const QDateTime& at) {
    if (!at.isValid())
        return {};
    // Month, day and year, then the hour of a 12-hour clock with the minutes and AM or PM.
    const QLocale c = QLocale::c();
    return c.toString(at.date(), QStringLiteral("MMM d yyyy ")) + c.toString(at.time(), QStringLiteral("h:mmAP"));
}

DataForm::Options InventoryDocumentForm::optionsOf(const InventoryKind& kind) {
    Options o = Options::forDocument();
    o.tableName = kHeaderTable;
    o.keyColumn = QStringLiteral("SalesID");
    o.menuKey = kind.menuKey;
    o.prerequisites = {
        {QStringLiteral("SessionInfo"), QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.")},
        {QStringLiteral("DailyBalances"), QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.")},
        {QStringLiteral("gen_BusinessUnitsInfo"),
         QStringLiteral("No Business Unit is Defined. Please First Make At least one Business Unit.")},
        {QStringLiteral("gen_StoreInfo"), QStringLiteral("No Store is Defined. Please First Make At least one Store.")},
        {QStringLiteral("gen_PartiesInfo"), QStringLiteral("No Party is Defined. Please First Make At least One Party.")},
        {QStringLiteral("Employees"), QStringLiteral("No Salesman is Defined. Please First Make At least One Salesman.")},
        {QStringLiteral("gen_ProductsInfo"),
         QStringLiteral("No Product is Defined. Please First Make At least One Product.")}};
    if (kind.storeDocument)
        o.prerequisites.removeIf([](const Prerequisite& p) {
            return p.table == QLatin1String("gen_StoreInfo") || p.table == QLatin1String("gen_PartiesInfo") ||
                   p.table == QLatin1String("Employees");
        });
    // Save needs ADD NEW, Update EDIT alone: a user who may edit stores his edit.
    o.checkReferences = kind.deleteGuard;
    o.updateDisablesMainWindow = kind.updateDisablesMainWindow;
    const QStringList styles = kind.printStyles.isEmpty() ? kInvoiceStyles : kind.printStyles;
    o.print.styles = styles;
    const int style = kind.printStyle ? styles.indexOf(kind.printStyle()) : 0;
    // A store document's own styles may start with none chosen; every other kind starts with the
    // first of its styles.
    o.print.styleStart = style < 0 && !kind.storeDocument ? 0 : style;
    o.print.autoPrintDefault = kind.autoPrint && kind.autoPrint();
    o.print.afterUpdate = false;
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
    if (kind.storeDocument)
        d.readOnlyColumn = QStringLiteral("ReadOnly");
    d.newOnToday = false;
    d.dateFixed = kind.counter.fixedDate;
    d.dateLimit = DateUpToDailyDate;
    d.postingAddKind = d.postingUpdateKind = d.postingDeleteKind = kind.postingKind;
    d.lineTable = QStringLiteral("data_SalesDetail");
    d.lineIdColumn = QStringLiteral("SalesDetailID");
    d.lineOrder = QStringLiteral("d.SalesDetailID");
    d.entryButtonsStacked = kind.entryButtonsStacked;
    d.goWhileEntering = !kind.fillsFrom.isEmpty();
    d.lineGrid.captionPercent = 150;
    d.lineGrid.captionWraps = true;
    d.lineGrid.takenBackOnClick = kind.storeDocument;
    d.lines = QList<frame::LineColumn>{{.name = "SalesDetailID", .kind = frame::LineKind::Key, .stored = false}} +
              kind.columns;
    return o;
}

InventoryDocumentForm::InventoryDocumentForm(InventoryKind kind, QWidget* parent)
    : DocumentForm(optionsOf(kind), parent), kind_(std::move(kind)) {
    setObjectName(kind_.windowName);
    setWindowTitle(kind_.caption);
    frame::setDesktopBackground(this, kind_.picture);
    declareFields();
    describeWindow();
    // A new document keeps the session and the business unit shown.
    setKeptOnClear({dbc_Session, dbc_BusinessUnit});
}

void InventoryDocumentForm::declareFields() {
    using frame::FieldKind;
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    if (!kind_.storeDocument)
        declareParty();
    declare({{.name = "txt_Remarks", .into = &txt_Remarks, .length = 100, .column = "Remarks", .caption = "Remarks",
              .cell = elsewhere, .save = FieldKind::Text}});
    proposeRemarksIn(txt_Remarks);
    // The number to fill from stays through a clear unless the kind empties it (clearRecord);
    // New empties it.
    if (!kind_.fillsFrom.isEmpty())
        declare({{.input = kind_.fillNumberFiltered ? Input::Number : Input::Line, .name = "txt_SVNo",
                  .into = &txt_SVNo, .length = 10, .cell = elsewhere, .kept = true}});
    declareLineEntry();
    if (kind_.storeDocument)
        declareOneTotal();
    else
        declareTotals();
    declareCounterParts();
}

void InventoryDocumentForm::declareCounterParts() {
    using frame::FieldKind;
    using frame::Input;
    const CounterParts& parts = kind_.counter;
    const frame::Place elsewhere{.elsewhere = true};
    if (parts.patientBox) {
        declare({{.input = Input::Number, .name = "txt_PID", .into = &txt_PID, .column = "CustomerName",
                  .caption = "ID.#", .cell = elsewhere, .enterTo = "txt_ProductCode", .save = FieldKind::Text}});
        txt_PID->setAlignment(Qt::AlignCenter);
        ui::ShowsWhole(txt_PID, QStringLiteral("9999999"));
        if (parts.patientBalance) {
            lbl_PtBalance = new QLabel(QStringLiteral("Balance"), this);
            lbl_PtBalance->setObjectName(QStringLiteral("lbl_PtBalance"));
        }
        patient_ = new PatientBox(txt_PID, txt_CustomerName, lbl_PtBalance, [this] { return txt_ProductCode; },
                                  parts.patientKeptWithoutId);
        if (!parts.balanceWithoutPatient.isEmpty())
            patient_->setBalanceWithoutPatient(parts.balanceWithoutPatient);
    }
    if (parts.packages) {
        declare({{.input = Input::Lookup, .name = "dbc_Package", .into = &dbc_Package, .column = "PackageID",
                  .caption = "Package Name", .cell = elsewhere, .save = FieldKind::Lookup,
                  .lookup = {.entry = frame::Lookup::Packages}, .start = frame::LookupField::Start::FirstRow}});
        package_ = new PackageFill(this, dbc_Package, [this](const db::RecordSet& rows) { fillFromPackage(rows); },
                                   parts.packageFillWhileBrowsing);
        cmd_Package = package_->button();
    }
    if (parts.pendingImport) {
        pending_ = new PendingImport(this, [this] { return sessionId(); },
                                     [this](db::Connection& c, qint64 salesId) { return fillFromPending(c, salesId); });
        txt_PVNo = pending_->box();
        Cmd_Pending = pending_->button();
    }
    if (parts.changeDue) {
        change_ = new ChangeDue(this, field<QLineEdit>("txt_NetAmount"));
        txt_CashRecbyCustomer = change_->box();
        lbl_Balance = change_->label();
    }
    if (parts.amountTyped) {
        connect(txt_Amount, &QLineEdit::textEdited, this, [this] { rateFromAmount(); });
        connect(txt_Amount, &QLineEdit::editingFinished, this, [this] { computeLineAmount(true); });
    }
}

void InventoryDocumentForm::fillFromPackage(const db::RecordSet& rows) {
    // Every line entered so far gives way to the package's, which pass no line check.
    lines()->clear();
    db::RecordSet each = rows;
    for (each.moveFirst(); !each.eof(); each.moveNext())
        addLine(lines()->fromRow(each));
    if (txt_ProductCode->isEnabled())
        txt_ProductCode->setFocus();
}

int InventoryDocumentForm::fillFromPending(db::Connection& c, qint64 salesId) {
    // The lines shown go first, and the totals with them, whether or not the invoice has any.
    while (lines()->count() > 0)
        deleteLine(int(lines()->count()) - 1);
    const int count = salesId > 0 ? fillLinesFrom(c, salesId) : 0;
    if (count > 0 && txt_ProductCode->isEnabled())
        txt_ProductCode->setFocus();
    return count;
}

void InventoryDocumentForm::rateFromAmount() {
    if (FormMode() == ModeBrowse)
        return;
    const double quantity = ui::leadingNumber(txt_Quantity->text());
    if (quantity == 0)
        return;
    // The rate's own change then works the amount out again from the 2-decimal rate.
    txt_rate->setText(ui::plainNumber(db::roundHalfEven(ui::leadingNumber(txt_Amount->text()) / quantity, 2)));
}

void InventoryDocumentForm::declareParty() {
    using frame::FieldKind;
    const frame::Place elsewhere{.elsewhere = true};
    // With the patient's id box the name is his, looked up, and the id is what is stored.
    if (kind_.counter.patientBox)
        declare({{.name = "txt_CustomerName", .into = &txt_CustomerName, .length = 100,
                  .caption = kind_.customerCaption, .cell = elsewhere,
                  .role = kind_.counter.nameTyped ? frame::Role::Entered : frame::Role::Computed}});
    else
        declare({{.name = "txt_CustomerName", .into = &txt_CustomerName, .length = 100, .column = "CustomerName",
                  .caption = kind_.customerCaption, .cell = elsewhere, .save = FieldKind::Text}});
    // The customer by code, list or F1; the balance of a party picked in the combo.
    const QList<int> shownIn = kind_.partySearchKinds;
    party_ = new blocks::CodeBlock(
        this, blocks::Parties({.box = "txt_PartyCode",
                               .combo = "dbc_Party",
                               // The counter's lbl_Balance is the change due, not the party's balance.
                               .caption = kind_.counter.changeDue ? nullptr : "lbl_Balance",
                               .captionText = QStringLiteral("Balance"),
                               .codeLength = 6,
                               .rows = {.entry = frame::Lookup::Parties, .where = partyNarrowing(kind_)},
                               .start = frame::LookupField::Start::FirstRow,
                               // No balance: a figure of nothing.
                               .figure = kind_.partyBalanceShown
                                             ? std::function<QString(db::Connection&, qint64)>()
                                             : [](db::Connection&, qint64) { return QString(); },
                               .figureWhenPicked = true,
                               .codeList = [shownIn] { search::ShowPartySearchByCode(shownIn, {}, std::nullopt); },
                               .titleList = [shownIn] { search::ShowPartySearchByTitle(shownIn, {}, std::nullopt); },
                               .next = [this]() -> QWidget* { return txt_CustomerName; },
                               .column = QStringLiteral("PartyID"),
                               .pick = kind_.counter.fixedParty ? blocks::CodeBlock::Pick::Never
                                                                : blocks::CodeBlock::Pick::Entering,
                               .missing = kind_.messages.partyMissing,
                               .title = kind_.messages.savingTitle}));
    txt_PartyCode = party_->box();
    dbc_Party = party_->combo();
    lbl_Balance = party_->caption();
}

void InventoryDocumentForm::declareLineEntry() {
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The line entry: the product by code, list or F1, with its stock in hand and its price.
    // A line's remark only where the kind's lines carry one.
    if (remarksTyped())
        declare({{.name = "txt_DetailRemarks", .into = &txt_DetailRemarks, .length = 100, .cell = elsewhere}});
    declare({{.input = Input::Number, .name = "txt_Quantity", .into = &txt_Quantity, .length = 5, .cell = elsewhere}});
    if (kind_.expiryDates)
        declare({{.input = Input::Date, .name = "dtp_Expiry", .into = &dtp_Expiry, .cell = elsewhere}});
    for (const RateBox& rate : kind_.rateBoxes) {
        QLineEdit* box = nullptr;
        declare({{.input = Input::Amount, .name = rate.name, .into = &box, .length = 8, .cell = elsewhere,
                  .decimals = -1}});
        rateBoxes_ << box;
    }
    txt_rate = rateBoxes_.value(0);
    declare({{.input = Input::Amount, .name = "txt_Amount", .into = &txt_Amount, .cell = elsewhere,
              .role = frame::Role::ShowOnly, .decimals = -1}});
    product_ = new blocks::CodeBlock(this, blocks::Products({.box = "txt_ProductCode",
                                                              .combo = "dbc_Product",
                                                              .caption = "lbl_StockQty",
                                                              .captionText = QStringLiteral("Stock"),
                                                              .codeLength = 6,
                                                              .next = txt_DetailRemarks ? txt_DetailRemarks
                                                                                        : txt_Quantity,
                                                              .missing = kind_.messages.productMissing,
                                                              .icon = ui::MessageIcon::Critical}));
    txt_ProductCode = product_->box();
    dbc_Product = product_->combo();
    lbl_StockQty = product_->caption();
    // A product's title runs longer than a person's name: the combo shows one of 36 characters.
    dbc_Product->setLeastWidth(dbc_Product->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))) +
                               dbc_Product->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbc_Product) + 16);
    // The entry row's boxes show a long remark and the largest line figures whole.
    if (txt_DetailRemarks)
        ui::ShowsWhole(txt_DetailRemarks, kind_.detailRemarksSample);
    ui::ShowsWhole(txt_ProductCode, QStringLiteral("999999"));
    ui::ShowsWhole(txt_Quantity, QStringLiteral("99999"));
    for (QLineEdit* rate : rateBoxes_)
        ui::ShowsWhole(rate, kind_.rateSample);
    ui::ShowsWhole(txt_Amount, QStringLiteral("9999999.99"));
    connect(dbc_Product, &ui::DataCombo::choiceChanged, this, [this] { productChosen(); });
    connect(txt_Quantity, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });
    connect(txt_rate, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });

    QList<frame::LineEntry> entries =
        product_->entries(QStringLiteral("ProductID"), QStringLiteral("ProductTitle"), QStringLiteral("ProductCode"));
    if (remarksTyped())
        entries << frame::LineEntry{.column = "Remarks", .field = txt_DetailRemarks, .marksBusy = false};
    if (dtp_Expiry) {
        entries << frame::LineEntry{.column = "ExpiryDate", .field = dtp_Expiry, .kept = true, .marksBusy = false};
        startExpiry();
    }
    entries << frame::LineEntry{.column = "Quantity", .field = txt_Quantity};
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        entries << frame::LineEntry{.column = kind_.rateBoxes.at(i).column, .field = rateBoxes_.at(i)};
    setLineEntries(entries);
}

void InventoryDocumentForm::declareOneTotal() {
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The number of items and the amount, each the sum of its lines.
    declare({{.input = Input::Amount, .name = "txt_NetQty", .caption = "Net Qty", .cell = elsewhere,
              .role = frame::Role::ShowOnly, .decimals = -1},
             {.input = Input::Amount, .name = "txt_TotalAmount", .caption = "Total Amtount", .cell = elsewhere,
              .role = frame::Role::ShowOnly, .decimals = -1}});
    for (const char* name : {"txt_NetQty", "txt_TotalAmount"})
        ui::ShowsWhole(field<QLineEdit>(name), QStringLiteral("99999999.99"));
    setFormulas({{.box = "txt_NetQty", .is = frame::linesTotal("Quantity")},
                 {.box = "txt_TotalAmount", .is = frame::linesTotal("Amount")}});
}

void InventoryDocumentForm::declareTotals() {
    using frame::FieldKind;
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The totals: the number of lines, the running total of their amounts, the expense, the
    // gross, the discount, the net and the cash received, at most the net. The computed ones are
    // written as shown; the total is never read back.
    const auto total = [elsewhere](const char* name, const char* column, const QString& caption, bool computed) {
        return frame::FieldSpec{.input = Input::Amount, .name = name, .length = 9, .column = column, .caption = caption,
                                .cell = elsewhere, .save = FieldKind::Number,
                                .role = computed ? frame::Role::Locked : frame::Role::Entered, .decimals = -1};
    };
    declare({{.input = Input::Amount, .name = "txt_NetQty", .caption = kind_.itemsCaption, .cell = elsewhere,
              .role = frame::Role::ShowOnly, .decimals = -1},
             {.input = Input::Amount, .name = "txt_TotalAmount", .caption = "Total Amount", .cell = elsewhere,
              .role = frame::Role::ShowOnly, .decimals = -1},
             total("txt_Expense", "Expense", QStringLiteral("Expense"), false),
             total("txt_GrossAmount", "GrossAmount", QStringLiteral("Gross Amount"), true),
             total("txt_SpecicalDisc", "SpecialDiscount", QStringLiteral("D&iscount"), false),
             {.input = Input::Amount, .name = "txt_NetAmount", .length = 9, .caption = "Net Amount", .cell = elsewhere,
              .role = frame::Role::ShowOnly, .decimals = -1},
             total("txt_CashPaid", "CashReceived", kind_.cashCaption, false)});
    for (const char* name : {"txt_NetQty", "txt_TotalAmount", "txt_Expense", "txt_GrossAmount", "txt_SpecicalDisc",
                             "txt_NetAmount", "txt_CashPaid"}) {
        auto* box = field<QLineEdit>(name);
        ui::ShowsWhole(box, QStringLiteral("99999999.99"));
        box->setMaximumWidth(box->minimumWidth());
    }
    using frame::amount;
    setFormulas({{.box = "txt_NetQty", .is = frame::linesCount()},
                 {.box = "txt_TotalAmount", .is = frame::linesTotal("Amount")},
                 {.box = "txt_GrossAmount", .is = (amount("txt_TotalAmount") + amount("txt_Expense")).rounded(2),
                  .zeroWithoutLines = true},
                 {.box = "txt_NetAmount", .is = (amount("txt_GrossAmount") - amount("txt_SpecicalDisc")).rounded(2),
                  .zeroWithoutLines = true},
                 {.box = "txt_CashPaid", .upTo = amount("txt_NetAmount")}});
    if (!kind_.cashPartyLeftOut)
        connect(field<QLineEdit>("txt_NetAmount"), &QLineEdit::textChanged, this, [this] { cashFollowsNet(); });
}

void InventoryDocumentForm::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    // The header in two rows of captions over their fields: the document's place and number
    // with the customer's name, then the party with its balance and the remarks beside it.
    const Cell header = headerCell();
    // The lines take the window's width; the totals stand in one row under them, at its right
    // end beneath the amounts, in the order they are worked out.
    const Cell lines = Cell::group({{Cell(Slot::LineEntry)}, {Cell(Slot::Lines)}}).named("Frame1");
    frame::Row totalCells{Cell::space(), cell("txt_NetQty").above(), cell("txt_TotalAmount").above()};
    if (!kind_.storeDocument)
        totalCells << cell("txt_Expense").above() << cell("txt_GrossAmount").above()
                   << cell("txt_SpecicalDisc").above() << cell("txt_NetAmount").above() << cell("txt_CashPaid").above();
    if (change_)
        totalCells << Cell("Cash Rec. by Customer", txt_CashRecbyCustomer).above() << Cell::label(lbl_Balance);
    const Cell totals = Cell::group({totalCells}).named("Frame4");
    QWidget* afterNew = kind_.storeDocument ? txt_ProductCode : txt_PartyCode;
    if (txt_PID)
        afterNew = txt_PID;
    describe({.heading = kind_.heading,
              .rows = {{header}, {lines}, {totals}},
              .lineEntry = lineEntryCells(),
              // Auto Print and the print style between Search and Print.
              .tabAfter = {{cmd_Search, {chk_AutoPrint, Cbo_PrintStyle}}},
              .focus = {.afterNew = afterNew, .afterEdit = txt_ProductCode}});
}

frame::Cell InventoryDocumentForm::headerCell() {
    using frame::Cell;
    using frame::Slot;
    if (txt_PID && txt_SVNo) {
        // A return filled from an invoice: the remarks after the business unit, the invoice's
        // number before the document's own; then the party with its balance and the patient.
        frame::Row second{party_->codeCell(QStringLiteral("Code")).above(),
                          party_->comboCell(QStringLiteral("Party Name")).above().span(2), party_->captionCell(),
                          cell("txt_PID").above()};
        if (lbl_PtBalance)
            second << Cell::label(lbl_PtBalance);
        second << cell("txt_CustomerName").above().span(2);
        return Cell::group({{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                             cell("txt_Remarks").above().span(2), Cell("Date :", Slot::Date).above(),
                             Cell(QString(), txt_SVNo).above(), Cell("V.N&o :", Slot::Number).above()},
                            second})
            .named("Frame2");
    }
    if (kind_.counter.patientBox || kind_.counter.packages) {
        // The document's place and number with the package, then the party, the remarks and
        // the patient.
        frame::Row first{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                         Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above()};
        if (dbc_Package)
            first << cell("dbc_Package").above().span(2) << Cell(cmd_Package);
        if (txt_PVNo)
            first << Cell("Pending #", txt_PVNo).above() << Cell(Cmd_Pending);
        frame::Row second{party_->codeCell(QStringLiteral("Code")).above(),
                          party_->comboCell(QStringLiteral("Party Name")).above(), cell("txt_Remarks").above()};
        if (txt_PID)
            second << cell("txt_PID").above();
        if (lbl_PtBalance)
            second << Cell::label(lbl_PtBalance);
        second << cell("txt_CustomerName").above().span(2);
        return Cell::group({first, second}).named("Frame2");
    }
    frame::Row place{Cell("Session", Slot::Session).above(), Cell("Business Unit", Slot::BusinessUnit).above(),
                     Cell("Date :", Slot::Date).above()};
    // The number to fill from stands before the document's own.
    if (txt_SVNo)
        place << Cell(QString(), txt_SVNo).above();
    place << Cell("V.N&o :", Slot::Number).above();
    if (!kind_.storeDocument)
        place << cell("txt_CustomerName").above().span(2);
    return
        kind_.storeDocument
            ? Cell::group({{Cell("Session :", Slot::Session).above(), Cell("Business Unit :", Slot::BusinessUnit).above(),
                            Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above(),
                            Cell("Description :", field("txt_Remarks")).above().span(2)}})
                  .named("Frame2")
            : Cell::group({place,
                           {party_->codeCell(QStringLiteral("Code")).above(),
                            party_->comboCell(QStringLiteral("Party Name")).above().span(2), party_->captionCell(),
                            cell("txt_Remarks").above().span(2)}})
                  .named("Frame2");
}

bool InventoryDocumentForm::hasRemarks() const {
    return std::any_of(kind_.columns.cbegin(), kind_.columns.cend(),
                       [](const frame::LineColumn& c) { return c.name == QLatin1String("Remarks"); });
}

bool InventoryDocumentForm::remarksTyped() const {
    return std::any_of(kind_.columns.cbegin(), kind_.columns.cend(), [](const frame::LineColumn& c) {
        return c.name == QLatin1String("Remarks") && c.width > 0;
    });
}

frame::Row InventoryDocumentForm::lineEntryCells() {
    const auto up = [](const QString& caption, QWidget* w) { return frame::Cell(caption, w).above(); };
    frame::Row row{product_->codeCell(QStringLiteral("Code")), product_->comboCell(QStringLiteral("Product Title")),
                   product_->captionCell()};
    if (remarksTyped())
        row << up(kind_.detailRemarksCaption, txt_DetailRemarks);
    if (dtp_Expiry)
        row << up(QStringLiteral("Expiry Date :"), dtp_Expiry);
    // Enter adding the line: the line is added and the focus stays where the adding put it.
    const auto adds = [this](frame::Cell c) {
        if (kind_.counter.enterAddsLine)
            c.enterTo([this]() -> QWidget* {
                AddEntry();
                return nullptr;
            });
        return c;
    };
    row << adds(up(kind_.storeDocument ? QStringLiteral("Quantity") : QStringLiteral("Qty"), txt_Quantity));
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        row << up(kind_.rateBoxes.at(i).caption, rateBoxes_.at(i));
    row << (kind_.counter.amountTyped ? adds(up(QStringLiteral("Amount"), txt_Amount))
                                      : up(QStringLiteral("Amount"), txt_Amount));
    return row;
}

void InventoryDocumentForm::clearRecord() {
    if (txt_SVNo && !kind_.fillNumberKept)
        txt_SVNo->clear();
}

void InventoryDocumentForm::enableFields(bool enabled) {
    if (txt_SVNo)
        txt_SVNo->setEnabled(enabled);
    // A patient's name typed while entering; it is not a column of the record.
    if (kind_.counter.nameTyped)
        txt_CustomerName->setEnabled(enabled);
    // The computed figures are only shown, in every mode.
    QList<const char*> shown{"txt_Amount", "txt_NetQty", "txt_TotalAmount"};
    if (!kind_.storeDocument)
        shown << "txt_NetAmount";
    for (const char* name : shown)
        field(name)->setEnabled(false);
    if (kind_.counter.amountTyped)
        txt_Amount->setEnabled(enabled && kind_.counter.amountTyped());
    // A store document is of the unit shown, never chosen.
    if (kind_.storeDocument && dbc_BusinessUnit)
        dbc_BusinessUnit->setEnabled(false);
}

// ---- the documents of the window --------------------------------------------------------------

db::Statement InventoryDocumentForm::baseStatement() const {
    db::Statement s = DocumentForm::baseStatement();
    addPartyCondition(s, kind_);
    return s;
}

qint64 InventoryDocumentForm::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    db::Statement s(QStringLiteral("SELECT SalesID FROM data_SalesInfo WHERE SalesVNo = ? AND Type = ? AND SessionID = ?"),
                    {number, kind_.type, sessionId});
    addPartyCondition(s, kind_);
    s.add(QStringLiteral(" ORDER BY SalesID"));
    return c.scalar(s.sql, s.params, 0).toLongLong();
}

// ---- the line entry -----------------------------------------------------------------------------

void InventoryDocumentForm::productChosen() {
    if (FormMode() == ModeBrowse)
        return;
    const auto noRates = [this] {
        for (QLineEdit* box : rateBoxes_)
            box->setText(QStringLiteral("0"));
    };
    if (!dbc_Product->hasChoice()) {
        noRates();
        return;
    }
    if (kind_.proposedRate) {
        const bool byCode = txt_ProductCode->hasFocus();
        guarded(QStringLiteral("reading the product"), [&] {
            txt_rate->setText(ui::plainNumber(kind_.proposedRate(sessionId(), dbc_Product->boundId(), byCode)));
        });
        return;
    }
    guarded(QStringLiteral("reading the product"), [&] {
        QStringList prices;
        for (const RateBox& rate : kind_.rateBoxes)
            prices << rate.price;
        db::RecordSet product = db::current().query(
            QStringLiteral("SELECT %1 FROM gen_ProductsInfo WHERE ProductID = ?").arg(prices.join(QStringLiteral(", "))),
            {dbc_Product->boundId()});
        if (!product.moveTo(0) || product.value(0).isNull()) {
            // A product without the price of its first rate: a typed code chooses nothing; picked
            // in the list, it is chosen, without its stock, and its rates typed.
            if (txt_ProductCode->hasFocus())
                dbc_Product->clearChoice();
            lbl_StockQty->clear();
            noRates();
            return;
        }
        for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
            rateBoxes_.at(i)->setText(ui::plainNumber(product.value(int(i)).toDouble()));
    });
}

void InventoryDocumentForm::computeLineAmount(bool settle) {
    if (FormMode() == ModeBrowse)
        return;
    // An amount being typed stays as typed until the box is left, then settles at the amount
    // the 2-decimal rate gives.
    if (!settle && kind_.counter.amountTyped && txt_Amount->hasFocus())
        return;
    // The amount follows its quantity and rate, never typed (a line's own is computed again as
    // it is added); an entry row cleared shows none.
    if (txt_rate->text().isEmpty() && txt_Quantity->text().isEmpty()) {
        txt_Amount->clear();
        return;
    }
    txt_Amount->setText(ui::plainNumber(
        db::roundHalfEven(ui::leadingNumber(txt_rate->text()) * ui::leadingNumber(txt_Quantity->text()), 2)));
}

double InventoryDocumentForm::GetAvailableStock(qint64 productId) const {
    db::Connection& c = db::current();
    double available = inventory_master::GetOpeningStockQty(c, static_cast<int>(sessionId()), productId,
                                                            dtp_Date->date(), true)
                           .value_or(0);
    if (FormMode() == ModeEdit && kind_.storedStockAddedBack) {
        // The stored document's own stock rows took out every line of the product it holds.
        const QVariant held = c.scalar(
            QStringLiteral("SELECT SUM(Quantity) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
            {currentKey(), productId});
        if (held.toDouble() > 0)
            available += held.toDouble();
    }
    return available;
}

QList<frame::Check> InventoryDocumentForm::lineChecks() {
    using frame::Check;
    QList<Check> checks{
        product_->check(),
        Check{ui::leadingNumber(txt_Quantity->text()) > 0, QStringLiteral("Product Quantity is Missing"), txt_Quantity}
            .emptied()};
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        checks << Check{ui::leadingNumber(rateBoxes_.at(i)->text()) > 0, kind_.rateBoxes.at(i).missing,
                        rateBoxes_.at(i), kind_.messages.missingTitle}
                      .critical();
    if (!(kind_.allowsDuplicates && kind_.allowsDuplicates()))
        checks << Check{lines()->find(QStringLiteral("ProductID"), dbc_Product->boundId()) < 0,
                        QStringLiteral("This Product has Been Already Entered..."), dbc_Product};
    if (kind_.checksStock && kind_.checksStock())
        checks << Check::step([this] {
            if (GetAvailableStock(dbc_Product->boundId()) >= ui::leadingNumber(txt_Quantity->text()))
                return true;
            if (kind_.shortStockRefused) {
                ui::msgCritical(kind_.messages.shortStock.arg(dbc_Product->currentText()), QString(), this);
                if (dbc_Product->isEnabled())
                    dbc_Product->setFocus();
                return false;
            }
            const bool yes = ui::msgQuestion(kind_.messages.shortStock.arg(dbc_Product->currentText()),
                QString(), this, ui::MessageIcon::Critical, ui::MessageAnswer::Yes);
            if (!yes && dbc_Product->isEnabled())
                dbc_Product->setFocus();
            return yes;
        });
    return checks;
}

void InventoryDocumentForm::completeLine(frame::Line& line) {
    // A line filled from another document keeps the amount it came with.
    if (!line.isEmpty("Amount"))
        return;
    line.set("Amount", db::roundHalfEven(line.number("Quantity") * line.number(kind_.rateBoxes.value(0).column), 2));
}

// ---- filling from another document ---------------------------------------------------------------

void InventoryDocumentForm::FillFromDocument() {
    if (!txt_SVNo || FormMode() == ModeBrowse)
        return;
    const auto refuse = [this](const QString& text) {
        ui::msgInformation(text);
        if (txt_SVNo->isEnabled())
            txt_SVNo->setFocus();
    };
    const double typed = ui::leadingNumber(txt_SVNo->text());
    if (typed <= 0) {
        refuse(QStringLiteral("Invalid Voucher No..."));
        return;
    }
    guarded(QStringLiteral("filling the document"), [&] {
        db::Connection& c = db::current();
        // Numbers are whole: a number with a fraction is no document's.
        db::RecordSet from =
            typed != std::floor(typed)
                ? db::RecordSet()
                : c.query(QStringLiteral("SELECT SalesID, SessionID, BusinessUnitID, PartyID, CustomerName, Expense, "
                                         "GrossAmount, SpecialDiscount, CashReceived FROM data_SalesInfo "
                                         "WHERE SalesVNo = ? AND Type = ? AND SessionID = ? ORDER BY SalesID"),
                          {qint64(typed), kind_.fillsFrom, sessionId()});
        if (from.isEmpty()) {
            refuse(QStringLiteral("Sorry.. Voucher No Not Found..."));
            return;
        }
        from.moveFirst();
        // The header, as the other document holds it (an empty column empties its field); the
        // date, the remarks and the number stay this document's.
        dbc_Session->setBoundText(from.text(QStringLiteral("SessionID")));
        if (dbc_BusinessUnit) {
            if (from.isNull(QStringLiteral("BusinessUnitID")))
                dbc_BusinessUnit->clearChoice();
            else
                dbc_BusinessUnit->setBoundText(from.text(QStringLiteral("BusinessUnitID")));
        }
        party_->show(from.integer(QStringLiteral("PartyID")));
        // With the patient's id box the customer is the id, his name and balance following it.
        (txt_PID ? txt_PID : txt_CustomerName)->setText(from.text(QStringLiteral("CustomerName")));
        for (const auto& [box, column] : {std::pair{"txt_Expense", "Expense"}, std::pair{"txt_GrossAmount", "GrossAmount"},
                                          std::pair{"txt_SpecicalDisc", "SpecialDiscount"},
                                          std::pair{"txt_CashPaid", "CashReceived"}}) {
            auto* amount = field<ui::AmountBox>(box);
            if (from.isNull(QLatin1String(column)))
                amount->clearValue();
            else
                amount->setValue(from.number(QLatin1String(column)));
        }
        // Its lines in place of every line shown, each at its own quantity and rate.
        fillLinesFrom(c, from.integer(QStringLiteral("SalesID")));
        if (cmd_New->isEnabled())
            cmd_New->setFocus();
    });
}

int InventoryDocumentForm::fillLinesFrom(db::Connection& c, qint64 salesId) {
    const db::RecordSet rows = c.query(
        QStringLiteral("SELECT d.ProductID, g.ProductCode, g.ProductTitle, d.Remarks, d.Quantity, d.UnitRate "
                       "FROM data_SalesDetail d INNER JOIN gen_ProductsInfo g ON g.ProductID = d.ProductID "
                       "WHERE d.SalesID = ? ORDER BY d.SalesDetailID"),
        {salesId});
    lines()->clear();
    const QString rate = kind_.rateBoxes.value(0).column;
    const bool remarked = hasRemarks();
    db::RecordSet row = rows;
    for (row.moveFirst(); !row.eof(); row.moveNext()) {
        frame::Line line = lines()->blank({{"ProductID", row.integer(QStringLiteral("ProductID"))},
                                           {"ProductCode", row.text(QStringLiteral("ProductCode"))},
                                           {"ProductTitle", row.text(QStringLiteral("ProductTitle"))},
                                           {"Quantity", row.number(QStringLiteral("Quantity"))}});
        if (remarked)
            line.set(QStringLiteral("Remarks"), row.text(QStringLiteral("Remarks")));
        line.set(rate, row.number(QStringLiteral("UnitRate")));
        line.set(QStringLiteral("Amount"), row.number(QStringLiteral("Quantity")) * row.number(QStringLiteral("UnitRate")));
        addLine(line);
    }
    return int(lines()->count());
}

// ---- the record cycle ---------------------------------------------------------------------------

QList<frame::Check> InventoryDocumentForm::saveChecks() {
    if (kind_.storeDocument)
        return {frame::Check::Session, frame::Check::BusinessUnit,
                frame::Check{dtp_Date->date() <= gDailyDate,
                             QStringLiteral("Entry Date Must Be Equal To Current Sales Date. So! Please Enter a Valid "
                                            "Date."),
                             dtp_Date, QStringLiteral("Date Missing")},
                frame::Check::SessionStart, frame::Check::Number, frame::Check::Lines};
    return {frame::Check::Session, frame::Check::BusinessUnit, party_->check(), frame::Check::DateLimit,
            frame::Check::SessionStart, frame::Check::Number, frame::Check::Lines};
}

bool InventoryDocumentForm::refuseNew() {
    if (dbc_Session->hasChoice())
        return false;
    ui::msgInformation(QStringLiteral("Please Select The Session"), kind_.messages.savingTitle);
    return true;
}

void InventoryDocumentForm::startNew() {
    dtp_Date->setDate(gDailyDate);
    if (txt_SVNo)
        txt_SVNo->clear();
    startExpiry();
    if (kind_.counter.fixedParty)
        party_->show(gMyCashPartyID);
    else if (kind_.counter.cashPartyAtNew)
        party_->show(gCashPartyID);
    // A patient yet to be named.
    if (txt_PID)
        txt_PID->setText(kind_.counter.newPatientId);
}

bool InventoryDocumentForm::closeHandled() {
    if (!kind_.counter.closeClearsLineFirst)
        return false;
    if (!txt_ProductCode->text().isEmpty()) {
        ClearEntry();
        if (txt_ProductCode->isEnabled())
            txt_ProductCode->setFocus();
        return true;
    }
    // Esc from a field lands on the cash handed over; only Close pressed itself asks to cancel.
    if (focusWidget() != cmd_Close) {
        if (txt_CashRecbyCustomer && txt_CashRecbyCustomer->isEnabled())
            txt_CashRecbyCustomer->setFocus();
        return true;
    }
    return false;
}

void InventoryDocumentForm::startExpiry() {
    if (dtp_Expiry)
        dtp_Expiry->setDate(QDate::currentDate().addDays(720));
}

void InventoryDocumentForm::cashFollowsNet() {
    if (FormMode() == ModeBrowse || party_->key() == 0 || party_->key() != gMyCashPartyID)
        return;
    auto* net = field<QLineEdit>("txt_NetAmount");
    if (ui::leadingNumber(net->text()) > 0)
        field<QLineEdit>("txt_CashPaid")->setText(net->text());
}

InventoryDocument InventoryDocumentForm::heldDocument() const {
    InventoryDocument d;
    d.type = kind_.type;
    d.netCashSale = kind_.netCashSale;
    d.salesVNo = number();
    d.date = dtp_Date->date();
    d.sessionId = sessionId();
    d.businessUnitId = dbc_BusinessUnit && dbc_BusinessUnit->hasChoice() ? dbc_BusinessUnit->boundId() : 0;
    const QVariantMap f = fieldValues();
    d.totalAmount = ui::leadingNumber(field<QLineEdit>("txt_TotalAmount")->text());
    if (kind_.storeDocument) {
        // One amount stands for the total, the gross and the cash.
        d.grossAmount = d.cashReceived = d.totalAmount;
        d.remarks = txt_Remarks->text().isNull() ? QString(QLatin1String("")) : txt_Remarks->text();
        for (int i = 0; i < lines()->count(); ++i) {
            const frame::Line& l = lines()->line(i);
            d.lines << InventoryLine{.productId = l.key("ProductID"),
                                     .quantity = l.number("Quantity"),
                                     .unitRate = l.number(kind_.rateBoxes.value(0).column)};
        }
        return d;
    }
    d.partyId = party_->key();
    d.expense = f.value(QStringLiteral("Expense")).toDouble();
    d.grossAmount = f.value(QStringLiteral("GrossAmount")).toDouble();
    d.specialDiscount = f.value(QStringLiteral("SpecialDiscount")).toDouble();
    d.cashReceived = f.value(QStringLiteral("CashReceived")).toDouble();
    d.customerName = txt_CustomerName->text();
    if (patient_)
        d.patientId = patient_->storedId();
    if (dbc_Package)
        d.packageId = dbc_Package->hasChoice() ? dbc_Package->boundId() : 0;
    d.remarks = txt_Remarks->text().isNull() ? QString(QLatin1String("")) : txt_Remarks->text();
    d.entryLoginId = login::LoginManager::instance().UserCode();
    const bool remarked = hasRemarks();
    // A second rate box is the product's sale price from now on.
    const QString saleColumn = kind_.rateBoxes.size() > 1 ? kind_.rateBoxes.at(1).column : QString();
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line& l = lines()->line(i);
        d.lines << InventoryLine{.productId = l.key("ProductID"),
                                 .quantity = l.number("Quantity"),
                                 .unitRate = l.number(kind_.rateBoxes.value(0).column),
                                 .remarks = remarked ? l.text("Remarks") : QString(),
                                 .expiryDate = dtp_Expiry ? l.value("ExpiryDate").toDate() : QDate(),
                                 .salePrice = saleColumn.isEmpty() ? 0 : l.number(saleColumn)};
    }
    return d;
}

DocumentPosting* InventoryDocumentForm::documentPosting() {
    if (!posting_ && kind_.posting)
        posting_ = kind_.posting();
    return posting_.get();
}

qint64 InventoryDocumentForm::insertRecord(db::Connection& c) {
    InventoryDocument d = heldDocument();
    const qint64 key = SaveNewDocument(c, d, documentPosting());
    if (key == 0)
        throw db::SaveRefused(kind_.messages.postingFailed.arg(kind_.postingKind));
    txt_VNo->setText(QString::number(d.salesVNo));
    return key;
}

void InventoryDocumentForm::updateRecord(db::Connection& c, qint64 key) {
    if (!SaveEditedDocument(c, key, heldDocument(), documentPosting()))
        throw db::SaveRefused(kind_.messages.updateFailed.arg(kind_.postingKind));
}

void InventoryDocumentForm::deleteRecord(db::Connection& c, qint64 key) {
    if (!DeleteDocument(c, key, documentPosting()))
        throw db::SaveRefused(kind_.messages.deleteFailed.arg(kind_.postingKind));
}

// ---- search -------------------------------------------------------------------------------------

void InventoryDocumentForm::openSearch() { search_.open<search::frm_SearchWindowSystem>(kind_.searchKind); }

std::optional<qint64> InventoryDocumentForm::takeSearchAnswer() {
    // The search lists documents this window does not show (a sale of the cash party): those
    // leave the document shown as it is.
    return browsedChoice(search_.takeSelectedId());
}

// ---- print --------------------------------------------------------------------------------------

std::optional<report::PrintJob> InventoryDocumentForm::printJob() {
    // One row per line, or one row of the header for a document without lines.
    const db::RecordSet source = db::current().query(
        QStringLiteral(
            "SELECT s.SessionTitle, b.BusinessUnitTitle, p.PartyCode, "
            // A document without a party (the stock vouchers) prints its own name.
            "CASE WHEN h.PartyID IS NULL THEN %1 "
            "WHEN h.PartyID = ? THEN COALESCE(h.CustomerName, p.PartyTitle) ELSE p.PartyTitle END AS PartyTitle, "
            "e.EmployeeName, h.EntryDateTime, h.SalesVNo, h.SalesDate, h.BillDate, h.SalesVNo AS BILLNO, h.Remarks, "
            "h.TotalAmount, h.Expense, h.GrossAmount, h.CashReceived, h.SpecialDiscount, g.ProductCode, "
            "g.ProductTitle, u.UnitTitle, d.Quantity, d.UnitRate, d.Remarks AS DetailRemarks "
            "FROM data_SalesInfo h "
            "LEFT OUTER JOIN SessionInfo s ON s.SessionID = h.SessionID "
            "LEFT OUTER JOIN gen_BusinessUnitsInfo b ON b.BusinessUnitID = h.BusinessUnitID "
            "LEFT OUTER JOIN gen_PartiesInfo p ON p.PartyID = h.PartyID "
            "LEFT OUTER JOIN Employees e ON e.EmployeeCode = h.EntryLoginID "
            "LEFT OUTER JOIN data_SalesDetail d ON d.SalesID = h.SalesID "
            "LEFT OUTER JOIN gen_ProductsInfo g ON g.ProductID = d.ProductID "
            "LEFT OUTER JOIN gen_Units u ON u.UnitId = g.UnitID "
            "WHERE h.SalesID = ? ORDER BY d.SalesDetailID")
            .arg(kind_.partylessPrintsCustomer ? QStringLiteral("h.CustomerName") : QStringLiteral("NULL")),
        {gMyCashPartyID, currentKey()});
    // The employee with the entry time, as the invoices print it.
    QStringList names;
    for (int i = 0; i < source.fieldCount(); ++i)
        if (source.fieldName(i).compare(QLatin1String("EntryDateTime"), Qt::CaseInsensitive) != 0)
            names << source.fieldName(i);
    // Each line's amount and the document's net, which the layouts print beside the columns read.
    names << QStringLiteral("LineAmount") << QStringLiteral("NetAmount");
    // An ordinary party's title with the remarks under it, where the kind's first style asks so.
    const QString style = Cbo_PrintStyle->currentText();
    const bool remarksUnder = kind_.remarksUnderPartyTitle && style == Cbo_PrintStyle->itemText(0) &&
                              party_->key() != gMyCashPartyID;
    // The cash party's title naming the patient: the stored id, " - " and the name shown (the
    // party's own title when no id is stored), then the remarks; built here, never in SQL.
    std::optional<QString> patientTitle;
    if (kind_.cashPartyTitleNamesPatient && party_->key() == gMyCashPartyID) {
        const QVariant stored = db::current().scalar(
            QStringLiteral("SELECT CustomerName FROM data_SalesInfo WHERE SalesID = ?"), {currentKey()});
        patientTitle = stored.isNull() ? QString() : stored.toString() + QStringLiteral(" - ") + txt_CustomerName->text().trimmed();
    }
    QVector<QVariant> cells;
    db::RecordSet rows = source;
    for (bool more = rows.moveTo(0); more; more = rows.moveTo(rows.position() + 1)) {
        for (const QString& name : names.mid(0, names.size() - 2)) {
            if (name.compare(QLatin1String("EmployeeName"), Qt::CaseInsensitive) == 0)
                cells << QVariant(rows.text(name) + QStringLiteral(", ") +
                                  EntryTimeText(rows.dateTime(QStringLiteral("EntryDateTime"))));
            else if (patientTitle && name.compare(QLatin1String("PartyTitle"), Qt::CaseInsensitive) == 0)
                cells << QVariant((patientTitle->isNull() ? rows.text(name) : *patientTitle) + QStringLiteral("\r\n") +
                                  rows.text(QStringLiteral("Remarks")));
            else if (remarksUnder && name.compare(QLatin1String("PartyTitle"), Qt::CaseInsensitive) == 0)
                cells << QVariant(rows.text(name) + QStringLiteral("\r\n") + rows.text(QStringLiteral("Remarks")));
            else
                cells << rows.value(name);
        }
        const QVariant quantity = rows.value(QStringLiteral("Quantity"));
        cells << (quantity.isNull() ? QVariant()
                                    : QVariant(db::roundHalfEven(quantity.toDouble() * rows.number(QStringLiteral("UnitRate")), 2)))
              << QVariant(db::roundHalfEven(rows.number(QStringLiteral("GrossAmount")) -
                                                rows.number(QStringLiteral("SpecialDiscount")),
                                            2));
    }
    report::PrintJob job;
    job.rows = db::RecordSet::fromRows(names, cells);
    const qsizetype own = kind_.printStyles.indexOf(style);
    const QString layout = kind_.printLayouts.isEmpty() ? InvoiceLayoutOf(style)
                           : own >= 0 && own < kind_.printLayouts.size() ? kind_.printLayouts.at(own)
                                                                         : kind_.printLayouts.last();
    job.layout = [layout] { return report::ReportLibrary::instance().open(layout); };
    job.title = kind_.printTitle;
    const QString company = gShowBUTitleAsCompanyName && dbc_BusinessUnit ? dbc_BusinessUnit->currentText() : gCompanyName;
    job.parameters = {company, QStringLiteral(" As On Date : ") + ui::formatDate(dtp_Date->date()), gLetterHeadFooter};
    return job;
}

} // namespace inventory_posting
