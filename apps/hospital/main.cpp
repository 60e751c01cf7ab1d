#include "shell/Main.h"
#include "Composition.h"
#include "frame/ProgramEnd.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/FocusStyle.h"
#include "platform/ui/ProgramStyle.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hospital"));
    QApplication::setApplicationVersion(QStringLiteral(MEDIVANE_VERSION));
    ui::ApplyFocusStyle(app);
    ui::ApplyProgramStyle(app);
    // Owns the program's database connection: made after the application object and gone before
    // it, so the connection closes while Qt's SQL layer is still there.
    login::LoginManager loginManager;
    hospital::composeProgram();

    Main();
    const int result = frame::ProgramEnded() ? frame::ProgramExitCode() : app.exec();
    // The windows first (they may still read through the connection), then the connection.
    shell::CloseProgramWindows();
    return result;
}
