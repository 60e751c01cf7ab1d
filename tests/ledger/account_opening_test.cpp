// The one-account opening window, driven offscreen: choosing the account by number, title or
// search list, the signed amount stored on Update, the amount box's keys and the print.
#include "Keyboard.h"
#include "OpeningFixture.h"

#include "ledger/Sessions.h"
#include "ledger/frm_AccOpening.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test starts with the three named accounts but no balance rows for them. Tests that need
// rows call sp_InsertIntoSessionBalances first; the others exercise the window on an empty
// SessionBalances table.
class AccOpeningTest : public OpeningTest {
protected:
    void SetUp() override {
        OpeningTest::SetUp();
        if (HasFatalFailure())
            return;
        addTestAccounts();
    }

    frm_AccOpening* open() { return openWindow<frm_AccOpening>(); }
    // The old text is selected and removed with Backspace because typing an empty string sends no
    // key at all, so an empty text still clears the box. Real key events are used so that the
    // window's own key handling takes part.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        testsupport::keyClick(box, Qt::Key_Backspace);
        testsupport::keyClicks(box, text);
    }
};

TEST_F(AccOpeningTest, UpdateStoresTheSignedAmountOfOneAccount) {
    // The rows must exist before the UPDATE below, which can only change a row and not create one.
    // Only session2 is filled, which the count for session1 at the end relies on.
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 40, DrAmount = 40 "
                                  "WHERE SessionID = ? AND AccountNo = 110004"),
                   {session2});
    struct Case {
        qint64 account;
        QString title, shown, typed;
        double openingBal, drAmount, crAmount;
    };
    // A negative amount is a credit and a positive one a debit. -1500 is stored as opening -1500
    // with CrAmount 1500, the side column carrying no sign; 2500.75 goes to DrAmount. The last
    // case empties a box that shows 40, which stores 0 on both sides.
    const Case cases[] = {
        {110002, "Alpha Bank", "0", "-1500", -1500, 0, 1500},
        {110003, "Beta Store", "0", "2500.75", 2500.75, 2500.75, 0},
        {110004, "Gamma Fund", "40", "", 0, 0, 0},
    };
    frm_AccOpening* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Accounts Opening Balances Posting"));
    EXPECT_EQ(w->StatusBar1->currentMessage(),
              QStringLiteral("Accounts Purchase Sales Rates Updation Information..."));
    EXPECT_EQ(QApplication::focusWidget(), w->txt_AccountNo);
    // One window serves all three accounts, so each pass also depends on the previous entry having
    // been cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        // The recorder keeps earlier messages; without clearing it, the comparison with a
        // one-entry list would fail from the second account on.
        messages().clear();
        // Typing the number is enough to choose the account: title and balance are checked before
        // Enter is pressed. Enter only moves the focus on to the amount.
        typeInto(w->txt_AccountNo, QString::number(c.account));
        EXPECT_EQ(w->dbc_AccountTitle->currentText(), c.title);
        EXPECT_EQ(w->lbl_CurrentBalance->text(), c.shown);
        EXPECT_EQ(w->txt_Balance->text(), c.shown);
        testsupport::keyClick(w->txt_AccountNo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->txt_Balance);
        typeInto(w->txt_Balance, c.typed);
        w->Cmd_Update->click();
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral(
                      "This Selected Account Opening Balances has been successfully updated....")});
        const Stored s = stored(session2, c.account);
        EXPECT_DOUBLE_EQ(s.openingBal, c.openingBal);
        EXPECT_DOUBLE_EQ(s.drAmount, c.drAmount);
        EXPECT_DOUBLE_EQ(s.crAmount, c.crAmount);
        // The entry is cleared for the next account.
        EXPECT_TRUE(w->txt_AccountNo->text().isEmpty());
        EXPECT_FALSE(w->dbc_AccountTitle->hasChoice());
        EXPECT_TRUE(w->dbc_AccountTitle->currentText().isEmpty());
        EXPECT_TRUE(w->txt_Balance->text().isEmpty());
        EXPECT_TRUE(w->lbl_CurrentBalance->text().isEmpty());
    }
    // Only the chosen row changed; the closed session has no rows at all.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ?"),
                    {session1}),
              0);
    // The cash account is not among the cases, so its opening must still be 0.
    EXPECT_DOUBLE_EQ(stored(session2, 110001).openingBal, 0);
}

