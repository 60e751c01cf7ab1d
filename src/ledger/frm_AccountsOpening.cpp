/*
 * Shows the opening balances of one session as a grid of debit and credit amounts and writes back
 * the rows the user changed. PopulateGrid fills the grid and keeps the amounts as read in stored_,
 * keyed by account number. While editing, a cell editor changes the grid's texts and the totals
 * follow; the database is untouched until Update. UpdateBalances then compares each row with
 * stored_ and writes a changed one only if its database row still holds the amounts read, so grid
 * and stored_ must be refilled together. The window cycle itself, with its modes and buttons,
 * comes from the base class, which calls the overrides here.
 */
#include "ledger/frm_AccountsOpening.h"

#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "ledger/OpeningBalances.h"
#include "ledger/OpeningGrid.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using formcycle::conn;

// ColKey has width 0 and holds the account number again. Lookups in stored_, sorting and the
// search jump go by this hidden copy.
enum GridColumn { ColKey = 0, ColAccountNo = 1, ColTitle = 2, ColDebit = 3, ColCredit = 4 };

// Rows kept in view at the bottom of a long grid.
constexpr int kVisibleRows = 20;

// The outer join keeps accounts without a balance row, with null in the SessionBalances columns.
// Once PopulateGrid adds its session condition those accounts drop out, because a null SessionID
// equals nothing.
const QString kBaseStatement =
    QStringLiteral("SELECT SessionBalances.SessionBalancesID, SessionBalances.SessionID, "
                   "SessionBalances.AccountNo, "
                   "Accounts.AccountTitle, SessionBalances.OpeningBal, SessionBalances.DrAmount, "
                   "SessionBalances.CrAmount FROM Accounts LEFT OUTER JOIN SessionBalances "
                   "ON Accounts.AccountNo = SessionBalances.AccountNo");

// The grid stores its amounts, and shows its totals, to 3 decimals.
double round3(double v) {
    // A half goes to the even neighbour: 0.0625 becomes 0.062, not 0.063.
    return db::roundHalfEven(v, 3);
}

// AccountNo is selected from SessionBalances, so it is null for an account without a balance row;
// that gives an empty text instead of a 0 that would look like an account number.
QString keyText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

} // namespace

frm_AccountsOpening::frm_AccountsOpening(QWidget* parent)
    : ledger::OpeningGridWindow(parent, {.name = QStringLiteral("frm_AccountsOpening"),
                                         .caption = QString(60, QLatin1Char(' ')) +
                                                    QStringLiteral("Accounts Opening Balances"),
                                         .pictureKey = QStringLiteral("formGraphicsLarge2"),
                                         .headline = QStringLiteral("Accounts Opening Balances"),
                                         .texts = {.orderBy = "Order By Account No",
                                                   .newCaption = "&Update",
                                                   .firstTotal = "txt_NetDebit",
                                                   .firstCaption = "Total Debit :",
                                                   .secondTotal = "txt_NetCredit",
                                                   .secondCaption = "Total Credit :"},
                                         .what = QStringLiteral("the opening balances"),
                                         .tableName = QStringLiteral("SessionBalances"),
                                         .keyColumn = QStringLiteral("SessionBalancesID"),
                                         .rightsKey = QString()}) {
    // The base class made both boxes from the texts passed above; these are further pointers to
    // the same widgets.
    txt_NetDebit = firstTotal();
    txt_NetCredit = secondTotal();

    ui::SetGridColumns(Grid, {QStringLiteral("ID"), 0, 1, QStringLiteral("Acc.No"), 1500, 4,
                              QStringLiteral("Account Title"), 5500, 1, QStringLiteral("Debit"),
                              1700, 4, QStringLiteral("Credit"), 1700, 4});
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The box stays closed on the cell a move goes to, and what is pasted into it must be an
    // amount; what it holds when the focus goes to Update or the order box is kept for them.
    txt_Grid = makeCellEditor({{.column = ColDebit, .maxLength = 12, .number = true},
                               {.column = ColCredit, .maxLength = 12, .number = true}},
                              {cmd_New, Chk_OrderBy});
    txt_Grid->setOpensOnMove(false);
    txt_Grid->setRefusesForeignText(true);
    txt_Grid->setHidesOnFocusOut(true);

    connect(Chk_OrderBy, &QCheckBox::toggled, this, [this] {
        try {
            if (mode_ == ModeEdit) {
                // The amounts typed so far stay; only their order changes.
                txt_Grid->storeOpen();
                reorderTypedRows();
            } else {
                // Outside editing there is nothing typed to lose, so the rows are read again in
                // the new order.
                PopulateGrid();
            }
            QCoreApplication::processEvents();
        } catch (const std::exception& e) {
            reportReading(e);
        }
    });
    // After the cell editor, so that the grid's keys are seen first.
    installKeys();

    resize(ui::twipsToPixels(11200), ui::twipsToPixels(8200));
}

