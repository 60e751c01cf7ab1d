// The chart of accounts window driven offscreen: the tree, the number proposals of New, the
// field checks in their order, the rights and the protected accounts, renumbering with the
// account's opening rows, and the guards that keep referenced accounts.
#include "Keyboard.h"
#include "LedgerFixture.h"
#include "Mouse.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "ledger/Registration.h"
#include "ledger/frm_HirearichalChartofAccounts.h"
#include "platform/db/RecordSet.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// The user id that grant() passes on. SetUp and a later grant in the same test use the same id, so
// the later words replace the earlier ones for that user.
constexpr qint64 kUser = 4711;

// Fixture for the chart tests. A test sets the rights and rows, opens the window, works its public
// widgets and then compares three things: what the window shows, the boxes recorded by messages(),
// and the rows read straight from the database. Answers to questions have to be set before the
// click that raises them, because click() runs the whole handler before it returns.
class ChartWindow : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The session id is a process-wide global, so the value found here is kept and put back in
        // TearDown; otherwise tests that run later would see session2.
        savedSession_ = gCurrentSessionID;
        // New accounts get their opening row in the current session, and the tests look for that
        // row under session2.
        gCurrentSessionID = session2;
        grant("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
    }
    void TearDown() override {
        // The login and the session id are undone before the base class takes down its own part,
        // the reverse of the order in SetUp.
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        gCurrentSessionID = savedSession_;
        LedgerTest::TearDown();
    }
    // The user logged in with these rights words on the chart's menu key.
    void grant(const QString& words) {
        // The words go to the one menu key the chart asks about. Call this before open(): a test
        // that changes the rights closes the window and opens a new one to see them.
        testsupport::grantRights(conn(), {QStringLiteral("mnuAccCOA")}, words, kUser);
    }
    // A voucher another window stored: the chart's user holds no right on the vouchers.
    qint64 voucherStoredElsewhere(const QString& voucherNo) {
        // Written through the owner connection, because the rights granted in this fixture cover
        // the chart's key and not the vouchers. The returned VoucherID lets a test hang voucher
        // lines on it.
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                           "BusinessUnitID, Remarks, ReadOnly) VALUES (?, ?, ?, 1, 'test', 1)"),
            {QDate(2024, 7, 1), voucherNo, session2}, QStringLiteral("VoucherID"));
    }
    frm_HirearichalChartofAccounts* open() {
        // No test uses the pointer after a close that succeeded; those that go on call open()
        // again.
        auto* f = new frm_HirearichalChartofAccounts();
        f->show();
        // ASSERT macros return without a value and so cannot stand in a function that returns a
        // pointer; a window that fails to appear is reported and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Chooses the account by making its node current, not with the mouse. Choosing the node that
    // is already current changes nothing, so the window is not asked to read the account again. A
    // failed ASSERT here leaves this helper but not the calling test.
    static void click(frm_HirearichalChartofAccounts* f, qint64 accountNo) {
        QTreeWidgetItem* node = f->nodeOf(accountNo);
        ASSERT_NE(node, nullptr) << accountNo;
        f->TV->setCurrentItem(node);
        // Proves that the window has followed the tree before the caller presses a button that
        // acts on the account shown.
        ASSERT_EQ(f->txt_AccountNo->text(), QString::number(accountNo));
    }
    static void type(QLineEdit* box, const QString& text) {
        // insert() passes through the box's validator, which setText() would skip, so a test
        // cannot put in text that the box itself would refuse.
        box->clear();
        box->insert(text);
    }
    // Reads the row afresh from the database, so an expectation on it checks what was stored and
    // not what the window still displays. A missing account gives a record count of 0.
    db::RecordSet account(qint64 no) {
        return conn().query(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = ?"), {no});
    }
    // Counts over all sessions: an account with a row in both session1 and session2 gives 2.
    int balanceRows(qint64 no) {
        return count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                     {no});
    }
    // New under `parent`, typing the title, saving; returns the proposed number.
    QString addUnder(frm_HirearichalChartofAccounts* f, qint64 parent, const QString& title) {
        click(f, parent);
        // cmd_New serves twice: while browsing it starts an entry, and during an entry it saves.
        // The number has to be read between the two clicks, since after a save the box shows the
        // heading again.
        f->cmd_New->click();
        const QString proposed = f->txt_AccountNo->text();
        type(f->txt_Title, title);
        // A refused save returns the proposed number just the same, so callers check the form mode
        // or the row as well.
        f->cmd_New->click();
        return proposed;
    }

    qint64 savedSession_ = 0;
};

