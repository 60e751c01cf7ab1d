/*
 * Lists products with their rates and opening stock in an editable grid, stores the cells typed
 * over, deletes a product and prints a rate list. The group, category and product combos narrow
 * both the grid and the print. LoadRateGrid fills the grid and keeps each row as stored in
 * loaded_; an update compares the two as text, cell by cell, so stored values are always formatted
 * by storedCells. The update and the delete each lock their products and check again inside a
 * transaction before writing. A new choice in a combo empties the grid and loaded_ together.
 */
#include "stock/frm_ProductRatesInfo.h"

#include "frame/DeleteGuard.h"
#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "inventory_master/ProductChanged.h"
#include "ledger/OpeningBalances.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "stock/OpeningStock.h"
#include "stock/StockWindows.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <cmath>

namespace {

using formcycle::conn;
using formcycle::makeButton;

using Col = frm_ProductRatesInfo::Column;

// A null rate becomes an empty cell, distinct from a stored 0. Left alone, the cell compares equal
// on update, so the null is not replaced by a number.
QString rateCell(const QVariant& v) {
    return v.isNull() ? QString() : ui::plainNumber(v.toDouble());
}

// A code cell read as the look-ups read codes: a whole number, or nothing.
std::optional<qint64> wholeCode(const QString& text) {
    bool ok = false;
    // Text such as 12a or 1.5, an empty cell and a number beyond 64 bits all give nothing. Codes
    // are compared as numbers, so 007 and 7 are the same code.
    const qint64 code = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

// Takes out line breaks and outer spaces. checkGrid tests a title in this same form, so one made
// of blanks is refused and not stored empty.
QString storedTitle(const QString& text) {
    return QString(text).remove(QStringLiteral("\r\n")).trimmed();
}

constexpr const char* kDeleteTitle = "Delete Confirmation";

} // namespace

frm_ProductRatesInfo::frm_ProductRatesInfo(QWidget* parent) : ActivatedWindow(parent) {
    lbl_Caption = ledger::SetUpOpeningWindow(
        this, QStringLiteral("frm_ProductRatesInfo"),
        QStringLiteral(" Products Purchase Sales Rate And Stock Opening Quantity Modifications"),
        QStringLiteral("reportGraphics"),
        QStringLiteral("Product Rates And Stocks Updation Informations"));
    dbc_Group = ui::make<ui::DataCombo>(this, "dbc_Group");
    dbc_Category = ui::make<ui::DataCombo>(this, "dbc_Category");
    dbc_Product = ui::make<ui::DataCombo>(this, "dbc_Product");
    for (ui::DataCombo* combo : {dbc_Group, dbc_Category, dbc_Product})
        combo->setMinimumWidth(ui::twipsToPixels(3000));
    txt_ProductCode = ui::make<QLineEdit>(this, "txt_ProductCode");
    txt_ProductCode->setMaxLength(11);
    txt_ProductCode->setFixedWidth(ui::twipsToPixels(1200));
    txt_DiscPercent = ui::makeAmount(this, "txt_DiscPercent", 6, -1);
    txt_DiscPercent->setFixedWidth(ui::twipsToPixels(800));
    txt_DiscPercent->setToolTip(QStringLiteral("Discount percent"));
    Chk_ShowZeroBalance = ui::make<QCheckBox>(this, "Chk_ShowZeroBalance");
    Chk_ShowZeroBalance->setText(QStringLiteral("Show Zero Open."));
    chk_OrderBy = ui::make<QCheckBox>(this, "chk_OrderBy");
    chk_OrderBy->setText(QStringLiteral("Order By Title"));

    Grid = ui::make<ui::FlexGrid>(this, "Grid");
    // The columns stand in the order in which storedCells lists its values; changing one order
    // means changing the other. ID has width 0 but holds the product's id, by which the rows are
    // found again.
    ui::SetGridColumns(
        Grid, {QStringLiteral("ID"),           0,    1, QStringLiteral("S.No"),         700,  4,
               QStringLiteral("Product Code"), 2000, 4, QStringLiteral("Product Name"), 4500, 1,
               QStringLiteral("P.Rate "),      1200, 4, QStringLiteral("S.Rate A"),     1200, 4,
               QStringLiteral("S.Rate C"),     1200, 4, QStringLiteral("Stock"),        1200, 4});
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Grid->horizontalHeader()->setMinimumHeight(
        static_cast<int>(std::lround(Grid->horizontalHeader()->sizeHint().height() * 1.3)));

    cmd_ShowReport = makeButton(this, "cmd_ShowReport", QStringLiteral("Sho&w Data"));
    Cmd_Update = makeButton(this, "Cmd_Update", QStringLiteral("&Update"));
    Cmd_Print = makeButton(this, "Cmd_Print", QStringLiteral("&Print"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));

    // ID and S.No have no editor. This agrees with SaveRateGrid, which looks for changes from
    // ColCode rightwards.
    txt_Grid =
        new ui::CellEditor(Grid, {{.column = ColCode, .maxLength = 20},
                                  {.column = ColTitle, .maxLength = 50, .align = Qt::AlignLeft},
                                  {.column = ColPRate, .maxLength = 10},
                                  {.column = ColSRateA, .maxLength = 10},
                                  {.column = ColSRateC, .maxLength = 10},
                                  {.column = ColStock, .maxLength = 10}});
    txt_Grid->setOpenOnClick(true);
    txt_Grid->setStoresPlainText(true);
    // The text still being typed has to survive the move to Update, since SaveRateGrid stores it
    // as its first step.
    txt_Grid->setKeepsTextFor({Cmd_Update});
    // With only the header row there is no product to edit.
    txt_Grid->setEnabledWhen([this] { return Grid->rows() > 1; });
    connect(txt_Grid, &ui::CellEditor::leftGrid, this, [this] {
        if (Cmd_Update->isEnabled())
            Cmd_Update->setFocus();
    });

    // No Enter target is given, because the Enter rule described further down sends the code box
    // to showChosenProduct. A code taken from the search list ends in the same method.
    stock::PairProductCode(txt_ProductCode, dbc_Product, nullptr, [this] { showChosenProduct(); });

    connect(dbc_Group, &ui::DataCombo::choiceChanged, this, [this] {
        stock::Guarded(QStringLiteral("loading the categories"), [this] {
            // The dependent boxes are emptied before the lists are read, because PopulateProducts
            // also filters by the chosen category, and one from the old group would narrow the new
            // group's products wrongly. The grid goes last, as its rows belong to the old choice.
            dbc_Category->setEditText(QString());
            txt_ProductCode->clear();
            dbc_Product->setEditText(QString());
            LoadCategories();
            PopulateProducts();
            clearGrid();
        });
    });
    connect(dbc_Category, &ui::DataCombo::choiceChanged, this, [this] {
        stock::Guarded(QStringLiteral("loading the products"), [this] {
            dbc_Product->setEditText(QString());
            PopulateProducts();
            clearGrid();
        });
    });
    // No list depends on the product, so only the rows shown, which no longer match the choice,
    // have to go.
    connect(dbc_Product, &ui::DataCombo::choiceChanged, this, [this] { clearGrid(); });
    connect(cmd_ShowReport, &QPushButton::clicked, this, [this] {
        Grid->setVisible(true);
        stock::Guarded(QStringLiteral("reading the products"), [this] { LoadRateGrid(); });
    });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] { SaveRateGrid(); });
    frame::connectPrintButton(this, Cmd_Print, [this] { PrintRateList(); });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    // A double click on the serial number asks to delete that product. That column has no cell
    // editor, so the gesture doesn't compete with typing. The table's row counts from 0, the
    // grid's from 1, hence row + 1.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == ColSNo)
            DeleteGridProduct(row + 1);
    });

    ui::KeyboardRules::install(this);
    using frame::Cell;
    // The code's caption names the code box, which shares its cell with the discount.
    auto* codeCaption = new QLabel(QStringLiteral("Co&de :"), this);
    codeCaption->setBuddy(txt_ProductCode);
    // After the keyboard rules, so that Enter in the code box and F1 in the grid are seen first.
    describe(
        {.rows = {{{"&Group :", dbc_Group}, {"C&ategory :", dbc_Category}},
                  {Cell::label(codeCaption),
                   Cell::group({{txt_ProductCode, txt_DiscPercent, Cell::text(QStringLiteral("%")),
                                 Cell::space()}}),
                   {"P&roduct :", dbc_Product}},
                  {Cell::text(QString()),
                   Cell::group({{Chk_ShowZeroBalance, chk_OrderBy, Cell::space()}})}},
         .buttons = {cmd_ShowReport, Cmd_Update, Cmd_Print, cmd_Close},
         .keys = {.enter = {{.field = txt_ProductCode, .runs = [this] { showChosenProduct(); }}},
                  .keys = {{.control = Grid, .key = Qt::Key_F1, .runs = [this] {
                                stock::SelectSearchedProduct(Grid, ColID);
                            }}}}});

    resize(ui::twipsToPixels(13200), ui::twipsToPixels(8400));
}

