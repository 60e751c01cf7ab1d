// The opening balances grid, driven offscreen: loading, the cell editor, the signs stored on
// Update, the guard against overwriting another workstation's rows, the reorder and the print.
#include "Keyboard.h"
#include "OpeningFixture.h"

#include "ledger/Sessions.h"
#include "ledger/frm_AccOpening.h"
#include "ledger/frm_AccountsOpening.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

enum { ColKey = 0, ColDebit = 3, ColCredit = 4 };

class GridOpeningTest : public OpeningTest {
protected:
    void SetUp() override {
        OpeningTest::SetUp();
        if (HasFatalFailure())
            return;
        addTestAccounts();
        addNamedAccount(110005, QStringLiteral("Delta Advance"));
    }

    frm_AccountsOpening* open() { return openWindow<frm_AccountsOpening>(); }
    void startEdit(frm_AccountsOpening* w) {
        messages().answerYes();
        w->cmd_Edit->click();
        ASSERT_EQ(w->FormMode(), frm_AccountsOpening::ModeEdit);
    }
    static int rowOf(frm_AccountsOpening* w, qint64 account) {
        for (int r = 1; r < w->Grid->rows(); ++r)
            if (w->Grid->textMatrix(r, ColKey).toLongLong() == account)
                return r;
        ADD_FAILURE() << "no grid row for account " << account;
        return 1;
    }
    // The editor's box while it is open (a closed one may linger until it is deleted).
    static QLineEdit* box(frm_AccountsOpening* w) {
        for (QLineEdit* b : w->Grid->findChildren<QLineEdit*>(QStringLiteral("txt_Grid")))
            if (b->isVisible())
                return b;
        return nullptr;
    }
    // Opens the editor on a cell with Enter, as a user does, and types over its text.
    static void openCell(frm_AccountsOpening* w, int row, int col) {
        w->Grid->setCurrentCell(row - 1, col);
        w->Grid->setFocus();
        testsupport::keyClick(w->Grid, Qt::Key_Return);
        ASSERT_TRUE(box(w) != nullptr);
    }
    static void typeCell(frm_AccountsOpening* w, qint64 account, int col, const QString& text,
                         bool store = true) {
        openCell(w, rowOf(w, account), col);
        if (text.isEmpty())
            testsupport::keyClick(box(w), Qt::Key_Backspace);
        else
            testsupport::keyClicks(box(w), text);
        if (store)
            testsupport::keyClick(box(w), Qt::Key_Return);
    }
    QStringList column(frm_AccountsOpening* w, int col) {
        QStringList out;
        for (int r = 1; r < w->Grid->rows(); ++r)
            out << w->Grid->textMatrix(r, col);
        return out;
    }
};

