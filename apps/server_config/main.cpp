#include "Composition.h"
#include "platform/ui/TypedText.h"
#include "server_config/CommandLine.h"
#include "server_config/frm_ServerConfig.h"

#include <QApplication>
#include <QCoreApplication>

// Zerv_Server_Config: without options it shows the wizard; with options (see --help) it prepares
// the server from them, for scripts.
int main(int argc, char** argv) {
    // The database as the program keeps it: the wizard builds it, brings it forward and writes it.
    hospital::registerDatabaseRules();
    if (server_config::wantsCommandLine(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Zerv_Server_Config"));
        QCoreApplication::setApplicationVersion(QStringLiteral(MEDIVANE_VERSION));
        return server_config::runCommandLine(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zerv_Server_Config"));
    QApplication::setApplicationVersion(QStringLiteral(MEDIVANE_VERSION));
    // The wizard's boxes hold what can be stored, as the program's do.
    ui::ApplyTypedTextRules(app);
    server_config::frm_ServerConfig wizard;
    QObject::connect(&wizard, &QDialog::finished, &app, [](int result) {
        QCoreApplication::exit(result == QDialog::Accepted ? 0 : 1);
    });
    wizard.show();
    return app.exec();
}