frm_ProductRatesInfo::~frm_ProductRatesInfo() {
    ledger::DetachFromWindow(
        this, {txt_Grid, Grid, txt_ProductCode, dbc_Group, dbc_Category, dbc_Product});
}

// ---- activation ------------------------------------------------------------------------------

void frm_ProductRatesInfo::focusCode() {
    stock::FocusIfEnabled(txt_ProductCode);
}

void frm_ProductRatesInfo::firstActivation() {
    stock::RunFirstActivation(
        this, [this] { FillFilterLists(); }, [this] { focusCode(); });
}

void frm_ProductRatesInfo::FillFilterLists() {
    {
        // Without the blockers, each fill could run the handlers of choiceChanged and read the
        // lists again. The order matters: the group chosen by LoadGroups narrows the categories,
        // and both narrow the products.
        const QSignalBlocker g(dbc_Group), c(dbc_Category), p(dbc_Product);
        LoadGroups();
        LoadCategories();
        PopulateProducts();
    }
    StatusBar1->showMessage(
        QStringLiteral("Products Purchase Sales Rates Updation Information..."));
}

void frm_ProductRatesInfo::LoadGroups() {
    // The order is descending, so index 0 holds the last title: of Drinks, Sweets and Tobacco,
    // Tobacco is chosen. The window thus opens narrowed to one group, unless there are none.
    dbc_Group->fill(
        conn(),
        QStringLiteral("SELECT GroupID, GroupTitle FROM gen_GroupInfo ORDER BY GroupTitle DESC"),
        {}, QStringLiteral("GroupTitle"), QStringLiteral("GroupID"));
    // The last title in alphabetical order is chosen.
    if (dbc_Group->count() > 0)
        dbc_Group->setCurrentIndex(0);
}

