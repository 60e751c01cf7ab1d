#include "shell/AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

void SetApplicationPath(const QString& path) {
    applicationPathOverride() = path;
}

bool FileExistsInAppPath(const QString& fileName) {
    const QFileInfo info(QDir(ApplicationPath()).filePath(fileName));
    return info.isFile() && info.isReadable();
}

QString AppVersion() {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral(MEDIVANE_VERSION) : v;
}

namespace {

// Whether `path` is a folder of this user's own, not a link, that no one else can write in;
// `makePrivate` also takes every right of others away from it (mode 0700).
bool isOwnFolder(const QString& path, bool makePrivate) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (makePrivate && (st.st_mode & 077) != 0)
        return ::chmod(name.constData(), 0700) == 0;
    return (st.st_mode & 022) == 0;
}

struct TempFolder {
    QString path;
    bool madeForThisRun = false; // a folder of its own under the system's temporary folder
};

TempFolder& tempFolder() {
    static TempFolder folder;
    return folder;
}

} // namespace

QString ProgramTempFolder() {
    TempFolder& folder = tempFolder();
    if (!folder.path.isEmpty() && isOwnFolder(folder.path, true))
        return folder.path;
    folder = TempFolder{};
    const QString name = QCoreApplication::applicationName().isEmpty()
                             ? QStringLiteral("Hospital")
                             : QCoreApplication::applicationName();
    // The user's runtime folder is made by the system for this user alone, so no one else can
    // have made the program's folder in it first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isOwnFolder(runtime, false)) {
        const QString candidate = QDir(runtime).filePath(name);
        ::mkdir(QFile::encodeName(candidate).constData(), 0700);
        if (isOwnFolder(candidate, true)) {
            folder.path = candidate;
            return folder.path;
        }
    }
    // Otherwise a new folder under the system's temporary folder for this run, with a name no one
    // can have taken first (mkdtemp makes it, mode 0700).
    QByteArray pattern =
        QFile::encodeName(QDir(QDir::tempPath()).filePath(name + QStringLiteral("-XXXXXX")));
    if (::mkdtemp(pattern.data())) {
        folder.path = QFile::decodeName(pattern);
        folder.madeForThisRun = true;
    }
    return folder.path;
}

void DeleteTempFiles() {
    const QString path = ProgramTempFolder();
    if (!path.isEmpty()) {
        QDir dir(path);
        // Plain files only: a link named "*.tmp" is neither followed nor removed.
        const QStringList files =
            dir.entryList({QStringLiteral("*.tmp")},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString& f : files)
            dir.remove(f);
        // The folder made for this run goes with it when nothing else is left in it.
        if (tempFolder().madeForThisRun && QDir().rmdir(path))
            tempFolder() = TempFolder{};
    }
    QCoreApplication::processEvents();
}
