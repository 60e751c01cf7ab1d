// The administration windows of the login component (users, groups) and the direct login window.
#include "Keyboard.h"
#include "LoginTestSupport.h"
#include "WindowFit.h"

#include "platform/login/AccountRights.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsGrid.h"
#include "platform/login/UserAccounts.h"
#include "platform/login/frm_ChangePassword.h"
#include "platform/login/frm_GroupsManagement.h"
#include "platform/login/frm_Login.h"
#include "platform/login/frm_UserLogin.h"
#include "platform/login/frm_UsersManagement.h"
#include "platform/registry/Registry.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using login::RightsGrid;
using logintest::click;
using logintest::item;
using logintest::LoginTest;
using logintest::manager;
using logintest::type;

// What GetFormRights gives for the stored letter Q, the letter that stands for every right on a
// key.
const QString kFull = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
// Users Management and Group Management refuse with this same text, so the tests tell the two
// refusals apart by the message's title.
const QString kNotAllowed = QStringLiteral("You Have No Rights To Open This Window.");

// Starts each test with the small menu numbered, Alice (2) holding every right and Bob (3) holding
// none. The delivered administrator (1) gets letters only where a test gives them.
class AdminWindows : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The letters given below count by position in these numbered objects. All 12 menu items
        // take a position, the separator included: File is 1, the cash payment 7, the cash receipt
        // 8, the chart of accounts 9, the users window 11 and the groups window 12.
        buildSmallMenuObjects();
        addUser(2, "Alice", "alice", "pw");
        addUser(3, "Bob", "bob", "pw");
        giveLetters(2, QString(12, QChar(u'Q')));
        giveLetters(3, QString(12, QChar(u'N')));
    }
};

TEST_F(AdminWindows, UsersAndGroupsOpenOnlyForAUserWhoseRightsOnTheirKeysAreNotNothing) {
    actAs(3);
    // No handler is registered, so a window that did open would be rejected at once and the test
    // would go on instead of waiting for a user.
    logintest::ModalScript script;
    manager().UsersForm();
    manager().GroupsForm();
    EXPECT_EQ(script.shown("frm_UsersManagement") + script.shown("frm_GroupsManagement"), 0);
    EXPECT_EQ(messages().texts(), (QStringList{kNotAllowed, kNotAllowed}));
    EXPECT_EQ(messages().messages().at(0).title, "Users Management");
    EXPECT_EQ(messages().messages().at(1).title, "Group Management");

    // "ALLOWED" alone on mnuSecurityLoginInfo (position 11) opens the users window only.
    giveLetters(3, "NNNNNNNNNNAN");
    // Bob does not log on again: letters changed after his log-on already count the next time a
    // window is asked for.
    manager().UsersForm();
    manager().GroupsForm();
    // A window without a handler still counts as shown, which is how its opening is seen here.
    EXPECT_EQ(script.shown("frm_UsersManagement"), 1);
    EXPECT_EQ(script.shown("frm_GroupsManagement"), 0);
}

// A user's rights set by the keyboard alone: Space ticks the current cell ("Allowed" from the
// row's caption), the arrows move between the rights and the rows, and Space again clears.
TEST_F(AdminWindows, TheRightsGridIsTickedByTheArrowsAndSpace) {
    buildSmallMenuObjects();
    // The grid is tested by itself, without the users window or a logged-on user; its rows come
    // from the numbered objects in the database.
    RightsGrid grid;
    grid.loadObjects(conn());
    // The steps below use rows 0 and 1, so a grid loaded too short ends the test here rather than
    // failing on missing cells.
    ASSERT_GE(grid.rowCount(), 3);
    grid.show();
    grid.setFocus();
    grid.setCurrentCell(0, RightsGrid::ColCaption);
    testsupport::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.letterAt(0), QChar(u'A')) << "Allowed";
    // This move ends on Add New of row 0, since the next Space turns A into B. From there Down and
    // Right lead to Edit of row 1, and Up and Left lead back to Add New of row 0.
    testsupport::keyClick(&grid, Qt::Key_Right);
    testsupport::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.letterAt(0), QChar(u'B')) << "Allowed, Add New";
    testsupport::keyClick(&grid, Qt::Key_Down);
    testsupport::keyClick(&grid, Qt::Key_Right);
    testsupport::keyClick(&grid, Qt::Key_Space);
    // The Edit right, which ticks Allowed with it.
    EXPECT_TRUE(grid.item(1, RightsGrid::ColEdit)->checkState() == Qt::Checked);
    EXPECT_TRUE(grid.item(1, RightsGrid::ColAllowed)->checkState() == Qt::Checked);
    testsupport::keyClick(&grid, Qt::Key_Up);
    testsupport::keyClick(&grid, Qt::Key_Left);
    testsupport::keyClick(&grid, Qt::Key_Space);
    // Clearing an operation leaves Allowed ticked, so the letter falls back from B to A and not to
    // N.
    EXPECT_EQ(grid.letterAt(0), QChar(u'A')) << "Add New cleared again";
}

