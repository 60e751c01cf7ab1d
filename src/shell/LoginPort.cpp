/*
 * Routes the shell's login calls to the single login::LoginManager, or to a substitute port.
 * Login() chooses at each call: the pointer left by SetLoginPort if it is set, else an adapter
 * that keeps no state, because its setters write straight into the manager's members.
 */
#include "shell/LoginPort.h"

#include "platform/login/LoginManager.h"

namespace shell {

namespace {

class LoginManagerPort : public LoginPort {
public:
    login::LoginManager& m() { return login::LoginManager::instance(); }

    void setApplicationTitle(const QString& title) override { m().ApplicationTitle = title; }
    void setApplicationPath(const QString& path) override { m().ApplicationPath = path; }
    void setMainForm(QWidget* mainForm) override { m().MainForm = mainForm; }
    void setSplashForm(QWidget* splash) override { m().SplashForm = splash; }
    void setStartupOption(bool startup) override { m().StartupOption = startup; }
    void setMenuControl(QMenuBar* menu) override { m().MenuControl = menu; }
    void setReLoginMode(bool reLogin) override { m().ReLoginMode = reLogin; }

    bool ConnectToServer() override { return m().ConnectToServer(); }
    QString ConnectionProblem() override { return m().ConnectionProblem(); }
    QString ConnectionCause() override { return m().ConnectionCause(); }
    QString ConnectionNotice() override { return m().ConnectionNotice(); }
    void LoginForm() override { m().LoginForm(); }
    bool LoginCancelled() override { return m().LoginCancelled(); }
    db::Connection* DatabaseConnection() override { return m().DatabaseConnection(); }
    QString ServerCaption() override { return m().ServerCaption(); }
    qint64 UserCode() override { return m().UserCode(); }

    void ChangePasswordForm() override { m().ChangePasswordForm(); }
    void UsersForm() override { m().UsersForm(); }
    void GroupsForm() override { m().GroupsForm(); }
};

LoginPort* gPort = nullptr;

} // namespace

// The choice is made when this is called, so a reference held from before a SetLoginPort call
// still leads to the earlier port. Install a substitute before the code that fetches its port
// once, as Main() does.
LoginPort& Login() {
    static LoginManagerPort real;
    return gPort ? *gPort : real;
}

// Only the address is stored, so the port must outlive its use here or be replaced first.
void SetLoginPort(LoginPort* port) {
    gPort = port;
}

} // namespace shell
