// The wizard window driven as a user would: pages, checks of Finish, the login boxes, the folder
// lists, and Finish preparing the server.
#include "Keyboard.h"
#include "ServerConfigFixture.h"
#include "WindowFit.h"

#include "server_config/FolderList.h"
#include "server_config/frm_ServerConfig.h"

#include "platform/db/RecordSet.h"
#include "platform/login/UserAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace server_config;

namespace {

// Drives the set-up wizard through its own widgets, found by object name, and checks what the user
// would see and what is left on disk, on the server and in the connection entries. The fixture
// builds and shows a fresh window for each test; its helpers click, retype and press Finish, and
// the tests then read the recorded message boxes, the current page, the focus and the window's
// choice(). Tests that reach the server first call choosePostgresServer() when the run uses
// PostgreSQL; otherwise the initial values select an embedded SQLite database under the test's
// work folder. Answers to questions must be queued before finish().
class WizardTest : public testsupport::ServerConfigTest {
protected:
    void SetUp() override {
        ServerConfigTest::SetUp();
        // A fatal failure inside the base set-up returns only from that function, so it has to be
        // asked for here before a window is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        w_ = std::make_unique<frm_ServerConfig>();
        w_->setDeliveredDir(testsupport::databaseDir());
        w_->show();
    }
    void TearDown() override {
        // The window goes before the base class clears up, the reverse of the order in SetUp, so
        // it never outlives what the fixture prepared for it.
        w_.reset();
        ServerConfigTest::TearDown();
    }

    // Looks the widget up by object name and by type, so a right name with the wrong T is also
    // reported as missing. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    template <typename T> T* child(const char* name) {
        T* c = w_->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Replaces the text with key presses, as a user would, instead of setText(), so the box's own
    // handling of keys takes part. An empty text just leaves the box empty, which is how tests
    // blank an entry.
    void retype(const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        testsupport::keyClick(edit, Qt::Key_Delete);
        testsupport::keyClicks(edit, text);
    }
    // On PostgreSQL the page names the test server and a new database.
    QString choosePostgresServer() {
        ServerChoice c;
        usePostgresServer(c);
        // The engine comes first: the port and role boxes are disabled while SQLite is chosen, and
        // this click enables them for the lines below.
        child<QRadioButton>("OptPostgreSQL")->click();
        retype("txt_Server", c.ServerName);
        child<QSpinBox>("spn_Port")->setValue(c.Port);
        child<QRadioButton>("OptSa")->click();
        retype("txt_Role", c.Role);
        const QString name = newDatabaseName();
        retype("txt_DBName", name);
        // The password boxes are filled on the last page, because Finish on PostgreSQL turns down
        // a missing first password. The page is then set back to the server page, where the window
        // opened, so callers start from a known place.
        w_->showPage(frm_ServerConfig::PageFinal);
        retype("txt_AdminPassword", QStringLiteral("admin-pw"));
        retype("txt_ConfirmAdminPassword", QStringLiteral("admin-pw"));
        w_->showPage(frm_ServerConfig::PageServer);
        return name;
    }
    // Goes to the last page first, since that is where cmd_Finish is. After a refused entry the
    // window may stand on another page, so tests can call this again without moving back
    // themselves.
    void finish() {
        if (w_->currentId() != frm_ServerConfig::PageFinal)
            w_->showPage(frm_ServerConfig::PageFinal);
        click("cmd_Finish");
    }

    std::unique_ptr<frm_ServerConfig> w_;
};

TEST_F(WizardTest, OpensOnTheServerPageAndTheButtonsMoveBetweenPages) {
    EXPECT_EQ(w_->windowTitle(),
              QStringLiteral(" First Time Configration For Medivane Application"));
    EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageServer);
    EXPECT_EQ(w_->focusWidget(), child<QLineEdit>("txt_Server"));
    EXPECT_EQ(child<QListWidget>("SSTab")->currentItem()->text(),
              QStringLiteral("Server / Client"));

