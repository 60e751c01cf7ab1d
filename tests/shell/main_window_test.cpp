// The main window driven offscreen: start-up with the login component, the first activation,
// the menu and toolbar dispatch with its variants and rights, log off, exit with the backup, and
// the small windows of the shell.
#include "Eventually.h"
#include "Keyboard.h"
#include "TestDatabase.h"

#include "frame/FormCycle.h"
#include "frame/ProgramEnd.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/RowStream.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/KeyedMenuBar.h"
#include "platform/menu/MenuItems.h"
#include "platform/registry/Registry.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Modal.h"
#include "shell/AppFiles.h"
#include "shell/BackUp.h"
#include "shell/Dispatcher.h"
#include "shell/LoginPort.h"
#include "shell/Main.h"
#include "shell/Utilities.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "shell/frm_About.h"
#include "shell/frm_Main.h"

#include <optional>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// The login component as the shell sees it, playing a server and a user; it records the calls
// the shell makes, in order.
class ScriptedLogin : public shell::LoginPort {
public:
    // Calls that matter for the order are appended here, with the argument where a test needs it.
    // Tests compare the entire list, so an extra call fails as surely as a missing one.
    QStringList calls;
    // Not owned: the fixture lends its test connection.
    db::Connection* connection = nullptr;
    bool serverReachable = true;
    // Two ways to explain a failed connection: problem is the whole message shown, while cause is
    // added after the shell's own words.
    QString problem;
    QString cause;
    // Only prepares the outcome; it takes effect when LoginForm() runs.
    bool cancelLogin = false;
    QString caption = QStringLiteral("SQLite: Hospital");
    QWidget* mainForm = nullptr;
    QWidget* splash = nullptr;

    void setApplicationTitle(const QString& t) override { calls << "ApplicationTitle=" + t; }
    void setApplicationPath(const QString&) override { calls << "ApplicationPath"; }
    void setMainForm(QWidget* w) override {
        calls << "MainForm";
        mainForm = w;
    }
    void setSplashForm(QWidget* w) override {
        calls << "SplashForm";
        splash = w;
    }
    void setStartupOption(bool on) override { calls << QStringLiteral("StartupOption=%1").arg(on); }
    void setMenuControl(QMenuBar*) override { calls << "MenuControl"; }
    void setReLoginMode(bool on) override { calls << QStringLiteral("ReLoginMode=%1").arg(on); }
    bool ConnectToServer() override {
        calls << "ConnectToServer";
        return serverReachable;
    }
    QString ConnectionProblem() override { return problem; }
    QString ConnectionCause() override { return cause; }
    // Shows no form. It takes over the prepared outcome, so LoginCancelled() stays false until a
    // login has actually been asked for.
    void LoginForm() override {
        calls << "LoginForm";
        cancelled_ = cancelLogin;
    }
    bool LoginCancelled() override { return cancelled_; }
    db::Connection* DatabaseConnection() override {
        calls << "DatabaseConnection";
        return connection;
    }
    QString ServerCaption() override { return caption; }
    // The same user that grantAllRights() and withholdRights() write the letters for.
    qint64 UserCode() override { return 1; }
    void ChangePasswordForm() override { calls << "ChangePasswordForm"; }
    void UsersForm() override { calls << "UsersForm"; }
    void GroupsForm() override { calls << "GroupsForm"; }

private:
    bool cancelled_ = false;
};

// A stand-in for a window of another subsystem: it may hold an unsaved entry (and refuse to
// close) or find its prerequisites missing (and close while it opens).
class StandInWindow : public QWidget {
public:
    bool holdsUnsavedEntry = false;
    bool prerequisitesMissing = false;
    // An entry under way, refused as the data windows refuse it.
    bool entering = false;
    // Refuses to close and says nothing.
    bool refusesSilently = false;

protected:
    // The base class handles the event first; the window then closes from within its own opening,
    // which the main window has to survive.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (prerequisitesMissing)
            ui::closeChildWindow(this);
    }
    void closeEvent(QCloseEvent* e) override {
        // The refusals are tried in order and the first that applies decides. This one shows a
        // message of its own, the next leaves the message to the shared helper, and the last shows
        // none.
        if (holdsUnsavedEntry) {
            ui::msgInformation(QStringLiteral("Please save or cancel the entry first."));
            e->ignore();
            return;
        }
        // True means the helper has refused the close, so the event must not be accepted further
        // down.
        if (formcycle::refuseCloseWhileEntering(e, entering, this, QString()))
            return;
        if (refusesSilently) {
            e->ignore();
            return;
        }
        e->accept();
    }
};

class MainWindow : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The shell's cases open stand-ins of their own (registerWindows), which count their
        // openings, and no window of the program: those are taken away first.
        for (const QString& name : frame::RegisteredWindows())
            frame::UnregisterWindow(name);
        // The program's own folder, the temporary folder and the backup folder are kept apart, so
        // a test can tell which of them was written to.
        ASSERT_TRUE(appDir_.isValid() && tempDir_.isValid() && backupDir_.isValid());
        // Set before the port is handed to the shell, which asks it for the connection at start-up
        // and at the first activation.
        login_.connection = &conn();
        shell::SetLoginPort(&login_);
        // The ended state outlives a single test, so one that ended the program would otherwise
        // mark the next as ended from the start.
        frame::ResetProgramEnded();
        // Takes the place of really quitting: the tests count how often the program would have
        // ended.
        frame::SetProgramEndHandler([this] { ++ended_; });
        // The background picture and the file of tips are looked for in this folder, so each test
        // decides whether they exist.
        SetApplicationPath(appDir_.path());
        // QDir::tempPath() reads this variable on Unix, which moves the program's temporary files
        // into the test's folder.
        qputenv("TMPDIR", tempDir_.path().toLocal8Bit());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.205"));
    }

    // The order matters: the windows go first, while the login port and the connection still
    // exist, then the factories and handlers that refer to this fixture, and the base class last.
    void TearDown() override {
        delete main_.data();
        shell::CloseProgramWindows();
        for (const QString& name : registered_)
            frame::UnregisterWindow(name);
        shell::SetLoginPort(nullptr);
        frame::SetProgramEndHandler({});
        SetApplicationPath(QString());
        DatabaseTest::TearDown();
    }

    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }

    // Registers stand-ins for windows; `setUp` adjusts each new instance.
    void registerWindows(const QStringList& names,
                         std::function<void(StandInWindow*)> setUp = nullptr) {
        // The names are remembered so that TearDown() can unregister them.
        for (const QString& name : names) {
            registered_ << name;
            // name and setUp are captured by value because the factory runs long after this call
            // has returned. It also uses the fixture, so it must not outlive the test.
            frame::RegisterWindow(name, [this, name, setUp] {
                // Counts constructions, so a test can tell a window brought forward from one made
                // again.
                ++created_[name];
                auto* w = new StandInWindow;
                // openWindows() and activeWindow() report this name, which is therefore the
                // registered one.
                w->setObjectName(name);
                w->setWindowTitle(name);
                // Runs before the window is returned, so flags, sizes and filters are in place
                // when it is first shown.
                if (setUp)
                    setUp(w);
                return w;
            });
        }
    }

    // Every window that a menu item, a toolbar button or a hidden key can open.
    void registerAllWindows() {
        QStringList names;
        // These keys are added by hand to those of the menu list.
        QStringList keys{"mnuStockInVoucher",
                         "mnuStockOutVoucher",
                         "mnuRptAcc_CashInHand",
                         "mnuRptAcc_TransactionBook",
                         "mnuProductWiseDailyIssueReceive",
                         "JV"};
        for (const menu::MenuItem& it : menu::mainMenuItems())
            keys << it.key;
        // Several keys can lead to one window, so a name is taken once. frm_About is left out
        // because the shell offers it without a registration.
        for (const QString& k : keys)
            for (const QString& w : shell::Dispatcher::WindowsOfKey(k))
                if (!names.contains(w) && w != QLatin1String("frm_About"))
                    names << w;
        registerWindows(names);
    }

    // One letter for each menu item, all of them Q, the letter these tests use for full rights.
    QString rightsLetters() { return QString(menu::mainMenuItems().size(), QLatin1Char('Q')); }
    // The objects are built first, since a letter is tied to its menu item by the object's number.
    void grantAllRights() {
        login::rebuildRightsObjects(owner(), menu::mainMenuItems());
        login::writeRightsLetters(owner(), 1, rightsLetters());
    }
    void withholdRights(const QStringList& keys) {
        QString letters = login::readRightsLetters(conn(), 1);
        // Object numbers start at 1 and letters at index 0: the object numbered 3 has the letter
        // at index 2. N leaves its item without any right.
        for (const login::RightsObject& o : login::readRightsObjects(conn()))
            if (keys.contains(o.MenuName))
                letters[o.ObjectId - 1] = QLatin1Char('N');
        login::writeRightsLetters(owner(), 1, letters);
    }

    // A session marked as current, which keeps the session window from opening at the first
    // activation.
    void addSession() {
        exec(QStringLiteral(
                 "INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, CurrentSession) "
                 "VALUES ('2024 - 2025', ?, ?, 1)"),
             {QDate(2024, 7, 1), QDate(2025, 6, 30)});
    }

    // Defines the device and makes it the one the settings name; both are needed before a backup
    // finds its file. The file itself is not created, so its existence later proves that a backup
    // ran.
    QString useBackupDevice() {
        const QString path = backupDir_.filePath(QStringLiteral("Hospitalbk.BAK"));
        // The backup devices are the schema's owner's to write.
        owner().execute(
            QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, PhysicalPath) "
                           "VALUES ('Hospitalbk', 'disk', ?)"),
            {path});
        writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
        return path;
    }

    // The main window as the login component leaves it: loaded, shown and activated.
    frm_Main* openMain() {
        main_ = new frm_Main;
        // Called here as the login component would; it comes before show(), so the window is
        // loaded when the activation reaches it.
        main_->Form_Load();
        main_->show();
        activate(main_);
        // The steps of the first activation run only once, so a test that believed they had run
        // when they had not would fail in confusing places.
        EXPECT_TRUE(main_->activated());
        return main_;
    }
    // The usual start: the administrator with every right, in a database with a session.
    void openMainForAdministrator() {
        // Rights and session are in place before the window opens, as its first activation already
        // depends on the session.
        grantAllRights();
        addSession();
        openMain();
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        // Waits at most three seconds; the activation is answered by the window system and is not
        // finished when activateWindow() returns.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 3000));
        QCoreApplication::processEvents();
    }

    // Goes straight to the dispatcher and past the menu, so a key can also be sent that is
    // disabled or has no item.
    void choose(const QString& key) {
        main_->dispatcher().MenuItemChosen(key);
        QCoreApplication::processEvents();
    }
    // The toolbar has an entry point of its own, with its own keys and its own error message.
    void click(const QString& button) {
        main_->dispatcher().ToolbarButtonClick(button);
        QCoreApplication::processEvents();
    }

    // The names of the child windows that are open, in creation order.
    QStringList openWindows() const {
        // Creation order does not change when a window is brought forward, so the lists compared
        // stay stable.
        QStringList names;
        for (QMdiSubWindow* s : main_->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (s->isVisible() && ui::childForm(s))
                names << ui::childForm(s)->objectName();
        return names;
    }
    // An empty name means that no visible child is active.
    QString activeWindow() const {
        QMdiSubWindow* s = main_->mdiArea()->activeSubWindow();
        return s && s->isVisible() && ui::childForm(s) ? ui::childForm(s)->objectName() : QString();
    }
    // The program ends through Shut Down, answered Yes, and the next run starts.
    void endTheRun() {
        messages().answerYes();
        choose(QStringLiteral("mnu_General_ShutDown"));
        // Checked before the window is deleted, so the test knows the shut down really happened.
        EXPECT_FALSE(main_->isVisible());
        delete main_.data();
        // Without this the next window would open in a program already marked as ended.
        frame::ResetProgramEnded();
    }
    void closeAllChildren() {
        ASSERT_TRUE(main_->CloseChildWindows());
        QCoreApplication::processEvents();
    }

    // The exact shape of the title, including the two blanks after "Server :".
    QString expectedCaption(const QString& server) const {
        return QStringLiteral("Medivane  < Version : 1.0.205 > - < Server :  ") + server +
               QStringLiteral(" >");
    }

    ScriptedLogin login_;
    // Becomes null when the window is deleted by anyone, so TearDown() cannot delete it twice.
    QPointer<frm_Main> main_;
    QStringList registered_;
    // A name never opened reads as 0, since operator[] inserts a default value.
    QHash<QString, int> created_;
    int ended_ = 0;
    QTemporaryDir appDir_;
    QTemporaryDir tempDir_;
    QTemporaryDir backupDir_;
};