// Three saves in one opening of the window: a login name already taken, a confirmation that
// differs, and a good one. The handler runs inside UsersForm, so what was stored is checked after
// that call returns.
TEST_F(AdminWindows, TheUsersWindowSavesTheLoginNameThePasswordHashAndTheLetters) {
    actAs(2);
    logintest::ModalScript script;
    script.on("frm_UsersManagement", [](QDialog& d) {
        // The script finds windows by object name alone, so this cast holds only while that name
        // belongs to frm_UsersManagement.
        auto& w = static_cast<frm_UsersManagement&>(d);
        EXPECT_EQ(w.windowTitle(), "Users Management");
        EXPECT_EQ(w.grd_Rights->rowCount(), 12);
        EXPECT_TRUE(w.selectUser(3));
        EXPECT_EQ(w.txt_LoginName->text(), "bob");
        // Alice's login name is stored as "alice"; the clash must be found although the case
        // differs.
        type(w, "txt_LoginName", "ALICE");
        click(w, "cmd_Save");
        // The spaces around the name are dropped by the save: the box and the database both hold
        // "robert" afterwards.
        type(w, "txt_LoginName", " robert ");
        type(w, "txt_Password", "n3w");
        // Differs from the password in the case of its last letter alone, which must be enough to
        // refuse the save.
        type(w, "txt_ConfirmPassword", "n3W");
        click(w, "cmd_Save");
        // Only the password is typed again, because a refused save leaves the login name in its
        // box for the next attempt.
        type(w, "txt_Password", "n3w");
        type(w, "txt_ConfirmPassword", "n3w");
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuAccCPV"), QChar(u'B'));
        // Ticking an operation also ticks "Allowed"; clearing "Allowed" clears the operations.
        const int coa = w.grd_Rights->rowOfKey("mnuAccCOA");
        // Setting the tick from code goes through the same coupling as a user's click: Edit brings
        // Allowed with it, which makes the letter C.
        w.grd_Rights->item(coa, RightsGrid::ColEdit)->setCheckState(Qt::Checked);
        EXPECT_EQ(w.grd_Rights->letterAt(coa), QChar(u'C'));
        const int crv = w.grd_Rights->rowOfKey("mnuAccCRV");
        w.grd_Rights->setLetterAt(crv, QChar(u'Q'));
        // The row held every right (Q), so clearing Allowed must take four operations with it to
        // reach N.
        w.grd_Rights->item(crv, RightsGrid::ColAllowed)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(w.grd_Rights->letterAt(crv), QChar(u'N'));
        click(w, "cmd_Save");
        EXPECT_EQ(w.txt_Password->text(), "");
        EXPECT_EQ(w.txt_LoginName->text(), "robert");
        click(w, "cmd_Close");
        return d.result();
    });
    manager().UsersForm();
    // One message for each click on Save, in order; the two refusals wrote nothing.
    EXPECT_EQ(messages().texts(), (QStringList{"Login Name Already Exists",
                                               "The New Password And Its Confirmation Do Not Match",
                                               "User Information Saved Successfully"}));
    EXPECT_EQ(messages().messages().at(0).title, "Repetation Discouraged");
    EXPECT_EQ(conn().scalar("SELECT LoginName FROM Employees WHERE EmployeeCode = 3").toString(),
              "robert");
    EXPECT_FALSE(storedPassword(3).contains("n3w"));
    // The new name is accepted in another case, while the old name with the old password no longer
    // logs on.
    EXPECT_EQ(login::checkLogin(conn(), "Robert", "n3w").userCode, 3);
    EXPECT_EQ(login::checkLogin(conn(), "bob", "pw").check, login::LoginCheck::Refused);
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), "ALLOWED, ADD NEW");
    EXPECT_EQ(GetFormRights("mnuAccCOA", 3), "ALLOWED, EDIT");
    EXPECT_EQ(GetFormRights("mnuAccCRV", 3), "NOTHING");
    EXPECT_EQ(GetFormRights("mnuAccCOA", 2), kFull) << "the other user keeps his letters";
}

