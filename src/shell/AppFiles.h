#pragma once

#include <QString>

// The application folder, the program's version and its own temporary files.

// The folder that holds the program (where "main.jpg" and "TIPOFDAY.TXT" are looked for).
QString ApplicationPath();
// Points the application folder elsewhere (tests); an empty path restores the program's folder.
void SetApplicationPath(const QString& path);

// True when the file exists in the application folder and can be read.
bool FileExistsInAppPath(const QString& fileName);

// The program's version as major.minor.revision ("1.0.205").
QString AppVersion();

// The folder for the program's own temporary files ("*.tmp"), private to its user (mode 0700):
// "Hospital" in the user's runtime folder, else a folder made fresh for this run under the
// system's temporary folder, so that no other user can have made it first or reach into it.
// Anything the program writes only for a while goes here, so that the clean-up at exit touches
// nothing else. Empty when no such folder can be made.
QString ProgramTempFolder();

// Deletes the program's temporary files ("*.tmp" in ProgramTempFolder()): plain files only, never
// through a link; a file that cannot be deleted is left alone, silently. A folder made for this
// run is removed when it is left empty.
void DeleteTempFiles();