TEST_F(MainWindow, StartUpBindsTheLoginComponentInOrderAndLeavesTheWindowsToIt) {
    // Needed because this database has no session: the first activation asks for this window.
    registerWindows({"FrmSessionClosing"});
    Main();
    // The component is given its title, windows and menu before the connection is tried, and the
    // login comes after a successful connection.
    EXPECT_EQ(login_.calls, (QStringList{"ApplicationTitle=Medivane", "ApplicationPath", "MainForm",
                                         "SplashForm", "StartupOption=1", "DatabaseConnection",
                                         "MenuControl", "ConnectToServer", "LoginForm"}));
    main_ = frm_Main::instance();
    ASSERT_EQ(login_.mainForm, main_.data());
    // Main() prepares both windows but shows neither; the component does that after the login.
    EXPECT_FALSE(main_->isVisible());
    ASSERT_NE(login_.splash, nullptr);
    EXPECT_FALSE(login_.splash->isVisible());
    // The plain name: version and server are added by the first activation.
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Medivane"));
    EXPECT_EQ(ended_, 0);

    // The login component shows the main window after the login: the first activation.
    main_->show();
    activate(main_);
    EXPECT_EQ(main_->windowTitle(), expectedCaption("SQLite: Hospital"));
    EXPECT_EQ(db::gConnection, &conn());
    // In seconds. The activation raises the time-out for the whole connection.
    EXPECT_EQ(conn().commandTimeout(), 300);
    EXPECT_EQ(openWindows(), QStringList{"FrmSessionClosing"}); // no session yet
    EXPECT_FALSE(main_->Toolbar1->isVisible());
}

// The first-session window is a window of its own, without a parent (the main window it
// disables would disable it too): it stays out of the area and goes with the main window.
TEST_F(MainWindow, AWindowOfItsOwnStaysOutOfTheAreaAndGoesWithTheMainWindow) {
    // Set by the factory below, and null again once the window has been destroyed, which is what
    // the last check relies on.
    QPointer<StandInWindow> own;
    registerWindows({"FrmSessionClosing"}, [&](StandInWindow* w) {
        // With the Window flag set, the widget is meant as a top-level window and not as content
        // for a child frame.
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        own = w;
    });
    // It takes the activation from the main window as it opens at the first activation.
    main_ = new frm_Main;
    // Written out instead of calling openMain(), whose wait for the active main window would fail
    // when the new window takes the activation.
    main_->Form_Load();
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return own && own->isVisible(); }, 3000));
    EXPECT_EQ(own->parentWidget(), nullptr);
    EXPECT_TRUE(openWindows().isEmpty());
    delete main_.data();
    // Without a parent, the window is not deleted by Qt along with the main window; the shell has
    // to see to it.
    EXPECT_FALSE(own);
}

// The message says why and what to do after its own words, and the program ends with an exit
// code that says it did not start.
TEST_F(MainWindow, UnreachableServerAtStartUpEndsTheProgram) {
    login_.serverReachable = false;
    login_.cause = QStringLiteral("The database server answered: no route.\nCheck the server.");
    Main();
    // No login is offered without a connection.
    EXPECT_FALSE(login_.calls.contains("LoginForm"));
    // The shell's sentence, an empty line, then the cause exactly as the component gave it.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral(" Connection Cann't Established with the DB Server.\n\nThe database "
                             "server answered: no route.\nCheck the server."));
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(frame::ProgramEnded());
    EXPECT_EQ(frame::ProgramExitCode(), frame::kExitNotStarted);
}

TEST_F(MainWindow, ADatabaseTheProgramMayNotUseIsNamedAtStartUpAndEndsTheProgram) {
    login_.serverReachable = false;
    // A problem stands for the whole message, so the sentence about the failed connection does not
    // appear before it.
    login_.problem = QStringLiteral("The database Hospital holds schema version 9, newer than this "
                                    "program, which knows schema version 1 at most.");
    Main();
    EXPECT_FALSE(login_.calls.contains("LoginForm"));
    EXPECT_EQ(messages().lastText(), login_.problem);
    EXPECT_EQ(ended_, 1);
}