// Follows a group from its creation to its use: it is saved and read back in the groups window,
// then applied to Bob in the users window, where the save turns its letters into his own rights.
TEST_F(AdminWindows, AGroupsLettersAreKeptUnderAUniqueNameAndCanBeGivenToAUser) {
    actAs(2);
    logintest::ModalScript script;
    script.on("frm_GroupsManagement", [this](QDialog& d) {
        auto& w = static_cast<frm_GroupsManagement&>(d);
        click(w, "cmd_New");
        // Nothing has been typed since New, so this save must ask for a name.
        click(w, "cmd_Save");
        type(w, "txt_GroupName", "Cashiers");
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuAccCPV"), QChar(u'Q'));
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuAccCRV"), QChar(u'E'));
        click(w, "cmd_Save");
        click(w, "cmd_New");
        // Differs from the saved "Cashiers" in case only and must be refused as the same name.
        type(w, "txt_GroupName", "cashiers");
        click(w, "cmd_Save");
        // The window is still on the new group after the refusal, so this save adds a second group
        // and does not rename the first.
        type(w, "txt_GroupName", "Doomed");
        click(w, "cmd_Save");
        EXPECT_TRUE(w.selectGroup("Doomed"));
        // The answer is set before the click, because the question is asked and answered while the
        // click is still running.
        messages().answerYes();
        click(w, "cmd_Delete");
        EXPECT_FALSE(w.selectGroup("Doomed"));
        EXPECT_TRUE(w.selectGroup("Cashiers"));
        // Selecting the group again puts its stored letters back into the grid, so this checks
        // what was saved and not what was last set on the screen.
        EXPECT_EQ(w.grd_Rights->letterAt(w.grd_Rights->rowOfKey("mnuAccCRV")), QChar(u'E'));
        click(w, "cmd_Close");
        return d.result();
    });
    manager().GroupsForm();
    EXPECT_EQ(messages().texts(),
              (QStringList{"Please Enter The Group Name", "Group Saved Successfully",
                           "Group Name Already Exists", "Group Saved Successfully",
                           "Are you sure you want to Delete this Record..."}));
    const auto groups = login::readRightsGroups(conn());
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].GroupName, "Cashiers");
    // The cash payment is at position 7 and the cash receipt at 8, so Q and E stand there and the
    // ten rows left alone read N.
    EXPECT_EQ(login::readGroupLetters(conn(), groups[0].GroupID), "NNNNNNQENNNN");

    // The next check compares the whole list of messages, so those of the groups window must go
    // first.
    messages().clear();
    script.on("frm_UsersManagement", [](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        EXPECT_TRUE(w.selectUser(3));
        // No group is chosen yet, so this click brings the request to select one.
        click(w, "cmd_ApplyGroup");
        w.dbc_Group->setCurrentIndex(w.dbc_Group->findText("Cashiers"));
        click(w, "cmd_ApplyGroup");
        click(w, "cmd_Save");
        return QDialog::Accepted;
    });
    manager().UsersForm();
    EXPECT_EQ(messages().texts(), (QStringList{"Please Select A Rights Group.",
                                               "User Information Saved Successfully"}));
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), kFull);
    EXPECT_EQ(GetFormRights("mnuAccCRV", 3), "ALLOWED, PRINT");
    EXPECT_EQ(login::checkLogin(conn(), "bob", "pw").userCode, 3) << "no password typed: unchanged";
}