// Runs while stored_ and the other members still exist; the child widgets are deleted later, by
// the QWidget base.
frm_AccountsOpening::~frm_AccountsOpening() {
    ledger::DetachFromWindow(this, {txt_Grid, Grid, dbc_Session, Chk_OrderBy});
}

// ---- activation ------------------------------------------------------------------------------

bool frm_AccountsOpening::prepare() {
    if (!ledger::CheckOpeningPrerequisites())
        return false;
    // Counts the rows of all sessions, so only a wholly empty table is filled here, with rows for
    // the current session and in a transaction of its own.
    if (conn()
            .scalar(QStringLiteral("Select Count(*) As RecCount From SessionBalances"), {}, 0)
            .toInt() == 0) {
        db::Transaction tx(conn(), db::Transaction::Save);
        ledger::sp_InsertIntoSessionBalances(conn(), gCurrentSessionID);
        tx.commit();
    }
    stb_Message->showMessage(QStringLiteral("Please wait while loading Accounts Information"));
    return true;
}

QString frm_AccountsOpening::navigationStatement() const {
    return kBaseStatement;
}

// ---- the grid --------------------------------------------------------------------------------

void frm_AccountsOpening::RefreshGrid() {
    txt_NetDebit->clear();
    txt_NetCredit->clear();
    // Row 0 is the header, so one row means an empty grid and accounts start at row 1.
    Grid->setRows(1);
    stored_.clear();
    stb_Message->showMessage(QStringLiteral("Opening balances of session : ") +
                             dbc_Session->currentText());
    // Leaves the grid empty and the two buttons as they are.
    if (nav_.recordSet.isEmpty())
        return;
    // Only the current session's openings can be changed; those of another session are shown for
    // reading. The test for more than 0 keeps "no session chosen" from matching a current session
    // ID of 0.
    const bool current = chosenSession() > 0 && chosenSession() == gCurrentSessionID;
    cmd_New->setEnabled(current);
    cmd_Edit->setEnabled(current);
    PopulateGrid();
}

