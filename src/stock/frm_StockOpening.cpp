/*
 * Lets the opening quantities and rates of a session's products be typed over in a grid and writes
 * the changed lines back in one transaction. LoadStockGrid fills the grid and, beside it, loaded_,
 * which keeps the figures as read, keyed by product. Typing changes the grid alone; SaveStockGrid
 * then compares grid with loaded_ to find what was typed, and loaded_ with the stored rows to find
 * what changed elsewhere. Grid and loaded_ must therefore be refilled together. A line refused by
 * the save is reread on its own through showStoredLine, so the other typed lines survive.
 */
#include "stock/frm_StockOpening.h"

#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "inventory_master/ProductChanged.h"
#include "ledger/OpeningBalances.h"
#include "ledger/OpeningGrid.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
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
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <cmath>

namespace {

using formcycle::conn;

// The values are grid positions and must follow the order of the column list given to
// SetGridColumns. ColProduct has width 0: it is not for the user, but it ties a grid row to its
// product in loaded_ and in the save.
enum StockColumn {
    ColProduct = 0,
    ColCode = 1,
    ColTitle = 2,
    ColQuantity = 3,
    ColRate = 4,
    ColAmount = 5
};

// The columns every statement of the window reads.
const QString kStockColumns = QStringLiteral(
    "SELECT StockBalances.StockBalancesID, StockBalances.SessionID, StockBalances.ProductID, "
    "gen_ProductsInfo.ProductCode, gen_ProductsInfo.ProductTitle, StockBalances.OpeningBal, "
    "StockBalances.StockIn, StockBalances.StockOut, StockBalances.StockAmount, ");
// Products are the left side, so a product without a StockBalances row comes back with nulls,
// until a WHERE on StockBalances.SessionID drops it.
const QString kStockJoin = QStringLiteral(
    " FROM gen_ProductsInfo LEFT OUTER JOIN StockBalances ON gen_ProductsInfo.ProductID = "
    "StockBalances.ProductID");

// A null gives an empty cell, which keeps it apart from a stored 0. With absolute set the sign is
// lost, so -12.5 shows as 12.5.
QString cellText(const QVariant& v, bool absolute) {
    if (v.isNull())
        return QString();
    return ui::plainNumber(absolute ? std::fabs(v.toDouble()) : v.toDouble());
}

} // namespace

// Signs are kept here although the grid shows rate and amount without them, because the save
// compares these figures with the stored ones.
frm_StockOpening::LoadedLine frm_StockOpening::loadedLine(const db::RecordSet& row) {
    return {row.number(QStringLiteral("OpeningBal")), row.number(QStringLiteral("StockRate")),
            row.number(QStringLiteral("StockAmount"))};
}

db::RecordSet frm_StockOpening::storedLineRows(qint64 session,
                                               const QList<qint64>& products) const {
    QVariantList ids;
    for (const qint64 id : products)
        ids << id;
    db::Statement s(QStringLiteral("SELECT ProductID, OpeningBal, StockRate, StockAmount FROM "
                                   "StockBalances WHERE SessionID = ?"),
                    {session});
    // The result has no fixed order, so a caller with several products must look rows up by
    // ProductID. A product without a row in the session is simply absent, which both callers treat
    // as deleted.
    s.addIn(QStringLiteral("ProductID"), ids);
    return conn().query(s);
}

void frm_StockOpening::showStoredLine(qint64 product) {
    // Row 0 is the caption, so product lines start at 1; removeRow counts without the caption,
    // hence r - 1 below. A product that is not in the grid changes nothing.
    for (int r = 1; r < Grid->rows(); ++r) {
        if (Grid->textMatrix(r, ColProduct).toLongLong() != product)
            continue;
        db::RecordSet row = storedLineRows(chosenSession(), {product});
        if (row.isEmpty()) {
            // Deleted with its product meanwhile: no longer listed.
            Grid->removeRow(r - 1);
            loaded_.remove(product);
        } else {
            row.moveFirst();
            // Keeps the grid from signalling while the line is half restored.
            const QSignalBlocker block(Grid);
            Grid->setTextMatrix(r, ColQuantity,
                                cellText(row.value(QStringLiteral("OpeningBal")), false));
            Grid->setTextMatrix(r, ColRate, cellText(row.value(QStringLiteral("StockRate")), true));
            Grid->setTextMatrix(r, ColAmount,
                                cellText(row.value(QStringLiteral("StockAmount")), true));
            // Has to follow the cells: the next Update measures both the typing and changes made
            // elsewhere against this entry, and with the old one it would refuse the line again.
            loaded_.insert(product, loadedLine(row));
        }
        UpdateStockTotals();
        return;
    }
}

