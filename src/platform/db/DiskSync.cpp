/*
 * Opens a file or folder read-only, has fsync write it out, and reports failure of either step as
 * false.
 */
#include "platform/db/DiskSync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

bool syncToDisk(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool syncFileToDisk(const QString& path) {
    return syncToDisk(path, O_RDONLY);
}

bool syncFolderToDisk(const QString& folder) {
    // O_DIRECTORY makes the open fail when the path is no folder.
    return syncToDisk(folder, O_RDONLY | O_DIRECTORY);
}

} // namespace db
