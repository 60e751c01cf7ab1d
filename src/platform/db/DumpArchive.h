#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// "COPY public.accounts (accountno, accounttitle) FROM stdin;\n": the columns of `table` whose
// rows an entry writes under that statement; nullopt for any other statement (another table, a
// name that is no plain one).
std::optional<QStringList> copiedColumns(const QString& table, const QString& copyStatement);

// The rows of a "TABLE DATA" entry of the archive at `path`, as pg_restore writes them out (never
// to a database), one after the other: each row's fields in COPY's text form ("\\N" for a NULL),
// which `eachRow` returns false for to stop. Empty when the rows were read to their end (or
// `eachRow` stopped), else why not.
QString readArchiveRows(const QString& path, const DumpEntry& entry,
                        const std::function<bool(const QList<QByteArray>& fields)>& eachRow);

} // namespace db
