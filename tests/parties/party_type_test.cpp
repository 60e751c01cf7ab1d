// The party types window driven offscreen: the account proposed under the root chosen, the save
// of the type with its account and opening row, the question on an account that exists, the
// title checks, the rename of the account and the delete guards.
#include "PartyFixture.h"
#include "WindowDriving.h"

#include "parties/PartyRecords.h"
#include "parties/frm_PartyTypeInfo.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace {

// Expected wherever the save has a parent but no account it may use: a proposal of 0, an empty
// proposal after the parent was typed, or an account that another type already holds.
const QString kNoTypeAccount =
    QStringLiteral("Please Select a Proper Account No for This Party Type....");
// Expected when the parent typed matches no root in the combo, or when nothing was typed or
// chosen.
const QString kNoParent =
    QStringLiteral("Please Select a Proper Parent Account for This Party Type....");

// Tests seed accounts and types straight into the tables, open the window, then press its buttons
// and read back both the window and the tables. cmd_New has two roles that the tests depend on: in
// browse mode it starts a new record, and in new or edit mode it saves. Answers to questions are
// queued on messages() before the click that raises them.
class PartyTypes : public partytest::PartyTest {
protected:
    // The window is made active and the events are run before it is returned, because hasFocus()
    // holds only inside the active window and several tests assert the focus. window_ remembers
    // just the latest window opened.
    frm_PartyTypeInfo* open() {
        auto* w = testsupport::openShown<frm_PartyTypeInfo>();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        window_ = w;
        return w;
    }
    void TearDown() override {
        // The QPointer turns null when a test has deleted the window itself, so this delete then
        // does nothing. The window goes before the base fixture is torn down.
        delete window_.data();
        PartyTest::TearDown();
    }
    // Writes the Accounts row alone, with no SessionBalances row, so a test that needs an opening
    // row must insert it. The type is EQUITY whatever the parent is; a parent of 0 with level 1
    // makes a root.
    void account(qint64 no, const QString& title, qint64 parent, int level, int discontinue = 0) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel, Discontinue) VALUES (?, ?, 'EQUITY', 'General', ?, "
                "?, ?)"),
            {no, title, parent, level, discontinue});
    }
    // Returns the generated PartyTypeID, which tests pass to ShowKey. An account or parent of 0 is
    // stored as NULL, so partyType(title, 0, 0) gives a type without an account.
    qint64 partyType(const QString& title, qint64 accountNo, qint64 parent, int discontinue = 0) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartyTypesInfo (PartyTypeTitle, Remarks, Discontinue, "
                           "AssociatedAccouunt, "
                           "ParentAccount) VALUES (?, '', ?, ?, ?)"),
            {title, discontinue, db::nullIfZero(accountNo), db::nullIfZero(parent)},
            QStringLiteral("PartyTypeID"));
    }
    // The user's own choice of a root in the combo.
    static void chooseRoot(frm_PartyTypeInfo* w, const QString& title) {
        // The combo takes the focus before its index changes, as it would under a user's hand, and
        // the test stops here if the offscreen window did not grant it.
        w->dbc_AccountTitle->setFocus();
        ASSERT_TRUE(w->dbc_AccountTitle->hasFocus());
        const int i = w->dbc_AccountTitle->findText(title);
        // An ASSERT inside a helper returns from the helper alone. With a title missing from the
        // combo the failure is recorded, but the calling test goes on with no root chosen.
        ASSERT_GE(i, 0) << title.toStdString();
        w->dbc_AccountTitle->setCurrentIndex(i);
    }
    // Gives the box the focus before the text goes in, so the typing arrives as the user's entry
    // in that box.
    static void typeInFocus(QLineEdit* box, const QString& text) {
        box->setFocus();
        testsupport::typeInto(box, text);
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Counts rather than fetches, so that one call can prove both that a refused save wrote
    // nothing (0) and that an accepted one wrote a single row (1).
    qint64 typesNamed(const QString& title) {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM gen_PartyTypesInfo WHERE PartyTypeTitle = ?"),
            {title});
    }
    QPointer<frm_PartyTypeInfo> window_;
};