TEST_F(ChartWindow, TreeShowsTheThreeLevelsAndEveryAccountFindsAPlace) {
    // Three odd rows: a level 3 account directly under a root instead of a level 2 heading, a
    // discontinued account under an ordinary heading, and a level 1 heading whose parent is NULL.
    owner().execute(
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                       "ParentAccount, AccountLevel, Discontinue) VALUES "
                       "(500001, 'Stray Detail', 'EXPENSES', 'Detail', 500000, 3, 0), "
                       "(110009, 'Old Cash', 'ASSESTS', 'Detail', 110000, 3, 1), "
                       "(650000, 'Loose Heading', 'ASSESTS', 'General', NULL, 1, 0)"));
    frm_HirearichalChartofAccounts* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" CHART OF ACCOUNTS"));
    // The newest account of the browse set is shown; discontinued ones are not counted.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("700000"));
    // The fixture has 14 active accounts. 500001 and 650000 make 16, while the discontinued 110009
    // is left out. 650000 counts although it gets no node in the tree.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record(s) : 16/16"));
    QStringList roots;
    for (int i = 0; i < f->TV->topLevelItemCount(); ++i)
        roots << f->TV->topLevelItem(i)->text(0);
    // The roots come in number order and the stray follows them all: 500001 stands after 700000,
    // so it was placed in a later step and not sorted in among the roots.
    EXPECT_EQ(roots, (QStringList{"100000 - ASSETS", "200000 - LIABILITIES", "300000 - EQUITY",
                                  "400000 - REVENUES", "500000 - EXPENSES", "600000 - CAPITAL",
                                  "700000 - ADJUSTMENTS", "500001 - Stray Detail"}));
    QTreeWidgetItem* cash = f->nodeOf(110000);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->parent(), f->nodeOf(100000));
    // Fatal, because child(0) and child(1) below would be null pointers if the children were
    // missing.
    ASSERT_EQ(cash->childCount(), 2);
    EXPECT_EQ(cash->child(0)->text(0), QStringLiteral("110001 - Cash In Hand"));
    // The tree is wider than the browse set: a discontinued account keeps its node here, though
    // the counter above leaves it out.
    EXPECT_EQ(cash->child(1)->text(0), QStringLiteral("110009 - Old Cash"));
    EXPECT_EQ(cash->child(0)->foreground(0).color(), QColor(Qt::blue));
    EXPECT_FALSE(cash->isExpanded());
    // A heading without any parent value has no place in the tree.
    EXPECT_EQ(f->nodeOf(650000), nullptr);

    // A discontinued account is shown for reading only.
    click(f, 110009);
    // The rights granted in SetUp include EDIT and DELETE, so it is the account's state that
    // switches the buttons off. The click on 110001 further down shows that they come back.
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    click(f, 110001);
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    // The type is compared as the rows spell it, which differs from the spelling in the root's
    // title.
    EXPECT_EQ(f->Cbo_Type->currentText(), QStringLiteral("ASSESTS"));
    EXPECT_EQ(f->Cbo_Nature->currentText(), QStringLiteral("Detail"));
    // BoundText is the key behind the combo's entry, here the parent's account number, and not the
    // text the user reads.
    EXPECT_EQ(f->dbc_Parent->BoundText(), QStringLiteral("110000"));
    // The position is the rank by number among the active accounts: 100000, 110000, 110001 makes 3
    // of 16.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record(s) : 3/16"));
    f->close();
}

