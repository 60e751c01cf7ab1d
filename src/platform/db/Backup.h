#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ToolRun.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// What kind of trouble stopped a backup, so that the words of its failure can say what to do.
enum class BackupTrouble {
    None,
    Device,        // the backup device is not defined, or names a file not its own
    Folder,        // its folder is not there, cannot be written by this user, or is no plain path
    File,          // what stands at the file is no plain file, or this user cannot read it
    OtherDatabase, // the file there is not a backup of this database
    Failed         // the engine, the tool or the disk failed while it was written
};

// A full backup of the connection's database into `filePath`. It is written to a temporary file
// beside the target and renamed into place only when complete, so a failed backup never
// destroys the previous one and leaves no temporary file behind. A file already at the path is
// replaced only when it is a backup of this database (backupTargetProblem). False, with the
// reason in `error`, on failure (for pg_dump: what it wrote to its standard error), and its kind
// in `trouble` when given.
// SQLite: the engine's online backup (through a reader of its own while the connection holds a
// transaction, and so the write lock); PostgreSQL: pg_dump of the program's schema in its custom
// format, run as a program with an argument list (never through a shell).
bool backupDatabase(Connection& connection, const QString& filePath, QString* error,
                    BackupTrouble* trouble = nullptr);

// The file this workstation writes the backups of the backup device `deviceName` to: the path
// of its row of sys_BackupDevices, or, where the connection's settings name a backup folder of
// this workstation's own (a shared server's entry does), the device's file name in that folder.
// Empty when there is no such device or it names no file.
QString backupDevicePath(Connection& connection, const QString& deviceName);

// A full backup to the backup device `deviceName`, replacing the device's earlier backup, as the
// exit backup takes it: the device's file (backupDevicePath) must be named after the device with
// ".BAK" and lie in a folder that exists, and a file already there must be a backup of this
// database (see backupTargetProblem); otherwise nothing is written and the reason names the
// path. The command time-out is lifted during the backup. Returns why no backup was taken, empty
// when it was; `file`, when given, receives the device's file, `trouble` the kind of failure.
QString backupToDevice(Connection& connection, const QString& deviceName, QString* file = nullptr,
                       BackupTrouble* trouble = nullptr);

// The backup taken before the schema's steps bring the database forward from schema `version`:
// written to a file of its own beside the backup device's file, named after the device and the
// version it holds (Hospitalbk-version4.BAK beside Hospitalbk.BAK: versionBackupPath), which no
// exit backup replaces. The device's file is checked as backupToDevice checks it, and a file there
// already is replaced only when it is a backup of this database. Returns why no backup was taken,
// empty when it was; `file`, when given, receives the file written.
QString backupBeforeSteps(Connection& connection, const QString& deviceName, int version,
                          QString* file = nullptr);
QString versionBackupPath(const QString& devicePath, int version);

// Why a backup may not be written to `filePath`, naming the path: it is no absolute path, it goes
// through "..", its folder is not there or is reached through a link, something other than a
// plain file stands there (a link, a folder), a file this workstation's user may not read (which
// says nothing of whose backup it is), or a file that is not a backup of the connection's
// database (isBackupOfThisDatabase: not one of this program's, or one holding the identity of
// another database). A backup of an earlier version of this database counts as one. Empty when
// nothing is there yet or a backup of this database is; the kind in `trouble` when given.
QString backupTargetProblem(Connection& connection, const QString& filePath,
                            BackupTrouble* trouble = nullptr);

// What a restore is asked to do besides the file.
struct RestoreOptions {
    // PostgreSQL: the role the restore runs as, the owner of the program's schema (see
    // restoreOwnerToAsk); none: the connection's own login.
    RoleLogin owner;
    // The backup's own say over who may do what (the users' rights, login names and passwords,
    // which the layers above keep as the live database has them, registerRestoreKeeping) taken
    // in place of the live database's: the administrator's choice for a database lost whole,
    // once he has seen what it changes (RestoreOutcome::keptOverFile).
    bool takeFilesUsers = false;
};

// What became of a restore: done, or not done with its words.
struct RestoreOutcome {
    enum class End { Done, Refused, Failed };
    End end = End::Done;
    // Why it was not done. Refused: the file itself was refused (it is no backup of this
    // database, or its rows are not what this program's backups hold), and the live database is
    // as it was. Failed: the restore could not be done, or it was and a check of the restored
    // database failed; the words say which.
    QString words;
    // Done: what the restore checks mended, one text each.
    QStringList repairs;
    // Done: what the backup would have changed of who may do what and the restore kept as the
    // live database had it, one text each (a user, and what of his); empty when the file's own
    // were taken or agree with the live database's.
    QStringList keptOverFile;

    bool done() const { return end == End::Done; }
    bool refused() const { return end == End::Refused; }
    static RestoreOutcome refusal(const QString& words) { return {End::Refused, words, {}, {}}; }
    static RestoreOutcome failure(const QString& words) { return {End::Failed, words, {}, {}}; }
};

