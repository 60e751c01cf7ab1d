/*
 * Shows what a product was last sold or bought for, its average rate and its stock, above a list
 * of the session's purchase and sales lines. One form serves two windows: a LastRateKind gives the
 * texts and decides whether there are sector and party filters, whether choosing a product shows
 * its data at once, and whether the list can be printed. The first show loads the combos. ShowData
 * then fills the answer labels through ShowLastRate and the grid through LoadHistoryGrid, which in
 * the printable window also keeps its statement for PrintRateCheck.
 */
#include "stock/ProductLastRateForm.h"
#include "stock/StockWindows.h"

#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_master/mod_Inv.h"
#include "ledger/OpeningBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "stock/OpeningStock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

using formcycle::conn;
using formcycle::makeButton;

// FillTypeList puts this text in the type list and LoadHistoryGrid compares the choice with it, so
// both must use the one constant.
const QString kAllTypes = QStringLiteral("All");

// Turns a database value into the text of a cell or label by the type it arrives with: null
// becomes an empty text, dates and floating-point numbers get the program's own formats, and whole
// numbers and texts pass through as they are.
QString lastRateCell(const QVariant& v) {
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return ui::formatDate(v.toDate());
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return ui::plainNumber(v.toDouble());
    return v.toString();
}

} // namespace

// The sales window: it filters by sector and party, shows the data as soon as a product is chosen,
// and has no Print button. The static is built on the first call and lives until the program ends,
// so the reference handed out stays valid.
const LastRateKind& LastSalesKind() {
    static const LastRateKind kind{
        .windowName = QStringLiteral("frm_ProductLastSales"),
        .caption = QStringLiteral(" Product Last Sales Rate And Stock Verification"),
        .heading = QStringLiteral("Product Last Sales Rate Verification"),
        .lookedUpType = QStringLiteral("SALES"),
        .firstType = QStringLiteral("SALES"),
        .loadingText = QStringLiteral("Products Data Loading..."),
        .partyCaption = QStringLiteral("Last Party :"),
        .rateCaption = QStringLiteral("Last Rate :"),
        .partyText = QStringLiteral("Last Sales To"),
        .rateText = QStringLiteral("Last Sales Rate"),
        .partyFilters = true,
        .showOnChoice = true,
        .printable = false};
    return kind;
}

// The purchase window: it has no sector or party controls, insists on a product before it shows
// data, and can print the list.
const LastRateKind& LastPurchaseKind() {
    static const LastRateKind kind{
        .windowName = QStringLiteral("frm_ProductLastPurchase"),
        .caption = QStringLiteral(" Product Last Purchase Rate And Stock Verification"),
        .heading = QStringLiteral("Product Last Purchase Rate Verification"),
        .lookedUpType = QStringLiteral("PURCHASE"),
        .firstType = QStringLiteral("PURCHASE"),
        .loadingText = QStringLiteral("Products Data Shifting..."),
        .partyCaption = QStringLiteral("Last Purchase From :"),
        .rateCaption = QStringLiteral("Last Purchase Rate :"),
        .partyText = QStringLiteral("Last Purchase From"),
        .rateText = QStringLiteral("Last Purchase Rate"),
        .partyFilters = false,
        .showOnChoice = false,
        .printable = true};
    return kind;
}