TEST_F(MainWindow, SecondActivationRunsNoneOfTheFirstActivationSteps) {
    registerWindows({"FrmSessionClosing"});
    openMain();
    EXPECT_EQ(created_["FrmSessionClosing"], 1);
    // Closed so that a second run of the activation steps would be seen to open it again.
    closeAllChildren();

    // A changed caption is the probe: a title naming it would show that the steps ran twice.
    login_.caption = QStringLiteral("PostgreSQL: elsewhere");
    // Another window has to take the activation away first, or activating the main window would be
    // no event at all.
    QWidget other;
    other.show();
    activate(&other);
    activate(main_);
    EXPECT_EQ(main_->windowTitle(), expectedCaption("SQLite: Hospital"));
    EXPECT_EQ(created_["FrmSessionClosing"], 1);
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(MainWindow, WithASessionNoSessionWindowOpensAndTheOptionShowsTheToolbar) {
    registerWindows({"FrmSessionClosing"});
    addSession();
    // Saved before the window opens, since the first activation loads the settings and applies
    // this one.
    registry::SaveSetting(QStringLiteral("ShowMyToolBar"), QStringLiteral("1"));
    openMain();
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_TRUE(main_->Toolbar1->isVisible());
    // The load also has to find the session just added and make it the current one.
    EXPECT_EQ(gCurrentSessionID,
              conn().scalar(QStringLiteral("SELECT SessionID FROM SessionInfo")).toLongLong());
}

TEST_F(MainWindow, BackgroundIsMainJpgWhenTheApplicationFolderHasOne) {
    openMain();
    // The built-in picture, used while the folder has no main.jpg.
    const QSize builtIn = main_->backgroundPicture().size();
    EXPECT_FALSE(builtIn.isEmpty());
    // The pictures other windows take by key.
    for (const char* key :
         {"reportGraphics", "formGraphicsLarge", "formGraphicsLarge2", "formGraphicsMedium",
          "formGraphicsMedium2", "formGraphicsMedium3", "formGraphicsSmall"})
        EXPECT_FALSE(main_->img_Desktop.picture(QLatin1String(key)).isNull()) << key;
    // The window has to be made anew: the test puts the file there afterwards and looks at the
    // picture of a new window.
    delete main_.data();

    // A size unlikely to be that of the built-in picture, so the size alone tells which of the two
    // was loaded.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QDir(appDir_.path()).filePath("main.jpg"), "JPG"));
    openMain();
    EXPECT_EQ(main_->backgroundPicture().size(), QSize(64, 48));
}

TEST_F(MainWindow, StatusBarPanels) {
    openMain();
    // The first panel says how the menu opens from the keyboard, and F10 opens it.
    EXPECT_EQ(main_->panelText(1),
              QStringLiteral("Menu: Alt or F10, then the arrow keys and Enter"));
    // F10 both activates the menu bar and drops its first menu; the two are checked separately.
    testsupport::keyClick(main_, Qt::Key_F10);
    QMenuBar* bar = main_->menuBar();
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("General"));
    ASSERT_NE(bar->activeAction()->menu(), nullptr);
    // The menu may appear some events later, so the condition is tried repeatedly and not just
    // once.
    EXPECT_EVENTUALLY(bar->activeAction() && bar->activeAction()->menu()->isVisible());
    bar->activeAction()->menu()->close();
    // The date is written in English whatever the system's language is.
    EXPECT_EQ(main_->panelText(2),
              QLocale(QLocale::English).toString(QDate::currentDate(), "dddd, dd MMMM, yyyy"));
    EXPECT_FALSE(main_->panelText(3).isEmpty());
    EXPECT_EQ(main_->panelText(4), "CAPS");
    EXPECT_EQ(main_->panelText(5), "NUM");
    EXPECT_EQ(main_->panelText(6), "INS");
    EXPECT_EQ(main_->panelText(7), "SCRL");
    // The locks start from a known state in the window itself: capitals off, insert on.
    EXPECT_FALSE(main_->keyStateOn(4));
    testsupport::keyClick(main_, Qt::Key_CapsLock);
    EXPECT_TRUE(main_->keyStateOn(4));
    // Switching one state must leave the others as they were.
    EXPECT_TRUE(main_->keyStateOn(6));
    testsupport::keyClick(main_, Qt::Key_Insert);
    EXPECT_FALSE(main_->keyStateOn(6));
}

TEST_F(MainWindow, BackDateItemsLeaveTheMenuWhileTheSettingIsOff) {
    // Written before the window opens, so the menu is built with the setting on.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET ModifyBackDateVouchers = 1"));
    openMain();
    EXPECT_EQ(main_->SmartMenu->itemKeys("mnuSystemTransferoptions").mid(0, 3),
              (QStringList{"mnuModifyBackDateVouchers", "mnuBackDateVouchersLine",
                           "mnuTransDateChange"}));

    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET ModifyBackDateVouchers = 0"));
    // Logging off reloads the settings, which is the way a running window learns of the change.
    choose("mnuGeneral_Logoff");
    const QStringList items = main_->SmartMenu->itemKeys("mnuSystemTransferoptions");
    // The back-date item and the line below it have both gone, so the third entry is now the
    // first.
    EXPECT_EQ(items.first(), "mnuTransDateChange");
    EXPECT_EQ(items.size(), 11);

    // Nothing puts them back during the run.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET ModifyBackDateVouchers = 1"));
    choose("mnuGeneral_Logoff");
    // The whole list is compared: the reload with the setting on neither adds the items nor
    // changes the order.
    EXPECT_EQ(main_->SmartMenu->itemKeys("mnuSystemTransferoptions"), items);
}

TEST_F(MainWindow, WindowsThatAreNotBuiltLeaveTheirItemsVisibleButDisabled) {
    // A single registered window gives an enabled and a disabled item side by side.
    registerWindows({"frm_RegionInfo"});
    openMain();
    QAction* region = main_->SmartMenu->item("mnuGeneralRegion");
    QAction* area = main_->SmartMenu->item("mnuGeneralArea");
    ASSERT_TRUE(region && area);
    EXPECT_TRUE(region->isEnabled());
    EXPECT_FALSE(area->isEnabled());
    // Disabled items stay visible, so the menu keeps its shape.
    EXPECT_TRUE(area->isVisible());
    // Log off and About are commands of the shell itself and need no registered window.
    EXPECT_TRUE(main_->SmartMenu->item("mnuGeneral_Logoff")->isEnabled());
    EXPECT_TRUE(main_->SmartMenu->item("mnuUtil_frmAbout")->isEnabled());
    EXPECT_FALSE(main_->SmartMenu->item("mnuStaffPayRollVoucher")->isEnabled());
    // A menu none of whose windows is built is disabled as a whole.
    EXPECT_FALSE(main_->SmartMenu->item("mnuPayRollVouchers")->isEnabled());
    // It stays enabled because some of its items can be used.
    EXPECT_TRUE(main_->SmartMenu->item("mnu_General")->isEnabled());
    QAction* coa = main_->Toolbar1->findChild<QAction*>("COA");
    ASSERT_NE(coa, nullptr);
    EXPECT_FALSE(coa->isEnabled());
    // The printer button opens a dialog of the shell, so it does not depend on a registration.
    EXPECT_TRUE(main_->Toolbar1->findChild<QAction*>("DP")->isEnabled());

    // Every command of the menu has its action once every window is built, but the four staff
    // vouchers that no window serves.
    registerAllWindows();
    QStringList without;
    // Asks the dispatcher, which looks at the registrations as they are now; the menu of the open
    // window was built earlier. Separators and headings are skipped.
    for (const menu::MenuItem& it : menu::mainMenuItems())
        if (it.kind == menu::MenuItem::Kind::Item && !shell::Dispatcher::IsAvailable(it.key))
            without << it.key;
    EXPECT_EQ(without, (QStringList{"mnuStaffAdvanceVoucher", "mnuStaffLoanVoucher",
                                    "mnuStaffRefundVoucher", "mnuStaffPayRollVoucher"}));
}

TEST_F(MainWindow, KeysOpenTheWindowsTheSettingsChoose) {
    registerAllWindows();
    openMainForAdministrator();
    // The setting is the text after SET in an UPDATE. "Cash = Cash" changes nothing and stands for
    // keys that no setting directs. An unknown value is treated differently by key: 3 for the
    // receipt voucher opens the usual form, while 2 for the hospital bill opens nothing.
    const struct {
        const char* setting;
        const char* key;
        const char* window; // "" for none
    } cases[] = {
        {"DefaultOpeiningPrintStyle = 'Style-1'", "mnuAccOpening", "frm_AccountsOpening"},
        {"DefaultOpeiningPrintStyle = 'Style-2'", "mnuAccOpening", "frm_AccOpening"},
        {"DefaultOpeiningPrintStyle = 'Style-3'", "mnuAccOpening", "frm_AccountsOpening"},
        {"DefaultReceiveVoucher = 0", "mnuRecBookVoucher", "frm_ReceiptBookVoucher"},
        {"DefaultReceiveVoucher = 1", "mnuRecBookVoucher", "frm_ReceiptBookVoucherA"},
        {"DefaultReceiveVoucher = 2", "mnuRecBookVoucher", "frm_ReceiptBookVoucherB"},
        {"DefaultReceiveVoucher = 3", "mnuRecBookVoucher", "frm_ReceiptBookVoucher"},
        {"DefaultReceiveVoucher = 2", "NCS", "frm_ReceiptBookVoucherB"},
        {"DefaultReceiptExpenseVoucher = 1", "mnuRecBookVoucher2", "frm_ReceiptBookVoucher2A"},
        {"DefaultReceiptExpenseVoucher = 0", "mnuRecBookVoucher2", "frm_ReceiptBookVoucher2"},
        {"DefaultHospitalBillForm = 0", "mnuHospitalService", "frm_HospitalServices"},
        {"DefaultHospitalBillForm = 1", "mnuHospitalService", "frm_HospitalServicesB"},
        {"DefaultHospitalBillForm = 1", "SV", "frm_HospitalServicesB"},
        {"DefaultHospitalBillForm = 1", "mnuHospitalService2", "frm_HospitalServices2A"},
        {"DefaultHospitalBillForm = 2", "mnuHospitalService", ""},
        {"DefaultHospitalBillForm = 2", "mnuHospitalService2", ""},
        {"DefaultAdmissionForm = 0", "mnuPatientAdmitInfo", "frm_PatientsAdmitInfo"},
        {"DefaultAdmissionForm = 1", "PV", "frm_PatientsAdmitInfoB"},
        {"DefaultAdmissionForm = 5", "mnuPatientAdmitInfo", ""},
        {"DefaultPurchaseVoucher = 'Style-1'", "mnuInvPurchase", "frm_PurchaseStyle1"},
        {"DefaultPurchaseVoucher = 'Style-2'", "mnuInvPurchase", ""},
        {"Cash = Cash", "mnuAccCOA", "frm_HirearichalChartofAccounts"},
        {"Cash = Cash", "COA", "frm_HirearichalChartofAccounts"},
        {"Cash = Cash", "JV", "frm_JournalVoucher"},
        {"Cash = Cash", "mnuUtil_Company", "frmCompanyInfo"},
        {"Cash = Cash", "mnumiscPartyWiseSaleRec", "frm_rpt_PartyWiseSalRecReport"},
        {"Cash = Cash", "mnuShowToolBar", "frm_RegistryConfigration"},
    };
    // Keys in this list are sent as toolbar buttons, the others as menu items. The two sets of
    // keys do not mix.
    const QStringList toolbar{"NCS", "SV", "PV", "COA", "JV"};
    for (const auto& c : cases) {
        writeSettings(QStringLiteral("UPDATE gen_AppConfig SET ") + QLatin1String(c.setting));
        // The dispatcher works from the loaded settings, so the row written above counts only
        // after a load.
        ASSERT_TRUE(LoadApplicationSettings());
        // Otherwise windows of the earlier cases would still be in the list compared below.
        closeAllChildren();
        if (toolbar.contains(QLatin1String(c.key)))
            click(QLatin1String(c.key));
        else
            choose(QLatin1String(c.key));
        const QStringList expected =
            *c.window ? QStringList{QLatin1String(c.window)} : QStringList();
        EXPECT_EQ(openWindows(), expected) << c.setting << " / " << c.key;
    }
    // Settings that lead to no window are passed over silently, not reported.
    EXPECT_TRUE(messages().texts().isEmpty());
}

