#include "ProgramWindows.h"
#include "frame/Main.h"
#include "platform/ui/ProgramStyle.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hospital"));
    QApplication::setApplicationVersion(QStringLiteral(MEDIVANE_VERSION));
    ui::ApplyProgramStyle(app);
    registerProgramWindows();

    Main();
    const int result = frame::ProgramEnded() ? 0 : app.exec();
    frame::CloseProgramWindows();
    return result;
}
