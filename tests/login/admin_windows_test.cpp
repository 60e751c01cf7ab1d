// The administration windows of the login component (users, groups) and the direct login window.
#include "LoginTestSupport.h"

#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsGrid.h"
#include "platform/login/UserAccounts.h"
#include "platform/login/frm_GroupsManagement.h"
#include "platform/login/frm_Login.h"
#include "platform/login/frm_UsersManagement.h"
#include "platform/registry/Registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using logintest::click;
using logintest::item;
using logintest::LoginTest;
using logintest::manager;
using logintest::type;
using login::RightsGrid;

const QString kFull = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
const QString kNotAllowed = QStringLiteral("You Have No Rights To Open This Window.");

class AdminWindows : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        buildSmallMenuObjects();
        addUser(2, "Alice", "alice", "pw");
        addUser(3, "Bob", "bob", "pw");
        giveLetters(2, QString(12, QChar(u'Q')));
        giveLetters(3, QString(12, QChar(u'N')));
    }
};

TEST_F(AdminWindows, UsersAndGroupsOpenOnlyForAUserWhoseRightsOnTheirKeysAreNotNothing) {
    manager().SetSession(&conn(), 3, "Test server");
    logintest::ModalScript script;
    manager().UsersForm();
    manager().GroupsForm();
    EXPECT_EQ(script.shown("frm_UsersManagement") + script.shown("frm_GroupsManagement"), 0);
    EXPECT_EQ(messages().texts(), (QStringList{kNotAllowed, kNotAllowed}));
    EXPECT_EQ(messages().messages().at(0).title, "Users Management");
    EXPECT_EQ(messages().messages().at(1).title, "Group Management");

    // "ALLOWED" alone on mnuSecurityLoginInfo (position 11) opens the users window only.
    giveLetters(3, "NNNNNNNNNNAN");
    manager().UsersForm();
    manager().GroupsForm();
    EXPECT_EQ(script.shown("frm_UsersManagement"), 1);
    EXPECT_EQ(script.shown("frm_GroupsManagement"), 0);
}

TEST_F(AdminWindows, TheUsersWindowSavesTheLoginNameThePasswordHashAndTheLetters) {
    manager().SetSession(&conn(), 2, "Test server");
    logintest::ModalScript script;
    script.on("frm_UsersManagement", [](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        EXPECT_EQ(w.windowTitle(), "Users Management");
        EXPECT_EQ(w.grd_Rights->rowCount(), 12);
        EXPECT_TRUE(w.selectUser(3));
        EXPECT_EQ(w.txt_LoginName->text(), "bob");
        type(w, "txt_LoginName", "ALICE");
        click(w, "cmd_Save");
        type(w, "txt_LoginName", " robert ");
        type(w, "txt_Password", "n3w");
        type(w, "txt_ConfirmPassword", "n3W");
        click(w, "cmd_Save");
        type(w, "txt_Password", "n3w");
        type(w, "txt_ConfirmPassword", "n3w");
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuAccCPV"), QChar(u'B'));
        // Ticking an operation also ticks "Allowed"; clearing "Allowed" clears the operations.
        const int coa = w.grd_Rights->rowOfKey("mnuAccCOA");
        w.grd_Rights->item(coa, RightsGrid::ColEdit)->setCheckState(Qt::Checked);
        EXPECT_EQ(w.grd_Rights->letterAt(coa), QChar(u'C'));
        const int crv = w.grd_Rights->rowOfKey("mnuAccCRV");
        w.grd_Rights->setLetterAt(crv, QChar(u'Q'));
        w.grd_Rights->item(crv, RightsGrid::ColAllowed)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(w.grd_Rights->letterAt(crv), QChar(u'N'));
        click(w, "cmd_Save");
        EXPECT_EQ(w.txt_Password->text(), "");
        EXPECT_EQ(w.txt_LoginName->text(), "robert");
        click(w, "cmd_Close");
        return d.result();
    });
    manager().UsersForm();
    EXPECT_EQ(messages().texts(), (QStringList{"Login Name Already Exists",
                                               "The New Password And Its Confirmation Do Not Match",
                                               "User Information Saved Successfully"}));
    EXPECT_EQ(messages().messages().at(0).title, "Repetation Discouraged");
    EXPECT_EQ(conn().scalar("SELECT LoginName FROM Employees WHERE EmployeeCode = 3").toString(), "robert");
    EXPECT_FALSE(storedPassword(3).contains("n3w"));
    EXPECT_EQ(login::checkLogin(conn(), "Robert", "n3w").userCode, 3);
    EXPECT_EQ(login::checkLogin(conn(), "bob", "pw").check, login::LoginCheck::Refused);
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), "ALLOWED, ADD NEW");
    EXPECT_EQ(GetFormRights("mnuAccCOA", 3), "ALLOWED, EDIT");
    EXPECT_EQ(GetFormRights("mnuAccCRV", 3), "NOTHING");
    EXPECT_EQ(GetFormRights("mnuAccCOA", 2), kFull) << "the other user keeps his letters";
}