TEST_F(MainWindow, AWindowThatIsOpenComesToTheFrontInsteadOfASecondCopy) {
    registerWindows({"frm_RegionInfo", "frm_AreaInfo"});
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    choose("mnuGeneralArea");
    EXPECT_EQ(activeWindow(), "frm_AreaInfo");
    choose("mnuGeneralRegion");
    EXPECT_EQ(activeWindow(), "frm_RegionInfo");
    // Both are still open, in the order they were created; only the active one has changed.
    EXPECT_EQ(openWindows(), (QStringList{"frm_RegionInfo", "frm_AreaInfo"}));
    // The second choice must not have called the factory.
    EXPECT_EQ(created_["frm_RegionInfo"], 1);

    // A minimised one is restored.
    main_->mdiArea()->subWindowList().first()->showMinimized();
    choose("mnuGeneralRegion");
    EXPECT_FALSE(main_->mdiArea()->subWindowList().first()->isMinimized());
    EXPECT_EQ(created_["frm_RegionInfo"], 1);
}

TEST_F(MainWindow, SeparatorsHeadersAndUnknownKeysDoNothing) {
    registerAllWindows();
    openMainForAdministrator();
    // In turn: a separator, a heading, a top menu, a key in the wrong case (the item is
    // mnuAccCOA), an empty key, and a toolbar key sent through the menu.
    for (const char* key :
         {"mnuGeneralline0", "mnuToolsBackUp", "mnu_General", "mnuaccCOA", "", "COA"})
        choose(QLatin1String(key));
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_TRUE(messages().texts().isEmpty());
}

TEST_F(MainWindow, AWindowIsRefusedAtTheDoorWhenTheUsersRightsAreNothing) {
    registerWindows({"frm_HirearichalChartofAccounts", "frmCompanyInfo", "frm_rpt_DayBookReport",
                     "frm_StockReceiveStyle1", "frm_RegionInfo",
                     "frm_rpt_ReeceiptBookVouchersReport", "frm_rpt_DrIncentiveReport"});
    grantAllRights();
    // The refusals below differ in how the key reaches its right: mnuUtil_Company, for one, is
    // ruled by mnuCompanyInfo.
    withholdRights({"mnuAccCOA", "mnuCompanyInfo", "mnuRptAcc_CashBook",
                    "mnuSecurityChangePassword", "mnuRptReceiptBookVouchers", "mnuRptDrIncCalc"});
    addSession();
    openMain();
    // The refusal names the window and the right it needs, and who gives it.
    messages().clear();
    choose("mnuAccCOA");
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "You are not allowed to open this window.\n\"Chart of Accounts\" opens for a "
                  "user with a right on its menu item (ADD NEW, EDIT, DELETE or PRINT), and you "
                  "hold none.\nAsk the administrator for one: he gives it to you in Users "
                  "Management, or to your group in Group Management.")});
    // The expected text is built from the key that rules the right, so this checks that the door
    // and the mapping agree.
    for (const char* key : {"mnuAccCOA", "mnuUtil_Company", "mnuSecurityChangePassword",
                            "mnuRptReceiptBookVouchers", "mnuRptDrIncCalc"}) {
        messages().clear();
        choose(QLatin1String(key));
        EXPECT_EQ(messages().texts(), QStringList{shell::Dispatcher::DoorRefusal(
                                          shell::Dispatcher::RightsKeyFor(QLatin1String(key)))})
            << key;
    }
    // Each pair is a toolbar button and the menu item whose rights it must follow; a button may
    // not be a way round its item.
    for (const auto& [button, key] :
         {std::pair{"COA", "mnuAccCOA"}, std::pair{"CBR", "mnuRptAcc_CashBook"},
          std::pair{"PWBDR", "mnuRptReceiptBookVouchers"}}) {
        messages().clear();
        click(QLatin1String(button));
        EXPECT_EQ(messages().texts(),
                  QStringList{shell::Dispatcher::DoorRefusal(QLatin1String(key))})
            << button;
    }
    EXPECT_TRUE(openWindows().isEmpty());
    // This key leads to the login component and not to a registered window, and the rights are
    // asked before it too.
    EXPECT_FALSE(login_.calls.contains("ChangePasswordForm"));
    // The refusal comes before the window is made, not after it has loaded its data.
    EXPECT_EQ(created_["frm_HirearichalChartofAccounts"], 0);

    // The allowed items open, the stock voucher of the Inventory menu among them.
    messages().clear();
    choose("mnuStockInVoucher");
    choose("mnuGeneralRegion");
    EXPECT_EQ(openWindows(), (QStringList{"frm_StockReceiveStyle1", "frm_RegionInfo"}));
    EXPECT_TRUE(messages().texts().isEmpty());
}

// A key that no menu item carries has no rights anybody was granted: even with every right of the
// menu its window stays shut, and the window a menu item also opens follows that item's rights.
TEST_F(MainWindow, AKeyNoMenuItemCarriesOpensNothingWithoutItsOwnRights) {
    registerAllWindows();
    grantAllRights();
    // Withheld to show that mnuUtil_Company, which has no right of its own, follows the item that
    // opens the same window.
    withholdRights({"mnuCompanyInfo"});
    addSession();
    openMain();
    for (const char* key : {"mnuRptAcc_CashInHand", "mnuRptAcc_TransactionBook",
                            "mnuProductWiseDailyIssueReceive", "mnuUtil_Company"}) {
        messages().clear();
        choose(QLatin1String(key));
        EXPECT_EQ(messages().texts(), QStringList{shell::Dispatcher::DoorRefusal(
                                          shell::Dispatcher::RightsKeyFor(QLatin1String(key)))})
            << key;
    }
    // A key no menu item carries: the refusal says that it opens for nobody.
    EXPECT_EQ(shell::Dispatcher::DoorRefusal(QStringLiteral("mnuRptAcc_CashInHand")),
              QStringLiteral("You are not allowed to open this window.\nNo item of the menu gives "
                             "a right on it, so it opens for nobody."));
    EXPECT_TRUE(openWindows().isEmpty());
    // A key without a menu item maps to itself, so no granted letter can ever match it.
    EXPECT_EQ(shell::Dispatcher::RightsKeyFor("mnuRptAcc_CashInHand"), "mnuRptAcc_CashInHand");
    // A window that no menu item opens has no rights key.
    EXPECT_EQ(shell::Dispatcher::RightsKeyOfWindow("frm_rpt_AccountLedgerOverAllReport"),
              QString());
    EXPECT_EQ(shell::Dispatcher::RightsKeyFor("mnuUtil_Company"), "mnuCompanyInfo");
}

TEST_F(MainWindow, WithoutAnyRightsNoKeyOpensAWindow) {
    registerWindows({"frm_RegionInfo", "frm_StockIssueStyle1", "frm_rpt_DailyTransactionsReport"});
    addSession();
    // No rights have been written for the user, which must count as none and not as all.
    openMain();
    choose("mnuGeneralRegion");
    choose("mnuStockOutVoucher");
    choose("mnuRptAcc_TransactionBook");
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(messages().texts(),
              (QStringList{shell::Dispatcher::DoorRefusal(QStringLiteral("mnuGeneralRegion")),
                           shell::Dispatcher::DoorRefusal(QStringLiteral("mnuStockOutVoucher")),
                           shell::Dispatcher::DoorRefusal(
                               shell::Dispatcher::RightsKeyFor("mnuRptAcc_TransactionBook"))}));
}