frm_StockOpening::frm_StockOpening(QWidget* parent)
    : ledger::OpeningGridWindow(parent, {.name = QStringLiteral("frm_StockOpening"),
                                         .caption = QStringLiteral(" Stock Opening Balances"),
                                         .pictureKey = QStringLiteral("formGraphicsMedium"),
                                         .headline = QStringLiteral("Stock Opening Balances"),
                                         .texts = {.orderBy = "Order By Product Name",
                                                   .newCaption = "Ne&w",
                                                   .firstTotal = "txt_NetStockIn",
                                                   .firstCaption = "Total Qty :",
                                                   .secondTotal = "txt_NetStockOut",
                                                   .secondCaption = "Total Amount :"},
                                         .what = QStringLiteral("the opening stock"),
                                         .tableName = QStringLiteral("StockBalances"),
                                         .keyColumn = QStringLiteral("StockBalancesID"),
                                         .rightsKey = QStringLiteral("mnuInvStockOpening")}) {
    // Both boxes belong to the base class; these members are just the names under which this class
    // writes its totals.
    txt_NetStockIn = firstTotal();
    txt_NetStockOut = secondTotal();

    // InitStockGrid: the six columns (Quantity wide enough for its caption), the caption row a
    // third higher.
    ui::SetGridColumns(Grid,
                       {QStringLiteral("ID"), 0, 1, QStringLiteral("Code"), 850, 4,
                        QStringLiteral("Product Title"), 4750, 1, QStringLiteral("Quantity"), 900,
                        4, QStringLiteral("Rate"), 850, 4, QStringLiteral("Amount"), 1100, 4});
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A caption row of 24 pixels, for instance, becomes 31 (24 * 1.3 = 31.2, rounded).
    Grid->horizontalHeader()->setMinimumHeight(
        static_cast<int>(std::lround(Grid->horizontalHeader()->sizeHint().height() * 1.3)));

    // Amount has no editor because cellStored derives it from the two columns that do.
    txt_Grid = makeCellEditor({{.column = ColQuantity, .maxLength = 12, .number = true},
                               {.column = ColRate, .maxLength = 12, .number = true}},
                              {cmd_New});
    // Reordering reads the lines again from the database, so the grid then shows stored figures.
    // Errors are caught here because an exception must not leave a slot and pass through Qt's
    // event handling.
    connect(Chk_OrderBy, &QCheckBox::toggled, this, [this] {
        try {
            LoadStockGrid();
        } catch (const std::exception& e) {
            reportReading(e);
        }
    });

    // After the cell editor, so that F1 in the grid is seen first.
    installKeys();

    resize(ui::twipsToPixels(9800), ui::twipsToPixels(8200));
}

frm_StockOpening::~frm_StockOpening() {
    // Done in this destructor, while this class's own members such as loaded_ still exist; they
    // are gone by the time the base destructors run.
    ledger::DetachFromWindow(this, {txt_Grid, Grid, dbc_Session, Chk_OrderBy});
}

// ---- activation ------------------------------------------------------------------------------