void frm_AccountsOpening::PopulateGrid() {
    Grid->setRows(1);
    // Emptied along with the grid, since a leftover entry would be compared with a row it does not
    // belong to.
    stored_.clear();
    QString sql = kBaseStatement + QStringLiteral(" WHERE Accounts.AccountNature = 'Detail'");
    QVariantList params;
    if (chosenSession() > 0) {
        sql += QStringLiteral(" AND SessionBalances.SessionID = ?");
        params << chosenSession();
    }
    // Accounts with the same title are ordered by number, as reorderTypedRows does.
    sql += Chk_OrderBy->isChecked()
               ? QStringLiteral(" ORDER BY Accounts.AccountNo")
               : QStringLiteral(" ORDER BY Accounts.AccountTitle, Accounts.AccountNo");
    db::RecordSet rows = conn().query(sql, params);
    if (rows.isEmpty())
        return;
    {
        // Holds back the grid's signals so that no handler runs on a half-filled grid; the totals
        // are worked out once, after the loop.
        const QSignalBlocker block(Grid);
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const QString account = keyText(rows.value(QStringLiteral("AccountNo")));
            // The row count before growing is the index of the new row: with only the header it is
            // 1, the first account's row.
            const int r = Grid->rows();
            Grid->setRows(r + 1);
            Grid->setTextMatrix(r, ColKey, account);
            Grid->setTextMatrix(r, ColAccountNo, account);
            Grid->setTextMatrix(r, ColTitle, rows.text(QStringLiteral("AccountTitle")));
            // Debit and credit have columns of their own, so both are shown without a sign: a
            // credit that UpdateBalances stored as -750 appears as 750.
            Grid->setTextMatrix(
                r, ColDebit,
                ledger::PlainAmount(std::fabs(rows.number(QStringLiteral("DrAmount")))));
            Grid->setTextMatrix(
                r, ColCredit,
                ledger::PlainAmount(std::fabs(rows.number(QStringLiteral("CrAmount")))));
            // Kept with the sign as read, because UpdateBalances compares these figures with the
            // database columns themselves.
            stored_.insert(account.toLongLong(), {rows.number(QStringLiteral("OpeningBal")),
                                                  rows.number(QStringLiteral("DrAmount")),
                                                  rows.number(QStringLiteral("CrAmount"))});
        }
    }
    scrollToLastRows();
    CalculateTotals();
}

// A reorder while editing sorts the rows as they stand, typed amounts included.
void frm_AccountsOpening::reorderTypedRows() {
    // Works on a copy of the cell texts, because reading the database again would lose what was
    // typed. stored_ needs no change: it goes by account number, not by row.
    QVector<QStringList> rows;
    for (int r = 1; r < Grid->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < Grid->cols(); ++c)
            row << Grid->textMatrix(r, c);
        rows << row;
    }
    const bool byNumber = Chk_OrderBy->isChecked();
    std::stable_sort(
        rows.begin(), rows.end(), [byNumber](const QStringList& a, const QStringList& b) {
            // Compared as numbers, so that 99 comes before 100; as text it would come after.
            const qint64 na = a.at(ColKey).toLongLong();
            const qint64 nb = b.at(ColKey).toLongLong();
            if (!byNumber) {
                const int t = a.at(ColTitle).compare(b.at(ColTitle), Qt::CaseInsensitive);
                if (t != 0)
                    return t < 0;
            }
            return na < nb;
        });
    const QSignalBlocker block(Grid);
    // The list counts from 0 and the grid's accounts from 1, below the header.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < Grid->cols(); ++c)
            Grid->setTextMatrix(i + 1, c, rows.at(i).at(c));
    scrollToLastRows();
    CalculateTotals();
}

void frm_AccountsOpening::scrollToLastRows() {
    // With 50 accounts, model row 30 goes to the top and the last 20 stay in view; with 20 or
    // fewer nothing is scrolled. Model rows count from 0 and leave out the header.
    const int dataRows = Grid->rows() - 1;
    if (dataRows > kVisibleRows)
        Grid->scrollTo(Grid->model()->index(dataRows - kVisibleRows, ColAccountNo),
                       QAbstractItemView::PositionAtTop);
}