// The step to the next child depends on the root. The last child 120 under 100 gives 130, a step
// of 10, while 15 under 10 gives 16, a step of 1. Root 1000 without children and root 105 with
// child 106 both give 0, which stands for no proposal.
TEST_F(PartyTypes, TheRootChosenProposesItsNextChildAsTheChartNumbersItOrNothing) {
    // The whole chart is in place before the window opens, so the root list can hold these roots
    // whenever the window loads it.
    account(100, QStringLiteral("Root 100"), 0, 1);
    account(120, QStringLiteral("Child 120"), 100, 2);
    account(10, QStringLiteral("Root 10"), 0, 1);
    account(15, QStringLiteral("Child 15"), 10, 2);
    account(1000, QStringLiteral("Root 1000"), 0, 1);
    account(105, QStringLiteral("Root 105"), 0, 1);
    account(106, QStringLiteral("Child 106"), 105, 2);
    auto* w = open();
    struct Case {
        const char* root;
        const char* proposed;
    };
    const Case cases[] = {
        {"Root 100", "130"}, {"Root 10", "16"}, {"Root 1000", "0"}, {"Root 105", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // Drops the messages of the case before, so that lastText() and last() below speak of this
        // case.
        messages().clear();
        click(w->cmd_New);
        chooseRoot(w, QString::fromLatin1(c.root));
        EXPECT_EQ(w->txt_AccountNo->text(), QLatin1String(c.proposed));
        // The parent box must show the value bound to the combo's entry, which is the root's
        // account number, and not the title the user sees.
        EXPECT_EQ(w->txt_ParentAccountNo->text(), w->dbc_AccountTitle->BoundText());
        // Only a proposal of 0 is carried on to a save, to show that 0 is refused and not stored
        // as an account number. The other cases end with the proposal.
        if (QLatin1String(c.proposed) == QLatin1String("0")) {
            type(w->txt_Name, QStringLiteral("Proposed Nothing"));
            click(w->cmd_New);
            EXPECT_EQ(messages().lastText(), kNoTypeAccount);
            EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
            // No answer was queued, so a question raised on the way to the refusal would be
            // counted here.
            EXPECT_EQ(messages().unansweredQuestions(), 0);
            EXPECT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeNew);
            EXPECT_EQ(typesNamed(QStringLiteral("Proposed Nothing")), 0);
        }
        // In new mode Close drops the entry and returns to browse mode. The next case needs that
        // mode, since its first click on cmd_New would otherwise save instead of starting a
        // record.
        messages().answerYes();
        click(w->cmd_Close);
        ASSERT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeBrowse);
    }
}

// Root 300 whose last child is 390 proposes 400, the next root: the save asks about it, and Yes
// makes the type with that account. The root is only named by the type: its rename and its
// delete leave the root as it is, children and all.
TEST_F(PartyTypes, AProposalPastTheRootsLastChildIsAskedAboutAndTheRootItLandsOnStays) {
    // Children of 300 step by 10, so the one after 390 is 400. That number leaves the range of
    // root 300 and is itself a root with a child of its own.
    account(300, QStringLiteral("Root 300"), 0, 1);
    account(390, QStringLiteral("Child 390"), 300, 2);
    account(400, QStringLiteral("Root 400"), 0, 1);
    account(410, QStringLiteral("Child 410"), 400, 2);
    // Taken after the seeding and compared twice below: once to show that the save adds no
    // account, once to show that the delete removes none.
    const qint64 accounts = count(QStringLiteral("SELECT COUNT(*) FROM Accounts"));
    auto* w = open();
    click(w->cmd_New);
    chooseRoot(w, QStringLiteral("Root 300"));
    ASSERT_EQ(w->txt_AccountNo->text(), QStringLiteral("400"));
    type(w->txt_Name, QStringLiteral("Brokers"));
    // Queued before the click, because the save and its question run inside it.
    messages().answerYes();
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeBrowse) << messages().lastText().toStdString();
    // The question is looked for as the first message, so a message that follows the answer does
    // not disturb the check.
    EXPECT_EQ(messages().messages().first().text, parties::kExistingAccountQuestion);
    db::RecordSet t =
        row(QStringLiteral("SELECT * FROM gen_PartyTypesInfo WHERE PartyTypeTitle = 'Brokers'"));
    ASSERT_EQ(t.recordCount(), 1);
    // The type keeps the two numbers as they were entered: account 400 and parent 300, although
    // 400 does not lie under 300 in the chart.
    EXPECT_EQ(t.integer(QStringLiteral("AssociatedAccouunt")), 400);
    EXPECT_EQ(t.integer(QStringLiteral("ParentAccount")), 300);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts")), accounts);

    messages().answerYes();
    click(w->cmd_Edit);
    type(w->txt_Name, QStringLiteral("Share Brokers"));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeBrowse) << messages().lastText().toStdString();
    // Compare AnUpdateRenamesTheAccountAndNeedsNoListedRoot, where the same kind of edit does
    // rename an account that lies under the type's parent.
    EXPECT_EQ(
        value(QStringLiteral("SELECT AccountTitle FROM Accounts WHERE AccountNo = 400")).toString(),
        QStringLiteral("Root 400"));

    messages().clear();
    messages().answerYes();
    click(w->cmd_Delete);
    EXPECT_EQ(typesNamed(QStringLiteral("Share Brokers")), 0)
        << messages().lastText().toStdString();
    // The count is still the one taken at the start, so neither root 400 nor its child 410 went
    // with the type.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts")), accounts);
}