void frm_ProductRatesInfo::LoadCategories() {
    db::Statement s(QStringLiteral("SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo"));
    if (dbc_Group->hasChoice())
        s.add(QStringLiteral(" WHERE GroupID = ?"), {dbc_Group->boundId()});
    s.add(QStringLiteral(" ORDER BY CategoryTitle"));
    dbc_Category->setRowSource(conn().query(s), QStringLiteral("CategoryTitle"),
                               QStringLiteral("CategoryID"));
}

void frm_ProductRatesInfo::PopulateProducts() {
    // The condition that is always true lets each filter begin with AND, whether one, both or
    // neither applies.
    db::Statement s(
        QStringLiteral("SELECT ProductID, ProductTitle FROM gen_ProductsInfo WHERE 1 = 1"));
    if (dbc_Group->hasChoice())
        s.add(QStringLiteral(" AND GroupID = ?"), {dbc_Group->boundId()});
    if (dbc_Category->hasChoice())
        s.add(QStringLiteral(" AND CategoryID = ?"), {dbc_Category->boundId()});
    s.add(QStringLiteral(" ORDER BY ProductTitle"));
    dbc_Product->setRowSource(conn().query(s), QStringLiteral("ProductTitle"),
                              QStringLiteral("ProductID"));
}

// Both go together: checkGrid skips the products found in loaded_, so entries left behind for rows
// no longer listed would hide a clash of codes.
void frm_ProductRatesInfo::clearGrid() {
    Grid->setRows(1);
    loaded_.clear();
}

// ---- show data -------------------------------------------------------------------------------

QString frm_ProductRatesInfo::filterConditions(QVariantList& params) const {
    // Adds a condition and its value in the same step, so the placeholders and params keep one
    // order. The caller's text must already be in a WHERE clause, with the values of its earlier
    // placeholders in params. The columns are named by vw_ProductsInfo, so the caller must select
    // from that view without giving it an alias.
    QString where;
    if (dbc_Group->hasChoice()) {
        where += QStringLiteral(" AND vw_ProductsInfo.GroupID = ?");
        params << dbc_Group->boundId();
    }
    if (dbc_Category->hasChoice()) {
        where += QStringLiteral(" AND vw_ProductsInfo.CategoryID = ?");
        params << dbc_Category->boundId();
    }
    if (dbc_Product->hasChoice()) {
        where += QStringLiteral(" AND vw_ProductsInfo.ProductID = ?");
        params << dbc_Product->boundId();
    }
    return where;
}