// An amount that the four decimals kept make 0 is refused in words, the entry kept, nothing
// stored; 0.0001 is stored as typed.
TEST_F(AccOpeningTest, AnAmountThatRoundsToZeroIsRefused) {
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    frm_AccOpening* w = open();
    typeInto(w->txt_AccountNo, QStringLiteral("110003"));
    // At four decimals -0.00004 becomes 0, so storing it would silently lose what was typed. The
    // focus stays on the amount for correction.
    typeInto(w->txt_Balance, QStringLiteral("-0.00004"));
    w->Cmd_Update->click();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral(
                                      "The Opening Balance is -0.00004, which rounds to 0 at the "
                                      "4 decimals it is kept with: type 0 or a larger amount.")});
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Balance);
    EXPECT_EQ(w->txt_Balance->text(), QStringLiteral("-0.00004"));
    EXPECT_DOUBLE_EQ(stored(session2, 110003).openingBal, 0);
    messages().clear();
    // 0.0001 is the smallest amount that four decimals can hold, the near side of the same limit.
    // The account is still chosen, so only the amount is typed again.
    typeInto(w->txt_Balance, QStringLiteral("0.0001"));
    w->Cmd_Update->click();
    EXPECT_DOUBLE_EQ(stored(session2, 110003).openingBal, 0.0001);
}

TEST_F(AccOpeningTest, AccountWithoutBalanceRowGetsOne) {
    // sp_InsertIntoSessionBalances is left out on purpose: SessionBalances is empty, and Update
    // has to create the row rather than change one.
    frm_AccOpening* w = open();
    typeInto(w->txt_AccountNo, QStringLiteral("110003"));
    ASSERT_TRUE(w->dbc_AccountTitle->hasChoice());
    // An account without a row shows 0, just like one whose stored opening is 0.
    EXPECT_EQ(w->lbl_CurrentBalance->text(), QStringLiteral("0"));
    typeInto(w->txt_Balance, QStringLiteral("-20.5"));
    w->Cmd_Update->click();
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Selected Account Opening Balances has been successfully updated...."));
    const Stored s = stored(session2, 110003);
    // Amounts alone would not prove that a row was written, so its existence is asserted first.
    ASSERT_TRUE(s.exists);
    EXPECT_DOUBLE_EQ(s.openingBal, -20.5);
    EXPECT_DOUBLE_EQ(s.drAmount, 0);
    EXPECT_DOUBLE_EQ(s.crAmount, 20.5);
    // The count has no session filter: a single row in the whole table means that no other account
    // or session was given one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances")), 1);
}

TEST_F(AccOpeningTest, DatabaseErrorOnUpdateKeepsTheEntry) {
    frm_AccOpening* w = open();
    // The account is chosen while the table still has its name, so that the failure falls on
    // Update and not on the choice. The name is put back before the checks because stored() reads
    // the same table.
    typeInto(w->txt_AccountNo, QStringLiteral("110002"));
    typeInto(w->txt_Balance, QStringLiteral("90"));
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE SessionBalances RENAME TO SessionBalancesGone"));
    w->Cmd_Update->click();
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("ALTER TABLE SessionBalancesGone RENAME TO SessionBalances"));
    // Asserted rather than expected, because first() on an empty list is not allowed.
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(w->txt_AccountNo->text(), QStringLiteral("110002"));
    EXPECT_EQ(w->dbc_AccountTitle->currentText(), QStringLiteral("Alpha Bank"));
    EXPECT_EQ(w->txt_Balance->text(), QStringLiteral("90"));
    EXPECT_FALSE(stored(session2, 110002).exists);
}