// The same entry is saved twice: first against a planted row that makes the save fail, then with
// that row removed. The first attempt proves that the type, its account and its opening row stand
// or fall together; the second checks what each of them holds.
TEST_F(PartyTypes, SaveWritesTheTypeItsAccountAndItsOpeningRowTogether) {
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Party Types Information"));
    // The fixture brings two types and the window opens on the last of them. New then counts the
    // unsaved record as the third.
    EXPECT_EQ(status(*w), QStringLiteral("Record(s) : 2/2"));
    click(w->cmd_New);
    EXPECT_TRUE(w->dbc_AccountTitle->hasFocus());
    EXPECT_EQ(status(*w), QStringLiteral("New Record:3/3"));
    chooseRoot(w, QStringLiteral("ASSETS"));
    // The fixture's level-2 heading 130000 is the root's last child.
    ASSERT_EQ(w->txt_AccountNo->text(), QStringLiteral("140000"));
    // The number proposed is shown but cannot be typed over.
    EXPECT_FALSE(w->txt_AccountNo->isEnabled());
    // The blanks and the line break around the name must not reach the tables: the type, its
    // account and the window are all compared with plain Insurers below.
    type(w->txt_Name, QStringLiteral(" Insurers\r\n "));
    type(testsupport::field<QLineEdit>(w, "txt_Remarks"), QStringLiteral(" Panel insurers "));

    // A statement that fails (an opening row already there) leaves nothing behind.
    conn().execute(QStringLiteral(
        "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
        "VALUES (1, 140000, 0, 0, 0)"));
    // The planted row holds session 1 and account 140000, the very key the save needs for its
    // opening row. The type and the account must both be missing afterwards, and the form stays in
    // new mode with the entry intact.
    click(w->cmd_New);
    EXPECT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeNew);
    EXPECT_EQ(typesNamed(QStringLiteral("Insurers")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = 140000")), 0);

    conn().execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = 140000"));
    // Nothing is typed again; the second save works from what the failed one left in the form.
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet t =
        row(QStringLiteral("SELECT * FROM gen_PartyTypesInfo WHERE PartyTypeTitle = 'Insurers'"));
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_GT(t.integer(QStringLiteral("PartyTypeID")),
              2); // past the delivered keys on both engines
    EXPECT_EQ(t.text(QStringLiteral("Remarks")), QStringLiteral("Panel insurers"));
    EXPECT_EQ(t.integer(QStringLiteral("AssociatedAccouunt")), 140000);
    EXPECT_EQ(t.integer(QStringLiteral("ParentAccount")), 100000);
    EXPECT_EQ(t.integer(QStringLiteral("Discontinue")), 0);
    // The account takes its title from the type's name and its parent from the root chosen, one
    // level below that root.
    db::RecordSet a = row(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = 140000"));
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.text(QStringLiteral("AccountTitle")), QStringLiteral("Insurers"));
    // The type text ASSESTS and the root's title ASSETS are two separate stored values. Neither
    // literal here may be changed to match the other.
    EXPECT_EQ(a.text(QStringLiteral("AccountType")), QStringLiteral("ASSESTS"));
    EXPECT_EQ(a.text(QStringLiteral("AccountNature")), QStringLiteral("General"));
    EXPECT_EQ(a.integer(QStringLiteral("ParentAccount")), 100000);
    EXPECT_EQ(a.integer(QStringLiteral("AccountLevel")), 2);
    EXPECT_EQ(a.text(QStringLiteral("Remarks")),
              QStringLiteral("Auto Generate Party Type Account"));
    // An account made by this save is marked as read-only and as used through the system only,
    // which sets it apart from one the user opens in the chart.
    EXPECT_EQ(a.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(a.integer(QStringLiteral("ThroughSystemOnly")), 1);
    // Counts the row with its amounts in the condition, so 1 means a single opening row for the
    // session with all three amounts zero.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM SessionBalances WHERE SessionID = 1 AND AccountNo = 140000 "
                  "AND OpeningBal = 0 AND DrAmount = 0 AND CrAmount = 0")),
              1);
    EXPECT_EQ(w->txt_Name->text(), QStringLiteral("Insurers"));
    EXPECT_EQ(w->dbc_AccountTitle->currentText(), QStringLiteral("ASSETS"));
    EXPECT_EQ(status(*w), QStringLiteral("Record(s) : 3/3"));
    // The new type is expected in the last grid row, with its title in column 1.
    EXPECT_EQ(w->Grid->textMatrix(w->Grid->rows() - 1, 1), QStringLiteral("Insurers"));
}

