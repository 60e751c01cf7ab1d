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

// The folder for the program's own temporary files ("*.tmp"), created when missing. Anything the
// program writes only for a while goes here, so that the clean-up at exit touches nothing else.
QString ProgramTempFolder();

// Deletes the program's temporary files ("*.tmp" in ProgramTempFolder()); a file that cannot be
// deleted is left alone, silently.
void DeleteTempFiles();