TEST_F(ChartWindow, NewProposesNumberNatureAndParentFromTheHeading) {
    frm_HirearichalChartofAccounts* f = open();
    // Nothing chosen in the tree yet, then a Detail account: refused, still browsing.
    const QString refusal = QStringLiteral(
        "Please Select On A Valid General Account No From Given Account Tree View on Left Side...");
    // The window opens showing 700000, yet New is refused: it goes by the node chosen in the tree
    // and not by the account on display.
    f->cmd_New->click();
    EXPECT_EQ(messages().lastText(), refusal);
    click(f, 110001);
    f->cmd_New->click();
    EXPECT_EQ(messages().lastText(), refusal);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);

    // The first child of a root is proposed the root plus its step; a number of fewer than six
    // digits typed over it is refused.
    click(f, 300000);
    f->cmd_New->click();
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeNew);
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
    // An entry is counted as if it were already stored: 14 active accounts plus the one being
    // entered.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("New Record:15/15"));
    // 300000 has no children yet, so the proposal is the root plus the level 2 step: 300000 +
    // 10000.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("310000"));
    // The number is overtyped before nature and parent are read, which shows that both come from
    // the heading chosen and not from the digits in the box.
    type(f->txt_AccountNo, QStringLiteral("0"));
    EXPECT_EQ(f->Cbo_Nature->currentText(), QStringLiteral("General"));
    EXPECT_EQ(f->dbc_Parent->BoundText(), QStringLiteral("300000"));
    type(f->txt_Title, QStringLiteral("Owners' Equity"));
    f->cmd_New->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Account No. Length Can't Be Less Than 6 Digits. "));
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeNew);
    // The refusal left the entry as it was, title included, so correcting the number alone is
    // enough to save.
    type(f->txt_AccountNo, QStringLiteral("310000"));
    f->cmd_New->click();
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    db::RecordSet r = account(310000);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("AccountTitle")), QStringLiteral("Owners' Equity"));
    EXPECT_EQ(r.text(QStringLiteral("AccountType")), QStringLiteral("EQUITY"));
    EXPECT_EQ(r.text(QStringLiteral("AccountNature")), QStringLiteral("General"));
    EXPECT_EQ(r.integer(QStringLiteral("AccountLevel")), 2);
    EXPECT_EQ(r.integer(QStringLiteral("ParentAccount")), 300000);
    // A new level 2 heading is stored with ReadOnly set, whereas the Detail accounts in the cases
    // below are stored with 0.
    EXPECT_EQ(r.integer(QStringLiteral("ReadOnly")), 1);
    // A save writes two tables: the account, and a zero opening row for it in the current session.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ? AND AccountNo = 310000 "
                  "AND OpeningBal = 0"),
              {session2}),
        1);
    // After a save the heading it was made under is shown, and the tree has the new one.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("300000"));
    ASSERT_NE(f->nodeOf(310000), nullptr);
    EXPECT_EQ(f->nodeOf(310000)->parent(), f->nodeOf(300000));

    struct Case {
        qint64 parent;
        QString title;
        QString proposed;
        QString nature;
        int level;
        int readOnly;
    };
    // The order matters, since each case builds on what is stored by then. 100000 has 120000 as
    // its highest child, so the next is 130000. 310000 is the heading saved above, and its first
    // Detail is 310001. 110000 already has 110001, so it gets 110002 and then 110003.
    const Case cases[] = {
        {100000, QStringLiteral("Banks"), QStringLiteral("130000"), QStringLiteral("General"), 2,
         1},
        {310000, QStringLiteral("Paid Up Capital"), QStringLiteral("310001"),
         QStringLiteral("Detail"), 3, 0},
        {110000, QStringLiteral("Petty Cash"), QStringLiteral("110002"), QStringLiteral("Detail"),
         3, 0},
        {110000, QStringLiteral("Cash at Counter 2"), QStringLiteral("110003"),
         QStringLiteral("Detail"), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(addUnder(f, c.parent, c.title), c.proposed);
        ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
        r = account(c.proposed.toLongLong());
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.text(QStringLiteral("AccountNature")), c.nature);
        EXPECT_EQ(r.integer(QStringLiteral("AccountLevel")), c.level);
        EXPECT_EQ(r.integer(QStringLiteral("ReadOnly")), c.readOnly);
        EXPECT_EQ(r.integer(QStringLiteral("ParentAccount")), c.parent);
        // The type is not entered by the test: the new account takes it from its heading.
        EXPECT_EQ(r.text(QStringLiteral("AccountType")),
                  account(c.parent).text(QStringLiteral("AccountType")));
        // One row over all sessions, so a save opens the account in the current session and in no
        // other.
        EXPECT_EQ(balanceRows(c.proposed.toLongLong()), 1);
    }
    // No answer was set in this test, so a question raised by any of these saves would show up
    // here.
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

TEST_F(ChartWindow, FieldChecksAndDuplicatesKeepTheEntry) {
    frm_HirearichalChartofAccounts* f = open();
    click(f, 110000);
    f->cmd_New->click();
    struct Case {
        QString number;
        QString title;
        QString message;
    };
    // Each case passes the checks that come before the one it names. The empty number would fail
    // the length check too, so its message shows that emptiness is tested first. A title of blanks
    // counts as empty, and " cash in HAND " clashes with "Cash In Hand" because outer blanks and
    // case are ignored.
    const Case cases[] = {
        {QString(), QStringLiteral("Float"), QStringLiteral(" Please Enter The Account No. ")},
        {QStringLiteral("110005"), QStringLiteral("  "),
         QStringLiteral(" Please Enter The Account Name or Title... ")},
        {QStringLiteral("11000"), QStringLiteral("Float"),
         QStringLiteral("Account No. Length Can't Be Less Than 6 Digits. ")},
        {QStringLiteral("110001"), QStringLiteral("Float"),
         QStringLiteral("Account No Already Exists")},
        {QStringLiteral("110005"), QStringLiteral(" cash in HAND "),
         QStringLiteral("Account Name or Title Already Exists")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        type(f->txt_AccountNo, c.number);
        type(f->txt_Title, c.title);
        f->cmd_New->click();
        EXPECT_EQ(messages().lastText(), c.message);
        // A refusal leaves the form in entry mode, so the next case can type over both boxes
        // without pressing New again.
        EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeNew);
    }
    // The number box takes digits only, six at most.
    type(f->txt_AccountNo, QString());
    f->txt_AccountNo->setFocus();
    // Real key presses, one character at a time. The digits among them are 1, 1, 0, 0, 0, 5, 3:
    // the dash, the dot and the letter are dropped, the first six give 110005, and the closing 3
    // no longer fits.
    testsupport::keyClicks(f->txt_AccountNo, QStringLiteral("1-1.0a0053"));
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("110005"));
    // Enter in the number box goes to the title.
    testsupport::keyClick(f->txt_AccountNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Title);

    // Cancel: No stays, closing is refused, Yes shows the heading again.
    messages().answerNo();
    // During an entry the Close button means cancel, and with No as the answer the entry goes on.
    f->cmd_Close->click();
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeNew);
    // QWidget::close() returns false when the window refuses the close event. The window therefore
    // has to be brought back to browsing before the close at the end of the test can work.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    messages().answerYes();
    f->cmd_Close->click();
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    // Cancelling reads the heading chosen before New again, so the typed number and title are gone
    // from the boxes, and the next line but one shows that no row was written.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("110000"));
    EXPECT_EQ(f->txt_Title->text(), QStringLiteral("Cash"));
    EXPECT_EQ(account(110005).recordCount(), 0);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