ProductLastRateForm::ProductLastRateForm(const LastRateKind& kind, QWidget* parent)
    : GridToolWindow(parent), kind_(kind) {
    lbl_Caption = ledger::SetUpOpeningWindow(this, kind_.windowName, kind_.caption,
                                             QStringLiteral("formGraphicsLarge"), kind_.heading);
    const auto codeBox = [this](const char* name) {
        auto* box = ui::make<QLineEdit>(this, name);
        box->setMaxLength(11);
        box->setFixedWidth(ui::twipsToPixels(1100));
        return box;
    };
    // A caption whose field shares its cell with others: it names the first of them.
    const auto caption = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return frame::Cell::label(l);
    };
    using frame::Cell;
    // The sector and party controls are created only when the kind has party filters. Any other
    // code that touches them must test partyFilters first, as the destructor and the loading
    // methods do.
    QList<frame::Row> filters;
    if (kind_.partyFilters) {
        dbc_Sector = ui::make<ui::DataCombo>(this, "dbc_Sector");
        txt_PartyCode = codeBox("txt_PartyCode");
        dbc_Party = ui::make<ui::DataCombo>(this, "dbc_Party");
        filters << frame::Row{caption(QStringLiteral("S&ector :"), dbc_Sector),
                              Cell::text(QString()),
                              {dbc_Sector}}
                << frame::Row{{"P&arty :", txt_PartyCode}, {dbc_Party}};
    }
    txt_PCode = codeBox("txt_PCode");
    dbc_Product = ui::make<ui::DataCombo>(this, "dbc_Product");
    dbc_Product->setMinimumWidth(ui::twipsToPixels(4500));
    Cbo_Type = ui::make<QComboBox>(this, "Cbo_Type");
    Cbo_Type->setEditable(false); // only its three entries: the type travels as a bound value
    Cbo_Type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Cbo_Type->setMinimumWidth(ui::twipsToPixels(1600));
    Chk_OrderBy = ui::make<QCheckBox>(this, "Chk_OrderBy");
    Chk_OrderBy->setText(QStringLiteral("Sort Asce&nding"));
    filters << frame::Row{{"Pr&oduct :", txt_PCode}, {dbc_Product}}
            << frame::Row{caption(QStringLiteral("V.T&ype :"), Cbo_Type),
                          Cell::group({{Cbo_Type, Chk_OrderBy, Cell::space()}})};

    // Each answer label starts out with the name of its figure and keeps that text until
    // ShowLastRate replaces it.
    lbl_LastPurchaseFrom = ui::make<QLabel>(this, "lbl_LastPurchaseFrom");
    lbl_LastPurchaseFrom->setText(kind_.partyText);
    lbl_LastPurchaseRate = ui::make<QLabel>(this, "lbl_LastPurchaseRate");
    lbl_LastPurchaseRate->setText(kind_.rateText);
    lbl_AvgRate = ui::make<QLabel>(this, "lbl_AvgRate");
    lbl_AvgRate->setText(QStringLiteral("Average Rate"));
    lbl_StockQty = ui::make<QLabel>(this, "lbl_StockQty");
    lbl_StockQty->setText(QStringLiteral("Stock Available"));
    QFont bold = lbl_StockQty->font();
    bold.setBold(true);
    // The width is fixed from below by the starting text or 1800 twips, whichever is wider, so
    // that a short answer does not shrink the column.
    for (QLabel* answer : {lbl_LastPurchaseFrom, lbl_LastPurchaseRate, lbl_AvgRate, lbl_StockQty}) {
        answer->setFont(bold);
        answer->setFrameShape(QFrame::StyledPanel);
        answer->setMinimumWidth(std::max(ui::twipsToPixels(1800), answer->sizeHint().width()));
    }
    const QList<frame::Row> answers{
        {{kind_.partyCaption, lbl_LastPurchaseFrom}, {kind_.rateCaption, lbl_LastPurchaseRate}},
        {{QStringLiteral("Avg Rate :"), lbl_AvgRate},
         {kind_.printable ? QStringLiteral("Stock Available :") : QStringLiteral("Stock Available"),
          lbl_StockQty}}};

    Grid = ui::make<ui::FlexGrid>(this, "Grid");
    InitHistoryGrid();

    cmd_ShowReport = makeButton(this, "cmd_ShowReport", QStringLiteral("Sho&w Data"));
    QList<QPushButton*> buttons{cmd_ShowReport};
    if (kind_.printable) {
        Cmd_Print = makeButton(this, "Cmd_Print", QStringLiteral("&Print"));
        buttons << Cmd_Print;
        cmd_ShowReport->setDefault(true);
    }
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    buttons << cmd_Close;

    // Hands the form's own guarded to the code pairs, so that their look-ups run under the same
    // error handling as the form's other work.
    const auto guard = [this](const std::function<void()>& work) {
        guarded(QStringLiteral("finding the code"), work);
    };
    if (kind_.partyFilters) {
        ui::CodePairRules partyRules = PartyCodeRules();
        partyRules.guard = guard;
        ui::CodeComboPair::pair(txt_PartyCode, dbc_Party, partyRules);
        // The chosen sector narrows the list; no sector: parties of every sector.
        search::ConnectSearchList(dbc_Party,
                                  {.entry = frame::Lookup::Parties,
                                   .listWhere = {frame::partiesOfEverySide()},
                                   .listFollows = {.control = QStringLiteral("dbc_Sector"),
                                                   .column = QStringLiteral("SectorID")}});
        // The party chosen before may belong to another sector. Were it kept, LoadHistoryGrid
        // would join both conditions with AND and find nothing, so the choice and its text are
        // cleared before the list is read again.
        connect(dbc_Sector, &ui::DataCombo::choiceChanged, this, [this] {
            guarded(QStringLiteral("reading the parties"), [this] {
                dbc_Party->clearChoice();
                dbc_Party->setEditText(QString());
                PopulateParties();
            });
        });
    }
    ui::CodePairRules productRules = ProductCodeRules();
    productRules.guard = guard;
    productRules.enterTarget = cmd_ShowReport;
    ui::CodeComboPair::pair(txt_PCode, dbc_Product, productRules);
    // A product chosen through the search list shows its data in either window; the purchase
    // window's other choices wait for Show Data.
    search::ConnectSearchList(dbc_Product, {.entry = frame::Lookup::Products}, [this] {
        // The sales window is served by the choiceChanged connection below; a call here as well
        // would read everything twice.
        if (!kind_.showOnChoice)
            ShowData();
    });
    if (kind_.showOnChoice) {
        // The signal can also mean that the choice was cleared, and then there is no product to
        // show.
        connect(dbc_Product, &ui::DataCombo::choiceChanged, this, [this] {
            if (dbc_Product->hasChoice())
                ShowData();
        });
    }

    connect(cmd_ShowReport, &QPushButton::clicked, this, [this] { ShowData(); });
    // Only the printable kind creates this button.
    if (Cmd_Print)
        frame::connectPrintButton(this, Cmd_Print, [this] { PrintRateCheck(); });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    ui::KeyboardRules::install(this);
    // After the keyboard rules, so that the purchase window's Enter runs Show Data first: Show
    // Data is its default button, pressed by Enter from every control but another button, and a
    // product combo without a choice opens its search list.
    frame::Keys keys;
    if (kind_.printable)
        keys = {.enter = {{.field = dbc_Product,
                           .passesWhen = [this] { return !dbc_Product->hasChoice(); }}},
                .defaultButton = cmd_ShowReport};
    describe({.rows = {{Cell::group(filters), Cell::group(answers)}},
              .buttons = buttons,
              .gridAfter = cmd_Close,
              .keys = keys});

    resize(ui::twipsToPixels(13000), ui::twipsToPixels(7800));
}