    struct Move {
        const char* button;
        int on;
        int shows;
        const char* focus;
    };
    // Each row reads: on this page, press this button, expect that page and that focus. For
    // example cmd_Next1st on page 0 shows page 1 with the focus on cmd_Next2nd, while Cmd_Back2nd
    // on page 1 shows page 0 with it on cmd_Next1st. Going back also lands on the page's Next
    // button, not on its Back button.
    const std::vector<Move> moves{
        {"cmd_Next1st", 0, 1, "cmd_Next2nd"}, {"cmd_Next2nd", 1, 2, "cmd_Next3rd"},
        {"cmd_Next3rd", 2, 3, "cmd_Next4th"}, {"cmd_Next4th", 3, 4, "cmd_Next5th"},
        {"cmd_Next5th", 4, 5, "cmd_Finish"},  {"Cmd_Back2nd", 1, 0, "cmd_Next1st"},
        {"Cmd_Back3rd", 2, 1, "cmd_Next2nd"}, {"Cmd_Back4th", 3, 2, "cmd_Next3rd"},
        {"Cmd_Back5th", 4, 3, "cmd_Next4th"}, {"Cmd_Back6th", 5, 4, "cmd_Next5th"},
    };
    for (const Move& m : moves) {
        // Every row sets its own starting page, so a move that fails does not spoil the rows after
        // it.
        w_->showPage(m.on);
        ASSERT_EQ(w_->currentId(), m.on);
        click(m.button);
        EXPECT_EQ(w_->currentId(), m.shows) << m.button;
        EXPECT_EQ(w_->focusWidget(), child<QPushButton>(m.focus)) << m.button;
    }

    // A click on a tab shows its page, forwards and back.
    auto* tabs = child<QListWidget>("SSTab");
    // The order 1, 5, 2, 0 jumps over pages in both directions, which the Next and Back buttons
    // cannot do. The row in the list is also the page's id.
    for (int page : {1, 5, 2, 0}) {
        // An item view takes its mouse events on the viewport, and visualItemRect() is in the
        // viewport's coordinates, so the click has to be sent there and not to the list itself.
        QTest::mouseClick(tabs->viewport(), Qt::LeftButton, {},
                          tabs->visualItemRect(tabs->item(page)).center());
        EXPECT_EQ(w_->currentId(), page);
    }
    // Choosing the options of page 2 or the machine kind changes nothing that is handed on.
    const ServerChoice before = w_->choice();
    child<QRadioButton>("Option3")->click();
    child<QRadioButton>("OptClientWS")->click();
    const ServerChoice after = w_->choice();
    EXPECT_EQ(after.DBName, before.DBName);
    EXPECT_EQ(after.DBPath, before.DBPath);
    EXPECT_EQ(after.Engine, before.Engine);
}

TEST_F(WizardTest, InitialValues) {
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("OptServer")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("OptDefault")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("OptSQLite")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txt_Alias")->text(), QStringLiteral("Medivane"));
    EXPECT_EQ(child<QLineEdit>("txt_DBName")->text(), QStringLiteral("Hospital"));
    // The path boxes hold their folder with a trailing slash, the same form the folder lists write
    // into them.
    EXPECT_EQ(child<QLineEdit>("txt_DBPath")->text(),
              work(QStringLiteral("data/Medivane/Database")) + "/");
    EXPECT_EQ(child<QLineEdit>("txt_BkPath")->text(),
              work(QStringLiteral("data/Medivane/Backup")) + "/");
    EXPECT_TRUE(child<QLineEdit>("txt_DBPassword")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>("txt_DBPassword")->echoMode(), QLineEdit::Password);
    for (const char* box : {"Chk_DontRun3rd", "Chk_DontRun4th", "Chk_DontRun6th", "Chk_JustEntry"})
        EXPECT_FALSE(child<QCheckBox>(box)->isChecked()) << box;
    // The port and role boxes are off because SQLite is the engine chosen at the start;
    // LoginChoiceAndPathBoxes checks that choosing PostgreSQL turns them on.
    EXPECT_FALSE(child<QSpinBox>("spn_Port")->isEnabled());
    // The role proposed is one of the program's own, not the server's superuser.
    EXPECT_EQ(child<QLineEdit>("txt_Role")->text(), QStringLiteral("medivane"));
    for (const char* box : {"txt_Role", "txt_RolePassword", "txt_OwnerPassword"})
        EXPECT_FALSE(child<QLineEdit>(box)->isEnabled()) << box;
    for (const char* box : {"txt_RolePassword", "txt_OwnerPassword"})
        EXPECT_EQ(child<QLineEdit>(box)->echoMode(), QLineEdit::Password) << box;
}

