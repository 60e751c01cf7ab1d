#include "shell/Main.h"

#include "frame/ProgramEnd.h"
#include "platform/menu/KeyedMenuBar.h"
#include "platform/ui/MessageBox.h"
#include "shell/AppFiles.h"
#include "shell/LoginPort.h"
#include "shell/frmSplash.h"
#include "shell/frm_Main.h"

#include <QPointer>

namespace shell {

QString withCause(const QString& cause) {
    return cause.isEmpty() ? QString() : QStringLiteral("\n\n") + cause;
}

namespace {
QPointer<frm_Main>& mainWindow() {
    static QPointer<frm_Main> w;
    return w;
}
QPointer<frmSplash>& splashWindow() {
    static QPointer<frmSplash> w;
    return w;
}
} // namespace

void CloseProgramWindows() {
    delete mainWindow().data();
    delete splashWindow().data();
}

} // namespace shell

void Main() {
    shell::LoginPort& login = shell::Login();

    // The splash window is loaded, not shown: the login component shows and closes it.
    auto* splash = new frmSplash;
    shell::splashWindow() = splash;

    auto* main = new frm_Main;
    shell::mainWindow() = main;

    login.setApplicationTitle(ui::productName());
    login.setApplicationPath(ApplicationPath());
    login.setMainForm(main);
    login.setSplashForm(splash);
    login.setStartupOption(true);
    // Handing over the menu loads the main window, before the connection is made.
    main->Form_Load();
    login.setMenuControl(main->SmartMenu);

    if (login.ConnectToServer()) {
        if (const QString notice = login.ConnectionNotice(); !notice.isEmpty())
            ui::msgInformation(notice);
        // After a successful login the component shows the main window.
        login.LoginForm();
        return;
    }
    // A database reached but not usable (newer than the program, or not brought forward) says
    // why; any other failure is the connection's, with its cause and the way on. Either way the
    // program ends with an exit code that says it did not start.
    if (const QString problem = login.ConnectionProblem(); !problem.isEmpty())
        ui::msgCritical(problem);
    else
        ui::msgInformation(QStringLiteral(" Connection Cann't Established with the DB Server.") +
                           shell::withCause(login.ConnectionCause()));
    frame::EndProgram(frame::kExitNotStarted);
}
