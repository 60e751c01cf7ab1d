#pragma once

#include <QList>
#include <QString>

// What a backup of PostgreSQL's pg_dump in its custom format says of itself, read from the file's
// heading and table of contents alone (the rows that follow are not read). Nothing of it is ever
// run: a restore compares it with what this program's backups hold and takes the rows only.
namespace db {

// One entry of the table of contents, its texts exactly as pg_dump stored them.
struct DumpEntry {
    int dumpId = 0;
    QString desc;      // "TABLE", "TABLE DATA", "INDEX", "ENCODING" ...
    QString nameSpace; // the schema ("public"), empty for what stands in none
    QString tag;       // the object's name ("accounts", "voucher tr_x" for a trigger)
    QString defn;      // what creates it
    QString dropStmt;  // what drops it
    QString copyStmt;  // for the rows of a table: the COPY statement they are written under
};

struct DumpArchive {
    QString error;    // why the file is no archive that can be read; empty when it is
    QString database; // the name of the database it is a backup of
    QList<DumpEntry> entries;
};

// Reads the heading and the table of contents of the archive at `path`. Archives of the
// versions of pg_dump 9.0 to 17 are read; anything else gives `error`.
DumpArchive readDumpArchive(const QString& path);

} // namespace db