TEST_F(MainWindow, AWindowWhosePrerequisitesAreMissingClosesAgain) {
    registerWindows({"frm_RegionInfo"}, [](StandInWindow* w) { w->prerequisitesMissing = true; });
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    EXPECT_TRUE(openWindows().isEmpty());
    choose("mnuGeneralRegion");
    // The closed window is not kept: the second choice makes a new one and asks for its
    // prerequisites again.
    EXPECT_EQ(created_["frm_RegionInfo"], 2);
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(MainWindow, ErrorsWhileOpeningAreReported) {
    // Registered without the helper, so its name has to be noted here for TearDown().
    registered_ << "frm_HirearichalChartofAccounts";
    // The return type is written out because the body only throws and would otherwise be deduced
    // as void.
    frame::RegisterWindow("frm_HirearichalChartofAccounts", []() -> QWidget* {
        throw db::DbError(QStringLiteral("no such table: Accounts"), QStringLiteral("SELECT"));
    });
    openMainForAdministrator();
    // The toolbar hides the cause behind a general text and an information icon, while the menu,
    // below, shows the error's own words as critical.
    click("COA");
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral(" Error Found in Main Form Tool Bar Buttons...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Main Tool Bar Error"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);

    choose("mnuAccCOA");
    EXPECT_EQ(messages().lastText(), QStringLiteral("no such table: Accounts"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    // An error while opening a window must not bring down the main window.
    EXPECT_TRUE(main_->isVisible());
}

// A window that sized itself keeps that size inside the main window.
TEST_F(MainWindow, ChildWindowsKeepTheSizeTheyGaveThemselves) {
    registerWindows({"frm_RegionInfo"}, [](StandInWindow* w) { w->resize(700, 420); });
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    const QList<QMdiSubWindow*> subs = main_->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 1);
    // The form is measured, not its frame, which is larger by the title bar and borders.
    EXPECT_EQ(ui::childForm(subs[0])->size(), QSize(700, 420));
    // A position below zero would put the title bar out of reach.
    EXPECT_GE(subs[0]->x(), 0);
    EXPECT_GE(subs[0]->y(), 0);
}

TEST_F(MainWindow, OpensMaximizedWithinTheScreenAndAsTheLastRunLeftIt) {
    // endTheRun() shuts the program down with a backup, which needs a device to write to.
    useBackupDevice();
    openMainForAdministrator();
    const QRect screen = main_->screen()->availableGeometry();
    EXPECT_TRUE(main_->isMaximized());
    // The frame is measured with its borders, against the part of the screen that panels leave
    // free.
    EXPECT_TRUE(screen.contains(main_->frameGeometry()))
        << main_->frameGeometry().width() << "x" << main_->frameGeometry().height();
    // Restored from maximized the first time, it stays inside the screen.
    main_->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.contains(main_->geometry()));
    main_->showMaximized();
    QCoreApplication::processEvents();
    endTheRun();

    // The next run comes back maximized.
    openMain();
    EXPECT_TRUE(main_->isMaximized());

    // A run that ended at a size of its own comes back at it ...
    main_->showNormal();
    // Half the screen, moved by 40 and 30, so it can be mistaken neither for the maximized window
    // nor for a default size.
    const QRect own(screen.left() + 40, screen.top() + 30, screen.width() / 2, screen.height() / 2);
    main_->setGeometry(own);
    QCoreApplication::processEvents();
    // The geometry is stored as the run ends, so it must have been applied by then.
    endTheRun();
    openMain();
    EXPECT_FALSE(main_->isMaximized());
    EXPECT_EQ(main_->geometry(), own);

    // ... but never larger than the screen it opens on (the last run was on a larger one).
    main_->setGeometry(QRect(screen.topLeft(), screen.size() * 2));
    // Twice the screen in both directions stands for a run on a larger screen.
    QCoreApplication::processEvents();
    endTheRun();
    openMain();
    // Gives the window system a moment to settle the frame before it is measured.
    QTest::qWait(10);
    const QRect shown = main_->frameGeometry();
    EXPECT_TRUE(screen.contains(shown))
        << shown.width() << "x" << shown.height() << " at " << shown.x() << "," << shown.y();
}

// Records whether a form's frame is the active child when the form shows (when a window
// loads its data).
class ActiveWhenShown : public QObject {
public:
    // A child of the form, so it is deleted with it. The flag belongs to the test and must live
    // longer than the form.
    ActiveWhenShown(QWidget* form, frm_Main* main, bool* active)
        : QObject(form), main_(main), active_(active) {
        form->installEventFilter(this);
    }

protected:
    // Only watches: returning false lets the event go on to the form.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window that loads its data on showing may ask which child is active, so the moment of
        // the Show event is what counts, not the state afterwards.
        if (event->type() == QEvent::Show)
            *active_ = main_->mdiArea()->activeSubWindow() ==
                       ui::childFrame(static_cast<QWidget*>(watched));
        return false;
    }

private:
    frm_Main* main_;
    bool* active_;
};

// A window taller and wider than the area scrolls inside its frame, which stays in the area
// with its title bar; it opens at its top, and the field that gets the focus once the user works
// in it is scrolled into view. The frame is the
// active child by the time the window shows.
TEST_F(MainWindow, AChildLargerThanTheAreaScrollsInsideItsFrame) {
    QLineEdit* last = nullptr;
    bool activeWhenShown = false;
    registerWindows({"frm_RegionInfo"}, [&](StandInWindow* w) {
        // Installed from the factory, before the form is shown, or the first Show event would be
        // missed.
        new ActiveWhenShown(w, main_, &activeWhenShown);
        auto* layout = new QVBoxLayout(w);
        // Forty boxes one under another, each at least 1500 wide, ask for more than the area in
        // both directions.
        for (int i = 0; i < 40; ++i) {
            auto* box = new QLineEdit(w);
            box->setObjectName(QStringLiteral("txt_%1").arg(i));
            box->setMinimumWidth(1500);
            layout->addWidget(box);
            last = box;
        }
    });
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(activeWhenShown);
    // The form is reached through its last box, and is taken only if it really lies inside the
    // main window.
    QWidget* form = last->window() == main_ ? last->parentWidget() : nullptr;
    ASSERT_NE(form, nullptr);
    QMdiSubWindow* frame = ui::childFrame(form);
    ASSERT_NE(frame, nullptr);
    const QRect area = main_->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()));
    // The form keeps the size it needs; the frame gets smaller, the content is not squeezed.
    EXPECT_GE(form->height(), form->minimumSizeHint().height());
    EXPECT_GE(form->width(), 1500);
    // The frame holds a scroll area with the form in it, so frame->widget() is not the form.
    // ui::childForm() looks through it.
    auto* scroller = qobject_cast<QScrollArea*>(frame->widget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(ui::childForm(frame), form);
    // The frame takes its title from its direct content, so the form's title has to be passed on
    // to the scroll area.
    EXPECT_EQ(scroller->windowTitle(), QStringLiteral("frm_RegionInfo"));
    // It opens at its top; once the user works in it, the field with the focus is kept in view.
    EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);
    // The first click in the window marks the start of the user's work; before it, a change of
    // focus does not have to scroll.
    QTest::mouseClick(form->findChild<QLineEdit*>(QStringLiteral("txt_0")), Qt::LeftButton);
    last->setFocus();
    QCoreApplication::processEvents();
    // The position as seen in the view: below zero the box lies above it, beyond its height below
    // it.
    const QPoint seen = last->mapTo(scroller->viewport(), QPoint(0, 0));
    // A strip one pixel wide at x = 0 limits the check to the height, since the box is wider than
    // the view anyway.
    EXPECT_TRUE(
        scroller->viewport()->rect().contains(QRect(QPoint(0, seen.y()), QSize(1, last->height()))))
        << "the focused box lies at " << seen.y() << " in a view " << scroller->viewport()->height()
        << " high";
}

// Cascade and Tile leave every child window, its title bar and its buttons, inside the area.
TEST_F(MainWindow, CascadeAndTileKeepEveryWindowAndItsButtonsInTheArea) {
    const QStringList names{"frm_RegionInfo", "frm_AreaInfo", "frm_SectorInfo", "frm_ShiftInfo",
                            "frm_RoomInfo"};
    // Guarded pointers, since the buttons belong to windows this test does not own.
    QList<QPointer<QPushButton>> closes;
    registerWindows(names, [&](StandInWindow* w) {
        auto* layout = new QVBoxLayout(w);
        // The stretch and the right alignment put the button in the lower right corner, the part
        // that would be cut off first.
        layout->addStretch(1);
        auto* close = new QPushButton(QStringLiteral("&Close"), w);
        close->setObjectName(QStringLiteral("cmd_Close"));
        layout->addWidget(close, 0, Qt::AlignRight);
        closes << close;
        w->resize(420, 320);
    });
    openMainForAdministrator();
    for (const char* key : {"mnuGeneralRegion", "mnuGeneralArea", "mnuGeneralSectors",
                            "mnuGeneralShift", "mnuRoomInfo"})
        choose(QLatin1String(key));
    // Before any arrangement, all five windows must have been opened.
    ASSERT_EQ(closes.size(), names.size());
    const QRect area = main_->mdiArea()->viewport()->rect();
    // The label tells in a failure message which arrangement pushed the window out.
    const auto inArea = [&](const char* how) {
        for (QMdiSubWindow* s : main_->mdiArea()->subWindowList())
            EXPECT_TRUE(area.contains(s->geometry()))
                << how << ": " << ui::childForm(s)->objectName().toStdString();
    };
    choose("mnwincascade");
    inArea("cascade");
    // Cascaded at their own size, so every button shows without scrolling.
    for (QPushButton* close : closes) {
        // The button's place in the area, worked out across frame and form, so a button scrolled
        // or pushed out of the area is noticed.
        const QRect shown(close->mapTo(main_->mdiArea()->viewport(), QPoint(0, 0)), close->size());
        EXPECT_TRUE(area.contains(shown))
            << "cascade: " << close->window()->objectName().toStdString();
    }
    QList<QPoint> corners;
    for (QMdiSubWindow* s : main_->mdiArea()->subWindowList())
        corners << s->pos();
    // A set drops equal points, so it is as large as the list only if no two windows share a
    // corner.
    EXPECT_EQ(QSet<QPoint>(corners.begin(), corners.end()).size(), corners.size())
        << "cascaded windows overlap exactly";
    choose("mnuwinhorizontal");
    inArea("tile horizontal");
    choose("mnuwinvertical");
    inArea("tile vertical");
}