void frm_ProductRatesInfo::LoadRateGrid() {
    const double discount = txt_DiscPercent->value();
    QVariantList params;
    // The proposal is rounded by the database, halves away from zero on both engines (a
    // NUMERIC rounds so on each; a floating value may not).
    QString sql = QStringLiteral("SELECT vw_ProductsInfo.ProductID, vw_ProductsInfo.ProductCode, "
                                 "vw_ProductsInfo.ProductTitle, vw_ProductsInfo.UnitPrice, "
                                 "vw_ProductsInfo.SalePrice, vw_ProductsInfo.SalePrice2, ");
    if (discount > 0) {
        // With a discount, the rate proposed as S.Rate A comes from SalePrice, the column shown as
        // S.Rate C. For a SalePrice of 155 and 10 percent, 155 - 15.5 is 139.5, which rounds to
        // 140.
        sql += QStringLiteral("ROUND(CAST(vw_ProductsInfo.SalePrice - vw_ProductsInfo.SalePrice * "
                              "? / 100 AS NUMERIC), 0)");
        // The discount's placeholder is in the select list, ahead of the session's in the join, so
        // its value must be appended first.
        params << discount;
    } else {
        sql += QStringLiteral("vw_ProductsInfo.SalePrice2");
    }
    // The session is tested in the join and not in the WHERE clause. There it would drop the
    // products that have no balance row in this session; here they stay listed with an opening of
    // 0.
    sql += QStringLiteral(
        " AS ProposedSalePrice2, COALESCE(StockBalances.OpeningBal, 0) AS OpeningBal "
        "FROM vw_ProductsInfo LEFT OUTER JOIN StockBalances ON vw_ProductsInfo.ProductID = "
        "StockBalances.ProductID AND StockBalances.SessionID = ? WHERE 1 = 1");
    params << gCurrentSessionID;
    sql += filterConditions(params);
    // Ticked, the list is limited to products whose opening is zero or that have no balance row;
    // unticked, it shows them along with the others.
    if (Chk_ShowZeroBalance->isChecked())
        sql += QStringLiteral(" AND COALESCE(StockBalances.OpeningBal, 0) = 0");
    // ProductID settles the order between equal titles or codes, so the list doesn't change order
    // from one load to the next.
    sql += chk_OrderBy->isChecked()
               ? QStringLiteral(" ORDER BY vw_ProductsInfo.ProductTitle, vw_ProductsInfo.ProductID")
               : QStringLiteral(" ORDER BY vw_ProductsInfo.ProductCode, vw_ProductsInfo.ProductID");
    // The query comes before clearGrid, so a failure leaves the rows shown and loaded_ as they
    // were, still matching each other.
    db::RecordSet rows = conn().query(sql, params);
    clearGrid();
    int number = 0;
    stock::AppendProductRows(Grid, rows, [&](int r, qint64 product) {
        const QStringList stored = storedCells(rows, ++number);
        // A proposed rate A differs from the stored one, so Update writes it.
        QStringList cells = stored;
        // Only the grid gets the proposal, while loaded_ keeps the stored rate. With 150 stored
        // and 140 proposed, the cell differs from loaded_ just as if the user had typed 140.
        cells[ColSRateA] = rateCell(rows.value(QStringLiteral("ProposedSalePrice2")));
        for (int c = 0; c < cells.size(); ++c)
            Grid->setTextMatrix(r, c, cells.at(c));
        loaded_.insert(product, stored);
    });
    stock::ShowFoundRows(Grid, StatusBar1);
    focusCode();
}

// Turns a record into the texts of a grid row, one for each column from ID to Stock. SalePrice2
// comes before SalePrice because S.Rate A stands left of S.Rate C. LoadRateGrid and readStored
// both use it, so equal values give equal texts.
QStringList frm_ProductRatesInfo::storedCells(const db::RecordSet& row, int number) {
    return {row.text(QStringLiteral("ProductID")),
            QString::number(number),
            row.text(QStringLiteral("ProductCode")),
            row.text(QStringLiteral("ProductTitle")),
            rateCell(row.value(QStringLiteral("UnitPrice"))),
            rateCell(row.value(QStringLiteral("SalePrice2"))),
            rateCell(row.value(QStringLiteral("SalePrice"))),
            rateCell(row.value(QStringLiteral("OpeningBal")))};
}

