/*
 * Lists products with their stock and two order flags, lets the clerk toggle the flags in the
 * grid, and stores the toggles. The grid text is the working copy and loaded_ the copy as read;
 * SaveOrderFlags finds its work by comparing them, so LoadOrderGrid and showStoredRow fill both
 * with the same texts. The two combos feed stockFilter(), which the grid query and the report
 * share. An update locks the products, reads them again, compares, writes and commits in one
 * transaction. After a product is refused as changed, its row alone is refreshed, and the toggles
 * in other rows wait for the next update.
 */
#include "stock/frm_ProductOrderInfo.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "inventory_master/ProductChanged.h"
#include "ledger/OpeningBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "stock/StockPosition.h"
#include "stock/StockWindows.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <optional>

namespace {

using formcycle::conn;
using formcycle::makeButton;

// These texts are the state of a flag cell and not just its display: ToggleFlag and SaveOrderFlags
// compare with them, so a cell holding any other text would neither toggle nor count as True.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// A null converts to 0 and so reads as False, like a stored 0. The list query and storedFlags both
// go through here, which keeps their results comparable as text.
QString flagText(const QVariant& v) {
    return v.toInt() != 0 ? kTrue : kFalse;
}

} // namespace

frm_ProductOrderInfo::frm_ProductOrderInfo(QWidget* parent) : ActivatedWindow(parent) {
    lbl_Caption = ledger::SetUpOpeningWindow(this, QStringLiteral("frm_ProductOrderInfo"),
                                             QStringLiteral(" Product Purchase Order Information"),
                                             QStringLiteral("formGraphicsLarge"),
                                             QStringLiteral("Product Purchase Order Information"));
    dbc_Category = ui::make<ui::DataCombo>(this, "dbc_Category");
    dbc_Product = ui::make<ui::DataCombo>(this, "dbc_Product");
    for (ui::DataCombo* combo : {dbc_Category, dbc_Product})
        combo->setMinimumWidth(ui::twipsToPixels(3600));

    Grid = ui::make<ui::FlexGrid>(this, "Grid");
    // Each column is a title, a width and an alignment, in the order of enum Column. ID has width
    // 0, yet its text must be filled, since rowOf and SaveOrderFlags read the product from it.
    ui::SetGridColumns(Grid,
                       {QStringLiteral("ID"), 0, 1, QStringLiteral("Product Name"), 5000, 1,
                        QStringLiteral("Discontinue"), 1600, 4, QStringLiteral("Display In Order"),
                        1600, 4, QStringLiteral("Available Stock"), 1600, 4});
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // No cell can be typed into, so the clerk changes a flag by clicking it, and the titles and
    // stock stay as read.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    cmd_ShowReport = makeButton(this, "cmd_ShowReport", QStringLiteral("Sho&w Data"));
    Cmd_Update = makeButton(this, "Cmd_Update", QStringLiteral("&Update Status"));
    Cmd_Print = makeButton(this, "Cmd_Print", QStringLiteral("&Print"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));

    search::ConnectSearchList(dbc_Product, {.entry = frame::Lookup::Products});
    // The product box is emptied first because the old product need not belong to the new
    // category. The grid keeps its rows until Show Data is pressed.
    connect(dbc_Category, &ui::DataCombo::choiceChanged, this, [this] {
        stock::Guarded(QStringLiteral("loading the products"), [this] {
            dbc_Product->setEditText(QString());
            PopulateProducts();
        });
    });
    connect(cmd_ShowReport, &QPushButton::clicked, this, [this] {
        Grid->setVisible(true);
        stock::Guarded(QStringLiteral("reading the products"), [this] { LoadOrderGrid(); });
    });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] { SaveOrderFlags(); });
    frame::connectPrintButton(this, Cmd_Print, [this] { PrintOrderList(); });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    // The table reports rows from 0 without the header, while ToggleFlag counts the header as row
    // 0: a click on the first product arrives as 0 and is passed on as 1.
    connect(Grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { ToggleFlag(row + 1, column); });

    // Enter anywhere presses the button with the focus, else Show Data.
    describe({.rows = {{{"C&ategory :", dbc_Category}, {"P&roduct :", dbc_Product}}},
              .buttons = {cmd_ShowReport, Cmd_Update, Cmd_Print, cmd_Close},
              .keys = {.defaultButton = cmd_ShowReport}});

    resize(ui::twipsToPixels(11400), ui::twipsToPixels(7600));
}