// The child controls are deleted by the base class destructor, after this class's members are
// gone. The combos and code boxes whose handlers call back into the form are therefore detached
// while it is still whole. The party controls are passed only where they were created.
ProductLastRateForm::~ProductLastRateForm() {
    ledger::DetachFromWindow(this, {txt_PCode, dbc_Product});
    if (kind_.partyFilters)
        ledger::DetachFromWindow(this, {txt_PartyCode, dbc_Party, dbc_Sector});
}

void ProductLastRateForm::guarded(const QString& doing, const std::function<void()>& work) {
    stock::Guarded(doing, work);
}

// The columns stand in the order in which LoadHistoryGrid fills them by position: ten with party
// filters, eight without, where the product is already fixed by the choice. A column added,
// removed or moved here needs the same change in the field list there.
void ProductLastRateForm::InitHistoryGrid() {
    if (kind_.partyFilters)
        ui::SetGridColumns(
            Grid, {QStringLiteral("ID"),           0,    1, QStringLiteral("Date"),      1400, 4,
                   QStringLiteral("V.No"),         975,  4, QStringLiteral("PartyID"),   0,    1,
                   QStringLiteral("Party Name"),   3225, 1, QStringLiteral("ProductID"), 0,    1,
                   QStringLiteral("Product Name"), 2295, 1, QStringLiteral("Qty"),       645,  4,
                   QStringLiteral("Rate"),         705,  4, QStringLiteral("Amount"),    810,  7});
    else
        ui::SetGridColumns(
            Grid, {QStringLiteral("ID"),         0,    1, QStringLiteral("Date"),    1400, 4,
                   QStringLiteral("V.No"),       1200, 4, QStringLiteral("PartyID"), 0,    1,
                   QStringLiteral("Party Name"), 4000, 1, QStringLiteral("Qty"),     900,  4,
                   QStringLiteral("Rate"),       1000, 4, QStringLiteral("Amount"),  1400, 7});
    Grid->setWordWrap(true);
    // One row is left, the headings; data rows are appended after it.
    Grid->setRows(1);
}

// The lists are loaded when CenterOnFirstShow reports the first show, not in the constructor, so
// showing the window again does not refill them or reset the user's choices.
void ProductLastRateForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ui::CenterOnFirstShow(this, shown_))
        firstActivation();
}