QHash<qint64, QStringList> frm_ProductRatesInfo::readStored(const QList<qint64>& products) const {
    QHash<qint64, QStringList> stored;
    // Without products there is nothing to put in the IN list, so the query is skipped. This is
    // the case when an update finds no cell typed over.
    if (products.isEmpty())
        return stored;
    QVariantList ids;
    for (const qint64 id : products)
        ids << id;
    db::Statement s(
        QStringLiteral("SELECT p.ProductID, p.ProductCode, p.ProductTitle, p.UnitPrice, "
                       "p.SalePrice2, p.SalePrice, COALESCE(b.OpeningBal, 0) AS OpeningBal "
                       "FROM gen_ProductsInfo p LEFT OUTER JOIN StockBalances b ON b.ProductID = "
                       "p.ProductID AND b.SessionID = ? WHERE 1 = 1"),
        {gCurrentSessionID});
    s.addIn(QStringLiteral("p.ProductID"), ids);
    db::RecordSet rows = conn().query(s);
    // The serial number is passed as 0 because it belongs to the grid and not to the product;
    // whoever uses these rows must leave that column out.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        stored.insert(rows.integer(QStringLiteral("ProductID")), storedCells(rows, 0));
    return stored;
}

void frm_ProductRatesInfo::showStoredRow(qint64 product) {
    // Finds the product's grid row; 0 means none, as row 0 is the header.
    const int r = [&] {
        for (int row = 1; row < Grid->rows(); ++row)
            if (Grid->textMatrix(row, ColID).toLongLong() == product)
                return row;
        return 0;
    }();
    if (r == 0)
        return;
    // A product that is no longer stored has no entry, and value() then gives an empty list, which
    // is how a deletion is recognised here.
    const QStringList stored = readStored({product}).value(product);
    if (stored.isEmpty()) {
        // Deleted meanwhile: no longer listed.
        Grid->removeRow(r - 1);
        loaded_.remove(product);
        // The rows after the removed one move up, so the serial numbers are written again from 1
        // without a gap.
        for (int row = 1; row < Grid->rows(); ++row)
            Grid->setTextMatrix(row, ColSNo, QString::number(row));
        return;
    }
    const QSignalBlocker block(Grid);
    // Starts at the code, leaving ID and S.No as shown. What the user typed in this row gives way
    // to the stored values; the other rows keep their typed cells.
    for (int c = ColCode; c < stored.size(); ++c)
        Grid->setTextMatrix(r, c, stored.at(c));
    // The stored row carries 0 as its serial number, so the one shown is put in its place. With
    // loaded_ equal to the cells, the row counts as untouched again.
    QStringList kept = stored;
    kept[ColSNo] = Grid->textMatrix(r, ColSNo);
    loaded_.insert(product, kept);
}

// ---- update ----------------------------------------------------------------------------------

QString frm_ProductRatesInfo::checkGrid(int& badRow) const {
    QHash<qint64, int> codes; // code -> grid row, for the listed products
    for (int r = 1; r < Grid->rows(); ++r) {
        // Set ahead of the tests, so a refusal below leaves the caller with the line to go to. It
        // returns to 0 at the end, when nothing was refused.
        badRow = r;
        const QString line = QString::number(r);
        const std::optional<qint64> code = wholeCode(Grid->textMatrix(r, ColCode));
        if (!code)
            return QStringLiteral("Product Code of line %1 must be a whole number.").arg(line);
        // The typed codes are compared with each other, not with the stored ones. Two lines that
        // swap codes 10 and 11 pass, while a second line with 10 is refused.
        if (codes.contains(*code))
            return QStringLiteral("Product Code %1 is already used by another product.").arg(*code);
        codes.insert(*code, r);
        if (storedTitle(Grid->textMatrix(r, ColTitle)).isEmpty())
            return QStringLiteral("Product Name of line %1 is missing.").arg(line);
        // The opening stock is not among the columns tested for a negative number.
        for (int c : {int(ColPRate), int(ColSRateA), int(ColSRateC)}) {
            if (ui::leadingNumber(Grid->textMatrix(r, c)) < 0)
                return QStringLiteral("Rates of line %1 can't be negative.").arg(line);
        }
    }
    // A code held by a product that is not listed, or by a listed one that gives it up only
    // in another row: every product's code as it will stand after the update.
    db::RecordSet held =
        conn().query(QStringLiteral("SELECT ProductID, ProductCode FROM gen_ProductsInfo"));
    for (held.moveFirst(); !held.eof(); held.moveNext()) {
        const qint64 product = held.value(QStringLiteral("ProductID")).toLongLong();
        // The listed products were judged above by the codes typed, and their stored codes may be
        // on the way out. If one listed product moves from 15 to 16 and another takes 15, the
        // stored 15 must not count against it.
        if (loaded_.contains(product))
            continue;
        // A stored code that is not a whole number can't equal a typed one, so it is passed over.
        const std::optional<qint64> code = wholeCode(held.text(QStringLiteral("ProductCode")));
        if (code && codes.contains(*code)) {
            // The stored product has no line of its own here, so the user is led to the listed
            // line that claims its code.
            badRow = codes.value(*code);
            return QStringLiteral("Product Code %1 is already used by another product.").arg(*code);
        }
    }
    badRow = 0;
    return QString();
}