TEST_F(AccOpeningTest, OnlyOpenDetailAccountsOtherThanCashCanBeChosen) {
    addNamedAccount(110006, QStringLiteral("Old Account"), true);
    frm_AccOpening* w = open();
    QStringList listed;
    for (int i = 0; i < w->dbc_AccountTitle->count(); ++i)
        listed << w->dbc_AccountTitle->itemText(i);
    // The list is in title order. Missing from it are the cash account 110001, the discontinued
    // 110006 and the General headings; the two titles not added by the fixture come with the
    // delivered database.
    EXPECT_EQ(listed, (QStringList{"Alpha Bank", "Beta Store", "Counter Receipts Income",
                                   "Gamma Fund", "NET CASH SALE"}));
    // Each number fails for its own reason: 110001 is the cash account, 110006 is discontinued,
    // 110000 is a heading, and 11O002 has the letter O in place of a zero.
    for (const char* number : {"110001", "110006", "110000", "11O002"}) {
        SCOPED_TRACE(number);
        messages().clear();
        typeInto(w->txt_AccountNo, QLatin1String(number));
        EXPECT_FALSE(w->dbc_AccountTitle->hasChoice());
        EXPECT_TRUE(w->dbc_AccountTitle->currentText().isEmpty());
        EXPECT_EQ(w->txt_AccountNo->text(), QLatin1String(number)); // kept as typed
        // With no account chosen, Update reports that there is nothing to update and sends the
        // focus back to the number box. The Enter check after the loop relies on the last refused
        // number still standing there.
        w->Cmd_Update->click();
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral("Sorry, No Data Found to update...")});
        EXPECT_EQ(QApplication::focusWidget(), w->txt_AccountNo);
    }
    // Enter after a number that matches nothing goes to the title box.
    testsupport::keyClick(w->txt_AccountNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_AccountTitle);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances")), 0);
}

TEST_F(AccOpeningTest, BalanceBoxTakesALeadingMinusAndNumbersOnly) {
    frm_AccOpening* w = open();
    QLineEdit* box = w->txt_Balance;
    // A minus is accepted only in front, so the one typed after 12 is dropped.
    typeInto(box, QStringLiteral("12-"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    testsupport::keyClick(box, Qt::Key_Home);
    // With the cursor at the start the first minus is taken and the second refused, which leaves
    // -12.
    testsupport::keyClicks(box, QStringLiteral("--"));
    EXPECT_EQ(box->text(), QStringLiteral("-12"));
    testsupport::keyClick(box, Qt::Key_End);
    // Of these keys the letter, plus, space, dollar sign and second point are dropped. What
    // remains, 5.25, is appended to -12 and gives -125.25.
    testsupport::keyClicks(box, QStringLiteral("a+ $5.2.5"));
    EXPECT_EQ(box->text(), QStringLiteral("-125.25"));
    // Ten digits are typed and the tenth is not taken.
    typeInto(box, QStringLiteral("1234567890"));
    EXPECT_EQ(box->text(), QStringLiteral("123456789"));
    // Pasted text that is no signed amount is refused.
    box->selectAll();
    // insert() changes the text without key events, so this reaches the check on the text itself.
    // The refused insertion leaves the selected text in place.
    box->insert(QStringLiteral("abc"));
    EXPECT_EQ(box->text(), QStringLiteral("123456789"));
    typeInto(box, QStringLiteral("55"));
    // The minus would land between the digits as 5-5, which is no amount.
    box->setCursorPosition(1);
    box->insert(QStringLiteral("-"));
    EXPECT_EQ(box->text(), QStringLiteral("55"));
}

TEST_F(AccOpeningTest, SearchListsChooseTheAccount) {
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = -75, CrAmount = 75 "
                                  "WHERE SessionID = ? AND AccountNo = 110003"),
                   {session2});
    frm_AccOpening* w = open();
    {
        // The handler has to be in place before F1, since the search list opens as a modal dialog
        // and waits for its answer. Its block ends before the second list opens, so that list is
        // answered by its own handler.
        ui::ScopedModalHandler list(
            chooseInList(QStringLiteral("AccountNo"), QStringLiteral("110003")));
        w->txt_AccountNo->setFocus();
        testsupport::keyClick(w->txt_AccountNo, Qt::Key_F1);
    }
    EXPECT_EQ(w->txt_AccountNo->text(), QStringLiteral("110003"));
    EXPECT_EQ(w->dbc_AccountTitle->currentText(), QStringLiteral("Beta Store"));
    EXPECT_EQ(w->lbl_CurrentBalance->text(), QStringLiteral("-75"));
    EXPECT_DOUBLE_EQ(w->storedBalance(), -75);
    {
        ui::ScopedModalHandler list(
            chooseInList(QStringLiteral("AccountNo"), QStringLiteral("110002")));
        // The same choice made from the title box must also carry over to the number box,
        // replacing the account chosen before.
        w->dbc_AccountTitle->setFocus();
        testsupport::keyClick(w->dbc_AccountTitle, Qt::Key_F1);
    }
    EXPECT_EQ(w->dbc_AccountTitle->currentText(), QStringLiteral("Alpha Bank"));
    EXPECT_EQ(w->txt_AccountNo->text(), QStringLiteral("110002"));
    EXPECT_EQ(w->txt_Balance->text(), QStringLiteral("0"));
    // Emptying the number box ends the entry.
    typeInto(w->txt_AccountNo, QString());
    EXPECT_FALSE(w->dbc_AccountTitle->hasChoice());
    EXPECT_TRUE(w->lbl_CurrentBalance->text().isEmpty());
}