// Replaces the connection's database with the one in the backup file, as a whole or not at all.
// The backup is examined first, read only, and refused before anything of the live database is
// touched unless it is what this program's backup writes: SQLite, a database file every page of
// which reads (the engine's quick check); PostgreSQL, an archive that pg_restore can read. Either
// way its schema must be the delivered one (database/schema), object by object and definition by
// definition: a table, view, index, trigger, function, constraint, extension or any other object
// the delivered schema does not have (or has otherwise) refuses the file, and the words name it.
// PostgreSQL also refuses any statement among the archive's rows but their own.
// The database is built again from the delivered files around the file's rows (SQLite: copied by
// INSERT ... SELECT from the file attached read only, the indexes built afresh; PostgreSQL: the
// archive's rows as pg_restore writes them out, under COPY statements of this program), in one
// transaction on PostgreSQL (run as the options' owner when one is given, else as the
// connection's own login) and on SQLite in a working file that the online backup then puts in
// the live database's place. On SQLite a backup of the delivered version is taken page for page
// into the working file instead when it is of this very database (its identity), or, of another,
// once each of its indexes is found to agree with its table (SqliteIndexAgreement.h). Either way
// the live database keeps its identity, its backup device and the devices' files
// (BackupIdentity.h). The steps are told to the work's progress report (Progress.h).
// While another workstation holds a transaction, the restore waits at most the command
// time-out (30 seconds when there is none) and then gives up with restoreBusyText() (or the
// engine's reason), leaving the live database as it was.
// What the layers above keep of the live database whatever the backup holds (the registered
// keepings, below) is put back into the rows, and the registered refusals (below) may refuse the
// rows before they replace the live database's.
// The restored database passes the restore checks (below), each in a transaction of its own, and
// the outcome tells what they mended: on SQLite the working database, before it replaces the live
// one (a check that fails fails the restore, and the live database stays as it was); on
// PostgreSQL the restored database as the role the restore runs as, before the restore returns (a
// check that fails fails the restore, with words that say the backup is in place but the check
// failed).
RestoreOutcome restoreDatabase(Connection& connection, const QString& filePath,
                               const RestoreOptions& options = {});

// PostgreSQL: the role that owns the connection's database when the connection's own login is
// neither that role nor a superuser: a restore (which drops and creates the program's tables)
// then runs as the owner, whose password the user gives for it. Empty otherwise, and on SQLite.
QString restoreOwnerToAsk(Connection& connection);

// A check of a restored database that the layers above register (the ledger compares its totals
// with its lines): it runs inside a transaction that the restore opens on the restored database
// (on SQLite the working database about to replace the live one), mends what it finds and
// returns one text per repair, empty when all was sound. It reports a failure by throwing.
using RestoreCheck = std::function<QStringList(Connection&)>;
// Registers (or, under the same name, replaces) a check; the checks run in the order of their
// first registration.
void registerRestoreCheck(const QString& name, RestoreCheck check);

// A refusal of the rows a restore is about to put in place, registered by the layers above (the
// login's rules for users and rights): it runs inside the restore's transaction on the database
// built again around the backup's rows (its tables and views with the rows, what the restore
// keeps of the live database put back, not yet its indexes and triggers), before that replaces
// the live database, and returns why the backup is refused, empty when it is not. A refusal
// refuses the file with its text, and the live database stays as it was.
using RestoreRefusal = std::function<QString(Connection&)>;
// Registers (or, under the same name, replaces) a refusal; they run in the order of their first
// registration, the first that refuses deciding.
void registerRestoreRefusal(const QString& name, RestoreRefusal check);

// What a restore keeps of the live database whatever the backup holds, registered by the layer
// that owns those rows (the login keeps the users' rights, login names and passwords, and the
// sessions logged on): it reads them from the live database before the restore replaces it (on
// PostgreSQL as the role the restore runs as), told whether the backup's own say over who may do
// what is to be taken (RestoreOptions::takeFilesUsers), and returns what puts them into the rows
// about to replace the live database's, inside the restore's transaction: after the live
// database's backup settings are put back and before the registered refusals judge the rows. That
// returns what the backup would have changed and was kept as the live database had it, one text
// each (RestoreOutcome::keptOverFile). Either throws DbError on a failure.
using RestorePutBack = std::function<QStringList(Connection& restored)>;
using RestoreKeeping = std::function<RestorePutBack(Connection& live, bool takeFilesUsers)>;
// Registers (or, under the same name, replaces) a keeping; they run in the order of their first
// registration.
void registerRestoreKeeping(const QString& name, RestoreKeeping keeping);

// A text of a backup's rows as a restore's words quote it, so that it can say nothing of its own
// there: on one line (every line break and other control character a blank), cut to `length`
// characters, in double quotes (a double quote in it doubled).
QString quotedFileText(const QString& text, int length);

// "Other workstations are using the database..."
QString restoreBusyText();

} // namespace db