TEST_F(ChartWindow, RightsAndProtectedAccountsGovernTheButtons) {
    // Replaces the full rights from SetUp before the window opens. ADD NEW and PRINT are missing,
    // and those are the two buttons expected to be off.
    grant(QStringLiteral("ALLOWED, EDIT, DELETE"));
    frm_HirearichalChartofAccounts* f = open();
    EXPECT_EQ(f->rightsText(), QStringLiteral("ALLOWED, EDIT, DELETE"));
    EXPECT_FALSE(f->cmd_New->isEnabled());
    EXPECT_FALSE(f->Cmd_Print->isEnabled());
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    f->close();

    grant(QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"));
    f = open();
    EXPECT_TRUE(f->Cmd_Print->isEnabled());
    // An account kept through its party: Edit and Delete stay off whatever the rights.
    click(f, 120001);
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // A root cannot be edited.
    click(f, 100000);
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    messages().answerYes();
    f->cmd_Edit->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Account is Read Only. You Can't Edit this Record..."));
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    // A level-2 heading: title and remarks only.
    click(f, 110000);
    messages().answerYes();
    f->cmd_Edit->click();
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeEdit);
    // The number of a level 2 heading is locked during an edit, while a Detail account's number
    // can be changed, as the renumbering test does.
    EXPECT_FALSE(f->txt_AccountNo->isEnabled());
    EXPECT_TRUE(f->txt_Title->isEnabled());
    EXPECT_FALSE(f->dbc_Parent->isEnabled());
    // With the tree disabled the user cannot move to another account in the middle of an entry.
    EXPECT_FALSE(f->TV->isEnabled());
    EXPECT_FALSE(f->Cmd_Print->isEnabled());
    // The title of another heading in different case: the duplicate check also runs on an update
    // and also ignores case there.
    type(f->txt_Title, QStringLiteral("accounts receivable"));
    f->cmd_New->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Accouunt Name or Title Already Exists"));
    type(f->txt_Title, QStringLiteral("Cash and Cash Equivalents"));
    // On the way to the row the line break is taken out without a blank in its place and the
    // trailing blank is trimmed, so "Tills", the break and " and safes " become "Tills and safes".
    type(f->txt_Remarks, QStringLiteral("Tills\r\n and safes "));
    f->cmd_New->click();
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    EXPECT_EQ(account(110000).text(QStringLiteral("AccountTitle")),
              QStringLiteral("Cash and Cash Equivalents"));
    EXPECT_EQ(account(110000).text(QStringLiteral("Remarks")), QStringLiteral("Tills and safes"));
    // After an update the account itself stays on display, whereas after a new entry it is the
    // heading.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("110000"));
    f->close();

    // An empty browse set: Edit, Delete and Print off; New follows its right.
    owner().execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1"));
    f = open();
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_FALSE(f->Cmd_Print->isEnabled());
    EXPECT_TRUE(f->cmd_New->isEnabled());
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record(s) : 0/0"));
    f->close();
}

