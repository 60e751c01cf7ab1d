#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVector>

#include <memory>

class QDialog;
class QMenuBar;
class QWidget;

namespace menu {
struct MenuItem;
}

namespace login {

// The login component: connects to the database named by the connection entry, logs the user in
// and hands over the program's one database connection. The program holds one instance, made
// after its application object and destroyed before it (main's own variable): the connection it
// owns must be closed while Qt's SQL layer still exists, never by the exit handlers.
//
// Start-up sets ApplicationTitle, ApplicationPath, MainForm, SplashForm, StartupOption and
// MenuControl, in this order; then calls ConnectToServer and, when it is true, LoginForm
// (modeless at start-up: after a successful login the component shows MainForm; modal at log
// off, after ReLoginMode was set, and the caller reads LoginCancelled).
// Opens the program's database named by `settings` (an SQLite file only when it is there: opening
// one that is not would make an empty database of it) and brings its schema to the delivered
// version (db::bringSchemaForward). False when it did not open, or opened a database the program
// may not use, which is closed again and `problem` says why; `notice` says what was brought
// forward, empty when nothing was.
bool openProgramDatabase(db::Connection& connection, const db::ConnectionSettings& settings,
                         QString* problem, QString* notice);

class LoginManager {
public:
    // The component becomes the program's one instance; there is at most one at a time.
    LoginManager();
    ~LoginManager();
    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

    // The program's instance; ends the program with a message when there is none (a program
    // that uses the login makes one first).
    static LoginManager& instance();

    QString ApplicationTitle;
    QString ApplicationPath;
    QWidget* MainForm = nullptr;
    QWidget* SplashForm = nullptr;
    bool StartupOption = false;
    QMenuBar* MenuControl = nullptr;
    bool ReLoginMode = false;

    // Opens (or re-opens) the database of the connection entry and brings its schema forward; true
    // when it is open.
    bool ConnectToServer();
    // Why the last ConnectToServer refused a database it reached (newer than the program, or not
    // brought forward); empty when it did not reach one or opened it.
    QString ConnectionProblem() const;
    // Why the last ConnectToServer reached no database, and what to do: no connection entry, the
    // entry's database file missing, or the server's own refusal; empty when it reached one.
    QString ConnectionCause() const;
    // What the last ConnectToServer brought forward, for the user; empty when nothing was.
    QString ConnectionNotice() const;
    // Shows the login window (see above).
    void LoginForm();
    // True when the last modal login was given up.
    bool LoginCancelled() const;
    // The one connection the component opened; never null, open after ConnectToServer.
    db::Connection* DatabaseConnection();
    // Describes the server for the main window's caption.
    QString ServerCaption() const;
    // The logged-in user's EmployeeCode; 0 before any login.
    qint64 UserCode() const;

    // Takes a connection that is already open and a user who is already known, instead of the
    // connection entry and the login window: for tests of the windows that sit on the login.
    // The component does not own `connection`.
    void SetSession(db::Connection* connection, qint64 userCode, const QString& serverCaption);

    void ChangePasswordForm();
    void UsersForm();
    void GroupsForm();

    // The menu table the rights objects are numbered from (by the builder that UsersForm reaches,
    // and at the first login on a database without rights objects): the program's delivered menu
    // table, unless one is given here (tests give their own small trees).
    void SetMenuItems(const QVector<menu::MenuItem>& items);
    // The table given, by default the program's own (menu::mainMenuItems).
    const QVector<menu::MenuItem>* MenuItems() const;

    // The start-up login window while it is open (it is modeless); null otherwise.
    QDialog* OpenLoginWindow() const;

    // The connection of the direct login window (frm_Login), which opens it itself; owned here
    // so that it is closed with the component.
    db::Connection& DirectLoginConnection();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace login