frm_ProductOrderInfo::~frm_ProductOrderInfo() {
    // This body runs before QWidget deletes its child controls, so the pointers are still valid
    // here.
    ledger::DetachFromWindow(this, {Grid, dbc_Category, dbc_Product});
}

void frm_ProductOrderInfo::focusProduct() {
    stock::FocusIfEnabled(dbc_Product);
}

void frm_ProductOrderInfo::firstActivation() {
    stock::RunFirstActivation(
        this,
        [this] {
            {
                // Filling the category combo could otherwise announce a new choice and run its
                // handler, which reads the products too. With the signals held back they are read
                // once, below.
                const QSignalBlocker c(dbc_Category);
                LoadCategories();
                PopulateProducts();
            }
            StatusBar1->showMessage(QStringLiteral("Products Purchase Order Information..."));
        },
        [this] { focusProduct(); });
}

void frm_ProductOrderInfo::LoadCategories() {
    dbc_Category->fill(
        conn(),
        QStringLiteral(
            "SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo ORDER BY CategoryTitle"),
        {}, QStringLiteral("CategoryTitle"), QStringLiteral("CategoryID"));
    // The window starts without a category, so PopulateProducts, called next, lists the products
    // of all of them.
    dbc_Category->clearChoice();
}

void frm_ProductOrderInfo::PopulateProducts() {
    db::Statement s(QStringLiteral("SELECT ProductID, ProductTitle FROM gen_ProductsInfo"));
    if (dbc_Category->hasChoice())
        s.add(QStringLiteral(" WHERE CategoryID = ?"), {dbc_Category->boundId()});
    s.add(QStringLiteral(" ORDER BY ProductTitle"));
    dbc_Product->setRowSource(conn().query(s), QStringLiteral("ProductTitle"),
                              QStringLiteral("ProductID"));
}

// The period runs from the session's start to the working date. An id of 0 stands for no choice;
// OrderReportStatement adds a condition just for ids above 0.
stock::StockFilter frm_ProductOrderInfo::stockFilter() const {
    stock::StockFilter f;
    f.from = gSessionFrom;
    f.to = gDailyDate;
    f.session = gCurrentSessionID;
    f.category = dbc_Category->hasChoice() ? dbc_Category->boundId() : 0;
    f.product = dbc_Product->hasChoice() ? dbc_Product->boundId() : 0;
    return f;
}

// ---- show data -------------------------------------------------------------------------------

void frm_ProductOrderInfo::LoadOrderGrid() {
    stock::StockFilter filter = stockFilter();
    filter.onlyWithRows = true;
    db::Statement s(
        QStringLiteral("SELECT v.ProductID, v.ProductTitle, v.Discontinue, v.DisplayInOrder, "
                       "Stock.Opening + Stock.StockIn AS TotalIn, Stock.StockOut AS TotalOut, "
                       "Stock.Ending AS AvailableStock FROM ("));
    // The stock statement becomes a derived table. Its text and parameters are added at this point
    // together, so the placeholders and their values keep the same order.
    s.add(stock::StockPositionStatement(filter));
    s.add(QStringLiteral(") Stock INNER JOIN vw_ProductsInfo v ON v.ProductID = Stock.ProductID "
                         "WHERE v.ProductID > 0 "
                         "ORDER BY v.ProductTitle, v.ProductID"));
    // Queried before the grid is emptied: if this throws, the rows shown and loaded_ are still
    // those of the last load and still belong together.
    db::RecordSet rows = conn().query(s);
    Grid->setRows(1);
    loaded_.clear();
    stock::AppendProductRows(Grid, rows, [this, &rows](int r, qint64 product) {
        const QString discontinue = flagText(rows.value(QStringLiteral("Discontinue")));
        const QString display = flagText(rows.value(QStringLiteral("DisplayInOrder")));
        Grid->setTextMatrix(r, ColID, QString::number(product));
        Grid->setTextMatrix(r, ColTitle, rows.text(QStringLiteral("ProductTitle")));
        Grid->setTextMatrix(r, ColDiscontinue, discontinue);
        Grid->setTextMatrix(r, ColDisplay, display);
        Grid->setTextMatrix(r, ColStock,
                            ui::plainNumber(rows.number(QStringLiteral("AvailableStock"))));
        // The very texts written to the cells are kept, so a row the clerk leaves alone compares
        // equal on update.
        loaded_.insert(product, {discontinue, display});
    });
    stock::ShowFoundRows(Grid, StatusBar1);
    focusProduct();
}

