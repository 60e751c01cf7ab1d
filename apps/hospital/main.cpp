#include "frame/Main.h"
#include "ledger/Registration.h"
#include "parties/Registration.h"
#include "setup/Registration.h"
#include "staff/Registration.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hospital"));
    QApplication::setApplicationVersion(QStringLiteral(MEDIVANE_VERSION));
    // Each subsystem registers the windows that the menu and toolbar open.
    ledger::registerWindows();
    setup::registerWindows();
    staff::registerWindows();
    parties::registerWindows();

    Main();
    const int result = frame::ProgramEnded() ? 0 : app.exec();
    frame::CloseProgramWindows();
    return result;
}