// A menu that has changed since its objects were numbered: the users window goes on showing the
// stored objects until the rebuild, and the rebuild must carry each user's letters along by key.
TEST_F(AdminWindows, TheUsersWindowRebuildsTheRightsObjectsForAChangedMenu) {
    actAs(2);
    QVector<menu::MenuItem> changed = logintest::smallMenu();
    // Put in front, the new item moves every old one by a position: the cash payment goes from 7
    // to 8. Letters kept by position alone would end up on the wrong windows.
    changed.prepend(item("mnuFirst", "&First", 1, 0));
    manager().SetMenuItems(changed);
    logintest::ModalScript script;
    // This window opens from within the handler for the users window below, so both handlers must
    // be registered before UsersForm is called.
    script.on("frmCreateRightsObjects", [](QDialog& d) {
        click(d, "cmdStart");
        return QDialog::Accepted;
    });
    script.on("frm_UsersManagement", [](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        EXPECT_TRUE(w.selectUser(2));
        EXPECT_EQ(w.grd_Rights->rowOfKey("mnuFirst"), -1);
        click(w, "cmd_RightsObjects");
        EXPECT_EQ(w.grd_Rights->rowCount(), 13);
        // A new key starts at N even for Alice, who held every right on the old menu.
        EXPECT_EQ(w.grd_Rights->letterAt(w.grd_Rights->rowOfKey("mnuFirst")), QChar(u'N'));
        EXPECT_EQ(w.grd_Rights->letterAt(w.grd_Rights->rowOfKey("mnuAccCPV")), QChar(u'Q'));
        return QDialog::Accepted;
    });
    manager().UsersForm();
    EXPECT_EQ(script.shown("frmCreateRightsObjects"), 1);
    EXPECT_EQ(messages().lastText(), "All Rights Objects Created Successfully");
    EXPECT_EQ(GetFormRights("mnuFirst", 2), "NOTHING");
    EXPECT_EQ(GetFormRights("mnuAccCPV", 2), kFull);
    // Bob was not selected in the window; his letters are carried over as well and give him
    // nothing new.
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), "NOTHING");
}

// "Rebuild Rights Objects..." changes every account: a user who may add new users but not edit
// them does not get the builder.
TEST_F(AdminWindows, RebuildRightsObjectsNeedsEditOnUsersManagement) {
    // Position 11 is the users window, and B there is Allowed and Add New without Edit.
    giveLetters(3, "NNNNNNNNNNBN");
    actAs(3);
    logintest::ModalScript script;
    script.on("frm_UsersManagement", [](QDialog& d) {
        click(d, "cmd_RightsObjects");
        return QDialog::Accepted;
    });
    manager().UsersForm();
    EXPECT_EQ(script.shown("frmCreateRightsObjects"), 0);
    EXPECT_EQ(messages().lastText(), "You Have No Rights To Rebuild The Rights Objects.");
    EXPECT_EQ(messages().messages().last().title, "Users Management");
}