TEST_F(AccOpeningTest, PrintListsTheCurrentSessionsNonZeroOpenings) {
    // These rows all have an opening of 0, and the report leaves such rows out, so the first print
    // finds nothing and opens no viewer.
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    frm_AccOpening* w = open();
    w->Cmd_Print->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));

    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = -1500, CrAmount = 1500 "
                                  "WHERE SessionID = ? AND AccountNo = 110004"),
                   {session2});
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 320.5, DrAmount = 320.5 "
                                  "WHERE SessionID = ? AND AccountNo = 110002"),
                   {session2});
    // This row belongs to the closed session and has a non-zero opening, so Beta Store would
    // appear if the report did not keep to the current session.
    addBalance(session1, 110003, 700, 700, 0);
    w->Cmd_Print->click();
    QStringList shown = shownReports();
    // On failure the recorded messages are printed, since a refused print would explain the
    // missing viewer.
    ASSERT_EQ(shown.size(), 1) << messages().texts().join(QLatin1Char('|')).toStdString();
    const QString& text = shown.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Opening Balances Of 2024 - 2025\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dated:15-Aug-2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Test footer line")));
    EXPECT_LT(text.indexOf(QStringLiteral("Alpha Bank")),
              text.indexOf(QStringLiteral("Gamma Fund")));
    EXPECT_FALSE(text.contains(QStringLiteral("Beta Store")));
    // The total of the two openings: -1500 + 320.50 = -1,179.50, with the sign kept and the
    // thousands separated.
    EXPECT_TRUE(text.contains(QStringLiteral("-1,179.50")));
    EXPECT_TRUE(w->Cmd_Print->isEnabled());

    QTemporaryDir dir;
    // The open viewer is found among the application's top-level windows; the cast skips the
    // opening window and other widgets.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<frm_ReportViewer*>(top)) {
            ASSERT_TRUE(viewer->Temp.exportToPdf(dir.filePath(QStringLiteral("balances.pdf"))));
        }
    }
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("balances.pdf"))).size(), 1000);
}

} // namespace