TEST_F(AdminWindows, AGroupsLettersAreKeptUnderAUniqueNameAndCanBeGivenToAUser) {
    manager().SetSession(&conn(), 2, "Test server");
    logintest::ModalScript script;
    script.on("frm_GroupsManagement", [this](QDialog& d) {
        auto& w = static_cast<frm_GroupsManagement&>(d);
        click(w, "cmd_New");
        click(w, "cmd_Save");
        type(w, "txt_GroupName", "Cashiers");
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuAccCPV"), QChar(u'Q'));
        w.grd_Rights->setLetterAt(w.grd_Rights->rowOfKey("mnuAccCRV"), QChar(u'E'));
        click(w, "cmd_Save");
        click(w, "cmd_New");
        type(w, "txt_GroupName", "cashiers");
        click(w, "cmd_Save");
        type(w, "txt_GroupName", "Doomed");
        click(w, "cmd_Save");
        EXPECT_TRUE(w.selectGroup("Doomed"));
        messages().answerYes();
        click(w, "cmd_Delete");
        EXPECT_FALSE(w.selectGroup("Doomed"));
        EXPECT_TRUE(w.selectGroup("Cashiers"));
        EXPECT_EQ(w.grd_Rights->letterAt(w.grd_Rights->rowOfKey("mnuAccCRV")), QChar(u'E'));
        click(w, "cmd_Close");
        return d.result();
    });
    manager().GroupsForm();
    EXPECT_EQ(messages().texts(),
              (QStringList{"Please Enter The Group Name", "Group Saved Successfully", "Group Name Already Exists",
                           "Group Saved Successfully", "Are you sure you want to Delete this Record..."}));
    const auto groups = login::readRightsGroups(conn());
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].GroupName, "Cashiers");
    EXPECT_EQ(login::readGroupLetters(conn(), groups[0].GroupID), "NNNNNNQENNNN");

    messages().clear();
    script.on("frm_UsersManagement", [](QDialog& d) {
        auto& w = static_cast<frm_UsersManagement&>(d);
        EXPECT_TRUE(w.selectUser(3));
        click(w, "cmd_ApplyGroup");
        w.dbc_Group->setCurrentIndex(w.dbc_Group->findText("Cashiers"));
        click(w, "cmd_ApplyGroup");
        click(w, "cmd_Save");
        return QDialog::Accepted;
    });
    manager().UsersForm();
    EXPECT_EQ(messages().texts(),
              (QStringList{"Please Select A Rights Group.", "User Information Saved Successfully"}));
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), kFull);
    EXPECT_EQ(GetFormRights("mnuAccCRV", 3), "ALLOWED, PRINT");
    EXPECT_EQ(login::checkLogin(conn(), "bob", "pw").userCode, 3) << "no password typed: unchanged";
}