TEST_F(MainWindow, VersionMessageArrangementAndPrinterDialog) {
    registerWindows({"frm_RegionInfo", "frm_AreaInfo"});
    openMainForAdministrator();
    choose("mnuWinNew");
    // The same date has another format here than in the status bar.
    const QString today = QLocale(QLocale::English)
                              .toString(QDate::currentDate(), QStringLiteral("dddd dd-MMMM-yyyy"));
    EXPECT_EQ(messages().lastText(),
              "Medivane \r\n \r\n Product Version : 1.0.205 \r\n \r\n Current Date : " + today +
                  " ");
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Medivane"));

    choose("mnuGeneralRegion");
    choose("mnuGeneralArea");
    const QList<QMdiSubWindow*> subs = main_->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    const QSize area = main_->mdiArea()->viewport()->size();
    choose("mnuwinvertical");
    // Side by side, the first window takes the left half at full height. Halves are cut by integer
    // division.
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(subs[1]->geometry().left(), area.width() / 2);
    choose("mnuwinhorizontal");
    EXPECT_EQ(subs[0]->geometry().width(), area.width());
    // One window starts at 0 and the other at half the height, whichever is on top: in an area 600
    // high the sum is 0 + 300.
    EXPECT_EQ(subs[0]->geometry().top() + subs[1]->geometry().top(), area.height() / 2);
    for (QMdiSubWindow* s : subs)
        s->showMinimized();
    choose("mnuwinArrange");
    // bottom() is the last row inside the rectangle, y + height - 1, hence the 1 added to reach
    // the area's height.
    EXPECT_EQ(subs[0]->geometry().bottom() + 1, area.height());
    EXPECT_EQ(subs[1]->geometry().bottom() + 1, area.height());
    EXPECT_NE(subs[0]->geometry().left(), subs[1]->geometry().left());

    // The printer dialog: cancelling it changes nothing.
    int offered = 0;
    {
        // Counts the dialogs it cancels and is in force to the end of the block. A click that
        // opens nothing leaves the count unchanged.
        ui::ScopedModalHandler cancel([&](QDialog&) {
            ++offered;
            return int(QDialog::Rejected);
        });
        choose("mnuDefaultPrinter");
        click("DP");
    }
    EXPECT_EQ(offered, 2);
    // Still no printer name: the cancelled dialog must not have set one.
    EXPECT_EQ(report::reportPrinterName(), QString());

    // Without a right on "Select Default Printer" neither its item nor the toolbar's button
    // offers the dialog.
    withholdRights({"mnuDefaultPrinter"});
    {
        ui::ScopedModalHandler cancel([&](QDialog&) {
            ++offered;
            return int(QDialog::Rejected);
        });
        // Measured by difference, because messages from earlier steps are still in the list.
        const int before = messages().messages().size();
        choose("mnuDefaultPrinter");
        click("DP");
        // One refusal for the item and one for the button.
        EXPECT_EQ(messages().messages().size(), before + 2);
        EXPECT_EQ(messages().lastText(),
                  shell::Dispatcher::DoorRefusal(QStringLiteral("mnuDefaultPrinter")));
    }
    // Still the two of the first block: the door refuses before the dialog is made.
    EXPECT_EQ(offered, 2);
}

// The double-click is another door to Change Password: the menu item's rights hold there too.
TEST_F(MainWindow, DoubleClickOnTheEmptyAreaOpensChangePasswordAsItsMenuItemDoes) {
    grantAllRights();
    withholdRights({"mnuSecurityChangePassword"});
    addSession();
    openMain();
    QTest::mouseDClick(main_->mdiArea()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(login_.calls.contains("ChangePasswordForm"));
    EXPECT_EQ(messages().texts(), QStringList{shell::Dispatcher::DoorRefusal(
                                      QStringLiteral("mnuSecurityChangePassword"))});

    // Granted while the window is open. The next double-click succeeds, so the rights are read at
    // the door and not kept from the start.
    grantAllRights();
    messages().clear();
    QTest::mouseDClick(main_->mdiArea()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(login_.calls.contains("ChangePasswordForm"));
    EXPECT_TRUE(messages().texts().isEmpty());
}

TEST_F(MainWindow, LogOffClosesTheChildrenLogsInAgainAndReloadsTheSettings) {
    registerWindows({"frm_RegionInfo"});
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    // Changed in the table only; the running program learns of it when it logs in again.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET DefaultReceiveVoucher = 2"));
    login_.caption = QStringLiteral("PostgreSQL: Hospital on dbhost");
    login_.calls.clear();
    // Lowered on purpose, so that the 300 found below must have been set again by the log off.
    conn().setCommandTimeout(30);

    choose("mnuGeneral_Logoff");
    // The connection is tested before the re-login mode is set, and the session is taken over only
    // after the login.
    EXPECT_EQ(login_.calls,
              (QStringList{"ConnectToServer", "ReLoginMode=1", "LoginForm", "DatabaseConnection"}));
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(main_->windowTitle(), expectedCaption("PostgreSQL: Hospital on dbhost"));
    EXPECT_EQ(gDefaultReceiveVoucher, 2);
    EXPECT_EQ(conn().commandTimeout(), 300);
    // A completed log off is not an end of the program.
    EXPECT_EQ(ended_, 0);
}

// The reports and the search lists read their rows on a connection of their own: the main
// window's first activation, the end of the log-on, opens it ahead, so that the clerk's first
// listing waits for its statement alone, not for a server session's opening as well.
TEST_F(MainWindow, TheFirstListingOfALogOnReadsOnTheConnectionOpenedAhead) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server session's opening: PostgreSQL only";
    // Closes readers left from earlier tests, so the one waited for below is opened by this
    // log-on.
    db::ReleaseIdleReaders();
    openMainForAdministrator();
    // The reader is opened beside the window's own work, so it may be ready some time after the
    // activation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return db::ReaderWaiting(conn()); }, 10000));
    const db::Statement listing(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts "
                                               "WHERE AccountNo > ? ORDER BY AccountNo"),
                                {0});
    // Round trips of all connections are counted, so an opening anywhere would be included. -1
    // means that no stream could be started; it is cast so that both returns have the same type.
    const auto roundTrips = [&] {
        const qint64 before = db::Connection::roundTripsOfAll();
        const std::shared_ptr<db::RowStream> rows = db::RowStream::start(conn(), listing);
        if (!rows)
            return qint64(-1);
        // The listing must deliver rows, or a cheap empty answer could pass for a fast one.
        EXPECT_GT(rows->waitForEnd(), 0);
        EXPECT_EQ(rows->error(), QString());
        return db::Connection::roundTripsOfAll() - before;
    };
    // No opening (on PostgreSQL several round trips): the first run costs at most its statement's
    // preparing beside what a later run costs.
    const qint64 first = roundTrips();
    const qint64 later = roundTrips();
    // One round trip is the cost of a run once the statement is known to the connection.
    EXPECT_EQ(later, 1);
    // With a later run at 1, the first may cost at most 2.
    EXPECT_LE(first, later + 1);
}

// The windows read the rights of the user the login component logged on: user 1.
struct UserLoggedOn {
    explicit UserLoggedOn(db::Connection& c) {
        login::LoginManager::instance().SetSession(&c, 1, QString());
    }
    // Taken back at the end of the scope, since the manager is shared by the whole program and
    // would keep a pointer to the test's connection.
    ~UserLoggedOn() { login::LoginManager::instance().SetSession(nullptr, 0, QString()); }
};

// A restore leaves no window on what it read from the database that is gone: the other child
// windows close before the restore, the restore window after its success.
TEST_F(MainWindow, RestoreClosesTheOpenWindows) {
    registerWindows({"frm_RegionInfo"});
    registered_ << QStringLiteral("frm_RestoreDB");
    frame::RegisterWindow(QStringLiteral("frm_RestoreDB"), [] { return new frm_RestoreDB; });
    const QString backup = useBackupDevice();
    // The backup finds its device through the loaded settings, which useBackupDevice() has just
    // changed.
    ASSERT_TRUE(LoadApplicationSettings());
    // Supplies the file that is restored further down.
    ASSERT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    // Declared before the main window opens, because the restore window asks the manager for the
    // user's rights.
    const UserLoggedOn administrator(conn());
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    choose("mnuUtilRestoreDatabase");
    // The window is already open, so this returns it and does not make a second one.
    auto* restore =
        qobject_cast<frm_RestoreDB*>(main_->OpenChildWindow(QStringLiteral("frm_RestoreDB")));
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(restore->cmd_Restore->isEnabled());
    restore->openFolder(backupDir_.path());
    restore->File->setCurrentRow(0);
    // Makes sure that row 0 is the backup just taken before the database is replaced by it.
    ASSERT_EQ(restore->File->currentItem()->text(), QFileInfo(backup).fileName());
    // The owner's password asked for on PostgreSQL: the tests' server trusts its local logins.
    restore->askOwnerPassword = [](const QString&) { return std::optional<QString>(QString()); };
    messages().clear();
    messages().answerYes();
    restore->cmd_Restore->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Restore Operation was Successful"));
    QCoreApplication::processEvents();
    // Neither the region window nor the restore window itself is left.
    EXPECT_EQ(openWindows(), QStringList());
}