// Any right on Users Management opens it; changing an account takes EDIT, inside the save.
TEST_F(AdminWindows, AUserWithOnlyAllowedOnUsersManagementChangesNoAccount) {
    // The administrator as his first login left him.
    giveLetters(1, QString(12, QChar(u'Q')));
    setPassword(1, "admin-pw");
    // Kept for comparison after the refused save, to show that the stored hash was left exactly as
    // it was.
    const QString adminHash = storedPassword(1);
    giveLetters(3, "NNNNNNNNNNAN");
    actAs(3);
    logintest::ModalScript script;
    script.on("frm_UsersManagement", [](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        // The first attempt is on the administrator: a new password and the loss of all his rights
        // in a single save.
        EXPECT_TRUE(w.selectUser(1));
        type(w, "txt_Password", "taken");
        type(w, "txt_ConfirmPassword", "taken");
        w.grd_Rights->setLetters(QString(12, QChar(u'N')));
        click(w, "cmd_Save");
        // The second attempt is on Bob's own account, raising himself from Allowed on one window
        // to every right.
        EXPECT_TRUE(w.selectUser(3));
        w.grd_Rights->setLetters(QString(12, QChar(u'Q')));
        click(w, "cmd_Save");
        return QDialog::Accepted;
    });
    manager().UsersForm();
    const QString refusal = QStringLiteral("You Have No Rights To Change A User's Account.");
    EXPECT_EQ(messages().texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(messages().messages().at(0).title, "Users Management");
    EXPECT_EQ(storedPassword(1), adminHash);
    EXPECT_EQ(login::checkLogin(conn(), "admin", "taken").check, login::LoginCheck::Refused);
    EXPECT_EQ(login::readRightsLetters(conn(), 1), QString(12, QChar(u'Q')));
    EXPECT_EQ(login::readRightsLetters(conn(), 3), "NNNNNNNNNNAN");
}

// A user who may change accounts gives only the rights he holds himself, never raises his own,
// changes no account that holds more than his, and adds a user only with ADD NEW.
TEST_F(AdminWindows, AnEditorOfUsersGivesOnlyTheRightsHeHolds) {
    addUser(4, "Carol", "carol", "pw");
    // Dave gets neither a password nor letters, so he has no rights row, and saving him counts as
    // adding a new user.
    addUser(5, "Dave", "dave", "");
    giveLetters(4, "NNNNNNANNNCN"); // "ALLOWED" on the cash payment, "ALLOWED, EDIT" on the users
    const QString saved = QStringLiteral("User Information Saved Successfully");
    const QString notHeld = QStringLiteral("You Can Not Give Rights You Do Not Hold Yourself.");
    struct Step {
        qint64 user;
        const char* key; // the row whose letter is set; "" for none
        char16_t letter;
        const char* password;
        QString message;
    };
    // The steps build on each other. The first leaves Bob with A on the cash payment, which the
    // third fails to raise to B. Carol lowers her own right last, since the first step needs her
    // to hold it still.
    const Step steps[] = {
        {3, "mnuAccCPV", u'A', "", saved},   // a right she holds
        {4, "mnuAccCPV", u'Q', "", notHeld}, // her own right raised
        {3, "mnuAccCPV", u'B', "", notHeld}, // ADD NEW, which she lacks
        {2, "", 0, "taken",
         QStringLiteral(
             "This User Holds Rights You Do Not Hold, So You Can Not Change His Account.")},
        {5, "", 0, "new-pw", QStringLiteral("You Have No Rights To Add A New User.")},
        {4, "mnuAccCPV", u'N', "", saved}, // her own right lowered
    };
    actAs(4);
    logintest::ModalScript script;
    script.on("frm_UsersManagement", [&steps](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        for (const Step& step : steps) {
            EXPECT_TRUE(w.selectUser(step.user));
            // An empty key ends at its first character, so the step leaves the grid alone and
            // changes only the password.
            if (*step.key)
                w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey(step.key), QChar(step.letter));
            // Typed in every step, also when empty, so that the password of an earlier step cannot
            // still be in the boxes and be saved for the next user.
            type(w, "txt_Password", step.password);
            type(w, "txt_ConfirmPassword", step.password);
            click(w, "cmd_Save");
        }
        return QDialog::Accepted;
    });
    manager().UsersForm();
    QStringList expected;
    for (const Step& step : steps)
        expected << step.message;
    EXPECT_EQ(messages().texts(), expected);
    // Bob keeps the A of the first step at position 7; the refused B left no trace.
    EXPECT_EQ(login::readRightsLetters(conn(), 3), "NNNNNNANNNNN");
    EXPECT_EQ(login::readRightsLetters(conn(), 4), "NNNNNNNNNNCN");
    EXPECT_EQ(login::readRightsLetters(conn(), 2), QString(12, QChar(u'Q')));
    EXPECT_EQ(login::checkLogin(conn(), "alice", "pw").userCode, 2);
    EXPECT_FALSE(login::hasRightsRow(conn(), 5));
    EXPECT_EQ(storedPassword(5), "");
}