TEST_F(GridOpeningTest, FirstOpeningCreatesTheSessionRowsAndListsCurrentSessions) {
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances")), 0);
    const int closed =
        addSession(QStringLiteral("Closed One"), QDate(2022, 7, 1), QDate(2023, 6, 30), false);
    Q_UNUSED(closed);
    frm_AccountsOpening* w = open();

    const int details =
        count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'"));
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ? AND OpeningBal = 0"),
              {session2}),
        details);
    EXPECT_EQ(w->dbc_Session->count(), 1); // only sessions marked current
    EXPECT_EQ(w->dbc_Session->currentText(), QStringLiteral("2024 - 2025"));
    EXPECT_EQ(w->Grid->rows() - 1, details);
    // Title order by default; both amount columns as plain numbers.
    EXPECT_EQ(w->Grid->textMatrix(1, 2), QStringLiteral("Alpha Bank"));
    EXPECT_EQ(w->Grid->textMatrix(1, ColDebit), QStringLiteral("0"));
    EXPECT_EQ(w->windowTitle(),
              QString(60, QLatin1Char(' ')) + QStringLiteral("Accounts Opening Balances"));
    EXPECT_TRUE(w->cmd_Edit->isEnabled());
    EXPECT_FALSE(w->cmd_New->isVisible());
    EXPECT_TRUE(w->cmd_Print->isEnabled());
    EXPECT_EQ(w->cmd_Close->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(GridOpeningTest, UpdateStoresSignedRoundedAmountsAndReloads) {
    struct Case {
        qint64 account;
        QString debit, credit;
        double openingBal, drAmount, crAmount;
        QString shownDebit, shownCredit;
    };
    const Case cases[] = {
        {110002, "", "250", -250, 0, -250, "0", "250"},
        {110003, "100", "40", 60, 100, -40, "100", "40"},          // debit minus credit
        {110004, "12.3456", "", 12.346, 12.346, 0, "12.346", "0"}, // 3 decimals
        {110005, "0.0125", "0", 0.012, 0.012, 0, "0.012", "0"},    // the half to the even digit
    };
    frm_AccountsOpening* w = open();
    startEdit(w);
    EXPECT_TRUE(w->cmd_New->isVisible());
    EXPECT_EQ(w->cmd_New->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->cmd_Close->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(w->cmd_Print->isEnabled());
    EXPECT_FALSE(w->dbc_Session->isEnabled());
    for (const Case& c : cases) {
        typeCell(w, c.account, ColDebit, c.debit);
        typeCell(w, c.account, ColCredit, c.credit);
    }
    EXPECT_EQ(w->txt_NetDebit->text(), QStringLiteral("112.358"));
    EXPECT_EQ(w->txt_NetCredit->text(), QStringLiteral("290"));
    w->cmd_New->click();

    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeBrowse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        const Stored s = stored(session2, c.account);
        EXPECT_DOUBLE_EQ(s.openingBal, c.openingBal);
        EXPECT_DOUBLE_EQ(s.drAmount, c.drAmount);
        EXPECT_DOUBLE_EQ(s.crAmount, c.crAmount);
        EXPECT_EQ(w->Grid->textMatrix(rowOf(w, c.account), ColDebit), c.shownDebit);
        EXPECT_EQ(w->Grid->textMatrix(rowOf(w, c.account), ColCredit), c.shownCredit);
    }
    EXPECT_EQ(w->txt_NetDebit->text(), QStringLiteral("112.358"));
    // Only the question of Edit was shown: no message on success.
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Are you sure you want to Edit this Record...")});
}

// A debit of 0.0004, which the three decimals kept make 0, is refused naming its account and
// column; nothing is written and the entry stays.
TEST_F(GridOpeningTest, AnAmountThatRoundsToZeroIsRefused) {
    frm_AccountsOpening* w = open();
    startEdit(w);
    typeCell(w, 110003, ColDebit, QStringLiteral("100"));
    typeCell(w, 110004, ColDebit, QStringLiteral("0.0004"));
    messages().clear();
    w->cmd_New->click();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "The Debit of account 110004 (Gamma Fund) is 0.0004, which rounds to 0 at the 3 "
                  "decimals it is kept with: type 0 or a larger amount.")});
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeEdit);
    EXPECT_DOUBLE_EQ(stored(session2, 110003).drAmount, 0);
    EXPECT_DOUBLE_EQ(stored(session2, 110004).drAmount, 0);
}

TEST_F(GridOpeningTest, UpdateWritesOnlyChangedRowsAndRefusesRowsChangedElsewhere) {
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    // A credit as the one-account window stores it: CrAmount positive. Shown as 1500 and left
    // alone, it is not rewritten.
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = -1500, CrAmount = 1500 "
                                  "WHERE SessionID = ? AND AccountNo = 110002"),
                   {session2});
    frm_AccountsOpening* w = open();
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110002), ColCredit), QStringLiteral("1500"));
    startEdit(w);
    typeCell(w, 110003, ColDebit, QStringLiteral("75"));
    // Another workstation changes a row this one did not touch: it keeps its value.
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 30, DrAmount = 30 "
                                  "WHERE SessionID = ? AND AccountNo = 110004"),
                   {session2});
    w->cmd_New->click();
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeBrowse);
    Stored s = stored(session2, 110002);
    EXPECT_DOUBLE_EQ(s.openingBal, -1500);
    EXPECT_DOUBLE_EQ(s.crAmount, 1500);
    EXPECT_DOUBLE_EQ(stored(session2, 110003).openingBal, 75);
    EXPECT_DOUBLE_EQ(stored(session2, 110004).openingBal, 30);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110004), ColDebit), QStringLiteral("30"));

    // Now a row typed here is changed elsewhere before Update: nothing is written.
    startEdit(w);
    typeCell(w, 110005, ColCredit, QStringLiteral("20"));
    typeCell(w, 110003, ColDebit, QStringLiteral("80"));
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 99, DrAmount = 99 "
                                  "WHERE SessionID = ? AND AccountNo = 110003"),
                   {session2});
    messages().clear();
    w->cmd_New->click();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_TRUE(messages().lastText().contains(
        QStringLiteral("account 110003 (Beta Store) was changed on another workstation")))
        << messages().lastText().toStdString();
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeEdit);
    EXPECT_DOUBLE_EQ(stored(session2, 110003).openingBal, 99);
    EXPECT_DOUBLE_EQ(stored(session2, 110005).crAmount, 0);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110005), ColCredit), QStringLiteral("20"));
}