void frm_ProductOrderInfo::ToggleFlag(int row, int column) {
    // Row 0 is the header, and the columns other than the two flags do not react. Nothing is
    // written to the database here; toggling a cell twice brings back the text as read, and it no
    // longer counts as changed.
    if (row < 1 || row >= Grid->rows() || (column != ColDiscontinue && column != ColDisplay))
        return;
    const QString text = Grid->textMatrix(row, column);
    if (text == kTrue)
        Grid->setTextMatrix(row, column, kFalse);
    else if (text == kFalse)
        Grid->setTextMatrix(row, column, kTrue);
}

// ---- update status ---------------------------------------------------------------------------

// Writes only the flags the clerk toggled, so that a change another workstation made to a row,
// or to the other flag of a row, stays; a row whose flags are stored otherwise than shown (a
// product discontinued at another workstation meanwhile) refuses the update, naming it, with
// nothing written and the row shown as it is stored.
void frm_ProductOrderInfo::SaveOrderFlags() {
    if (Grid->rows() <= 1) {
        ui::msgInformation(QStringLiteral("Sorry, No Data Found to update..."), QString(), this);
        focusProduct();
        return;
    }
    try {
        // Opened inside the try block, so an exception destroys the transaction object before a
        // handler runs. The handlers therefore show their messages and read again outside it.
        db::Transaction tx(conn(), db::Transaction::Save);
        struct Toggled {
            qint64 product;
            // An empty optional means the flag was not toggled and stays out of the UPDATE; one
            // holding false means it was toggled to False. Testing the optional asks whether it is
            // set, and dereferencing it gives the new value.
            std::optional<bool> discontinue;
            std::optional<bool> display;
        };
        QList<Toggled> toggled;
        QList<qint64> products;
        for (int r = 1; r < Grid->rows(); ++r) {
            const qint64 product = Grid->textMatrix(r, ColID).toLongLong();
            const std::pair<QString, QString> was = loaded_.value(product);
            const QString discontinue = Grid->textMatrix(r, ColDiscontinue).trimmed();
            const QString display = Grid->textMatrix(r, ColDisplay).trimmed();
            Toggled t{product, std::nullopt, std::nullopt};
            // A row read as False and True that now shows True and True gets discontinue set to
            // true and display left empty. A row with neither set is skipped below and is not
            // locked.
            if (discontinue != was.first)
                t.discontinue = discontinue == kTrue;
            if (display != was.second)
                t.display = display == kTrue;
            if (!t.discontinue && !t.display)
                continue;
            toggled.append(t);
            products << product;
        }
        // The products' locks first, ids ascending, as a document's save takes them before it
        // writes a product's row: the two wait for each other, never deadlock. Then each row as it
        // is stored now, which must be the row shown.
        db::lockRows(conn(), QStringLiteral("gen_ProductsInfo"), products);
        // Read after the locks are taken, so that a save which takes the same locks can't change
        // the flags between this comparison and the writes.
        const QHash<qint64, std::pair<QString, QString>> stored = storedFlags(products);
        for (const Toggled& t : std::as_const(toggled)) {
            const QString title = titleShown(t.product);
            const auto now = stored.constFind(t.product);
            if (now == stored.cend())
                throw inventory_master::ProductChanged(t.product, title, true);
            // Both flags are compared, not just the toggled one. With False and False shown and
            // the first toggled, a stored False and True still refuses the update. The whole list
            // is checked before the first write.
            if (*now != loaded_.value(t.product))
                throw inventory_master::ProductChanged(t.product, title);
        }
        for (const Toggled& t : std::as_const(toggled)) {
            // When only display was toggled, to True, this gives SET DisplayInOrder = ? with the
            // values 1 and the product's id. The id goes last because its placeholder follows the
            // SET list. The list can't be empty, as rows without a toggle were not collected.
            QStringList sets;
            QVariantList values;
            if (t.discontinue) {
                sets << QStringLiteral("Discontinue = ?");
                values << (*t.discontinue ? 1 : 0);
            }
            if (t.display) {
                sets << QStringLiteral("DisplayInOrder = ?");
                values << (*t.display ? 1 : 0);
            }
            values << t.product;
            // No row updated means the product is gone. It is refused like one missing from the
            // second reading, and the throw skips the commit for the rows written before it.
            if (conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET %1 WHERE ProductID = ?")
                                   .arg(sets.join(QStringLiteral(", "))),
                               values) == 0)
                throw inventory_master::ProductChanged(t.product, titleShown(t.product), true);
        }
        tx.commit();
    } catch (const inventory_master::ProductChanged& changed) {
        // This handler stands before the general one because the exception names the product whose
        // row must be read again. That reading has its own guard, so a second failure is reported
        // as well.
        formcycle::reportError(QStringLiteral("updating the products"), changed);
        stock::Guarded(QStringLiteral("reading the products"),
                       [&] { showStoredRow(changed.productId()); });
        return;
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("updating the products"), e);
        return;
    }
    ui::msgInformation(QStringLiteral("Products Infomration has been successfully updated...."),
                       QString(), this);
    // The update is committed by now, so a failure from here on is reported as one of reading.
    try {
        LoadOrderGrid();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the products"), e);
    }
}