TEST_F(WizardTest, FinishChecksTheEntriesInOrderAndSendsNothing) {
    // Two blanks count as a missing name. The alias is emptied as well, so the single message
    // shows that the server name is checked before it and that checking stops at the first
    // problem.
    retype("txt_Server", QStringLiteral("  "));
    retype("txt_Alias", QString());
    finish();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages()[0].text, QStringLiteral("Server Name information is missing"));
    EXPECT_EQ(messages().messages()[0].title, QStringLiteral("Server Name Information"));
    EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageServer);
    EXPECT_EQ(w_->focusWidget(), child<QLineEdit>("txt_Server"));

    messages().clear();
    retype("txt_Server", QStringLiteral("localhost"));
    finish();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Server Alias information is missing")});
    EXPECT_EQ(w_->focusWidget(), child<QLineEdit>("txt_Alias"));

    // The backup folder comes before the server's boxes and shows its own page.
    messages().clear();
    // The alias is still empty from the round before, so a message about the backup folder proves
    // that it is checked earlier. The database folder, emptied next while both others are still
    // missing, comes before them all. clear() is used because these boxes take no typing.
    child<QLineEdit>("txt_BkPath")->clear();
    finish();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Backup Path information is missing")});
    EXPECT_EQ(messages().messages()[0].title, QStringLiteral("Backup Path"));
    EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageBkPath);

    messages().clear();
    child<QLineEdit>("txt_DBPath")->clear();
    finish();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Data Base Path information is missing")});
    EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageDBPath);

    EXPECT_TRUE(w_->isVisible());
    EXPECT_TRUE(login::readConnectionEntries().isEmpty());
    // The default folders lie below this one, so its absence shows that four refused attempts did
    // not create even a directory.
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("data/Medivane"))));
}

TEST_F(WizardTest, LoginChoiceAndPathBoxes) {
    auto* password = child<QLineEdit>("txt_DBPassword");
    // The semicolon checks that a character which often separates settings reaches choice()
    // unchanged. Switching to OptSa keeps what was typed, while going back to OptDefault empties
    // the box.
    testsupport::keyClicks(password, QStringLiteral("se;cret"));
    child<QRadioButton>("OptSa")->click();
    EXPECT_EQ(password->text(), QStringLiteral("se;cret"));
    EXPECT_EQ(w_->choice().Password, QStringLiteral("se;cret"));
    child<QRadioButton>("OptDefault")->click();
    EXPECT_TRUE(password->text().isEmpty());

    child<QRadioButton>("OptPostgreSQL")->click();
    EXPECT_TRUE(child<QSpinBox>("spn_Port")->isEnabled());
    for (const char* box : {"txt_Role", "txt_RolePassword", "txt_OwnerPassword"})
        EXPECT_TRUE(child<QLineEdit>(box)->isEnabled()) << box;
    EXPECT_EQ(w_->choice().Engine, db::Engine::PostgreSQL);
    // "Built-in (sa)" logs in as the server's administrator.
    child<QRadioButton>("OptSa")->click();
    EXPECT_TRUE(w_->choice().BuiltInLogin);
    EXPECT_EQ(w_->choice().AdminRole, QStringLiteral("postgres"));

    // The path boxes take no typing.
    w_->showPage(frm_ServerConfig::PageDBPath);
    auto* path = child<QLineEdit>("txt_DBPath");
    const QString before = path->text();
    path->setFocus();
    testsupport::keyClicks(path, QStringLiteral("xyz"));
    // Backspace is tried as well as letters, since a box that only filtered out new characters
    // could still be shortened.
    testsupport::keyClick(path, Qt::Key_Backspace);
    EXPECT_EQ(path->text(), before);
}