TEST_F(GridOpeningTest, EditorKeysFilterStoreAndMove) {
    frm_AccountsOpening* w = open();
    startEdit(w);
    const int last = w->Grid->rows() - 1;

    // Typing: the minus and letters are refused; a negative or foreign text pasted is not kept.
    openCell(w, 1, ColDebit);
    testsupport::keyClicks(box(w), QStringLiteral("-"));
    EXPECT_EQ(box(w)->text(), QStringLiteral("0"));
    testsupport::keyClicks(box(w), QStringLiteral("1a+,$ .5"));
    EXPECT_EQ(box(w)->text(), QStringLiteral("1.5"));
    box(w)->selectAll();
    box(w)->insert(QStringLiteral("-5"));
    EXPECT_EQ(box(w)->text(), QStringLiteral("0"));
    box(w)->selectAll();
    box(w)->insert(QStringLiteral("7"));
    box(w)->insert(QStringLiteral("x9"));
    EXPECT_EQ(box(w)->text(), QStringLiteral("7"));
    testsupport::keyClicks(box(w), QStringLiteral("1234567890123"));
    EXPECT_EQ(box(w)->text().size(), 12);

    // Enter: Debit to the Credit of the same row, the value stored.
    box(w)->selectAll();
    testsupport::keyClicks(box(w), QStringLiteral("42"));
    testsupport::keyClick(box(w), Qt::Key_Return);
    EXPECT_FALSE(box(w) != nullptr);
    EXPECT_EQ(w->Grid->textMatrix(1, ColDebit), QStringLiteral("42"));
    EXPECT_EQ(w->Grid->row(), 1);
    EXPECT_EQ(w->Grid->col(), ColCredit);
    EXPECT_EQ(w->txt_NetDebit->text(), QStringLiteral("42"));

    // Left in the first row's Debit: stored, and on to Update.
    openCell(w, 1, ColDebit);
    testsupport::keyClicks(box(w), QStringLiteral("43"));
    testsupport::keyClick(box(w), Qt::Key_Left);
    EXPECT_EQ(w->Grid->textMatrix(1, ColDebit), QStringLiteral("43"));
    EXPECT_EQ(QApplication::focusWidget(), w->cmd_New);

    // Right in the last row's Credit, and Down in the last row: the same.
    openCell(w, last, ColCredit);
    testsupport::keyClicks(box(w), QStringLiteral("8"));
    testsupport::keyClick(box(w), Qt::Key_Right);
    EXPECT_EQ(w->Grid->textMatrix(last, ColCredit), QStringLiteral("8"));
    EXPECT_EQ(QApplication::focusWidget(), w->cmd_New);

    // Up from the second row's Credit: the same column of the row above.
    openCell(w, 2, ColCredit);
    testsupport::keyClicks(box(w), QStringLiteral("3"));
    testsupport::keyClick(box(w), Qt::Key_Up);
    EXPECT_EQ(w->Grid->row(), 1);
    EXPECT_EQ(w->Grid->col(), ColCredit);
    EXPECT_EQ(QApplication::focusWidget(), w->Grid);

    // A character key in the grid opens the editor without typing the key.
    w->Grid->setCurrentCell(2, ColDebit);
    testsupport::keyClick(w->Grid, Qt::Key_5);
    EXPECT_TRUE(box(w) != nullptr);
    EXPECT_EQ(box(w)->text(), QStringLiteral("0"));

    // Esc in the open editor asks the cancel question; No stays, Yes discards.
    messages().clear();
    messages().answerNo();
    testsupport::keyClick(box(w), Qt::Key_Escape);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Voucher Cancellation"));
    EXPECT_EQ(messages().messages().last().defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeEdit);
    messages().answerYes();
    testsupport::keyClick(w->Grid, Qt::Key_Escape);
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeBrowse);
    EXPECT_EQ(w->Grid->textMatrix(1, ColDebit), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stored(session2, 110002).openingBal, 0);
}