// Alice may not lower her rights on a security window while nobody else holds both in full. The
// order matters: the same kind of change is refused before Bob is given every right and accepted
// after it.
TEST_F(AdminWindows, TheLastActiveUserWithEveryRightOnBothSecurityWindowsKeepsThem) {
    giveLetters(1,
                QString(12, QChar(u'N'))); // the administrator holds nothing any more: Alice alone
    actAs(2);
    logintest::ModalScript script;
    script.on("frm_UsersManagement", [](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        EXPECT_TRUE(w.selectUser(2));
        // L is less than every right, and that alone on one of the two windows is enough for the
        // refusal; the right need not be taken away altogether.
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuSecurityGroupsManagement"),
                                  QChar(u'L'));
        click(w, "cmd_Save");
        EXPECT_TRUE(w.selectUser(3));
        w.grd_Rights->setLetters(QString(12, QChar(u'Q')));
        click(w, "cmd_Save");
        // Selecting Alice again brings back her stored letters and drops the refused L, which is
        // why position 12 is still Q at the end.
        EXPECT_TRUE(w.selectUser(2));
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuSecurityLoginInfo"), QChar(u'N'));
        click(w, "cmd_Save");
        return QDialog::Accepted;
    });
    manager().UsersForm();
    const QString saved = QStringLiteral("User Information Saved Successfully");
    EXPECT_EQ(messages().texts(), (QStringList{login::fullRightsRefusal(), saved, saved}))
        << "once Bob holds every right, Alice may give hers up";
    EXPECT_EQ(login::readRightsLetters(conn(), 2), "QQQQQQQQQQNQ");
    EXPECT_EQ(login::readRightsLetters(conn(), 3), QString(12, QChar(u'Q')));
}

// Creating, changing and deleting a group each need a right of their own. Bob holds Add New alone,
// so his new group is saved while the existing one can be neither renamed nor deleted.
TEST_F(AdminWindows, TheGroupsWindowWritesOnlyWithTheRightForIt) {
    giveLetters(3, "NNNNNNNNNNNB"); // "ALLOWED, ADD NEW" on the groups
    // The rights are the schema's owner's to write directly.
    owner().execute("INSERT INTO sec_RightsGroups (GroupName, RightsString) VALUES ('Old', ?)",
                    {login::scrambleLetters("NNNNNNNNNNNN")});
    actAs(3);
    logintest::ModalScript script;
    script.on("frm_GroupsManagement", [this](QDialog& d) {
        auto& w = static_cast<frm_GroupsManagement&>(d);
        click(w, "cmd_New");
        type(w, "txt_GroupName", "Cashiers");
        click(w, "cmd_Save");
        EXPECT_TRUE(w.selectGroup("Old"));
        type(w, "txt_GroupName", "Older");
        click(w, "cmd_Save");
        // The question comes before the right is checked, so it needs an answer even though the
        // deletion is then refused.
        messages().answerYes();
        click(w, "cmd_Delete");
        return QDialog::Accepted;
    });
    manager().GroupsForm();
    EXPECT_EQ(messages().texts(),
              (QStringList{"Group Saved Successfully", "You Have No Rights To Change A Group.",
                           "Are you sure you want to Delete this Record...",
                           "You Have No Rights To Delete A Group."}));
    QStringList names;
    for (const login::RightsGroup& g : login::readRightsGroups(conn()))
        names << g.GroupName;
    // "Cashiers" was stored after "Old" but is expected first: the groups are read in order of
    // name.
    EXPECT_EQ(names, (QStringList{"Cashiers", "Old"}));
}

// The direct login window.
class DirectLogin : public LoginTest {
protected:
    // A successful direct login leaves the program's global connection pointing at the window's
    // shared one. The pointer is put back and the shared connection closed before the base class
    // takes the test's database down.
    void TearDown() override {
        db::gConnection = &conn();
        frm_Login::dE().close();
        LoginTest::TearDown();
    }
    // Adds a connection entry for the program `code`. An unreachable one names a SQLite database
    // in an empty temporary folder, so opening it fails without any server being involved.
    void addEntry(const QString& alias, const QString& code, bool reachable) {
        login::ConnectionEntry e = logintest::entryFor(conn(), alias);
        e.ApplicationCodeName = code;
        if (!reachable) {
            e.Engine = db::Engine::SQLite;
            e.ServerName = missingFolder_.path();
            e.DefaultDB = "Hospital";
        }
        ASSERT_TRUE(login::addConnectionEntry(e, false, nullptr));
    }
    QTemporaryDir missingFolder_;
};