// Replacing the database is an edit: without that right the window opens, its button does not.
TEST_F(MainWindow, RestoreNeedsTheEditRight) {
    registered_ << QStringLiteral("frm_RestoreDB");
    frame::RegisterWindow(QStringLiteral("frm_RestoreDB"), [] { return new frm_RestoreDB; });
    grantAllRights();
    QString letters = login::readRightsLetters(conn(), 1);
    // The item is found by name, and its letter lies one below its object number.
    for (const login::RightsObject& o : login::readRightsObjects(conn()))
        if (o.MenuName == QLatin1String("mnuUtilRestoreDatabase"))
            letters[o.ObjectId - 1] = login::rightsLetter(true, true, false, true, true);
    login::writeRightsLetters(owner(), 1, letters);
    const UserLoggedOn administrator(conn());
    addSession();
    openMain();
    choose("mnuUtilRestoreDatabase");
    auto* restore =
        qobject_cast<frm_RestoreDB*>(main_->OpenChildWindow(QStringLiteral("frm_RestoreDB")));
    ASSERT_NE(restore, nullptr);
    // The window was opened, so the door let it pass; the button is the second check.
    EXPECT_FALSE(restore->cmd_Restore->isEnabled());
}

TEST_F(MainWindow, LogOffStopsAtAChildWithAnUnsavedEntry) {
    registerWindows({"frm_RegionInfo"}, [](StandInWindow* w) { w->holdsUnsavedEntry = true; });
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    login_.calls.clear();
    choose("mnuGeneral_Logoff");
    // The children are asked first, so not even the connection is tried.
    EXPECT_TRUE(login_.calls.isEmpty());
    EXPECT_EQ(messages().texts(), QStringList{"Please save or cancel the entry first."});
    EXPECT_EQ(openWindows(), QStringList{"frm_RegionInfo"});
}

TEST_F(MainWindow, LogOffWithTheServerUnreachableKeepsTheUserLoggedOn) {
    addSession();
    openMain();
    login_.serverReachable = false;
    login_.cause = QStringLiteral("The database server answered: no route.");
    // Drops the calls of the start, so the list holds those of the log off alone.
    login_.calls.clear();
    choose("mnuGeneral_Logoff");
    // The attempt stops at the connection: no re-login mode, no login form, and the user's session
    // stays as it was.
    EXPECT_EQ(login_.calls, QStringList{"ConnectToServer"});
    EXPECT_EQ(messages().texts(), QStringList{"Connection Cann't Established with the DB "
                                              "Server\n\nThe database server answered: no route."});
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(MainWindow, CancelledReLoginEndsTheProgramWithoutBackup) {
    const QString backup = useBackupDevice();
    addSession();
    openMain();
    // Set only now, since it describes the login at the log off.
    login_.cancelLogin = true;
    choose("mnuGeneral_Logoff");
    EXPECT_EQ(ended_, 1);
    // A cancelled login ends the program without the exit question and without a word about a
    // backup.
    EXPECT_TRUE(messages().texts().isEmpty());
    // A device is defined, so the missing file shows that no backup was tried, not that it had
    // nowhere to go.
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(MainWindow, ClosingAndAnsweringNoKeepsTheMainWindowWithoutItsChildren) {
    const QString backup = useBackupDevice();
    registerWindows({"frm_RegionInfo", "frm_AreaInfo"});
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    choose("mnuGeneralArea");
    // A file in the program's temporary folder, which a confirmed exit would delete.
    QFile tmp(QDir(ProgramTempFolder()).filePath("report.tmp"));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();

    messages().answerNo();
    // close() returns false when the window has refused the event.
    EXPECT_FALSE(main_->close());
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Are You Sure You Want To Exit....."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Exit Confirmation"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Question);
    EXPECT_TRUE(main_->isVisible());
    // The children close before the question is put, so the answer No does not bring them back.
    EXPECT_TRUE(openWindows().isEmpty());
    // Cleaning up and the backup wait for a Yes.
    EXPECT_TRUE(QFile::exists(tmp.fileName()));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(ended_, 0);
}

TEST_F(MainWindow, ClosingWhileAChildHoldsAnUnsavedEntryAsksNothing) {
    registerWindows({"frm_AreaInfo"});
    registerWindows({"frm_RegionInfo"}, [](StandInWindow* w) { w->holdsUnsavedEntry = true; });
    openMainForAdministrator();
    choose("mnuGeneralArea");
    choose("mnuGeneralRegion");
    EXPECT_FALSE(main_->close());
    EXPECT_EQ(messages().texts(), QStringList{"Please save or cancel the entry first."});
    // The children close one by one: the free window is already gone when the other refuses, and
    // it is not opened again.
    EXPECT_EQ(openWindows(), QStringList{"frm_RegionInfo"});
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(ended_, 0);
}

// The exit refused by a window with an entry under way names that window.
TEST_F(MainWindow, AnExitRefusedByAWindowWithAnEntryNamesIt) {
    registerWindows({"frm_AreaInfo"});
    registerWindows({"frm_RegionInfo"}, [](StandInWindow* w) {
        w->entering = true;
        w->setWindowTitle(QStringLiteral("Region Information"));
    });
    openMainForAdministrator();
    choose("mnuGeneralArea");
    choose("mnuGeneralRegion");
    EXPECT_FALSE(main_->close());
    // The window is named by its title, the one the user sees, not by its registered name.
    EXPECT_EQ(messages().texts(),
              QStringList{"Current Entry Must be Save or Cancel ? \nThe Entry Is In The Window "
                          "\"Region Information\"."});
    EXPECT_EQ(openWindows(), QStringList{"frm_RegionInfo"});
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(ended_, 0);
}

// A window that refuses to close without a word holds the shut down: it comes to the front,
// minimized or behind another, and the shut down names it; closed, the next shut down asks and
// ends as usual.
TEST_F(MainWindow, AShutDownHeldByAWindowThatSaysNothingNamesItAndBringsItForward) {
    const QString backup = useBackupDevice();
    StandInWindow* region = nullptr;
    registerWindows({"frm_RegionInfo"}, [&](StandInWindow* w) {
        w->refusesSilently = true;
        w->setWindowTitle(QStringLiteral("Region Information"));
        region = w;
    });
    registerWindows({"frm_AreaInfo"});
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    choose("mnuGeneralArea");
    ASSERT_NE(region, nullptr);
    // Hidden from view twice over, minimized and behind another window, so bringing it forward has
    // something to do.
    ui::childFrame(region)->showMinimized();
    // The shortcut comes first and finds the window minimized; the menu then has to give the same
    // answer with the window already in front.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+W" : "the menu");
        messages().clear();
        if (byKey)
            testsupport::keyClick(main_, Qt::Key_W, Qt::ControlModifier);
        else
            choose("mnu_General_ShutDown");
        EXPECT_EQ(messages().texts(),
                  QStringList{"The Window \"Region Information\" Did Not Close.\nFinish Or "
                              "Cancel What It Holds, Close It, Then Try Again."});
        QMdiSubWindow* frame = ui::childFrame(region);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isMinimized());
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
        EXPECT_EQ(ended_, 0);
        EXPECT_TRUE(main_->isVisible());
    }
    region->refusesSilently = false;
    messages().clear();
    messages().answerYes();
    choose("mnu_General_ShutDown");
    // Shut Down asks with a small "to", closing the window with a capital "To": two questions,
    // which the tests keep apart. value(0) gives an empty text if none was asked.
    EXPECT_EQ(messages().texts().value(0), QStringLiteral("Are You Sure You Want to Exit....."));
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(QFile::exists(backup));
}

TEST_F(MainWindow, ConfirmedExitDeletesOnlyTheProgramsTemporaryFilesBacksUpAndEnds) {
    const QString backup = useBackupDevice();
    addSession();
    openMain();
    const QDir own(ProgramTempFolder());
    const QDir elsewhere(tempDir_.path());
    // Three files that differ in one point each: the right folder and ending, the wrong ending,
    // and the wrong folder.
    for (const QString& path :
         {own.filePath("a.tmp"), own.filePath("keep.txt"), elsewhere.filePath("other.tmp")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    messages().answerYes();
    EXPECT_TRUE(main_->close());
    EXPECT_FALSE(QFile::exists(own.filePath("a.tmp")));
    EXPECT_TRUE(QFile::exists(own.filePath("keep.txt")));
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("other.tmp")));
    EXPECT_GT(QFileInfo(backup).size(), 0);
    // The question first, then the report of the backup with its file, and nothing else.
    EXPECT_EQ(messages().texts(),
              (QStringList{"Are You Sure You Want To Exit.....",
                           "Backup of Accounts Data Base Completed Successfully\nThe backup is "
                           "the file " +
                               backup + "."}));
    // The backup works under a time-out of its own and must put back the one it found.
    EXPECT_EQ(conn().commandTimeout(), 300);
    EXPECT_EQ(ended_, 1);
}