// The refocusing gets activated_, which firstActivation sets once the lists are loaded, and the
// event still goes on to QWidget afterwards.
bool ProductLastRateForm::event(QEvent* e) {
    stock::RefocusOnActivate(this, e, activated_, [this] { focusFirst(); });
    return QWidget::event(e);
}

// Starts at the first filter the window has: the sector in the sales window, the product in the
// purchase window, where dbc_Sector does not exist.
void ProductLastRateForm::focusFirst() {
    stock::FocusIfEnabled(kind_.partyFilters ? static_cast<QWidget*>(dbc_Sector) : dbc_Product);
}

// Without the prerequisites it returns at once, leaving the lists empty, activated_ false and the
// focus alone. An error while loading is reported and also leaves activated_ false, but the focus
// is still set.
void ProductLastRateForm::firstActivation() {
    try {
        if (!stock::StockPrerequisitesMet(this))
            return;
        LoadLookupLists();
        activated_ = true;
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the lists"), e);
    }
    focusFirst();
}

void ProductLastRateForm::LoadLookupLists() {
    if (kind_.partyFilters) {
        PopulateSectors();
        PopulateParties();
    }
    PopulateProducts();
    // The type list must be filled before its first type is chosen: a combo that is not editable
    // ignores a text it does not hold.
    FillTypeList();
    Cbo_Type->setCurrentText(kind_.firstType);
    StatusBar1->showMessage(kind_.loadingText);
    // An empty statement tells PrintRateCheck that no list has been shown yet.
    historySQL_ = db::Statement();
}

void ProductLastRateForm::PopulateSectors() {
    dbc_Sector->fill(
        conn(),
        QStringLiteral("SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE Discontinue = 0 "
                       "ORDER BY SectorTitle"),
        {}, QStringLiteral("SectorTitle"), QStringLiteral("SectorID"));
}

// Reads the parties afresh for the sector chosen, or those of every sector without one. The
// condition and its value are added together, so the statement never has a placeholder without a
// parameter.
void ProductLastRateForm::PopulateParties() {
    db::Statement s(
        QStringLiteral("SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE Discontinue = 0"));
    if (dbc_Sector->hasChoice())
        s.add(QStringLiteral(" AND SectorID = ?"), {dbc_Sector->boundId()});
    s.add(QStringLiteral(" ORDER BY PartyTitle"));
    dbc_Party->fill(conn(), s.sql, s.params, QStringLiteral("PartyTitle"),
                    QStringLiteral("PartyID"));
}

// Discontinued products cannot be picked here, but their lines still appear in the history when no
// product is chosen, since LoadHistoryGrid does not test the flag. The combo is bound by the alias
// Productid, so the alias and the last argument must agree.
void ProductLastRateForm::PopulateProducts() {
    dbc_Product->fill(
        conn(),
        QStringLiteral("SELECT ProductID AS Productid, ProductTitle FROM gen_ProductsInfo "
                       "WHERE Discontinue = 0 ORDER BY ProductTitle"),
        {}, QStringLiteral("ProductTitle"), QStringLiteral("Productid"));
}

void ProductLastRateForm::FillTypeList() {
    Cbo_Type->clear();
    Cbo_Type->addItems({kAllTypes, QStringLiteral("PURCHASE"), QStringLiteral("SALES")});
}

// The purchase window stops here without a product. The sales window goes on and lists the lines
// of all products that meet its other filters.
void ProductLastRateForm::ShowData() {
    if (kind_.printable && !dbc_Product->hasChoice()) {
        ui::msgInformation(QStringLiteral("Please Select A Valid Product To View its Ledger..."),
                           QString(), this);
        if (dbc_Product->isEnabled())
            dbc_Product->setFocus();
        return;
    }
    // The answers come before the list and handle their own errors, so a failure there does not
    // keep the grid from loading.
    ShowLastRate();
    Grid->setVisible(true);
    guarded(QStringLiteral("reading the list"), [this] { LoadHistoryGrid(); });
}