TEST_F(AdminWindows, TheUsersWindowRebuildsTheRightsObjectsForAChangedMenu) {
    manager().SetSession(&conn(), 2, "Test server");
    QVector<menu::MenuItem> changed = logintest::smallMenu();
    changed.prepend(item("mnuFirst", "&First", 1, 0));
    manager().SetMenuItems(changed);
    logintest::ModalScript script;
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
        EXPECT_EQ(w.grd_Rights->letterAt(w.grd_Rights->rowOfKey("mnuFirst")), QChar(u'N'));
        EXPECT_EQ(w.grd_Rights->letterAt(w.grd_Rights->rowOfKey("mnuAccCPV")), QChar(u'Q'));
        return QDialog::Accepted;
    });
    manager().UsersForm();
    EXPECT_EQ(script.shown("frmCreateRightsObjects"), 1);
    EXPECT_EQ(messages().lastText(), "All Rights Objects Created Successfully");
    EXPECT_EQ(GetFormRights("mnuFirst", 2), "NOTHING");
    EXPECT_EQ(GetFormRights("mnuAccCPV", 2), kFull);
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), "NOTHING");
}

// The direct login window.
class DirectLogin : public LoginTest {
protected:
    void TearDown() override {
        db::gConnection = &conn();
        frm_Login::dE().close();
        LoginTest::TearDown();
    }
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
        w.Form_Activate();
        type(w, "txtUserName", "admin");
        type(w, "txtPassword", "key");
        click(w, "cmdOK");
        EXPECT_FALSE(w.LoginSucceeded);
    }
    registry::SaveSetting(frm_Login::masterPasswordOption(), login::HashPassword("key"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        messages().clear();
        frm_Login w;
        w.Form_Activate();
        type(w, "txtUserName", c.name);
        type(w, "txtPassword", c.password);
        click(w, "cmdOK");
        if (*c.refusal) {
            EXPECT_FALSE(w.LoginSucceeded);
            EXPECT_EQ(messages().texts(), QStringList{c.refusal});
            EXPECT_EQ(messages().messages().at(0).title, "Login Information");
            EXPECT_EQ(db::gConnection, &conn());
        } else {
            EXPECT_TRUE(w.LoginSucceeded);
            EXPECT_TRUE(messages().texts().isEmpty());
            EXPECT_EQ(db::gConnection, &frm_Login::dE());
            EXPECT_TRUE(frm_Login::dE().isOpen());
            EXPECT_EQ(w.txtUserName->text(), "");
            db::gConnection = &conn();
            frm_Login::dE().close();
        }
    }
    EXPECT_FALSE(registry::GetSetting(frm_Login::masterPasswordOption()).toString().contains("key"));
}

TEST_F(DirectLogin, TheServerListOffersTheProgramsEntriesByAliasAndOpensTheChosenOne) {
    registry::SaveSetting(frm_Login::masterPasswordOption(), login::HashPassword("key"));
    addEntry("Zeta", "Hospital", true);
    addEntry("Alpha", "Hospital", false);
    addEntry("Payroll", "Payroll", true);
    QWidget mainWindow;
    {
        frm_Login w;
        EXPECT_EQ(w.windowTitle(), "                                 User Login Password Information");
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
        EXPECT_EQ(db::gConnection, &conn());
        EXPECT_FALSE(mainWindow.isVisible());
    }
    frm_Login w;
    w.MainForm = &mainWindow;
    w.Form_Activate();
    w.dbc_Server->setCurrentIndex(1);
    type(w, "txtUserName", "Admin");
    type(w, "txtPassword", "Key");
    click(w, "cmdOK");
    EXPECT_EQ(db::gConnection, &frm_Login::dE());
    EXPECT_EQ(frm_Login::dE().scalar("SELECT LoginName FROM Employees WHERE EmployeeCode = 1").toString(), "admin");
    EXPECT_TRUE(mainWindow.isVisible());
    mainWindow.hide();
}

TEST_F(DirectLogin, CancelAsksBeforeEndingAndASingleEntryCannotBeChanged) {
    addEntry("Medivane", "Hospital", true);
    frm_Login w;
    w.show();
    EXPECT_FALSE(w.dbc_Server->isEnabled());
    EXPECT_EQ(w.dbc_Server->currentText(), "Medivane");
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