// In each case the account is inserted after the window has proposed its number, so the save has
// to look at the chart again instead of relying on the proposal. Yes attaches the account unless
// another type holds it; No leaves the form in new mode.
TEST_F(PartyTypes, AnAccountThatExistsIsAskedAboutBeforeAnythingIsWritten) {
    // This type names 150000 before such an account exists. The proposal still lands on 150000 in
    // the third case, so it follows the accounts in the chart and not the numbers that types hold.
    const qint64 other = partyType(QStringLiteral("Owner Of 150000"), 150000, 100000);
    Q_UNUSED(other);
    struct Case {
        const char* name;
        qint64 existing; // opened after the proposal, as another workstation would
        qint64 parent;
        bool answer;
        bool attached;
        QString message;
    };
    // An empty message means that the save succeeds and its texts are not compared. In the first
    // case the question is also the last message, because No ends the save; in the third the
    // question is answered Yes and the refusal comes after it.
    const Case cases[] = {
        {"a free heading under the root, No", 140000, 100000, false, false,
         parties::kExistingAccountQuestion},
        {"a free heading under the root, Yes", 140000, 100000, true, true, QString()},
        {"another type's account", 150000, 100000, true, false, kNoTypeAccount},
        {"a heading under another root, Yes", 160000, 200000, true, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left between 140000 and 199999, both the filler and the
        // account opened elsewhere. Heading 130000 stays, so the numbering starts again from
        // 140000.
        conn().execute(QStringLiteral(
            "DELETE FROM Accounts WHERE AccountNo >= 140000 AND AccountNo < 200000"));
        conn().execute(
            QStringLiteral("DELETE FROM gen_PartyTypesInfo WHERE PartyTypeTitle = 'Brokers'"));
        // The proposal stops short of the accounts that appear next: 140000, or 150000 and 160000.
        if (c.existing > 140000)
            account(c.existing - 10000, QStringLiteral("Filler"), 100000, 2);
        auto* w = open();
        click(w->cmd_New);
        chooseRoot(w, QStringLiteral("ASSETS"));
        // With no filler the child after 130000 is 140000. A filler at 140000 gives 150000, and
        // one at 150000 gives 160000. The case is meaningless if the proposal misses the number
        // inserted next, hence the ASSERT.
        ASSERT_EQ(w->txt_AccountNo->text(), QString::number(c.existing));
        account(c.existing, QStringLiteral("Opened Elsewhere"), c.parent, 2);
        type(w->txt_Name, QStringLiteral("Brokers"));
        messages().clear();
        messages().answer(c.answer ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
        click(w->cmd_New);
        EXPECT_EQ(messages().messages().first().text, parties::kExistingAccountQuestion);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages().lastText(), c.message);
        }
        EXPECT_EQ(typesNamed(QStringLiteral("Brokers")), c.attached ? 1 : 0);
        EXPECT_EQ(w->FormMode(),
                  c.attached ? frm_PartyTypeInfo::ModeBrowse : frm_PartyTypeInfo::ModeNew);
        // Whatever the answer, the account stays single and keeps its own title: attaching it does
        // not rename it to Brokers.
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND AccountTitle = "
                            "'Opened Elsewhere'"),
                        {c.existing}),
                  1);
        // An attached account gets no opening row, unlike one that the save creates itself.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                        {c.existing}),
                  0);
        if (c.attached) {
            EXPECT_EQ(
                value(
                    QStringLiteral(
                        "SELECT AssociatedAccouunt FROM gen_PartyTypesInfo WHERE PartyTypeTitle = "
                        "'Brokers'"))
                    .toLongLong(),
                c.existing);
        }
        // A refused case is still in new mode, so its entry is dropped through Close, with a Yes
        // queued, before the window is deleted.
        if (w->FormMode() != frm_PartyTypeInfo::ModeBrowse) {
            messages().answerYes();
            click(w->cmd_Close);
        }
        // Each case has a window of its own. window_ turns null with this delete, so TearDown does
        // not delete the last one twice.
        delete w;
    }
}