TEST_F(GridOpeningTest, ValueOpenInTheEditorIsStoredOnUpdate) {
    frm_AccountsOpening* w = open();
    startEdit(w);
    // A value left in the editor by clicking another cell is dropped ...
    typeCell(w, 110004, ColDebit, QStringLiteral("11"), false);
    w->Grid->setCurrentCell(rowOf(w, 110002) - 1, 2);
    w->Grid->setFocus();
    EXPECT_FALSE(box(w) != nullptr);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110004), ColDebit), QStringLiteral("0"));
    // ... one left there by going to Update is taken.
    typeCell(w, 110003, ColCredit, QStringLiteral("321"), false);
    w->cmd_New->setFocus();
    w->cmd_New->click();
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeBrowse);
    EXPECT_DOUBLE_EQ(stored(session2, 110003).openingBal, -321);
    EXPECT_DOUBLE_EQ(stored(session2, 110004).openingBal, 0);
}

TEST_F(GridOpeningTest, ReorderWhileEditingKeepsTypedAmounts) {
    frm_AccountsOpening* w = open();
    EXPECT_EQ(column(w, ColKey).first(), QStringLiteral("110002")); // Alpha Bank
    startEdit(w);
    typeCell(w, 110005, ColDebit, QStringLiteral("5"));
    typeCell(w, 110002, ColCredit, QStringLiteral("7"), false); // still in the editor
    w->Chk_OrderBy->setFocus();
    w->Chk_OrderBy->setChecked(true);
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeEdit);
    QStringList keys = column(w, ColKey);
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110005), ColDebit), QStringLiteral("5"));
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110002), ColCredit), QStringLiteral("7"));
    EXPECT_EQ(w->txt_NetCredit->text(), QStringLiteral("7"));
    w->cmd_New->click();
    EXPECT_DOUBLE_EQ(stored(session2, 110005).openingBal, 5);
    EXPECT_DOUBLE_EQ(stored(session2, 110002).crAmount, -7);
    // Browsing, the order box reloads from the database in the new order.
    w->Chk_OrderBy->setChecked(false);
    EXPECT_EQ(column(w, ColKey).first(), QStringLiteral("110002"));
}

TEST_F(GridOpeningTest, SearchChoosesTheRowAndLongGridsShowTheirLastRows) {
    for (int i = 0; i < 25; ++i)
        addNamedAccount(130001 + i, QStringLiteral("Zeta %1").arg(i, 2, 10, QLatin1Char('0')));
    frm_AccountsOpening* w = open();
    const int dataRows = w->Grid->rows() - 1;
    ASSERT_GT(dataRows, 20);
    EXPECT_EQ(w->Grid->rowAt(0), dataRows - 20);

    startEdit(w);
    {
        ui::ScopedModalHandler list(
            chooseInList(QStringLiteral("AccountNo"), QStringLiteral("110004")));
        w->Grid->setFocus();
        testsupport::keyClick(w->Grid, Qt::Key_F1);
    }
    const int row = rowOf(w, 110004);
    EXPECT_EQ(w->Grid->row(), row);
    EXPECT_EQ(w->Grid->rowAt(0), row - 1);
    const auto ranges = w->Grid->selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.first().leftColumn(), 0);
    EXPECT_EQ(ranges.first().rightColumn(), 4);
    // Moved elsewhere, the next key pressed in the grid first goes back to the chosen account:
    // the editor opens on its amount.
    w->Grid->setCurrentCell(dataRows - 1, ColCredit);
    testsupport::keyClick(w->Grid, Qt::Key_Return);
    ASSERT_TRUE(box(w) != nullptr);
    testsupport::keyClicks(box(w), QStringLiteral("64"));
    testsupport::keyClick(box(w), Qt::Key_Return);
    EXPECT_EQ(w->Grid->textMatrix(row, ColCredit), QStringLiteral("64"));
    EXPECT_EQ(w->Grid->textMatrix(dataRows, ColCredit), QStringLiteral("0"));
}