TEST_F(DirectLogin, TheMasterLoginIsCheckedAgainstItsStoredHashInEachOfItsThreeWritings) {
    addEntry("Medivane", "Hospital", true);
    struct Case {
        const char* name;
        const char* password;
        const char* refusal; // empty when accepted
    };
    // Name and password must be written in the same way: all capitals, first letter capital, or
    // all small. A mixture is refused as a wrong password, and so is "aDmin", which is none of the
    // three; the empty name has a message of its own.
    const Case cases[] = {
        {"ADMIN", "KEY", ""},
        {"Admin", "Key", ""},
        {"admin", "key", ""},
        {"ADMIN", "key", "Invalid Password... Please Try Again..."},
        {"admin", "KEY", "Invalid Password... Please Try Again..."},
        {"Admin", "KEY", "Invalid Password... Please Try Again..."},
        {"aDmin", "key", "Invalid Password... Please Try Again..."},
        {"admin", "kez", "Invalid Password... Please Try Again..."},
        {"", "key", "Invalid User Name... Please Try Again..."},
    };
    // No master password set: nothing is accepted.
    {
        frm_Login w;
        // The window is not shown here, so its activation step is called by hand before anything
        // is typed.
        w.Form_Activate();
        type(w, "txtUserName", "admin");
        type(w, "txtPassword", "key");
        click(w, "cmdOK");
        EXPECT_FALSE(w.LoginSucceeded);
    }
    // One hash, that of "key", must serve all three accepted writings.
    registry::SaveSetting(frm_Login::masterPasswordOption(), login::HashPassword("key"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        messages().clear();
        frm_Login w;
        w.Form_Activate();
        type(w, "txtUserName", c.name);
        type(w, "txtPassword", c.password);
        click(w, "cmdOK");
        // An empty refusal text marks a case that must be accepted.
        if (*c.refusal) {
            EXPECT_FALSE(w.LoginSucceeded);
            EXPECT_EQ(messages().texts(), QStringList{c.refusal});
            EXPECT_EQ(messages().messages().at(0).title, "Login Information");
            // A refused login must leave the program on the connection it had.
            EXPECT_EQ(db::gConnection, &conn());
        } else {
            EXPECT_TRUE(w.LoginSucceeded);
            EXPECT_TRUE(messages().texts().isEmpty());
            EXPECT_EQ(db::gConnection, &frm_Login::dE());
            EXPECT_TRUE(frm_Login::dE().isOpen());
            EXPECT_EQ(w.txtUserName->text(), "");
            // Puts the connections back for the next case; otherwise a refusal after an accepted
            // login would be compared with the wrong connection.
            db::gConnection = &conn();
            frm_Login::dE().close();
        }
    }
    EXPECT_FALSE(
        registry::GetSetting(frm_Login::masterPasswordOption()).toString().contains("key"));
}

// Of the three entries, the two of this program are offered, sorted by alias: Zeta is added first
// but listed second. The first window fails on the unreachable entry, the second succeeds with the
// other one.
TEST_F(DirectLogin, TheServerListOffersTheProgramsEntriesByAliasAndOpensTheChosenOne) {
    registry::SaveSetting(frm_Login::masterPasswordOption(), login::HashPassword("key"));
    addEntry("Zeta", "Hospital", true);
    addEntry("Alpha", "Hospital", false);
    addEntry("Payroll", "Payroll", true);
    QWidget mainWindow;
    {
        frm_Login w;
        EXPECT_EQ(w.windowTitle(),
                  "                                 User Login Password Information");
        w.MainForm = &mainWindow;
        w.Form_Activate();
        ASSERT_EQ(w.dbc_Server->count(), 2);
        EXPECT_EQ(w.dbc_Server->itemText(0), "Alpha");
        EXPECT_EQ(w.dbc_Server->itemText(1), "Zeta");
        EXPECT_EQ(w.dbc_Server->currentText(), "Alpha");
        EXPECT_TRUE(w.dbc_Server->isEnabled());
        type(w, "txtUserName", "admin");
        type(w, "txtPassword", "key");
        click(w, "cmdOK"); // Alpha's database is not there
        EXPECT_EQ(messages().texts(), QStringList{"You can't Connect to SQL Server Database "});
        EXPECT_EQ(messages().messages().at(0).title, "Connection Failure");
        // The password was right, but without a database nothing may change: the old connection
        // stays and the main window remains hidden.
        EXPECT_EQ(db::gConnection, &conn());
        EXPECT_FALSE(mainWindow.isVisible());
    }
    frm_Login w;
    w.MainForm = &mainWindow;
    w.Form_Activate();
    // Index 1 is Zeta, the entry that leads to the test's own database.
    w.dbc_Server->setCurrentIndex(1);
    type(w, "txtUserName", "Admin");
    type(w, "txtPassword", "Key");
    click(w, "cmdOK");
    EXPECT_EQ(db::gConnection, &frm_Login::dE());
    // Reading the delivered administrator through the shared connection shows that it was opened
    // on the chosen entry's database.
    EXPECT_EQ(
        frm_Login::dE().scalar("SELECT LoginName FROM Employees WHERE EmployeeCode = 1").toString(),
        "admin");
    EXPECT_TRUE(mainWindow.isVisible());
    mainWindow.hide();
}

TEST_F(DirectLogin, CancelAsksBeforeEndingAndASingleEntryCannotBeChanged) {
    addEntry("Medivane", "Hospital", true);
    frm_Login w;
    w.show();
    EXPECT_FALSE(w.dbc_Server->isEnabled());
    EXPECT_EQ(w.dbc_Server->currentText(), "Medivane");
    // With No the window must stay open; the same click is repeated with Yes further down.
    messages().answerNo();
    click(w, "cmdCancel");
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), "Are You Sure You Want To Exit.....");
    EXPECT_EQ(messages().messages().at(0).title, "Exit Confirmation");
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Question);
    EXPECT_TRUE(w.isVisible());
    messages().answerYes();
    click(w, "cmdCancel");
    EXPECT_FALSE(w.isVisible());
}

} // namespace