// The last document is the one with the highest SalesID, not the latest date: of documents 40 and
// 41, 41 counts even if 40 bears a later date. No session is tested, so the rate may come from an
// earlier one, unlike the list in LoadHistoryGrid. The inner joins pass over a document whose
// party has no record.
db::RecordSet LastDocumentRate(db::Connection& c, qint64 productId, const QString& type) {
    // Ordered by the line's own key to its document (the same value as the document's), so that
    // the index of the product's lines by document finds the last at once, however many lines the
    // product has.
    return c.query(
        QStringLiteral(
            "SELECT data_SalesDetail.ProductID, data_SalesDetail.UnitRate, "
            "gen_PartiesInfo.PartyTitle FROM data_SalesDetail INNER JOIN data_SalesInfo ON "
            "data_SalesDetail.SalesID = data_SalesInfo.SalesID INNER JOIN gen_PartiesInfo ON "
            "data_SalesInfo.PartyID = gen_PartiesInfo.PartyID WHERE data_SalesDetail.ProductID = "
            "? AND data_SalesInfo.Type = ? ORDER BY data_SalesDetail.SalesID DESC LIMIT 1"),
        {productId, type});
}

void ProductLastRateForm::ShowLastRate() {
    // Without a choice the look-ups run with product 0.
    const qint64 product = dbc_Product->hasChoice() ? dbc_Product->boundId() : 0;
    // Each answer on its own: one that fails leaves its labels and the next still runs.
    try {
        // The type is the window's own, not the one in Cbo_Type: choosing PURCHASE in the sales
        // window changes the list but not the last rate.
        db::RecordSet last = LastDocumentRate(conn(), product, kind_.lookedUpType);
        // No earlier document empties both labels, so the answer of the product shown before does
        // not stay.
        if (last.isEmpty()) {
            lbl_LastPurchaseFrom->clear();
            lbl_LastPurchaseRate->clear();
        } else {
            last.moveFirst();
            lbl_LastPurchaseFrom->setText(lastRateCell(last.value(QStringLiteral("PartyTitle"))));
            lbl_LastPurchaseRate->setText(lastRateCell(last.value(QStringLiteral("UnitRate"))));
        }
    } catch (const std::exception&) {
    }
    try {
        const double average = inventory_master::GetAverageSaleRate(
                                   conn(), static_cast<int>(gCurrentSessionID), product)
                                   .value_or(0.0);
        // Rounded to 2 decimals by way of whole hundredths: 12.346 becomes 1234.6, then 1235, then
        // 12.35. A product without an average shows 0.
        lbl_AvgRate->setText(ui::plainNumber(std::round(average * 100.0) / 100.0));
    } catch (const std::exception&) {
    }
    try {
        const std::optional<double> stock = inventory_master::GetOpeningStockQty(
            conn(), static_cast<int>(gCurrentSessionID), product, gDailyDate, true);
        // Unlike the average, a stock figure that is not there leaves the label empty, so it can
        // be told from a stock of 0.
        lbl_StockQty->setText(stock ? ui::plainNumber(*stock) : QString());
    } catch (const std::exception&) {
    }
}