TEST_F(WizardTest, FolderListsFillThePathBoxes) {
    w_->showPage(frm_ServerConfig::PageDBPath);
    const QString folder = work(QStringLiteral("pick/inner"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto* folders = child<FolderList>("Dir_DBPath");
    auto* path = child<QLineEdit>("txt_DBPath");
    folders->setPath(work(QStringLiteral("pick")));
    EXPECT_EQ(path->text(), work(QStringLiteral("pick")) + "/");

    // Opening "inner" with Enter, then ".." to go back up.
    auto open = [&](const QString& text) {
        const auto found = folders->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        folders->setFocus();
        folders->setCurrentItem(found.first());
        testsupport::keyClick(folders, Qt::Key_Return);
    };
    open(QStringLiteral("inner"));
    EXPECT_EQ(path->text(), folder + "/");
    open(QStringLiteral(".."));
    EXPECT_EQ(path->text(), work(QStringLiteral("pick")) + "/");

    // The root folder gets exactly one trailing slash.
    folders->setPath(QStringLiteral("/"));
    EXPECT_EQ(path->text(), QStringLiteral("/"));
    EXPECT_TRUE(folders->findItems(QStringLiteral(".."), Qt::MatchExactly).isEmpty());

    // The backup page's list fills only its own box.
    child<FolderList>("Dir_BkPath")->setPath(folder);
    EXPECT_EQ(child<QLineEdit>("txt_BkPath")->text(), folder + "/");
    EXPECT_EQ(path->text(), QStringLiteral("/"));

    // A drive chosen by the user moves the folder list to its root; a change that does not come
    // from the user does nothing.
    auto* drives = child<QComboBox>("Drv_DBPath");
    ASSERT_GT(drives->count(), 0);
    // The box already shows "/" from the checks above. Moving to another folder first makes it
    // visible whether the drive box changed anything.
    folders->setPath(folder);
    const int root = drives->findText(QStringLiteral("/"));
    ASSERT_GE(root, 0);
    drives->setCurrentIndex(root);
    EXPECT_EQ(path->text(), folder + "/");
    // QComboBox sends activated() only for a choice by the user, not for setCurrentIndex(), so the
    // signal is sent by hand to stand for that choice.
    emit drives->activated(root);
    EXPECT_EQ(path->text(), QStringLiteral("/"));
}

TEST_F(WizardTest, FinishPreparesTheServerAndCloses) {
    QString name = QStringLiteral("Hospital");
    if (testsupport::usingPostgres())
        name = choosePostgresServer();
    // Otherwise every initial value stays: the embedded database in the default folders.
    finish();
    // Exactly one message means that no question came before the congratulations: there were no
    // earlier entries to replace. It is an ASSERT because the next lines index the list.
    ASSERT_EQ(messages().messages().size(), 1) << messages().texts().join("|").toStdString();
    EXPECT_EQ(messages().messages()[0].text, congratulationsText());
    EXPECT_EQ(messages().messages()[0].title, QStringLiteral("Congratulations"));
    EXPECT_EQ(w_->result(), QDialog::Accepted);
    EXPECT_FALSE(w_->isVisible());

    // The entries are looked up under "Hospital" on both engines, although on PostgreSQL the
    // database itself has a newly made name; only DefaultDB follows that name.
    const auto entries = login::readConnectionEntries(QStringLiteral("Hospital"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Alias, QStringLiteral("Medivane"));
    EXPECT_EQ(entries[0].DefaultDB, name);
    if (!testsupport::usingPostgres()) {
        EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("data/Medivane/Database/Hospital.db"))));
    }
    auto db = openThroughEntry();
    ASSERT_TRUE(db);
    // The backup's name is the database's name plus "bk", and its file adds ".BAK": Hospital gives
    // Hospitalbk and .../Backup/Hospitalbk.BAK.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BackUpAlias FROM gen_AppConfig")).toString(),
              name + "bk");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PhysicalPath FROM sys_BackupDevices")).toString(),
              work(QStringLiteral("data/Medivane/Backup")) + "/" + name + "bk.BAK");
}

// The server page takes how a PostgreSQL server's connections are encrypted and the root
// certificate its own is checked against; Finish refuses one it cannot read, on that page.
TEST_F(WizardTest, TheServerPageTakesTheEncryptionAndItsRootCertificate) {
    auto* mode = child<QComboBox>("cbo_SslMode");
    EXPECT_FALSE(mode->isEnabled()) << "the embedded database has no server";
    child<QRadioButton>("OptPostgreSQL")->click();
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_TRUE(w_->choice().SslMode.isEmpty()) << "libpq's default names no mode";
    // findText() gives -1 for a mode that is not in the list, which would leave no mode selected;
    // the check of choice() below then fails.
    mode->setCurrentIndex(mode->findText(QStringLiteral("verify-full")));
    const QString root = work(QStringLiteral("missing-root.crt"));
    retype("txt_SslRootCert", root);
    EXPECT_EQ(w_->choice().SslMode, QStringLiteral("verify-full"));
    EXPECT_EQ(w_->choice().SslRootCert, root);
    EXPECT_EQ(connectionEntryFor(w_->choice()).SslMode, QStringLiteral("verify-full"));
    // No server is needed, as the refusal comes before any connection, so this test runs on either
    // engine. The administrator's password is still empty here, yet the one message is about the
    // certificate, so that check comes first.
    finish();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("The root certificate %1 is not a file that can be read.").arg(root));
    EXPECT_EQ(messages().messages()[0].title, QStringLiteral("Encryption"));
    EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageServer);
    EXPECT_EQ(w_->focusWidget(), child<QLineEdit>("txt_SslRootCert"));
}