TEST_F(ChartWindow, RenumberingMovesTheOpeningRowsOrIsRefusedWhenReferenced) {
    frm_HirearichalChartofAccounts* f = open();
    ASSERT_EQ(addUnder(f, 110000, QStringLiteral("Petty Cash")), QStringLiteral("110002"));
    // A zero opening row in the closed session too: both follow the number.
    setOpening(session1, 110002, 0);
    // One row came from the save, in session2, and the other was put into session1 just above.
    ASSERT_EQ(balanceRows(110002), 2);
    // One whole attempt to change a number: choose the account, start the edit, type over the
    // number, save. The form must be browsing at the start, since the tree is disabled during an
    // entry, so a refused attempt has to be cancelled before the next one.
    const auto renumber = [&](qint64 from, const QString& to) {
        click(f, from);
        messages().answerYes();
        f->cmd_Edit->click();
        EXPECT_TRUE(f->txt_AccountNo->isEnabled());
        type(f->txt_AccountNo, to);
        f->cmd_New->click();
    };
    renumber(110002, QStringLiteral("110007"));
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    EXPECT_EQ(account(110002).recordCount(), 0);
    EXPECT_EQ(account(110007).text(QStringLiteral("AccountTitle")), QStringLiteral("Petty Cash"));
    EXPECT_EQ(balanceRows(110002), 0);
    // Both rows moved with the account, the closed session's included, so the change is not
    // limited to the current session.
    EXPECT_EQ(balanceRows(110007), 2);
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("110007"));
    ASSERT_NE(f->nodeOf(110007), nullptr);

    // refer makes one reference to 110007 and undo takes it away, so in each round a single guard
    // can answer and its message identifies it.
    struct Case {
        const char* name;
        const char* refer;
        const char* undo;
        QString message;
    };
    // Some undo statements have no WHERE and reset the whole table. That is enough here, as the
    // loop needs no more than that nothing refers to 110007 any longer. The opening balance case
    // uses a negative amount, so the guard must test for a value other than zero and not for one
    // above it.
    const Case cases[] = {
        {"voucher line",
         "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (1, 110007, 5, "
         "'Dr')",
         "DELETE FROM VoucherDetails",
         QStringLiteral("This Account No is Used in Accounts Vouchers...")},
        {"opening balance",
         "UPDATE SessionBalances SET OpeningBal = -250, CrAmount = -250 WHERE AccountNo = 110007",
         "UPDATE SessionBalances SET OpeningBal = 0, CrAmount = 0",
         QStringLiteral("Information.....!  This Account No  (110007 - Petty Cash)  Have Some "
                        "Opening Balance. So! "
                        "Please First Delete its Opening Balance from Accounts Opening Balances "
                        "Form and Then Try "
                        "Again Later..... ")},
        {"bank voucher", "UPDATE Voucher SET BankAccountID = 110007",
         "UPDATE Voucher SET BankAccountID = NULL",
         QStringLiteral("This Account No is Used as Bank Account in Accounts Vouchers...")},
        {"settings", "UPDATE gen_AppConfig SET CGSAccount = 110007",
         "UPDATE gen_AppConfig SET CGSAccount = NULL",
         QStringLiteral("This Account No is Used in Application Configuration...")},
        {"business unit", "UPDATE gen_BusinessUnitsInfo SET CashAccount = 110007",
         "UPDATE gen_BusinessUnitsInfo SET CashAccount = NULL",
         QStringLiteral("This Account No is Used in Business Units Information...")},
        {"receipt type",
         "UPDATE gen_ReceiptTypesInfo SET ReceiptAccountNo = 110007 WHERE ReceiptTypeID = 3",
         "UPDATE gen_ReceiptTypesInfo SET ReceiptAccountNo = 410001",
         QStringLiteral("This Account No is Used in Receipt Types Information...")},
        {"charge",
         "INSERT INTO gen_ChargesInfo (ChargesTitle, ChargesAccountNo) VALUES ('Nursing', 110007)",
         "DELETE FROM gen_ChargesInfo WHERE ChargesTitle = 'Nursing'",
         QStringLiteral("This Account No is Used in Hospital Charges Information...")},
        {"party", "UPDATE gen_PartiesInfo SET DrVisitAccount = 110007",
         "UPDATE gen_PartiesInfo SET DrVisitAccount = NULL",
         QStringLiteral("This Account No is Used in Parties Information...")},
        {"panel company", "UPDATE PanelCompany SET PcAccountNo = 110007 WHERE PanelCompanyID = 1",
         "UPDATE PanelCompany SET PcAccountNo = NULL",
         QStringLiteral("This Account No is Used in Panel Companies Information...")},
    };
    // The bank voucher case updates the rows of Voucher, so there must be one for it to mark; the
    // voucher line case names its voucher by id.
    voucherStoredElsewhere(QStringLiteral("CP-1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The references are set up as the owner: the settings, one of them, are the owner's to
        // write.
        owner().execute(QString::fromLatin1(c.refer));
        renumber(110007, QStringLiteral("110008"));
        EXPECT_EQ(messages().lastText(), c.message);
        // The form stays in edit mode with the rejected number in its box; the two rows checked
        // next show that nothing was written under either number.
        EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeEdit);
        EXPECT_EQ(account(110007).recordCount(), 1);
        EXPECT_EQ(account(110008).recordCount(), 0);
        messages().answerYes();
        // Cancels the refused edit, which enables the tree again for the next round.
        f->cmd_Close->click();
        owner().execute(QString::fromLatin1(c.undo));
    }

    // A stray opening row already on the new number: the whole update is undone.
    setOpening(session1, 110008, 0);
    renumber(110007, QStringLiteral("110008"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeEdit);
    EXPECT_EQ(account(110007).recordCount(), 1);
    EXPECT_EQ(account(110008).recordCount(), 0);
    // Both rows are still on the old number. An update that stopped halfway could have left the
    // account and its opening rows under different numbers.
    EXPECT_EQ(balanceRows(110007), 2);
    messages().answerYes();
    f->cmd_Close->click();

    // A referenced account keeps its number but its title may change.
    owner().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                   "DrOrCr) VALUES (1, 110007, 5, 'Dr')"));
    click(f, 110007);
    messages().answerYes();
    f->cmd_Edit->click();
    type(f->txt_Title, QStringLiteral("Petty Cash Box"));
    f->cmd_New->click();
    EXPECT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    EXPECT_EQ(account(110007).text(QStringLiteral("AccountTitle")),
              QStringLiteral("Petty Cash Box"));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