QHash<qint64, std::pair<QString, QString>>
frm_ProductOrderInfo::storedFlags(const QList<qint64>& products) const {
    QHash<qint64, std::pair<QString, QString>> stored;
    // An update without toggles arrives here with no products and gets an empty result without a
    // query, as there would be nothing to put in the IN list.
    if (products.isEmpty())
        return stored;
    QVariantList ids;
    for (const qint64 id : products)
        ids << id;
    db::Statement s(QStringLiteral(
        "SELECT ProductID, Discontinue, DisplayInOrder FROM gen_ProductsInfo WHERE 1 = 1"));
    s.addIn(QStringLiteral("ProductID"), ids);
    for (db::RecordSet rows = conn().query(s); !rows.eof(); rows.moveNext())
        stored.insert(rows.integer(QStringLiteral("ProductID")),
                      {flagText(rows.value(QStringLiteral("Discontinue"))),
                       flagText(rows.value(QStringLiteral("DisplayInOrder")))});
    return stored;
}

int frm_ProductOrderInfo::rowOf(qint64 product) const {
    // Starts below the header, which is why 0 is free to mean none. Rows are looked up by product
    // each time because showStoredRow may remove one and shift those after it.
    for (int r = 1; r < Grid->rows(); ++r)
        if (Grid->textMatrix(r, ColID).toLongLong() == product)
            return r;
    return 0;
}

QString frm_ProductOrderInfo::titleShown(qint64 product) const {
    const int r = rowOf(product);
    return r > 0 ? Grid->textMatrix(r, ColTitle) : QString();
}

void frm_ProductOrderInfo::showStoredRow(qint64 product) {
    const int r = rowOf(product);
    if (r == 0)
        return;
    const QHash<qint64, std::pair<QString, QString>> stored = storedFlags({product});
    // The table's removeRow counts without the header, hence r - 1. The entry in loaded_ goes with
    // the row, so the two keep listing the same products.
    if (!stored.contains(product)) {
        // Deleted meanwhile: no longer listed.
        Grid->removeRow(r - 1);
        loaded_.remove(product);
        return;
    }
    const std::pair<QString, QString> flags = stored.value(product);
    // The clerk's toggle gives way to the stored flags here. As loaded_ gets the same texts, the
    // row then counts as untouched, and the flag has to be clicked again to be changed.
    Grid->setTextMatrix(r, ColDiscontinue, flags.first);
    Grid->setTextMatrix(r, ColDisplay, flags.second);
    loaded_.insert(product, flags);
}

// ---- print -----------------------------------------------------------------------------------

QString frm_ProductOrderInfo::criteriaText() const {
    return stock::CategoryProductCriteria(dbc_Category, dbc_Product, gDailyDate);
}