namespace {

// The login component's windows of their own, Users Management (its rights grid with every
// column) and Group Management the widest, fit a 1366x768 and a 1024x768 laptop whole: Apply
// Group, the grid's last columns and Close are on the screen.
TEST_F(AdminWindows, EachWindowOfItsOwnFitsALaptopScreen) {
    // The session is set directly, without a log-on: the windows below are built by hand for Alice
    // and never go through the component's own check of rights.
    manager().SetSession(&conn(), 2, "Test server");
    for (const testsupport::LaptopScreen& screen : testsupport::kLaptopScreens) {
        SCOPED_TRACE(screen.name);
        const auto fits = [&screen](QWidget& w) {
            // It opens no larger than the screen it is on (the tests' own screen here), unless
            // its layout needs more.
            const QSize room = QGuiApplication::primaryScreen()->availableSize();
            // With room for 800 and a layout that needs 1000, a width of up to 1000 passes. This
            // bound concerns the screen the tests run on; the laptop's size is checked separately
            // below.
            EXPECT_LE(w.width(), std::max(room.width(), w.minimumSizeHint().width()))
                << w.objectName().toStdString();
            EXPECT_LE(w.height(), std::max(room.height(), w.minimumSizeHint().height()))
                << w.objectName().toStdString();
            const QStringList problems = testsupport::topWindowFitProblems(&w, screen);
            EXPECT_TRUE(problems.isEmpty()) << w.objectName().toStdString() << ":\n  "
                                            << problems.join(QStringLiteral("\n  ")).toStdString();
            w.hide();
        };
        // The windows are built anew for each screen, so no size set for one laptop carries over
        // to the next.
        frm_UsersManagement users(conn(), 2, nullptr);
        fits(users);
        frm_GroupsManagement groups(conn(), 2);
        fits(groups);
        // The Change mode is the one that also shows the box for the old password.
        frm_ChangePassword password(conn(), 2, frm_ChangePassword::Mode::Change);
        fits(password);
        frm_UserLogin login(conn(), QString(), QStringLiteral("Test server"), nullptr);
        fits(login);
    }
}

} // namespace
