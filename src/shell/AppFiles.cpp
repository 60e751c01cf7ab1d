#include "shell/AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
QString& applicationPathOverride() {
    static QString path;
    return path;
}
} // namespace

QString ApplicationPath() {
    const QString& p = applicationPathOverride();
    return p.isEmpty() ? QCoreApplication::applicationDirPath() : p;
}

void SetApplicationPath(const QString& path) { applicationPathOverride() = path; }

bool FileExistsInAppPath(const QString& fileName) {
    const QFileInfo info(QDir(ApplicationPath()).filePath(fileName));
    return info.isFile() && info.isReadable();
}

QString AppVersion() {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral(MEDIVANE_VERSION) : v;
}

QString ProgramTempFolder() {
    // One folder per user, so two users of one workstation never clean up each other's files.
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("%1-%2")
                                           .arg(QCoreApplication::applicationName().isEmpty()
                                                    ? QStringLiteral("Hospital")
                                                    : QCoreApplication::applicationName())
                                           .arg(getuid()));
    QDir().mkpath(path);
    return path;
}

void DeleteTempFiles() {
    QDir dir(ProgramTempFolder());
    const QStringList files =
        dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        dir.remove(f);
    QCoreApplication::processEvents();
}
