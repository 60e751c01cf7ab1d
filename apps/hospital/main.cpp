#include "shell/Main.h"
#include "ProgramWindows.h"
#include "frame/ProgramEnd.h"
#include "inventory_master/StockTotals.h"
#include "ledger/Registration.h"
#include "platform/login/DatabasePolicy.h"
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
    registerProgramWindows();
    // What the login says of the database (the workstations' role's limits, whose a backup is,
    // what a restore keeps and that it is restored only when its users can work), and a backup
    // used only once its ledger totals agree with its lines and its stock totals with its stock
    // rows.
    login::registerDatabasePolicy();
    ledger::registerRestoreCheck();
    inventory_master::registerRestoreCheck();

    Main();
    const int result = frame::ProgramEnded() ? frame::ProgramExitCode() : app.exec();
    // The windows first (they may still read through the connection), then the connection.
    shell::CloseProgramWindows();
    return result;
}