// PostgreSQL: no workstation may set the administrator's first password, so Finish asks for it,
// typed twice alike, before anything is made; it is then the one the administrator logs on with.
TEST_F(WizardTest, OnAServerFinishAsksForTheAdministratorsFirstPasswordTypedTwice) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite keeps the first password at the first login";
    const QString name = choosePostgresServer();
    w_->showPage(frm_ServerConfig::PageFinal);
    struct Case {
        const char* password;
        const char* confirmed;
        const char* says;
    };
    // The second pair differs only in the case of its last letter, so a comparison that ignored
    // case would let it through.
    for (const Case& k :
         {Case{"", "", "The administrator's first password is missing: on a PostgreSQL server"},
          Case{"admin-pw", "admin-pW", "its confirmation differ"}}) {
        SCOPED_TRACE(k.says);
        retype("txt_AdminPassword", QLatin1String(k.password));
        retype("txt_ConfirmAdminPassword", QLatin1String(k.confirmed));
        // Cleared in each round so that the count and the first message belong to this attempt
        // alone.
        messages().clear();
        finish();
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_TRUE(messages().lastText().contains(QLatin1String(k.says)))
            << messages().lastText().toStdString();
        EXPECT_EQ(messages().messages()[0].title, QStringLiteral("Administrator's First Password"));
        EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageFinal);
        EXPECT_EQ(w_->focusWidget(), child<QLineEdit>("txt_AdminPassword"));
        // The refusal has to come before the first step on the server: a database made by now
        // would make the later Finish fail because its name already exists.
        EXPECT_FALSE(databaseExists(name, w_->choice()));
    }
    retype("txt_AdminPassword", QStringLiteral("admin-pw"));
    retype("txt_ConfirmAdminPassword", QStringLiteral("admin-pw"));
    messages().clear();
    finish();
    EXPECT_EQ(messages().lastText(), congratulationsText());
    auto db = openThroughEntry();
    ASSERT_TRUE(db);
    // Logging on through the new entry proves that the password typed in the wizard was stored,
    // not merely accepted by the page.
    EXPECT_EQ(login::checkLogin(*db, QStringLiteral("admin"), QStringLiteral("admin-pw")).check,
              login::LoginCheck::Accepted);
}

// PostgreSQL: the server's superuser typed as the workstations' role is asked about before
// anything is made; No leaves the window on the server page and nothing on the server.
TEST_F(WizardTest, ASuperuserAsTheWorkstationsRoleIsAskedAboutFirst) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    const QString name = choosePostgresServer();
    // Taken from the window's own choice, so the role typed below is the very one the wizard logs
    // in with as administrator.
    const QString superuser = w_->choice().AdminRole;
    retype("txt_Role", superuser);
    // Queued beforehand, because the question is asked and answered while finish() is still
    // running.
    messages().answerNo();
    finish();
    ASSERT_EQ(messages().messages().size(), 1) << messages().texts().join("|").toStdString();
    EXPECT_TRUE(messages().messages()[0].question);
    // With No as the default, pressing Enter without reading does not give the workstations a
    // superuser's role.
    EXPECT_EQ(messages().messages()[0].defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(messages().lastText(),
              superuserRoleText(superuser) + QStringLiteral("\n\nGo on with this role?"));
    EXPECT_TRUE(w_->isVisible());
    EXPECT_EQ(w_->currentId(), frm_ServerConfig::PageServer);
    EXPECT_EQ(w_->focusWidget(), child<QLineEdit>("txt_Role"));
    EXPECT_FALSE(databaseExists(name, w_->choice()));
    EXPECT_TRUE(login::readConnectionEntries().isEmpty());
}

