#pragma once

#include <QString>

class QMenuBar;
class QWidget;

namespace db {
class Connection;
}

namespace shell {

// What the shell uses of the login component. The program talks to login::LoginManager through
// it; tests put a stand-in in its place to play a server that cannot be reached or a login that
// is given up.
class LoginPort {
public:
    virtual ~LoginPort() = default;

    virtual void setApplicationTitle(const QString& title) = 0;
    virtual void setApplicationPath(const QString& path) = 0;
    virtual void setMainForm(QWidget* mainForm) = 0;
    virtual void setSplashForm(QWidget* splash) = 0;
    virtual void setStartupOption(bool startup) = 0;
    virtual void setMenuControl(QMenuBar* menu) = 0;
    virtual void setReLoginMode(bool reLogin) = 0;

    virtual bool ConnectToServer() = 0;
    // Why ConnectToServer refused the database it reached, and what it brought forward (see
    // login::LoginManager); empty by default.
    virtual QString ConnectionProblem() { return {}; }
    virtual QString ConnectionCause() { return {}; }
    virtual QString ConnectionNotice() { return {}; }
    virtual void LoginForm() = 0;
    virtual bool LoginCancelled() = 0;
    virtual db::Connection* DatabaseConnection() = 0;
    virtual QString ServerCaption() = 0;
    virtual qint64 UserCode() = 0;

    virtual void ChangePasswordForm() = 0;
    virtual void UsersForm() = 0;
    virtual void GroupsForm() = 0;
};

// The login component the shell uses: login::LoginManager unless a stand-in was installed.
LoginPort& Login();
// Installs a stand-in (nullptr: the login component again). The caller keeps ownership.
void SetLoginPort(LoginPort* port);

} // namespace shell