void frm_ProductRatesInfo::SaveRateGrid() {
    // The cell still being typed is part of what the user updates.
    txt_Grid->storeOpen();
    if (Grid->rows() <= 1) {
        ui::msgInformation(QStringLiteral("Sorry, No Data Found to update..."), QString(), this);
        focusCode();
        return;
    }
    if (!ui::msgQuestion(
            QStringLiteral(
                "Are you sure you want to update selected Products Rates information..."),
            QString(), this, ui::MessageIcon::Information)) {
        focusCode();
        return;
    }
    try {
        int badRow = 0;
        // Checked before the transaction is opened, so no lock is held while the refusal's message
        // waits for an answer. Nothing has been written at this point.
        const QString refusal = checkGrid(badRow);
        if (!refusal.isEmpty()) {
            ui::msgInformation(refusal, QString(), this);
            Grid->setCurrentCell(badRow - 1, ColCode);
            Grid->setFocus();
            return;
        }
        {
            // The block ends before the success message, so neither the busy state nor the
            // transaction lasts while that box is open. An exception ends both before its handler
            // runs.
            formcycle::MainWindowBusy busy;
            db::Transaction tx(conn(), db::Transaction::Save);
            // An opening typed over is the current session's.
            frame::HoldCurrentSession(conn(), gCurrentSessionID, frame::SessionWrite::Change);
            // The rows typed over, each with the columns that were: the others are never
            // written, so a change made elsewhere to them stays.
            struct Typed {
                qint64 product;
                // The whole row is kept, not just the changed cells, because writing an opening
                // also needs the purchase rate, which may be untouched.
                QStringList cells;
                // The grid columns whose text differs from loaded_; they decide which database
                // columns are written.
                QList<int> columns;
            };
            QList<Typed> typed;
            QList<qint64> products;
            for (int r = 1; r < Grid->rows(); ++r) {
                const qint64 product = Grid->textMatrix(r, ColID).toLongLong();
                const QStringList was = loaded_.value(product);
                Typed t{product, {}, {}};
                for (int c = 0; c < Grid->cols(); ++c) {
                    t.cells << Grid->textMatrix(r, c);
                    // Differences count from the code onwards, since ID and S.No are not the
                    // product's data. A row loaded with rates 100 and 140 and now showing 100 and
                    // 135 yields just the second column. Text typed back to what it was yields
                    // none.
                    if (c >= ColCode && c < was.size() && t.cells.at(c) != was.at(c))
                        t.columns << c;
                }
                if (t.columns.isEmpty())
                    continue;
                typed.append(t);
                products << product;
            }
            // The products' locks first, ids ascending, as a document's save takes them before
            // it reads their stock or writes their prices: the two wait for each other, never
            // deadlock, whatever order the grid lists them in. Then each row as it is stored
            // now, which must be the row shown.
            db::lockRows(conn(), QStringLiteral("gen_ProductsInfo"), products);
            const QHash<qint64, QStringList> stored = readStored(products);
            for (const Typed& t : std::as_const(typed)) {
                // The title as loaded, so that the message names the product as it was listed,
                // even when the user has typed a new title over it.
                const QString title = loaded_.value(t.product).value(ColTitle);
                const auto now = stored.constFind(t.product);
                if (now == stored.cend())
                    throw inventory_master::ProductChanged(t.product, title, true);
                // mid(ColCode) leaves out ID and S.No; readStored numbers its rows 0, so the
                // serial numbers would differ each time. The remaining columns are all compared,
                // so a title changed elsewhere refuses a row in which only a rate was typed. The
                // check covers all typed rows before the first write.
                if (now->mid(ColCode) != loaded_.value(t.product).mid(ColCode))
                    throw inventory_master::ProductChanged(t.product, title);
            }
            QList<std::pair<qint64, QString>> lowered;
            for (const Typed& t : std::as_const(typed)) {
                const auto number = [&t](int c) { return ui::leadingNumber(t.cells.at(c)); };
                // S.Rate A is stored in SalePrice2 and S.Rate C in SalePrice. Stock has no entry
                // because it is kept in StockBalances, which is why the loop below passes over it.
                static const QHash<int, QString> kColumnOf{
                    {ColCode, QStringLiteral("ProductCode")},
                    {ColTitle, QStringLiteral("ProductTitle")},
                    {ColPRate, QStringLiteral("UnitPrice")},
                    {ColSRateA, QStringLiteral("SalePrice2")},
                    {ColSRateC, QStringLiteral("SalePrice")}};
                QStringList sets;
                QVariantList values;
                for (const int c : t.columns) {
                    if (c == ColStock)
                        continue;
                    sets << kColumnOf.value(c) + QStringLiteral(" = ?");
                    // checkGrid has refused lines without a whole-number code, and the cells have
                    // not changed since, so the optional holds a value here.
                    if (c == ColCode)
                        values << *wholeCode(t.cells.at(c));
                    else if (c == ColTitle)
                        values << storedTitle(t.cells.at(c));
                    else
                        values << number(c);
                }
                // A row in which only the stock was typed over has no column to set, and an UPDATE
                // with an empty SET list would not be valid SQL.
                if (!sets.isEmpty()) {
                    values << t.product;
                    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET %1 WHERE "
                                                  "ProductID = ?")
                                       .arg(sets.join(QStringLiteral(", "))),
                                   values);
                }
                // The opening only when its own cell was typed over, valued at the purchase rate
                // shown: an untouched opening stays as it is stored (a carried-over one, one
                // raised at another workstation); a product without its row in the session
                // gets one.
                if (t.columns.contains(ColStock)) {
                    // Only a lowered opening is noted for the check after the loop: from 10 to 4
                    // it is added, from 10 to 15 it is not. The old figure comes from loaded_,
                    // which was found equal to the stored row under the lock.
                    const double was = ui::leadingNumber(loaded_.value(t.product).at(ColStock));
                    stock::WriteOpeningStock(conn(), gCurrentSessionID, t.product,
                                             {number(ColStock), number(ColPRate)});
                    if (number(ColStock) < was)
                        lowered.append({t.product, loaded_.value(t.product).at(ColTitle)});
                }
            }
            // Runs after all rows are written, so it can see the new openings, and before the
            // commit, so an exception from it leaves the whole update uncommitted.
            stock::RefuseShortOpenings(conn(), gCurrentSessionID, lowered);
            tx.commit();
        }
    } catch (const inventory_master::ProductChanged& changed) {
        formcycle::reportError(QStringLiteral("updating the products"), changed);
        // The refused row is read again under its own guard, so that a failure while reading is
        // reported and doesn't escape from the handler.
        stock::Guarded(QStringLiteral("reading the products"),
                       [&] { showStoredRow(changed.productId()); });
        return;
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("updating the products"), e);
        return;
    }
    ui::msgInformation(QStringLiteral("Products Infomration has been successfully updated...."),
                       QString(), this);
    {
        // The code box is brought in line with the chosen product with its signals held back, so
        // that this doesn't count as a code being typed.
        const QSignalBlocker block(txt_ProductCode);
        txt_ProductCode->setText(
            dbc_Product->hasChoice() ? GetProductCodeByID(dbc_Product->boundId()) : QString());
    }
    // Cleared before the reload, so the list shows the rates as they were saved. With 10 percent
    // still there, a SalePrice of 155 would propose 140 again, even where the user had typed and
    // saved 135.
    txt_DiscPercent->clear();
    try {
        LoadRateGrid();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the products"), e);
    }
}

