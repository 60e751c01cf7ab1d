#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hospital"));
    QApplication::setApplicationVersion(QStringLiteral(MEDIVANE_VERSION));
    const QString missing = QStringLiteral(
        "Medivane cannot start yet: the login window and the server configuration are not built "
        "in this version, so no database can be opened.");
    std::fprintf(stderr, "%s\n", qPrintable(missing));
    if (!app.arguments().contains(QStringLiteral("--no-window")))
        ui::msgInformation(missing);
    return 0;
}