TEST_F(ChartWindow, DeleteRefusesWhatIsUsedAndRemovesTheRest) {
    // An account with nothing but zero opening rows, one in each session. Such rows do not hold up
    // a deletion and must go together with the account.
    addAccount(110004, 110000);
    setOpening(session1, 110004, 0);
    setOpening(session2, 110004, 0);
    frm_HirearichalChartofAccounts* f = open();
    struct Case {
        qint64 account;
        QString message;
    };
    const Case cases[] = {
        {110000,
         QStringLiteral("Sorry... This Account No is Read Only.  And Cannot Be Deleted...")},
        // A root without children is protected as well.
        {300000,
         QStringLiteral("Sorry... This Account No is Read Only.  And Cannot Be Deleted...")},
        {410001, QStringLiteral("This Account No is Used in Receipt Types Information...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        click(f, c.account);
        // Clears the boxes collected so far, so that the count of one below also proves that the
        // refusal comes without a confirmation before it.
        messages().clear();
        f->cmd_Delete->click();
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
        EXPECT_EQ(account(c.account).recordCount(), 1);
    }
    // Voucher lines are named before the opening balance.
    const qint64 v = voucherStoredElsewhere(QStringLiteral("JV-1"));
    owner().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                   "DrOrCr) VALUES (?, 110001, 5, 'Dr')"),
                    {v});
    // Now both guards apply to 110001, the voucher line and the opening balance of 1000, so the
    // message that appears tells which is asked first.
    setOpening(session2, 110001, 1000);
    click(f, 110001);
    f->cmd_Delete->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Account No is Used in Accounts Vouchers..."));

    click(f, 110004);
    messages().answerNo();
    f->cmd_Delete->click();
    // No is the preset button, so pressing Enter by habit does not delete the account.
    EXPECT_EQ(messages().messages().last().defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(account(110004).recordCount(), 1);
    messages().answerYes();
    f->cmd_Delete->click();
    EXPECT_EQ(account(110004).recordCount(), 0);
    // No opening row is left behind in either session, which would get in the way if the number
    // were used again.
    EXPECT_EQ(balanceRows(110004), 0);
    EXPECT_EQ(f->nodeOf(110004), nullptr);
    // The account before it is shown.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("110001"));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// The counter is that of the browse set as it is after every step: a save and a delete here,
// with accounts another workstation added, deleted or discontinued meanwhile, and a
// discontinued account shown for reading.
TEST_F(ChartWindow, TheCounterIsTheBrowseSetsAfterEveryStep) {
    frm_HirearichalChartofAccounts* f = open();
    // The counter the browse set gives the account `shown` (0: none of it).
    const auto counter = [this](qint64 shown) {
        const QString active =
            QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Discontinue = 0");
        return QStringLiteral("Record(s) : %1/%2")
            .arg(shown == 0 ? 0 : count(active + QStringLiteral(" AND AccountNo <= ?"), {shown}))
            .arg(count(active));
    };
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(700000));
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Discontinue = 0"));

    ASSERT_EQ(addUnder(f, 110000, QStringLiteral("Petty Cash")), QStringLiteral("110002"));
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(110000));
    // Ties the total to a number taken before the save, so the check does not rest on counter()
    // alone: 14 becomes 15.
    EXPECT_TRUE(f->stb_Message->currentMessage().endsWith(QStringLiteral("/%1").arg(before + 1)));

    // Another workstation adds two accounts and deletes one: the next save counts them.
    addAccount(120005, 120000);
    addAccount(120006, 120000);
    // The opening rows go first because they name the account. The open window is not told, and
    // its tree keeps the node until it is rebuilt.
    const auto deleteElsewhere = [this](qint64 no) {
        owner().execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"), {no});
        owner().execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {no});
    };
    deleteElsewhere(110002);
    // 110002 is proposed again although the tree still had a node for it, so the proposal comes
    // from the stored accounts and not from the tree.
    ASSERT_EQ(addUnder(f, 110000, QStringLiteral("Counter Cash")), QStringLiteral("110002"));
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(110000));
    // From 15 the two additions make 17, the deletion elsewhere 16 and this save 17, which is the
    // starting 14 plus 3.
    EXPECT_TRUE(f->stb_Message->currentMessage().endsWith(QStringLiteral("/%1").arg(before + 3)));

    // A delete here, another workstation having deleted one meanwhile: the account before it is
    // shown at its place.
    deleteElsewhere(120006);
    click(f, 110002);
    messages().answerYes();
    f->cmd_Delete->click();
    ASSERT_EQ(account(110002).recordCount(), 0);
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("110001"));
    // 17 less the account deleted elsewhere and the one deleted here makes 15, and 110001 is still
    // third: 3/15.
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(110001));

    // A discontinued account shown for reading is at no place of the browse set; the count is
    // the set's now, another workstation having added two since.
    addAccount(120007, 120000);
    addAccount(120008, 120000);
    owner().execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 120005"));
    // Its node has been in the tree since the last save, so it can still be chosen. The total is
    // now 16: 15 plus the two added, less this one.
    click(f, 120005);
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(0));
    // A click on the account shown reads it again, counted afresh; New and Cancel count afresh.
    click(f, 110001);
    addAccount(120009, 120000);
    QTreeWidgetItem* shown = f->nodeOf(110001);
    // An item inside a closed branch or outside the view has no usable rectangle to click, so it
    // is brought into view first.
    f->TV->scrollToItem(shown);
    // A real mouse click is needed here: 110001 is already the current item, and making it current
    // again would raise no change for the window to react to.
    testsupport::mouseClick(f->TV->viewport(), f->TV->visualItemRect(shown).center());
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(110001));
    click(f, 110000);
    addAccount(120010, 120000);
    f->cmd_New->click();
    // 18 active accounts are stored at this point, so the entry is shown as 19/19. The one added
    // next also makes the stored count 19, and cancelling must then show 2/19 for the heading.
    EXPECT_EQ(f->stb_Message->currentMessage(),
              QStringLiteral("New Record:%1/%1")
                  .arg(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE "
                                            "Discontinue = 0")) +
                       1));
    addAccount(120011, 120000);
    messages().answerYes();
    f->cmd_Close->click();
    EXPECT_EQ(f->stb_Message->currentMessage(), counter(110000));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// A chart of more than a thousand accounts is counted at every move as well: its counter is