// A backup that cannot be taken is reported and the program ends all the same: a device that
// no server defines, a device folder that this workstation does not have (the folder of the
// workstation that prepared a shared server). Nothing is written anywhere.
TEST_F(MainWindow, AFailedExitBackupIsReportedAndTheProgramEnds) {
    // Only named, never created: the backup must not make the folder itself.
    const QString missing = backupDir_.filePath(QStringLiteral("elsewhere/Backup"));
    // A file of the user's that a device's path was pointed at.
    const QString profile = backupDir_.filePath(QStringLiteral(".profile"));
    const QByteArray profileText = "export PATH=$HOME/bin:$PATH\n";
    struct Case {
        const char* name;
        QString path; // of the device "Hospitalbk"; empty: the delivered settings' ".", undefined
        QString reason;
    };
    // The case without a device has to come first, as it needs the settings as delivered. The
    // later ones set the alias through useBackupDevice(), and nothing sets it back.
    const Case cases[] = {
        {"no device", QString(), QStringLiteral("The backup device \".\" is not defined.")},
        {"a folder this workstation lacks", missing + QStringLiteral("/Hospitalbk.BAK"),
         QStringLiteral("The backup folder %1 does not exist on this workstation.").arg(missing)},
        {"a file of the user's", profile,
         QStringLiteral("The backup device \"Hospitalbk\" names the file %1, not a file "
                        "Hospitalbk.BAK: no backup "
                        "is written there.")
             .arg(profile)},
    };
    {
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(profileText);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backup devices are the schema's owner's to write.
        owner().execute(QStringLiteral("DELETE FROM sys_BackupDevices"));
        // useBackupDevice() defines the device with a good path, which the statement after it
        // replaces by the path of the case.
        if (!c.path.isEmpty()) {
            useBackupDevice();
            // The backup devices are the schema's owner's to write.
            owner().execute(QStringLiteral("UPDATE sys_BackupDevices SET PhysicalPath = ?"),
                            {c.path});
        }
        addSession();
        openMain();
        messages().answerYes();
        EXPECT_TRUE(main_->close());
        // The exit question and one report of the failure. ASSERT, because the second text is read
        // by index below.
        ASSERT_EQ(messages().texts().size(), 2);
        // What to do follows on a line of its own where the user can do something.
        const QString failed = messages().texts().at(1);
        // Only the first line is compared, because advice may follow on the next.
        EXPECT_EQ(failed.section(QLatin1Char('\n'), 0, 0),
                  QStringLiteral("Backup of Accounts Data Base Failed: ") + c.reason);
        // Advice is expected for the missing folder alone, the one case of the three where the
        // reason is followed by a second line.
        EXPECT_EQ(failed.contains(QLatin1Char('\n')),
                  c.path == missing + QStringLiteral("/Hospitalbk.BAK"))
            << failed.toStdString();
        EXPECT_EQ(messages().messages().at(1).icon, ui::MessageIcon::Critical);
        EXPECT_EQ(ended_, 1);
        EXPECT_FALSE(main_->isVisible());
        // Hidden files are not listed without QDir::Hidden, so the .profile does not appear and is
        // checked by its content instead.
        EXPECT_EQ(
            QDir(backupDir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList());
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), profileText);

        // Returns to the state before the first case: no window, no session, no messages, and the
        // program not ended.
        delete main_.data();
        exec(QStringLiteral("DELETE FROM SessionInfo"));
        messages().clear();
        ended_ = 0;
        frame::ResetProgramEnded();
    }
}

TEST_F(MainWindow, ShutDownLetsTheChildrenCheckFirstThenAsksItsOwnQuestion) {
    const QString backup = useBackupDevice();
    StandInWindow* region = nullptr;
    registerWindows({"frm_RegionInfo"}, [&](StandInWindow* w) {
        w->holdsUnsavedEntry = true;
        region = w;
    });
    openMainForAdministrator();
    choose("mnuGeneralRegion");
    choose("mnu_General_ShutDown");
    EXPECT_EQ(messages().texts(), QStringList{"Please save or cancel the entry first."});
    EXPECT_EQ(ended_, 0);

    messages().clear();
    region->holdsUnsavedEntry = false; // saved
    messages().answerNo();
    // Its shortcut reaches it while a child window is open and active (the child's own Close
    // gives it up).
    testsupport::keyClick(main_, Qt::Key_W, Qt::ControlModifier);
    // The window asked at all, so the child no longer objects; the wording is that of Shut Down.
    EXPECT_EQ(messages().texts(), QStringList{"Are You Sure You Want to Exit....."});
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(ended_, 0);

    messages().answerYes();
    choose("mnu_General_ShutDown");
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(MainWindow, BackUpDatabaseReplacesTheDeviceFileAndRestoresTheTimeOut) {
    const QString backup = useBackupDevice();
    ASSERT_TRUE(LoadApplicationSettings());
    // A value other than the usual 300, so that a backup which always set 300 afterwards would be
    // noticed.
    conn().setCommandTimeout(45);
    EXPECT_TRUE(BackUpDatabase(DefaultDatabaseName()));
    EXPECT_GT(QFileInfo(backup).size(), 0);
    EXPECT_EQ(conn().commandTimeout(), 45);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);

    // The backup takes the program's own database alone; another name fails, and the time-out is
    // put back on this path too.
    EXPECT_FALSE(BackUpDatabase(QStringLiteral("SomeOtherDatabase")));
    EXPECT_TRUE(messages().lastText().startsWith("Backup of Accounts Data Base Failed: "));
    EXPECT_EQ(conn().commandTimeout(), 45);
}

TEST_F(MainWindow, SplashAndAboutShowTheVersionAndTheHospital) {
    // Made without a main window or a login, as the splash has to show before either.
    frmSplash splash;
    EXPECT_EQ(splash.lbl_ProductName->text(), QStringLiteral("Medivane"));
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 1.0.205"));

    exec(QStringLiteral(
        "UPDATE CompanyInfo SET CompanyName = 'City Hospital', LetterHeadFooter = '12 Mall Road'"));
    // The company's row is changed before the start, so that the start already finds the new
    // texts.
    openMainForAdministrator();
    choose("mnuUtil_frmAbout");
    ASSERT_EQ(openWindows(), QStringList{"frm_About"});
    auto* about = main_->findChild<frm_About*>("frm_About");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Medivane"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.0.205"));
    EXPECT_EQ(about->lbl_COMPANY->text(), QStringLiteral("City Hospital"));
    EXPECT_EQ(about->lbl_COMPANYFooter->text(), QStringLiteral("12 Mall Road"));
    // The window is a child in the area, and its own button has to remove it from there.
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(MainWindow, TipWindowReadsOneTipPerLine) {
    {
        frmTip tip;
        EXPECT_EQ(tip.windowTitle(), QStringLiteral("Tip of the Day"));
        EXPECT_TRUE(tip.chkLoadTipsAtStartup->isChecked());
        // Without the file the window explains how to make one, instead of staying empty.
        EXPECT_EQ(tip.lblTipText->text(),
                  "That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named "
                  "TIPOFDAY.TXT using NotePad with 1 tip per line. Then place it in the same "
                  "directory as the application. ");
        // The box starts checked, so one click clears it, and the choice is written at once.
        QTest::mouseClick(tip.chkLoadTipsAtStartup, Qt::LeftButton);
        EXPECT_EQ(registry::GetSetting("Show Tips at Startup").toString(), "0");
    }
    QFile file(QDir(appDir_.path()).filePath("TIPOFDAY.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    {
        frmTip tip; // an empty file: no tip
        // An empty file differs from a missing one: no tips and no explanation, and asking for the
        // next tip does nothing.
        EXPECT_TRUE(tip.tips().isEmpty());
        EXPECT_EQ(tip.lblTipText->text(), QString());
        QTest::mouseClick(tip.cmdNextTip, Qt::LeftButton);
        EXPECT_EQ(tip.lblTipText->text(), QString());
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Press F1 in a code box to search.\n");
    file.close();
    {
        frmTip tip;
        EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("Press F1 in a code box to search."));
        // With a single tip the next one is the same again. The line break at the end of the file
        // does not count as a second, empty tip.
        QTest::mouseClick(tip.cmdNextTip, Qt::LeftButton);
        EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("Press F1 in a code box to search."));
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("First\n\nThird\n");
    file.close();
    {
        frmTip tip;
        // The empty line in the middle is kept as a tip, so the numbers of the tips match the
        // lines of the file.
        EXPECT_EQ(tip.tips(), (QStringList{"First", "", "Third"}));
        // Which tip comes first is left open; the number counts from 1, so three lines allow 1 to
        // 3.
        EXPECT_GE(tip.currentTip(), 1);
        EXPECT_LE(tip.currentTip(), 3);
    }
}

TEST_F(MainWindow, TheLoginComponentHandsOverItsSession) {
    // Without a port set by the test, the shell has to work with the login component itself.
    shell::SetLoginPort(nullptr);
    login::LoginManager& manager = login::LoginManager::instance();
    // Stands in for a login that has taken place; the window below has to take the connection from
    // here.
    manager.SetSession(&conn(), 1, QStringLiteral("Test server"));
    addSession();
    main_ = new frm_Main;
    main_->Form_Load();
    main_->show();
    activate(main_);
    EXPECT_EQ(db::gConnection, &conn());
    EXPECT_EQ(conn().commandTimeout(), 300);
    // The title uses the component's own caption, whatever form it gives to the server's name.
    EXPECT_EQ(main_->windowTitle(), expectedCaption(manager.ServerCaption()));
}

} // namespace