// A root number typed into the parent box selects the root in the combo but proposes no account,
// while choosing the root in the combo does both. The first and last cases depend on that
// difference.
TEST_F(PartyTypes, SaveRefusesAParentTypedButNotChosenAndATitleInUseEvenDiscontinued) {
    partyType(QStringLiteral("Old Kind"), 0, 0, 1);
    auto* w = open();
    // Three rows are the header and the fixture's two types.
    EXPECT_EQ(w->Grid->rows(), 3); // the discontinued type is not listed
    struct Case {
        const char* name;
        // nullptr and an empty string differ here: nullptr takes the combo route, whereas an empty
        // string goes through the parent box and leaves the parent blank.
        const char* parentTyped; // nullptr: the root chosen in the combo
        const char* title;
        QString message;
    };
    // The last case chooses a real root and so has a usable account, which leaves the title as the
    // reason for refusal. The typed title differs from Old Kind in case and in outer blanks and
    // must still be found in use.
    const Case cases[] = {
        {"a listed root typed: chosen, nothing proposed", "100000", "Brokers", kNoTypeAccount},
        {"a number that is no root", "120000", "Brokers", kNoParent},
        {"nothing chosen", "", "Brokers", kNoParent},
        {"a discontinued type's title", nullptr, " old kind ",
         QStringLiteral("Party Type Title Already Exists")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        click(w->cmd_New);
        if (c.parentTyped) {
            typeInFocus(w->txt_ParentAccountNo, QString::fromLatin1(c.parentTyped));
            EXPECT_EQ(w->dbc_AccountTitle->currentText(),
                      QLatin1String(c.parentTyped) == QLatin1String("100000")
                          ? QStringLiteral("ASSETS")
                          : QString());
            // The account box is empty here, not 0 as it is after choosing a root that has nothing
            // to propose.
            EXPECT_EQ(w->txt_AccountNo->text(), QString());
        } else {
            chooseRoot(w, QStringLiteral("ASSETS"));
        }
        type(w->txt_Name, QString::fromLatin1(c.title));
        click(w->cmd_New);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeNew);
        messages().answerYes();
        click(w->cmd_Close);
    }
    // The fixture's two types and Old Kind make 3, so none of the four refused saves left a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PartyTypesInfo")), 3);

    // An update meets the discontinued title as well.
    messages().clear();
    messages().answerYes();
    // Edits whichever type the window is showing after the last Close. Its own title is not Old
    // Kind, so the match is with another type's row.
    click(w->cmd_Edit);
    type(w->txt_Name, QStringLiteral("Old Kind"));
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Party Type Title Already Exists"));
    EXPECT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeEdit);
}