// Builds the statement from the filters in force, runs it and fills the grid. Each condition is
// added along with its value, which keeps the parameters in the order of their placeholders; a new
// condition must do the same.
void ProductLastRateForm::LoadHistoryGrid() {
    const db::Dialect d(conn());
    // Each document numbered with its kind's prefix.
    db::Statement s(QStringLiteral("SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesDate, "));
    s.add(inventory_master::KindPrefixSql(QStringLiteral("data_SalesInfo.Type")));
    // The voucher number is turned into text by the dialect because || joins it to the prefix as
    // text. The outer joins keep a line whose party or product has no record, with those cells
    // empty.
    s.add(
        QStringLiteral(
            " || %1 AS SalesVNo, "
            "data_SalesInfo.PartyID, gen_PartiesInfo.PartyTitle, data_SalesInfo.Remarks, "
            "gen_ProductsInfo.ProductID, "
            "gen_ProductsInfo.ProductTitle, data_SalesDetail.Quantity, data_SalesDetail.UnitRate, "
            "data_SalesDetail.Quantity * data_SalesDetail.UnitRate AS Amount FROM data_SalesInfo "
            "INNER JOIN "
            "data_SalesDetail ON data_SalesInfo.SalesID = data_SalesDetail.SalesID LEFT OUTER JOIN "
            "gen_PartiesInfo ON "
            "data_SalesInfo.PartyID = gen_PartiesInfo.PartyID LEFT OUTER JOIN gen_ProductsInfo ON "
            "data_SalesDetail.ProductID = gen_ProductsInfo.ProductID WHERE "
            "data_SalesInfo.SalesID > 0 AND data_SalesInfo.SessionID = ?")
            .arg(d.toText(QStringLiteral("data_SalesInfo.SalesVNo"))),
        {gCurrentSessionID});
    // partyFilters is tested first because the purchase window has no such combo to ask. With a
    // sector chosen, lines whose party has no record drop out, since their SectorID is null and
    // equals nothing.
    if (kind_.partyFilters && dbc_Sector->hasChoice())
        s.add(QStringLiteral(" AND gen_PartiesInfo.SectorID = ?"), {dbc_Sector->boundId()});
    if (kind_.partyFilters && dbc_Party->hasChoice())
        s.add(QStringLiteral(" AND data_SalesInfo.PartyID = ?"), {dbc_Party->boundId()});
    if (dbc_Product->hasChoice())
        s.add(QStringLiteral(" AND data_SalesDetail.ProductID = ?"), {dbc_Product->boundId()});
    // All means the two types of the list and no more: documents of other types in the same table
    // stay out.
    if (Cbo_Type->currentText() != kAllTypes)
        s.add(QStringLiteral(" AND data_SalesInfo.Type = ?"), {Cbo_Type->currentText()});
    else
        s.add(QStringLiteral(" AND data_SalesInfo.Type IN ('PURCHASE', 'SALES')"));
    // Newest document first unless the box is ticked, going by SalesID and not by date.
    s.add(Chk_OrderBy->isChecked() ? QStringLiteral(" ORDER BY data_SalesInfo.SalesID")
                                   : QStringLiteral(" ORDER BY data_SalesInfo.SalesID DESC"));
    // A copy is kept for printing, with its parameters and sort order. Print therefore repeats the
    // list as last requested by ShowData, even if the filters have been changed since.
    if (kind_.printable)
        historySQL_ = s;

    // The old rows go before the query runs, so a query that fails leaves an empty list and not
    // the lines of an earlier choice.
    Grid->setRows(1);
    db::RecordSet rows = conn().query(s);
    // The position in this list is the grid column, so it must match InitHistoryGrid's order.
    const QStringList shown =
        kind_.partyFilters
            ? QStringList{QStringLiteral("SalesID"),      QStringLiteral("SalesDate"),
                          QStringLiteral("SalesVNo"),     QStringLiteral("PartyID"),
                          QStringLiteral("PartyTitle"),   QStringLiteral("ProductID"),
                          QStringLiteral("ProductTitle"), QStringLiteral("Quantity"),
                          QStringLiteral("UnitRate"),     QStringLiteral("Amount")}
            : QStringList{QStringLiteral("SalesID"),    QStringLiteral("SalesDate"),
                          QStringLiteral("SalesVNo"),   QStringLiteral("PartyID"),
                          QStringLiteral("PartyTitle"), QStringLiteral("Quantity"),
                          QStringLiteral("UnitRate"),   QStringLiteral("Amount")};
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The row count before the addition is the index of the new row: with only the headings
        // there, the first record goes to row 1.
        const int r = Grid->rows();
        Grid->setRows(r + 1);
        for (int c = 0; c < shown.size(); ++c)
            // The date read as a date, whichever engine hands it over as text.
            Grid->setTextMatrix(r, c,
                                shown[c] == QLatin1String("SalesDate") && !rows.isNull(shown[c])
                                    ? ui::formatDate(rows.date(shown[c]))
                                    : lastRateCell(rows.value(shown[c])));
    }
    // A long list is scrolled to its last 20 rows: 50 records make 51 rows with the headings, and
    // the top row becomes 31, showing 31 to 50. Up to 20 records the grid stays where it is.
    if (Grid->rows() > 21)
        Grid->setTopRow(Grid->rows() - 20);
    ui::ShowFoundCount(StatusBar1, rows.recordCount());
}

// Prints the list kept by LoadHistoryGrid, running its statement again with the same parameters.
// Before the first Show Data there is no statement, and the call does nothing.
void ProductLastRateForm::PrintRateCheck() {
    if (historySQL_.sql.isEmpty())
        return;
    report::PrintJob job;
    job.sql = historySQL_.sql;
    job.params = historySQL_.params;
    // The layout is given as a function, so the report is opened when the job asks for it and not
    // while the job is put together.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("ProductRateCheck"));
    };
    job.title = QStringLiteral("Product Purchase Sale Verification Report");
    // The date printed is the program's daily date at the time of printing, not the time the list
    // was shown.
    job.parameters = {gCompanyName, QStringLiteral("As On Date : ") + ui::formatDate(gDailyDate),
                      gLetterHeadFooter};
    job.newViewerEachTime = true;
    frame::runWindowPrint(job, this, Cmd_Print);
}