// never one of no count.
TEST_F(ChartWindow, AChartOfManyAccountsIsCountedAtEveryMove) {
    // The recursive query yields 1 to 1200, which become the accounts 120101 to 121300 with titles
    // that differ from one another. With the fixture's 14 that makes 1214.
    owner().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
        "ParentAccount, AccountLevel, Discontinue) SELECT 120100 + i, 'Bulk ' || i, 'ASSESTS', "
        "'Detail', 120000, 3, 0 FROM n"));
    const int all = count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE Discontinue = 0"));
    // Guards the premise of the test: with fewer accounts the checks below would pass without
    // saying anything about a large chart.
    ASSERT_GT(all, 1000);
    frm_HirearichalChartofAccounts* f = open();
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record(s) : %1/%1").arg(all));
    click(f, 110001);
    // The bulk accounts all lie above 110001, so its place is still the third.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record(s) : 3/%1").arg(all));
    f->close();
}

// A save rebuilds the tree as the user left it: the branches open stay open, the account shown
// is selected and the account saved is in view.
TEST_F(ChartWindow, ASaveKeepsTheOpenBranchesAndTheSavedAccountInView) {
    frm_HirearichalChartofAccounts* f = open();
    // Two branches opened by hand; 400000 is left closed as the counterpart, to show that a
    // rebuild does not simply open everything.
    for (qint64 opened : {100000, 500000})
        f->nodeOf(opened)->setExpanded(true);
    // An update shows and selects the account saved.
    click(f, 110001);
    messages().answerYes();
    f->cmd_Edit->click();
    type(f->txt_Title, QStringLiteral("Main Cash"));
    f->cmd_New->click();
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    // The nodes are looked up again after the save and not kept from before it, since rebuilding
    // the tree replaces its items.
    EXPECT_EQ(f->TV->currentItem(), f->nodeOf(110001));
    EXPECT_TRUE(f->nodeOf(110000)->isExpanded()) << "the saved account's branch opened to show it";
    for (qint64 opened : {100000, 500000})
        EXPECT_TRUE(f->nodeOf(opened)->isExpanded()) << opened;
    EXPECT_FALSE(f->nodeOf(400000)->isExpanded());
    // A new account: the heading it was made under is shown and chosen, the new one in view
    // under it: the next New adds the next account there.
    ASSERT_EQ(addUnder(f, 120000, QStringLiteral("Staff Receivable")), QStringLiteral("120002"));
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("120000"));
    EXPECT_EQ(f->TV->currentItem(), f->nodeOf(120000));
    EXPECT_TRUE(f->nodeOf(120000)->isExpanded());
    EXPECT_TRUE(f->nodeOf(500000)->isExpanded());
    // New is pressed without choosing anything first. It works because the save left the heading
    // selected, and with 120002 now stored the next number is 120003.
    f->cmd_New->click();
    ASSERT_EQ(f->FormMode(), frm_HirearichalChartofAccounts::ModeNew)
        << messages().lastText().toStdString();
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("120003"));
    EXPECT_EQ(f->dbc_Parent->BoundText(), QStringLiteral("120000"));
    // The entry has to be cancelled, as the window refuses to close while one is under way.
    messages().answerYes();
    f->cmd_Close->click();
    f->close();
}