// ---- delete ----------------------------------------------------------------------------------

void frm_ProductRatesInfo::DeleteGridProduct(int row) {
    // Row 0 is the header and has no product, so the delete accepts rows from 1 to the last.
    if (row < 1 || row >= Grid->rows())
        return;
    const qint64 product = Grid->textMatrix(row, ColID).toLongLong();
    const QString title = QLatin1String(kDeleteTitle);
    // The refusal a guard gives now, on `c`; empty when the delete may go on.
    const auto refusal = [product](db::Connection& c, bool& critical) -> QString {
        // The flag goes with the text returned: references found in other tables leave it false,
        // and the two tests below set it true, which gives their message the delete title in show.
        critical = false;
        const QString referred = ReferencesMessage(c, QStringLiteral("gen_ProductsInfo"),
                                                   QStringLiteral("ProductID"), product);
        if (!referred.isEmpty())
            return referred;
        critical = true;
        // Counts openings in any session, not just the current one, so a product with a non-zero
        // opening from an earlier session is refused too.
        if (c.scalar(
                 QStringLiteral(
                     "SELECT COUNT(*) FROM StockBalances WHERE ProductID = ? AND OpeningBal <> 0"),
                 {product}, 0)
                .toInt() > 0)
            return QStringLiteral(
                "This Product Have Some Opening Stock. First Delete its Opening Stock from Stock "
                "Opening Balances Form and Then Try Again Later..... ");
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE ProductID = ?"),
                     {product}, 0)
                .toInt() > 0)
            return QStringLiteral("This Product is Used in Inventory System Vouchers...");
        return QString();
    };
    const auto show = [this, &title](const QString& message, bool critical) {
        if (critical)
            ui::msgCritical(message, title, this);
        else
            ui::msgCritical(message, QString(), this);
    };
    try {
        bool critical = false;
        // The first pass spares the user a question about a delete that would be refused anyway.
        // It takes no lock, so its answer may be out of date by the time the user has replied.
        QString refused = refusal(conn(), critical);
        if (!refused.isEmpty()) {
            show(refused, critical);
            return;
        }
        if (!ui::msgQuestion(
                QStringLiteral("Are you sure you want to Delete this Product Record..."), title,
                this, ui::MessageIcon::Critical, ui::MessageAnswer::No))
            return;
        {
            db::Transaction tx(conn(), db::Transaction::Save);
            // Asked again inside the delete, under the product's lock (which a document's save
            // holds while it writes lines of the product), so that nothing written since the
            // question is lost.
            db::lockRows(conn(), QStringLiteral("gen_ProductsInfo"), {product});
            // And its row, which a save naming the product in its header holds too.
            db::lockStoredRow(conn(), QStringLiteral("gen_ProductsInfo"),
                              QStringLiteral("ProductID"), product, QStringLiteral("ProductID"));
            refused = refusal(conn(), critical);
            if (!refused.isEmpty()) {
                // Rolled back explicitly because the transaction object is still in scope here.
                // Otherwise the locks would be held for as long as the message box stays open.
                tx.rollback();
                show(refused, critical);
                return;
            }
            // The check just passed leaves only balance rows with an opening of zero or null, so
            // no opening quantity is lost. They go before the product, so that no balance is left
            // pointing at a missing one.
            conn().execute(QStringLiteral("DELETE FROM StockBalances WHERE ProductID = ?"),
                           {product});
            conn().execute(QStringLiteral("DELETE FROM gen_ProductsInfo WHERE ProductID = ?"),
                           {product});
            tx.commit();
        }
        // The rows are read again after the transaction's block has ended, which also closes the
        // gap in the serial numbers.
        LoadRateGrid();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("deleting the product"), e);
    }
}