// Another workstation started a session after this one loaded its settings: the grid shows
// the session that is current now, but this workstation's stale settings may not edit it.
TEST_F(GridOpeningTest, SessionStartedElsewhereIsShownButNotEdited) {
    const int other =
        addSession(QStringLiteral("Annexe 2024"), QDate(2024, 1, 1), QDate(2024, 12, 31), false);
    conn().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0 WHERE SessionID = ?"),
                   {session2});
    conn().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 1 WHERE SessionID = ?"),
                   {other});
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    ledger::sp_InsertIntoSessionBalances(conn(), other);
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = -20, CrAmount = -20 "
                                  "WHERE SessionID = ? AND AccountNo = 110003"),
                   {other});
    frm_AccountsOpening* w = open();
    ASSERT_EQ(w->dbc_Session->count(), 1);
    EXPECT_EQ(w->dbc_Session->currentText(), QStringLiteral("Annexe 2024"));
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110003), ColCredit), QStringLiteral("20"));
    w->cmd_Print->click();
    const QStringList shown = shownReports();
    ASSERT_EQ(shown.size(), 1) << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Opening Balances Of Annexe 2024")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("As On Date : 01-Jul-2024")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Beta Store")));
    EXPECT_TRUE(w->cmd_Print->isEnabled());
    closeReportViewers();
}

TEST_F(GridOpeningTest, PrintListsNonZeroOpeningsInTheChosenOrder) {
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    frm_AccountsOpening* w = open();
    w->cmd_Print->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(shownReports().isEmpty());

    conn().execute(
        QStringLiteral("UPDATE SessionBalances SET OpeningBal = 2500.75, DrAmount = 2500.75 "
                       "WHERE SessionID = ? AND AccountNo = 110005"),
        {session2});
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = -1500, CrAmount = -1500 "
                                  "WHERE SessionID = ? AND AccountNo = 110004"),
                   {session2});
    w->Chk_OrderBy->setChecked(true);
    w->cmd_Print->click();
    const QStringList shown = shownReports();
    ASSERT_EQ(shown.size(), 1);
    const QString& text = shown.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Medivane Test Hospital")));
    EXPECT_TRUE(text.contains(QStringLiteral("Opening Balances Of 2024 - 2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("2,500.75")));
    EXPECT_TRUE(text.contains(QStringLiteral("-1,500.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,000.75"))); // the total
    EXPECT_FALSE(text.contains(QStringLiteral("Alpha Bank")));
    // Account number order: Gamma Fund (110004) before Delta Advance (110005).
    EXPECT_LT(text.indexOf(QStringLiteral("Gamma Fund")),
              text.indexOf(QStringLiteral("Delta Advance")));
}

TEST_F(GridOpeningTest, ClosingWhileEditingIsRefusedAndErrorsKeepTheTypedAmounts) {
    frm_AccountsOpening* w = open();
    startEdit(w);
    typeCell(w, 110003, ColDebit, QStringLiteral("15"));
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    EXPECT_TRUE(w->isVisible());

    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE SessionBalances RENAME TO SessionBalancesGone"));
    messages().clear();
    w->cmd_New->click();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(messages().lastText().startsWith(
        QStringLiteral("An error occurred while updating the opening balances")));
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeEdit);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, 110003), ColDebit), QStringLiteral("15"));
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE SessionBalancesGone RENAME TO SessionBalances"));
    w->cmd_New->click();
    EXPECT_EQ(w->FormMode(), frm_AccountsOpening::ModeBrowse);
    EXPECT_DOUBLE_EQ(stored(session2, 110003).openingBal, 15);
}

// Both opening windows need a session and an account, and close without them.
TEST_F(GridOpeningTest, OpeningWindowsCloseWithoutSessionOrAccounts) {
    const std::function<QWidget*()> windows[] = {[] { return new frm_AccountsOpening(); },
                                                 [] { return new frm_AccOpening(); }};
    struct Case {
        const char* emptied;
        QString message;
    };
    const Case cases[] = {
        {"Accounts",
         QStringLiteral("No Accounts is  Defined. Please First Make At least One Account.")},
        {"SessionInfo",
         QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.")},
    };
    for (const Case& c : cases) {
        conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        for (const auto& make : windows) {
            messages().clear();
            QPointer<QWidget> w = make();
            w->show();
            QApplication::processEvents();
            EXPECT_EQ(messages().texts(), QStringList{c.message}) << c.emptied;
            EXPECT_TRUE(w.isNull() || !w->isVisible()) << c.emptied;
        }
    }
}

} // namespace