// The parent is a discontinued root, which the combo does not offer. The type must still show its
// parent and be saved, so an update cannot ask for a root chosen from the list as a new type does.
TEST_F(PartyTypes, AnUpdateRenamesTheAccountAndNeedsNoListedRoot) {
    account(900000, QStringLiteral("Closed Root"), 0, 1, 1);
    account(910000, QStringLiteral("Agents"), 900000, 2);
    const qint64 agents = partyType(QStringLiteral("Agents"), 910000, 900000);
    auto* w = open();
    w->ShowKey(agents);
    ASSERT_EQ(w->txt_Name->text(), QStringLiteral("Agents"));
    // The combo shows the stored root's title as text without having an entry selected.
    EXPECT_FALSE(w->dbc_AccountTitle->hasChoice());
    EXPECT_EQ(w->dbc_AccountTitle->currentText(), QStringLiteral("Closed Root"));
    messages().answerYes();
    click(w->cmd_Edit);
    ASSERT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeEdit);
    EXPECT_TRUE(w->txt_Name->hasFocus());
    // The parent is fixed once the type exists. Both ways of entering it are closed in edit mode.
    EXPECT_FALSE(w->dbc_AccountTitle->isEnabled());
    EXPECT_FALSE(w->txt_ParentAccountNo->isEnabled());
    type(w->txt_Name, QStringLiteral(" Sales Agents "));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), frm_PartyTypeInfo::ModeBrowse) << messages().lastText().toStdString();
    // The account follows the type's new name, with the outer blanks removed as they are on a new
    // type.
    EXPECT_EQ(value(QStringLiteral("SELECT AccountTitle FROM Accounts WHERE AccountNo = 910000"))
                  .toString(),
              QStringLiteral("Sales Agents"));
    db::RecordSet t =
        row(QStringLiteral("SELECT * FROM gen_PartyTypesInfo WHERE PartyTypeID = ?"), {agents});
    EXPECT_EQ(t.text(QStringLiteral("PartyTypeTitle")), QStringLiteral("Sales Agents"));
    // The rename leaves both account links as they were, even though the combo had no entry chosen
    // while the form was saved.
    EXPECT_EQ(t.integer(QStringLiteral("AssociatedAccouunt")), 910000);
    EXPECT_EQ(t.integer(QStringLiteral("ParentAccount")), 900000);
}

// Each refused type has its own single obstacle, so the message names the guard that stopped it.
// The two deletable types show that the account goes with its type, and that a type without one is
// deleted alone.
TEST_F(PartyTypes, DeleteRefusesWhatTheSystemPartiesOrChildAccountsNeedAndTakesTheAccountAlong) {
    account(140000, QStringLiteral("Used Type"), 100000, 2);
    const qint64 used = partyType(QStringLiteral("Used Type"), 140000, 100000);
    // The party is booked on 130050, not on the type's own 140000, so it is the party's type that
    // blocks the delete.
    party(QStringLiteral("Of Used Type"), used, clinics_, 130050);
    account(150000, QStringLiteral("Parent Type"), 100000, 2);
    account(150100, QStringLiteral("Its Child"), 150000, 3);
    const qint64 parent = partyType(QStringLiteral("Parent Type"), 150000, 100000);
    const qint64 bare = partyType(QStringLiteral("No Account"), 0, 0);
    account(160000, QStringLiteral("Plain Type"), 100000, 2);
    // A zero opening row belongs to the account of the deletable type. It must not stop the delete
    // and must be gone afterwards.
    conn().execute(QStringLiteral(
        "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
        "VALUES (1, 160000, 0, 0, 0)"));
    const qint64 plain = partyType(QStringLiteral("Plain Type"), 160000, 100000);
    const qint64 accounts = count(QStringLiteral("SELECT COUNT(*) FROM Accounts"));
    auto* w = open();

    struct Case {
        const char* name;
        qint64 key;
        QString refusal; // empty: deleted
    };
    const Case cases[] = {
        {"receivable parties", parties::kReceivableParties,
         QStringLiteral("This Party Type is Used By the System, So it Can't Be Deleted...")},
        {"payable parties", parties::kPayableParties,
         QStringLiteral("This Party Type is Used By the System, So it Can't Be Deleted...")},
        {"used by a party", used,
         QStringLiteral("This Party Type is Used in Parties Information...")},
        {"its account has children", parent,
         QStringLiteral("Sorry... This Account No Has Detail Accounts, So it Can't Be Deleted...")},
        {"no account: the row alone", bare, QString()},
        {"with its account", plain, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        w->ShowKey(c.key);
        // Stops the test if the window is not on the case's type, since the click below deletes
        // whatever record is shown.
        ASSERT_EQ(w->navigation().currentKey, c.key);
        // Yes is queued for the deletable types alone. A guard that asked first and refused later
        // would leave an unanswered question, which the check further down would catch.
        const bool deleted = c.refusal.isEmpty();
        if (deleted)
            messages().answerYes();
        click(w->cmd_Delete);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM gen_PartyTypesInfo WHERE PartyTypeID = ?"),
                  {c.key}),
            deleted ? 0 : 1);
        if (!deleted) {
            EXPECT_EQ(messages().lastText(), c.refusal);
            EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
            EXPECT_EQ(messages().unansweredQuestions(), 0); // refused before the question
        }
    }
    // Two types are deleted but just one account goes, 160000, because the type No Account had
    // none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts")), accounts - 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = 160000")), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = 160000")), 0);
}

} // namespace
