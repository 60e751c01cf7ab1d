/*
 * Holds the program's one database connection and the logged-in user behind a single LoginManager
 * instance. ConnectToServer reads the connection entry, opens or reuses the connection through
 * openProgramDatabase and leaves a problem, cause or notice text for the caller to show. LoginForm
 * then runs a login window on that connection, modeless at start-up and modal after a log-off, and
 * records the user code. The password, users and groups windows work on whatever
 * DatabaseConnection returns, which is the connection given to SetSession when there is one.
 */
#include "platform/login/LoginManager.h"

#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/login/frm_ChangePassword.h"
#include "platform/login/frm_GroupsManagement.h"
#include "platform/login/frm_UserLogin.h"
#include "platform/login/frm_UsersManagement.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/WorkProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace login {

namespace {

// The application code under which the server wizard writes the program's connection entry.
const QString kApplicationCode = QStringLiteral("Hospital");
const QString kNotAllowed = QStringLiteral("You Have No Rights To Open This Window.");

// A difference in any of these makes ConnectToServer open the connection anew, even when only the
// TLS mode or the root certificate changed.
bool sameTarget(const db::ConnectionSettings& a, const db::ConnectionSettings& b) {
    return a.engine == b.engine && a.database == b.database && a.host == b.host &&
           a.port == b.port && a.user == b.user && a.sslMode == b.sslMode &&
           a.sslRootCert == b.sslRootCert;
}

} // namespace

struct LoginManager::Private {
    // Opened by ConnectToServer and closed by the destructor; DatabaseConnection returns it while
    // no session is set.
    db::Connection own;
    db::Connection direct;
    // Borrowed through SetSession: while set it takes the place of `own`, and the destructor does
    // not close it.
    db::Connection* session = nullptr;
    QString ownCaption;
    // ConnectToServer empties the next three first. When it then fails without a session, either
    // `problem` (a database was refused) or `cause` (none was reached) holds the reason.
    QString problem;
    QString notice;
    QString cause;
    QString sessionCaption;
    qint64 userCode = 0;
    bool cancelled = false;
    // The window deletes itself after closing and the QPointer then turns null, so LoginForm and
    // the destructor never touch a window that is gone.
    QPointer<frm_UserLogin> startupLogin;
    // Optional, so that an empty table given by SetMenuItems still counts as given and does not
    // bring back the delivered one.
    std::optional<QVector<menu::MenuItem>> menuItems;
};

namespace {
LoginManager* gInstance = nullptr;
} // namespace

LoginManager& LoginManager::instance() {
    if (!gInstance)
        qFatal("The login component is used before the program made it.");
    return *gInstance;
}

LoginManager::LoginManager() : d(std::make_unique<Private>()) {
    // A second component would take over gInstance, and its destructor would clear the pointer
    // while the first one still lives.
    if (gInstance)
        qFatal("The program has one login component only.");
    gInstance = this;
}

// The order matters: the login window was given the connection, so it goes first; then
// db::gConnection is cleared, and the connections are closed last.
LoginManager::~LoginManager() {
    // Widgets may only go while the application object still exists.
    if (d->startupLogin && QCoreApplication::instance())
        delete d->startupLogin.data();
    // No statement may reach a connection that is gone.
    if (db::gConnection == &d->own || db::gConnection == &d->direct)
        db::gConnection = nullptr;
    d->own.close();
    d->direct.close();
    gInstance = nullptr;
}

namespace {

// Why no database was reached through `settings` on `connection`, and what to do.
QString connectionCause(const db::ConnectionSettings& settings, const db::Connection& connection) {
    // Asked first because openProgramDatabase never tries to open an absent SQLite file, so the
    // connection's last error would not speak of it.
    if (settings.engine == db::Engine::SQLite && !QFileInfo::exists(settings.database))
        return QStringLiteral(
                   "The database file %1 that the connection entry names is not there.\nPut it "
                   "back, or make a new database in its place and restore the last backup into it "
                   "(the README's \"When the database file itself is lost\"):\n%2 "
                   "--replace-entries\nthen start Hospital again.")
            .arg(settings.database, wizardProgram());
    const QString host = settings.host.isEmpty() ? QStringLiteral("localhost") : settings.host;
    // The two password cases come before the general text: in them the server did answer, and
    // advice to check whether it is running would mislead.
    if (connection.passwordMissing())
        return QStringLiteral(
                   "The database server answered: %1\nThe server %2 asks the workstations' role "
                   "%3 for its password, and this workstation has none to give: its password "
                   "file ~/.pgpass holds no line for that server, port and role (or others than "
                   "its user may read it, and it is not used). Put the role's password there, "
                   "the one given when the server was prepared, in place of PASSWORD:\n"
                   "echo '%2:%4:*:%3:PASSWORD' >> ~/.pgpass\nchmod 600 ~/.pgpass\n"
                   "then start Hospital again.")
            .arg(connection.lastError().trimmed(), host, settings.user)
            .arg(settings.port);
    if (connection.passwordRefused())
        return QStringLiteral(
                   "The database server answered: %1\nThe server %2 refused the password that "
                   "~/.pgpass gives for the role %3: correct that line (%2:%4:*:%3:password) to "
                   "the password given when the server was prepared, then start Hospital again.")
            .arg(connection.lastError().trimmed(), host, settings.user)
            .arg(settings.port);
    return QStringLiteral("The database server answered: %1\nCheck that the server %2 is running "
                          "and reached from this workstation at port %4, and that the connection "
                          "entry in %3 names it (the server wizard's command of the README's "
                          "\"Each further workstation\" writes it anew), then try again.")
        .arg(connection.lastError().trimmed(),
             settings.host.isEmpty() ? QStringLiteral("of the entry") : settings.host,
             connectionDirectoryFile())
        .arg(settings.port);
}

} // namespace

