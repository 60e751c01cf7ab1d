#include "frame/Main.h"

#include "frame/AppFiles.h"
#include "frame/LoginPort.h"
#include "frame/frmSplash.h"
#include "frame/frm_Main.h"
#include "platform/menu/KeyedMenuBar.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QPointer>

namespace frame {

namespace {
bool gEnded = false;
std::function<void()>& endHandler() {
    static std::function<void()> h;
    return h;
}
QPointer<frm_Main>& mainWindow() {
    static QPointer<frm_Main> w;
    return w;
}
QPointer<frmSplash>& splashWindow() {
    static QPointer<frmSplash> w;
    return w;
}
} // namespace

void EndProgram() {
    gEnded = true;
    if (endHandler())
        endHandler()();
    else
        QCoreApplication::exit(0);
}

bool ProgramEnded() { return gEnded; }

void SetProgramEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void ResetProgramEnded() { gEnded = false; }

void CloseProgramWindows() {
    delete mainWindow().data();
    delete splashWindow().data();
}

} // namespace frame

void Main() {
    frame::LoginPort& login = frame::Login();

    // The splash window is loaded, not shown: the login component shows and closes it.
    auto* splash = new frmSplash;
    frame::splashWindow() = splash;

    auto* main = new frm_Main;
    frame::mainWindow() = main;

    login.setApplicationTitle(ui::productName());
    login.setApplicationPath(ApplicationPath());
    login.setMainForm(main);
    login.setSplashForm(splash);
    login.setStartupOption(true);
    // Handing over the menu loads the main window, before the connection is made.
    main->Form_Load();
    login.setMenuControl(main->SmartMenu);

    if (login.ConnectToServer()) {
        // After a successful login the component shows the main window.
        login.LoginForm();
        return;
    }
    ui::msgInformation(QStringLiteral(" Connection Cann't Established with the DB Server."));
    frame::EndProgram();
}