bool frm_StockOpening::prepare() {
    // Returns true, after telling the user, when the table has no rows. The table name is put into
    // the text because SQL cannot bind an identifier, so pass nothing but literals.
    const auto missing = [this](const char* table, const char* message) {
        if (conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, 0)
                .toInt() > 0)
            return false;
        ui::msgInformation(QLatin1String(message), QString(), this);
        return true;
    };
    // The second test runs only if the first finds a session, so at most one message appears.
    if (missing("SessionInfo",
                "No Accounting Session is Strarted. Please First Strart A New Session.") ||
        missing("gen_ProductsInfo",
                "No Products is  Defined. Please First Make At least One Product."))
        return false;
    // An empty table is seeded for the current session; rows of other sessions alone are not.
    if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM StockBalances"), {}, 0).toInt() == 0) {
        // Seeding must be whole or not happen: a partly filled table would no longer count as
        // empty and would not be seeded at the next opening.
        db::Transaction tx(conn(), db::Transaction::Save);
        ledger::sp_InsertIntoStockBalances(conn(), gCurrentSessionID);
        tx.commit();
    }
    stb_Message->showMessage(QStringLiteral("Please wait while loading Products Information"));
    return true;
}

QString frm_StockOpening::navigationStatement() const {
    // kStockColumns ends in a comma, so a column has to follow it. Here a constant 0 takes the
    // rate's place; the real rate is read by LoadStockGrid.
    return kStockColumns + QStringLiteral("0 AS StockRate") + kStockJoin;
}

void frm_StockOpening::RefreshSessionView() {
    // Everything shown is emptied before the early return below, so lines of a previously chosen
    // session cannot stay on view.
    txt_NetStockIn->clear();
    txt_NetStockOut->clear();
    Grid->setRows(1);
    loaded_.clear();
    stb_Message->showMessage(QStringLiteral("Stock Opening Balance of Current ") +
                             dbc_Session->currentText());
    if (nav_.recordSet.isEmpty())
        return;
    // The test for 0 is not redundant: if no session were current either, both IDs would be 0 and
    // the second test alone would let entry through. The buttons are only switched off here, not
    // on again.
    if (chosenSession() == 0 || chosenSession() != gCurrentSessionID) {
        cmd_New->setEnabled(false);
        cmd_Edit->setEnabled(false);
    }
    LoadStockGrid();
}

void frm_StockOpening::LoadStockGrid() {
    db::Statement s(kStockColumns +
                    QStringLiteral("StockBalances.StockRate, gen_ProductsInfo.UnitPrice") +
                    kStockJoin);
    // Without a chosen session the filter is left out, and the statement covers the lines of all
    // sessions.
    if (chosenSession() > 0)
        s.add(QStringLiteral(" WHERE StockBalances.SessionID = ?"), {chosenSession()});
    // ProductID settles ties, so products with equal titles keep the same order from one load to
    // the next.
    s.add(
        Chk_OrderBy->isChecked()
            ? QStringLiteral(" ORDER BY gen_ProductsInfo.ProductTitle, gen_ProductsInfo.ProductID")
            : QStringLiteral(" ORDER BY gen_ProductsInfo.ProductCode, gen_ProductsInfo.ProductID"));
    db::RecordSet rows = conn().query(s);
    // Emptied only after the query has succeeded; if it throws, the grid and loaded_ both keep
    // their old lines and still match.
    Grid->setRows(1);
    loaded_.clear();
    stock::AppendProductRows(Grid, rows, [this, &rows](int r, qint64 product) {
        // Read back with toLongLong by the save and by showStoredLine, so this text has to remain
        // a plain whole number.
        Grid->setTextMatrix(r, ColProduct,
                            cellText(rows.value(QStringLiteral("ProductID")), false));
        Grid->setTextMatrix(r, ColCode, rows.text(QStringLiteral("ProductCode")));
        Grid->setTextMatrix(r, ColTitle, rows.text(QStringLiteral("ProductTitle")));
        // The opening quantity as stored, signed: a carried-over shortage shows as such.
        Grid->setTextMatrix(r, ColQuantity,
                            cellText(rows.value(QStringLiteral("OpeningBal")), false));
        Grid->setTextMatrix(r, ColRate, cellText(rows.value(QStringLiteral("StockRate")), true));
        Grid->setTextMatrix(r, ColAmount,
                            cellText(rows.value(QStringLiteral("StockAmount")), true));
        loaded_.insert(product, loadedLine(rows));
    });
    // Scrolls to the end of a long list: with 30 rows, caption included, the top row becomes 10
    // and the last 20 rows follow.
    if (Grid->rows() > 21)
        Grid->setTopRow(Grid->rows() - 20);
    UpdateStockTotals();
}