// ---- print -----------------------------------------------------------------------------------

QString frm_ProductRatesInfo::criteriaText() const {
    return stock::CategoryProductCriteria(dbc_Category, dbc_Product, gDailyDate);
}

void frm_ProductRatesInfo::PrintRateList() {
    report::PrintJob job;
    QVariantList params;
    // The print follows the same combos and order as the grid but reads the stored rates, so
    // neither cells typed since the last update nor proposed discounts appear in it. The
    // zero-opening box plays no part here. The view is named without an alias, as filterConditions
    // requires.
    job.sql = QStringLiteral("SELECT ProductID, ProductCode, ProductTitle, UnitTitle, UnitPrice, "
                             "SalePrice, SalePrice2 "
                             "FROM vw_ProductsInfo WHERE ProductID > 0") +
              filterConditions(params) +
              (chk_OrderBy->isChecked() ? QStringLiteral(" ORDER BY ProductTitle, ProductID")
                                        : QStringLiteral(" ORDER BY ProductCode, ProductID"));
    job.params = params;
    // The layout is given as a function, so the report is opened when the print routine calls for
    // it and not while the job is being put together.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("ProductsListC"));
    };
    job.title = QStringLiteral("Product Purchase Sale Rate Updation Report");
    job.parameters = {gCompanyName, criteriaText(), gLetterHeadFooter};
    frame::runWindowPrint(job, this, Cmd_Print);
}

// ---- keys ------------------------------------------------------------------------------------

// Enter or a search list in the code box: the chosen product's row shown, or the product combo
// to choose one.
void frm_ProductRatesInfo::showChosenProduct() {
    if (dbc_Product->hasChoice()) {
        // Goes through the button so that its handler shows the grid and reports failures in one
        // place. Qt ignores click() on a disabled button, so nothing is loaded while Show Data is
        // disabled.
        cmd_ShowReport->click();
    } else if (dbc_Product->isEnabled()) {
        dbc_Product->setFocus();
    }
}