// Three ways lead to true: a session connection that is open, the own connection still answering
// for the same target, or a fresh open with the schema brought forward.
bool LoginManager::ConnectToServer() {
    d->problem.clear();
    d->notice.clear();
    d->cause.clear();
    if (d->session)
        return d->session->isOpen();
    const QVector<ConnectionEntry> entries = readConnectionEntries(kApplicationCode);
    if (entries.isEmpty()) {
        d->cause =
            QStringLiteral("This workstation has no connection entry for Hospital: the "
                           "connection directory %1 names no database.\nPrepare the embedded "
                           "database and its entry, as scripts/run.sh does at the first start:\n"
                           "%2 --if-no-entry\nor, for a shared server, run the command of the "
                           "README's \"Each further workstation\"; then start Hospital again.")
                .arg(connectionDirectoryFile(), wizardProgram());
        return false;
    }
    // Only the first entry read is used; further ones are passed over without a notice.
    const ConnectionEntry& entry = entries.first();
    const db::ConnectionSettings settings = entry.connectionSettings();

    // Only before the first login. The events are processed at once so that the splash window is
    // painted before the opening below blocks the event loop.
    if (StartupOption && !ReLoginMode && d->userCode == 0 && SplashForm) {
        SplashForm->show();
        QCoreApplication::processEvents();
    }
    // At log off the connection in use stays as it is while it still answers.
    if (d->own.isOpen() && sameTarget(d->own.settings(), settings)) {
        // A connection can still count as open after the server has dropped it, so a small
        // statement proves it. The schema step is not run again on this way, and the notice stays
        // empty.
        try {
            d->own.scalar(QStringLiteral("SELECT 1"));
            d->ownCaption = entry.description();
            return true;
        } catch (const db::DbError&) {
            // gone: open it again below
        }
    }
    if (!openProgramDatabase(d->own, settings, &d->problem, &d->notice)) {
        // An empty `problem` means that no database was reached, so the reason is worked out from
        // the settings and the connection; a refused database already has its text.
        if (d->problem.isEmpty())
            d->cause = connectionCause(settings, d->own);
        return false;
    }
    d->ownCaption = entry.description();
    return true;
}

QString LoginManager::ConnectionProblem() const {
    return d->problem;
}

QString LoginManager::ConnectionCause() const {
    return d->cause;
}

QString LoginManager::ConnectionNotice() const {
    return d->notice;
}

bool openProgramDatabase(db::Connection& connection, const db::ConnectionSettings& settings,
                         QString* problem, QString* notice) {
    problem->clear();
    notice->clear();
    // Leaves `problem` empty, as a failed open below does; the caller tells "not reached" from
    // "refused" by that.
    if (settings.engine == db::Engine::SQLite && !QFileInfo::exists(settings.database))
        return false;
    if (!connection.open(settings))
        return false;
    // Before anyone logs in: what the program reads must be there. Bringing an older database
    // forward (its backup and the schema's steps) is shown step by step while it runs.
    db::SchemaForward forward;
    {
        // The inner block takes the progress window down before the outcome is looked at.
        ui::WorkProgress progress(nullptr, QStringLiteral("Database Version"));
        forward = db::bringSchemaForward(connection, db::SchemaLoader::defaultDatabaseDir());
    }
    if (!forward.refusal.isEmpty()) {
        // Once closed it no longer passes for open, so the next ConnectToServer opens and checks
        // the database again instead of reusing a refused one.
        connection.close();
        *problem = forward.refusal;
        return false;
    }
    *notice = db::broughtForwardText(forward, settings.database);
    return true;
}