double frm_StockOpening::cellNumber(int row, int col) const {
    return ui::leadingNumber(Grid->textMatrix(row, col));
}

void frm_StockOpening::UpdateStockTotals() {
    double quantity = 0;
    double amount = 0;
    for (int r = 1; r < Grid->rows(); ++r) {
        // Rounding at each step keeps binary remainders, such as 0.1 + 0.2 = 0.30000000000000004,
        // from adding up over many lines.
        quantity = db::roundAmount(quantity + cellNumber(r, ColQuantity));
        amount = db::roundAmount(amount + cellNumber(r, ColAmount));
    }
    txt_NetStockIn->setText(ui::plainNumber(quantity));
    txt_NetStockOut->setText(ui::plainNumber(amount));
}

void frm_StockOpening::cellStored(int row) {
    // Recomputed from both cells, so it serves an edit of either one, and through the same
    // OpeningStock type that the save hands on. loaded_ is left alone, since its difference from
    // the grid is what marks the line as changed.
    Grid->setTextMatrix(
        row, ColAmount,
        ui::plainNumber(stock::OpeningStock{cellNumber(row, ColQuantity), cellNumber(row, ColRate)}
                            .stockAmount()));
    UpdateStockTotals();
}

// ---- keys ------------------------------------------------------------------------------------

void frm_StockOpening::searchProduct() {
    stock::SelectSearchedProduct(Grid, ColProduct);
}

// ---- update ----------------------------------------------------------------------------------