double frm_AccountsOpening::cellNumber(int row, int col) const {
    bool ok = false;
    const double v = Grid->textMatrix(row, col).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

void frm_AccountsOpening::CalculateTotals() {
    double debit = 0;
    double credit = 0;
    for (int r = 1; r < Grid->rows(); ++r) {
        // Rounding after each addition keeps binary remainders from building up: 0.1 and 0.2 give
        // 0.3, not 0.30000000000000004.
        debit = round3(debit + cellNumber(r, ColDebit));
        credit = round3(credit + cellNumber(r, ColCredit));
    }
    txt_NetDebit->setText(ledger::PlainAmount(debit));
    txt_NetCredit->setText(ledger::PlainAmount(credit));
}

// ---- keys ------------------------------------------------------------------------------------

void frm_AccountsOpening::searchAccount() {
    search::ShowSearchList({.entry = frame::Lookup::DetailAccounts});
    // Copied into this window at once, so that a later choice made for another window does not
    // move this grid.
    searchedAccount_ = search::Zerv_Search().SelectedValue();
    // After a choice the amount cells are where the user goes next.
    if (Grid->col() != ColCredit && Grid->col() != ColDebit && Grid->rows() > 1)
        Grid->setCurrentCell(Grid->row() - 1, ColDebit);
    jumpToChosenAccount();
    Grid->setFocus();
}

// The account last chosen in this window's search list stays the one the grid returns to:
// every key pressed in the grid while editing first brings its row back as the current, top
// row. A choice made in another window's list is not taken for one made here.
void frm_AccountsOpening::jumpToChosenAccount() {
    // With nothing chosen the value is no number or 0; found stays 0, the header's row, which
    // stands for "none".
    bool ok = false;
    const double wanted = searchedAccount_.toDouble(&ok);
    int found = 0;
    if (ok && wanted != 0) {
        for (int r = 1; r < Grid->rows(); ++r) {
            if (Grid->textMatrix(r, ColKey).toDouble() == wanted) {
                found = r;
                break;
            }
        }
    }
    if (found > 0) {
        // The current cell counts rows without the header, hence found - 1. The column is kept,
        // with column 0 taken when there is no current cell.
        Grid->setCurrentCell(found - 1, std::max(Grid->col(), 0));
        Grid->clearSelection();
        Grid->setRangeSelected(
            QTableWidgetSelectionRange(found - 1, 0, found - 1, Grid->cols() - 1), true);
        Grid->scrollTo(Grid->model()->index(found - 1, ColAccountNo),
                       QAbstractItemView::PositionAtTop);
    } else {
        // Reached with no choice made and also when the chosen account is not in the grid; the
        // current cell then stays where it is.
        scrollToLastRows();
    }
}

// The grid's keys while editing, after Esc and F1.
bool frm_AccountsOpening::gridKey(QKeyEvent* key) {
    if (Grid->rows() <= 1)
        return false;
    // Comes before the editor is opened, so the amount goes into the row of the account searched
    // for and not the one the cursor had moved to.
    jumpToChosenAccount();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter) {
        if (Grid->col() != ColDebit && Grid->col() != ColCredit)
            return false; // the focus moves on
        return txt_Grid->openAt(Grid->currentIndex());
    }
    // Keys without printable text, such as the arrows, are not handled here and return false; a
    // printable one opens the editor on the current cell.
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.at(0).isPrint())
        return txt_Grid->openAt(Grid->currentIndex());
    return false;
}

// ---- update ----------------------------------------------------------------------------------

void frm_AccountsOpening::Update() {
    // Update writes nothing outside editing.
    if (mode_ != ModeEdit)
        return;
    // The value still open in the editor is part of what the user updates.
    txt_Grid->storeOpen();
    try {
        // After a refusal or an exception the window stays in editing with the typed amounts in
        // place; toBrowse is reached only once the update is committed.
        if (!UpdateBalances())
            return;
        toBrowse();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("updating the opening balances"), e);
    }
}