// After a log-off the call blocks until the window closes, and `cancelled` is set when it returns.
// At start-up it returns with the window still open, and the `finished` handler does the rest, so
// the code after the call cannot count on a user yet.
void LoginManager::LoginForm() {
    db::Connection* connection = DatabaseConnection();
    if (ReLoginMode) {
        // Log-off: the server session no longer acts for the user who logged off.
        logOff(*connection);
        frm_UserLogin window(*connection, ApplicationTitle, ServerCaption(), MenuItems(), MainForm);
        const int result = ui::execModal(window);
        // Both are needed: an accepted window without a user code counts as given up.
        if (result == QDialog::Accepted && window.loggedInCode() > 0) {
            d->userCode = window.loggedInCode();
            d->cancelled = false;
        } else {
            // The user code keeps its former value here, so the caller must go by LoginCancelled
            // and not by UserCode.
            d->cancelled = true;
        }
        return;
    }
    // A second call while the window is open brings it to the front instead of making another.
    if (d->startupLogin) {
        d->startupLogin->raise();
        d->startupLogin->activateWindow();
        return;
    }
    // On the heap because LoginForm returns while the window is open; it is freed after closing,
    // or by the destructor if it is still there.
    auto* window =
        new frm_UserLogin(*connection, ApplicationTitle, ServerCaption(), MenuItems(), nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    d->startupLogin = window;
    // Deletion on close waits for the event loop, so the window's user code can still be read
    // here.
    QObject::connect(window, &QDialog::finished, window, [this, window](int result) {
        if (SplashForm)
            SplashForm->close();
        if (result == QDialog::Accepted && window->loggedInCode() > 0) {
            d->userCode = window->loggedInCode();
            d->cancelled = false;
            if (MainForm)
                MainForm->show();
        } else {
            // Giving up the first login ends the program.
            d->cancelled = true;
            QCoreApplication::exit(0);
        }
    });
    window->show();
    window->raise();
    window->activateWindow();
}

bool LoginManager::LoginCancelled() const {
    return d->cancelled;
}

db::Connection* LoginManager::DatabaseConnection() {
    return d->session ? d->session : &d->own;
}

// Makes the same choice as DatabaseConnection, so the caption belongs to the connection in use.
QString LoginManager::ServerCaption() const {
    return d->session ? d->sessionCaption : d->ownCaption;
}

qint64 LoginManager::UserCode() const {
    return d->userCode;
}

void LoginManager::SetSession(db::Connection* connection, qint64 userCode,
                              const QString& serverCaption) {
    // A null `connection` switches back to the component's own one, while the user code given is
    // still taken.
    d->session = connection;
    d->userCode = userCode;
    d->sessionCaption = serverCaption;
    d->cancelled = false;
}

void LoginManager::ChangePasswordForm() {
    db::Connection* connection = DatabaseConnection();
    // Before any login the code is 0 and nothing opens. No rights are asked, since the window is
    // given only the logged-in user's own code.
    if (d->userCode <= 0 || !connection->isOpen())
        return;
    frm_ChangePassword window(*connection, d->userCode, frm_ChangePassword::Mode::Change, MainForm);
    ui::execModal(window);
}

namespace {

// The administration windows open only for a user whose own rights on their menu key are not
// "NOTHING".
bool mayOpen(db::Connection& connection, const QString& menuKey, qint64 userCode,
             const QString& caption, QWidget* parent) {
    // Without an open connection no rights can be read, so the window is refused, here without a
    // message.
    if (!connection.isOpen())
        return false;
    if (formRights(connection, menuKey, userCode) != rightsNothing())
        return true;
    ui::msgInformation(kNotAllowed, caption, parent);
    return false;
}

} // namespace

void LoginManager::UsersForm() {
    db::Connection* connection = DatabaseConnection();
    if (!mayOpen(*connection, QStringLiteral("mnuSecurityLoginInfo"), d->userCode,
                 QStringLiteral("Users Management"), MainForm))
        return;
    frm_UsersManagement window(*connection, d->userCode, MenuItems(), MainForm);
    ui::execModal(window);
}

void LoginManager::GroupsForm() {
    db::Connection* connection = DatabaseConnection();
    if (!mayOpen(*connection, QStringLiteral("mnuSecurityGroupsManagement"), d->userCode,
                 QStringLiteral("Group Management"), MainForm))
        return;
    frm_GroupsManagement window(*connection, d->userCode, MainForm);
    ui::execModal(window);
}

// Keeps a copy. A login window gets the table when it is made, so a call meant for it must come
// before LoginForm.
void LoginManager::SetMenuItems(const QVector<menu::MenuItem>& items) {
    d->menuItems = items;
}

// Never null. Once a table was given, the pointer leads into the component's own copy and must not
// be used after the component is gone.
const QVector<menu::MenuItem>* LoginManager::MenuItems() const {
    return d->menuItems ? &*d->menuItems : &menu::mainMenuItems();
}

QDialog* LoginManager::OpenLoginWindow() const {
    return d->startupLogin.data();
}

// The destructor closes it and clears db::gConnection if that points here, so the window that
// opens it need do neither at the program's end.
db::Connection& LoginManager::DirectLoginConnection() {
    return d->direct;
}

} // namespace login
