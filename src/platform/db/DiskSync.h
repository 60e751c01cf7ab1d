#pragma once

#include <QString>

namespace db {

// Writes what the file at `path` holds to the disk; false when it cannot. A file renamed into the
// place of another must be on the disk first, or a machine that stops just after the rename may
// leave an empty or partial file under the old one's name.
bool syncFileToDisk(const QString& path);
// Writes the folder's entries (a rename in it) to the disk; false when it cannot.
bool syncFolderToDisk(const QString& folder);

} // namespace db