TEST_F(WizardTest, ReplacingEarlierEntriesIsAskedFirst) {
    login::ConnectionEntry earlier;
    earlier.ApplicationCodeName = QStringLiteral("Hospital");
    earlier.Alias = QStringLiteral("Earlier");
    earlier.ServerName = work(QStringLiteral("old"));
    earlier.DefaultDB = QStringLiteral("Old");
    ASSERT_TRUE(login::addConnectionEntry(earlier, true, nullptr));
    QString name = QStringLiteral("Hospital");
    if (testsupport::usingPostgres())
        name = choosePostgresServer();

    messages().answerNo();
    finish();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_TRUE(messages().messages()[0].question);
    EXPECT_EQ(messages().messages()[0].text, replaceEntriesQuestion(1));
    EXPECT_TRUE(w_->isVisible());
    EXPECT_EQ(login::readConnectionEntries().size(), 1);
    // The choice tells databaseExists() which server or folder to look in. After No, neither the
    // old entry nor the database side may have changed.
    ServerChoice c = w_->choice();
    EXPECT_FALSE(databaseExists(name, c));

    messages().clear();
    messages().answerYes();
    finish();
    // The question comes again on the second Finish, so the earlier No was not remembered. After
    // Yes one entry is left, the new one: the old entry was replaced and not joined.
    EXPECT_EQ(messages().texts(), (QStringList{replaceEntriesQuestion(1), congratulationsText()}));
    const auto entries = login::readConnectionEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Alias, QStringLiteral("Medivane"));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

TEST_F(WizardTest, FailedStepIsNamedAndTheWindowStaysForAnotherAttempt) {
    QString name = QStringLiteral("Hospital");
    if (testsupport::usingPostgres())
        name = choosePostgresServer();
    // The first preparation runs without the window but with the window's own choice, so the
    // database that Finish then tries to create has exactly the same name.
    ServerChoice first = w_->choice();
    first.DeliveredDir = testsupport::databaseDir();
    ASSERT_TRUE(PrepareServer(first).ok);

    // The same names again, the roles made then used again: the database is there.
    child<QCheckBox>("Chk_JustEntry")->click();
    // With these two boxes set, neither the earlier entry nor the roles from the first run stop
    // the attempt, so the failure reported is the one about the existing database.
    child<QCheckBox>("chk_UseExistingRoles")->setChecked(true);
    finish();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages()[0].icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("Creating the database")));
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("already exists")));
    EXPECT_FALSE(messages().texts().contains(congratulationsText()));
    EXPECT_TRUE(w_->isVisible());
    // The one entry is from the first preparation; the failed run added none, although it was told
    // to add.
    EXPECT_EQ(login::readConnectionEntries().size(), 1);

    // Leaving out what is done, the entry is added (the administrator keeps his password).
    messages().clear();
    child<QCheckBox>("Chk_DontRun3rd")->click();
    child<QCheckBox>("Chk_DontRun4th")->click();
    // An empty first password is accepted here because no database is being made. With the
    // database step switched on, the same empty boxes are refused on PostgreSQL.
    child<QLineEdit>("txt_AdminPassword")->clear();
    child<QLineEdit>("txt_ConfirmAdminPassword")->clear();
    finish();
    EXPECT_EQ(messages().texts(), QStringList{congratulationsText()});
    // The new entry stands beside the first one, and no question about replacing was asked, as
    // Chk_JustEntry is still ticked from the attempt before.
    EXPECT_EQ(login::readConnectionEntries().size(), 2);
    EXPECT_FALSE(w_->isVisible());
}

TEST_F(WizardTest, CancelEndsWithoutAnyStep) {
    click("cmd_Next5th");
    click("cmd_Cancel");
    EXPECT_FALSE(w_->isVisible());
    // The result has to be Rejected and not just a hidden window, since the window is also hidden
    // after a successful Finish.
    EXPECT_EQ(w_->result(), QDialog::Rejected);
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_TRUE(login::readConnectionEntries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("data/Medivane"))));
}

// The wizard fits a 1366x768 and a 1024x768 laptop whole, on each of its pages.
TEST_F(WizardTest, ItFitsALaptopScreenOnEveryPage) {
    for (const testsupport::LaptopScreen& screen : testsupport::kLaptopScreens) {
        SCOPED_TRACE(screen.name);
        for (const int id : w_->pageIds()) {
            SCOPED_TRACE(id);
            // restart() opens the wizard at its start page, so making each page the start page in
            // turn shows it directly, without passing the pages before it.
            w_->setStartId(id);
            w_->restart();
            // Gives a list of problems, empty when the page fits, so a failure prints all of them
            // at once together with the screen and page id from the traces above.
            const QStringList problems = testsupport::topWindowFitProblems(w_.get(), screen);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n  ")).toStdString();
        }
    }
}

} // namespace