// Esc presses Close: it asks to cancel while entering, and closes the window while browsing,
// after a save too (the focus back on the tree).
TEST_F(ChartWindow, EscClosesTheWindowOrCancelsTheEntry) {
    // The main window opens its child windows by name, so the chart must be registered before
    // ShowChildWindow is called.
    ledger::registerWindows();
    frm_Main main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // QPointer turns null when the widget is destroyed, so the last check can tell whether the
    // window is gone without touching a dead pointer.
    QPointer<QWidget> f = main.ShowChildWindow(QStringLiteral("frm_HirearichalChartofAccounts"));
    ASSERT_TRUE(f);
    auto* chart = static_cast<frm_HirearichalChartofAccounts*>(f.data());
    click(chart, 110000);
    chart->cmd_New->click();
    ASSERT_EQ(chart->FormMode(), frm_HirearichalChartofAccounts::ModeNew);
    // The key is sent to a text box and not to the window, which shows that Esc reaches Close from
    // the field being edited.
    chart->txt_Title->setFocus();
    messages().answerYes();
    testsupport::keyClick(chart->txt_Title, Qt::Key_Escape);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Do you want to Cancel Current Operation"));
    EXPECT_EQ(chart->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    // After a save by the keys, Esc still closes it.
    click(chart, 110000);
    chart->cmd_New->click();
    type(chart->txt_Title, QStringLiteral("Petty Cash"));
    chart->txt_Title->setFocus();
    // Enter moves from the title to the remarks and from there to the Save button, where Space
    // presses it. The whole save is done without the mouse, so focus is on that button when it
    // starts.
    testsupport::keyClick(chart->txt_Title, Qt::Key_Return);
    testsupport::keyClick(chart->txt_Remarks, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), chart->cmd_New);
    testsupport::keyClick(chart->cmd_New, Qt::Key_Space);
    ASSERT_EQ(chart->FormMode(), frm_HirearichalChartofAccounts::ModeBrowse);
    // Disabling a window takes the focus away from the widgets in it. Unless it is put back on the
    // tree, the Esc below would have no widget in the chart to go to.
    EXPECT_EQ(QApplication::focusWidget(), chart->TV)
        << "the main window was disabled while saving";
    // With no widget in focus the key goes to the main window, so a lost focus ends in a failed
    // expectation and not in a null pointer.
    testsupport::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main,
                          Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Either outcome counts as closed, the widget destroyed or just hidden.
    EXPECT_TRUE(f.isNull() || !f->isVisible());
}

TEST_F(ChartWindow, PrintShowsTheChartInANewViewerWindow) {
    frm_HirearichalChartofAccounts* f = open();
    // Remembers the windows that exist before printing, so the viewer can be picked out as a new
    // one. The local name hides the helper open() for the rest of this test.
    const QWidgetList open = QApplication::topLevelWidgets();
    const QSet<QWidget*> before(open.begin(), open.end());
    f->Cmd_Print->click();
    frm_ReportViewer* viewer = nullptr;
    // The chart stands alone here without a main window, so its viewer is looked for among the
    // top-level widgets; in the next test it is a window inside the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_GT(viewer->CRViewer->pageCount(), 0);
    EXPECT_EQ(viewer->Temp.ReportTitle(), QStringLiteral("Chart Of Accounts"));
    // Print must be usable again once the viewer is up.
    EXPECT_TRUE(f->Cmd_Print->isEnabled());
    viewer->closeViewer();
    f->close();
}

// Printed from a window inside the main window, the viewer covers the main window's area and
// shows the page at once (a white page of at least 400 by 400 pixels in view).
TEST_F(ChartWindow, PrintFromTheMainWindowOpensAViewerThatShowsAPage) {
    ledger::registerWindows();
    frm_Main main;
    // A fixed size large enough for 400 by 400 pixels of page to fit into the viewer's visible
    // area.
    main.resize(1200, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* f = qobject_cast<frm_HirearichalChartofAccounts*>(
        main.ShowChildWindow(QStringLiteral("frm_HirearichalChartofAccounts")));
    ASSERT_NE(f, nullptr);
    f->Cmd_Print->click();
    QCoreApplication::processEvents();
    QMdiSubWindow* frame = nullptr;
    // Inside the main window each form sits in a frame of the MDI area, so the search goes through
    // the frames and asks for the form each one holds.
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        if (qobject_cast<frm_ReportViewer*>(ui::childForm(s)))
            frame = s;
    ASSERT_NE(frame, nullptr);
    // Frame positions are relative to the MDI viewport, so equality with its rect means top left
    // corner, full width and full height.
    EXPECT_EQ(frame->geometry(), main.mdiArea()->viewport()->rect());
    auto* viewer = static_cast<frm_ReportViewer*>(ui::childForm(frame));
    ASSERT_GT(viewer->CRViewer->pageCount(), 0);
    // Grabs the viewport of the scroll area, so the picture holds just the part of the page the
    // user sees without scrolling.
    const QImage preview = viewer->CRViewer->findChild<QScrollArea*>(QStringLiteral("PreviewArea"))
                               ->viewport()
                               ->grab()
                               .toImage();
    int white = 0;
    // Each comparison adds 1 for a pixel of pure white and 0 otherwise. The limit of 160000 cannot
    // be met by a bare grey background, and printed text costs a few pixels without failing the
    // check.
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            white += preview.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GE(white, 400 * 400) << "preview " << preview.width() << "x" << preview.height();
}

} // namespace