db::Statement frm_ProductOrderInfo::OrderReportStatement() const {
    const stock::StockFilter filter = stockFilter();
    // The purchase lines are taken up to but not including the day after, so lines with a time of
    // day on the working date count. For a working date of 15 March, a line of 15 March 18:30 is
    // before 16 March and is included.
    const QDate dayAfter = gDailyDate.addDays(1);
    // Adds the chosen category and product for the given table alias. It must be called while the
    // statement is still inside a WHERE clause, so before GROUP BY or ORDER BY is added.
    const auto narrow = [&filter](db::Statement& s, const QString& table) {
        if (filter.category > 0)
            s.add(QStringLiteral(" AND %1.CategoryID = ?").arg(table), {filter.category});
        if (filter.product > 0)
            s.add(QStringLiteral(" AND %1.ProductID = ?").arg(table), {filter.product});
    };
    // One row for each product to display, with its last purchase, largest and smallest purchase
    // figures, and stock. The outer joins keep products that have none of these; COALESCE turns
    // their missing numbers into 0, while PartyTitle stays null.
    db::Statement s(QStringLiteral(
        "SELECT v.ProductID, v.ProductCode, v.ProductTitle, Purchases.PartyTitle, "
        "COALESCE(Purchases.Quantity, 0) AS Quantity, COALESCE(Purchases.UnitRate, 0) AS UnitRate, "
        "COALESCE(Mini.MinQty, 0) AS MinQty, COALESCE(Mini.MinRate, 0) AS MinRate, "
        "COALESCE(Maxi.MaxQty, 0) AS MaxQty, COALESCE(Maxi.MaxRate, 0) AS MaxRate, "
        "COALESCE(Stock.Opening + Stock.StockIn, 0) AS TotalIn, COALESCE(Stock.StockOut, 0) AS "
        "TotalOut, "
        "COALESCE(Stock.Ending, 0) AS AvailableStock FROM vw_ProductsInfo v"));
    // The session's purchase lines of the period: their largest and smallest quantity and rate,
    // each taken on its own (they may come from different lines).
    for (const auto& [name, fn, qty, rate] : {std::tuple{"Maxi", "MAX", "MaxQty", "MaxRate"},
                                              std::tuple{"Mini", "MIN", "MinQty", "MinRate"}}) {
        // Run once with MAX and once with MIN. For purchases of 10 at a rate of 50 and 40 at a
        // rate of 45, the first pass gives quantity 40 and rate 50, the second 10 and 45.
        s.add(
            QStringLiteral(
                " LEFT OUTER JOIN (SELECT d.ProductID, %1(d.Quantity) AS %2, %1(d.UnitRate) AS %3 "
                "FROM vw_StockDetail d WHERE d.Type = 'PURCHASE' AND d.SessionID = ? "
                "AND d.SalesDate >= ? AND d.SalesDate < ?")
                .arg(QLatin1String(fn), QLatin1String(qty), QLatin1String(rate)),
            {gCurrentSessionID, gSessionFrom, dayAfter});
        narrow(s, QStringLiteral("d"));
        s.add(QStringLiteral(" GROUP BY d.ProductID) %1 ON %1.ProductID = v.ProductID")
                  .arg(QLatin1String(name)));
    }
    // The last purchase, kept only when it lies in the current session.
    s.add(QStringLiteral(" LEFT OUTER JOIN ("));
    s.add(stock::LatestPurchasesStatement(gCurrentSessionID, filter));
    s.add(QStringLiteral(") Purchases ON Purchases.ProductID = v.ProductID LEFT OUTER JOIN ("));
    // The same filter as for the purchases above, though without the onlyWithRows setting that
    // LoadOrderGrid adds for the grid.
    s.add(stock::StockPositionStatement(filter));
    s.add(QStringLiteral(
        ") Stock ON Stock.ProductID = v.ProductID WHERE v.ProductID > 0 AND v.DisplayInOrder = 1"));
    narrow(s, QStringLiteral("v"));
    s.add(QStringLiteral(" ORDER BY v.ProductTitle, v.ProductID"));
    return s;
}

void frm_ProductOrderInfo::PrintOrderList() {
    // The report reads the stored flags, so toggles in the grid show in print after Update Status
    // has written them.
    const db::Statement s = OrderReportStatement();
    report::PrintJob job;
    job.sql = s.sql;
    job.params = s.params;
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("StockAnalysis"));
    };
    job.title = QStringLiteral("Product Purchase Order Report");
    job.parameters = {gCompanyName, criteriaText(), gLetterHeadFooter};
    frame::runWindowPrint(job, this, Cmd_Print);
}