// Writes the lines whose quantity or rate differs from what was read: a line never edited keeps
// its stored row (a carried-over negative opening, an adjustment made elsewhere). A line written
// must be stored as it was read: one changed at another workstation meanwhile refuses the update.
void frm_StockOpening::SaveStockGrid() {
    if (mode_ != ModeEdit || !mayEdit())
        return;
    // The cell still being typed is part of what the user updates.
    txt_Grid->storeOpen();
    const qint64 session = chosenSession();
    try {
        {
            // The inner block ends the busy state and the transaction before toBrowse or a handler
            // runs, so no message is shown with the transaction still open.
            formcycle::MainWindowBusy busy;
            db::Transaction tx(conn(), db::Transaction::Save);
            frame::HoldCurrentSession(conn(), session, frame::SessionWrite::Change);
            struct Changed {
                qint64 product;
                QString title;
                stock::OpeningStock typed;
            };
            QList<Changed> changed;
            QList<qint64> products;
            for (int r = 1; r < Grid->rows(); ++r) {
                const qint64 product = Grid->textMatrix(r, ColProduct).toLongLong();
                // A product missing from loaded_ gives a line of zeros, not an error.
                const LoadedLine was = loaded_.value(product);
                const stock::OpeningStock typed{cellNumber(r, ColQuantity), cellNumber(r, ColRate)};
                // The grid shows the rate without its sign, so the typed rate is compared with the
                // absolute one: a stored -12.5 shows as 12.5 and, left untouched, counts as
                // unchanged. Comparing with the sign would rewrite such lines unasked. The
                // quantity is shown signed and compared as it is.
                if (db::sameStoredFigure(typed.openingBal, was.openingBal) &&
                    db::sameStoredFigure(typed.stockRate, std::fabs(was.stockRate)))
                    continue;
                changed.append({product, Grid->textMatrix(r, ColTitle), typed});
                products << product;
            }
            // The products' locks first, ids ascending, as a document's save takes them before it
            // reads their stock: the save that checks a product's stock sees its opening before
            // or after this change, never half of it. Then the lines as they are stored now.
            db::lockRows(conn(), QStringLiteral("gen_ProductsInfo"), products);
            QHash<qint64, LoadedLine> stored;
            // With no line changed there is nothing to reread; the save still runs through to its
            // commit and returns to browsing.
            if (!products.isEmpty()) {
                db::RecordSet rows = storedLineRows(session, products);
                for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                    stored.insert(rows.integer(QStringLiteral("ProductID")), loadedLine(rows));
            }
            QList<std::pair<qint64, QString>> lowered;
            for (const Changed& line : std::as_const(changed)) {
                const auto now = stored.constFind(line.product);
                // The row is gone, which the last argument tells apart from a changed one.
                // Throwing here, before the commit, gives up the whole update, including lines
                // this loop has already written.
                if (now == stored.cend())
                    throw inventory_master::ProductChanged(line.product, line.title, true);
                const LoadedLine was = loaded_.value(line.product);
                // Both sides come from the database, so signs count here. Example: 10 was read,
                // another workstation stored 12, the user typed 15; 12 differs from 10, so the
                // line is refused and the 12 is not overwritten.
                if (!db::sameStoredFigure(now->openingBal, was.openingBal) ||
                    !db::sameStoredFigure(now->stockRate, was.stockRate) ||
                    !db::sameStoredFigure(now->stockAmount, was.stockAmount))
                    throw inventory_master::ProductChanged(line.product, line.title);
                stock::UpdateOpeningStock(conn(), session, line.product, line.typed);
                // Only a smaller opening can leave later stock short: 10 typed down to 6 is
                // checked, 6 raised to 10 or a new rate alone is not.
                if (line.typed.openingBal < was.openingBal)
                    lowered.append({line.product, line.title});
            }
            // Runs after all updates, so that it sees the new openings, and before the commit, so
            // that a refusal can still stop them.
            stock::RefuseShortOpenings(conn(), session, lowered);
            tx.commit();
        }
        // Reached only after the commit; on any exception the window stays in edit mode with the
        // typed figures.
        toBrowse();
    } catch (const inventory_master::ProductChanged& changed) {
        // Stands before the general handler, which does not reread the line. The reread also
        // renews loaded_, so the user can type that line again and update without meeting the same
        // refusal.
        formcycle::reportError(QStringLiteral("updating the opening stock"), changed);
        // The line as it is stored now; the others as typed, the entry still under way.
        stock::Guarded(QStringLiteral("reading the opening stock"),
                       [&] { showStoredLine(changed.productId()); });
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("updating the opening stock"), e);
    }
}

// ---- print -----------------------------------------------------------------------------------

void frm_StockOpening::PrintStockOpening() {
    // Rows come from the database, so figures typed but not yet updated are not printed. Openings
    // of zero or less are left out: of 5, 0 and -3 only the 5 is listed, and the printed lines may
    // add up to something other than the window's totals.
    report::PrintJob job;
    // The current session's list, whatever the combo shows: it lists only current sessions.
    job.sql = QStringLiteral("SELECT p.ProductCode, p.ProductTitle, u.UnitTitle, "
                             "StockBalances.OpeningBal AS OpeningQTY, StockBalances.StockAmount, 0 "
                             "AS StockIn, 0 AS StockOut, "
                             "0 AS InAmount, 0 AS OutAmount "
                             "FROM StockBalances LEFT OUTER JOIN gen_ProductsInfo p ON "
                             "p.ProductID = StockBalances.ProductID "
                             "LEFT OUTER JOIN gen_Units u ON u.UnitId = p.UnitID "
                             "WHERE StockBalances.OpeningBal > 0 AND StockBalances.SessionID = ?");
    job.params = {gCurrentSessionID};
    // Handed over as a function, so the layout is opened when the job asks for it and not while
    // the job is being filled in.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("StockReportA"));
    };
    job.title = QStringLiteral("Stock Opening Balances Report");
    job.parameters = {gCompanyName,
                      QStringLiteral("Stock Opening of Session : ") + dbc_Session->currentText() +
                          QStringLiteral(", Dated: ") + ledger::ShortDate(gSessionFrom),
                      gLetterHeadFooter, 1};
    job.zoomPercent = 120;
    frame::runWindowPrint(job, this, cmd_Print);
}