// Writes the rows whose amounts differ from those shown at loading, each only when its stored
// row is still as it was shown: a row that another workstation changed meanwhile refuses the
// whole update, which is rolled back.
bool frm_AccountsOpening::UpdateBalances() {
    const qint64 session = chosenSession();
    // What is typed is stored, or refused: an amount the three decimals kept make 0 is refused,
    // naming its account and column, before anything is written.
    for (int r = 1; r < Grid->rows(); ++r)
        for (const int col : {int(ColDebit), int(ColCredit)})
            if (const double typed = cellNumber(r, col); db::roundsAway(typed, 3)) {
                ui::msgInformation(
                    db::RoundsAwayText(QStringLiteral("%1 of account %2 (%3)")
                                           .arg(col == ColDebit ? QStringLiteral("Debit")
                                                                : QStringLiteral("Credit"),
                                                Grid->textMatrix(r, ColKey),
                                                Grid->textMatrix(r, ColTitle)),
                                       typed, 3),
                    QStringLiteral("Update Validation"), this);
                return false;
            }
    // 0 means that no row was refused, which is free for this since row 0 is the header.
    int refusedRow = 0;
    {
        // The block ends the transaction and the busy state before the refusal message below, so
        // no transaction is held open while the user reads it.
        formcycle::MainWindowBusy busy;
        db::Transaction tx(conn(), db::Transaction::Save);
        for (int r = 1; r < Grid->rows() && refusedRow == 0; ++r) {
            const qint64 account = Grid->textMatrix(r, ColKey).toLongLong();
            const StoredRow shown = stored_.value(account);
            const double typedDebit = cellNumber(r, ColDebit);
            const double typedCredit = cellNumber(r, ColCredit);
            // The grid shows amounts without sign, so the stored ones are compared without sign
            // too. An untouched row is skipped, and a change made to it elsewhere neither blocks
            // this update nor gets overwritten.
            if (db::sameStoredFigure(typedDebit, std::fabs(shown.drAmount)) &&
                db::sameStoredFigure(typedCredit, std::fabs(shown.crAmount)))
                continue;
            // A debit of 100 and a credit of 30 give an opening of 70, stored with DrAmount 100
            // and CrAmount -30.
            const double debit = round3(typedDebit);
            const double credit = round3(typedCredit);
            const double opening = round3(debit - credit);
            // The last three conditions repeat the amounts read at loading, so the row is written
            // only if they still hold; COALESCE lets a null column match a shown 0. The test on
            // credit keeps a zero from being passed as negative zero.
            const int written = conn().execute(
                QStringLiteral(
                    "UPDATE SessionBalances SET SessionID = ?, AccountNo = ?, OpeningBal = ?, "
                    "DrAmount = ?, CrAmount = ? WHERE SessionID = ? AND AccountNo = ? "
                    "AND COALESCE(OpeningBal, 0) = ? AND COALESCE(DrAmount, 0) = ? "
                    "AND COALESCE(CrAmount, 0) = ?"),
                {session, account, opening, debit, credit == 0 ? 0.0 : -credit, session, account,
                 shown.openingBal, shown.drAmount, shown.crAmount});
            if (written > 0)
                continue;
            // No row written means that it was changed or is gone, and the count tells which.
            const int present = conn()
                                    .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionBalances "
                                                           "WHERE SessionID = ? AND AccountNo = ?"),
                                            {session, account}, 0)
                                    .toInt();
            if (present > 0)
                refusedRow = r; // changed elsewhere; a row that has gone is simply not written
        }
        // Without the commit the transaction is undone at the end of the block, with the rows
        // written earlier in the loop.
        if (refusedRow == 0)
            tx.commit();
    }
    if (refusedRow == 0)
        return true;
    ui::msgInformation(
        QStringLiteral("The opening balance of account %1 (%2) was changed on another workstation "
                       "after it was shown here. Nothing has been updated: cancel, then edit the "
                       "balances again.")
            .arg(Grid->textMatrix(refusedRow, ColKey), Grid->textMatrix(refusedRow, ColTitle)),
        QStringLiteral("Update Validation"), this);
    return false;
}

// ---- print -----------------------------------------------------------------------------------

void frm_AccountsOpening::Print() {
    PrintOpeningBalances();
}

// Prints the session chosen in the window, which need not be the current one, in the order the box
// asks for.
void frm_AccountsOpening::PrintOpeningBalances() {
    report::PrintJob job = ledger::OpeningBalancesPrintJob(
        chosenSession(), Chk_OrderBy->isChecked(), dbc_Session->currentText(),
        QStringLiteral("As On Date : ") + ledger::ShortDate(gSessionFrom), this);
    job.zoomPercent = 100;
    frame::runWindowPrint(job, this, cmd_Print);
}
