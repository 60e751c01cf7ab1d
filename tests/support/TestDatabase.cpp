#include "TestDatabase.h"

#include "VersionFiles.h"

#include "platform/db/Backup.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/WorkstationRights.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

namespace testsupport {

namespace {

std::atomic<int> gCounter{0};

// Advisory lock keys: the first builds a PostgreSQL template, the third makes the program's
// roles; under the second, slot k of a pool is leased by the test that uses its database.
constexpr int kTemplateLock = 724201;
constexpr int kRolesLock = 724202;
constexpr int kMaxSlots = 256;

QString pgText() {
    return qEnvironmentVariable("HOSPITAL_TEST_PG");
}

// The server's administrator (a superuser: the test command makes the cluster as one), who
// makes the program's roles and its databases, as the one who prepares a server does with the
// server wizard. No window, save, step or restore of a test runs as it.
db::ConnectionSettings pgServer() {
    db::ConnectionSettings s = db::ConnectionSettings::fromPostgresText(pgText());
    if (s.database.isEmpty())
        s.database = QStringLiteral("postgres");
    return s;
}

// The database `name` as `role`.
db::ConnectionSettings pgDatabase(const QString& name, const QString& role) {
    db::ConnectionSettings s = pgServer();
    s.database = name;
    s.user = role;
    return s;
}

// The server's administrator in the database `name`: the pool's reset functions are made so.
db::ConnectionSettings pgAdministrator(const QString& name) {
    return pgDatabase(name, pgServer().user);
}

std::unique_ptr<db::Connection> openOrFail(const db::ConnectionSettings& s) {
    auto c = std::make_unique<db::Connection>();
    if (!c->open(s))
        throw db::DbError(QStringLiteral("Cannot open the test database: %1").arg(c->lastError()),
                          QString());
    return c;
}

// The program's roles on the tests' server, made once per program.
void makeProgramRolesOnce(db::Connection& server) {
    static bool made = false;
    if (made)
        return;
    makeProgramRoles(server);
    made = true;
}

QString newName(const char* prefix);
QString storedTestsPassword(const db::Connection& connection, const QString& password);

// The password every test's user is given unless the case gives him his own.
const QString kTestsPassword = QStringLiteral("tests' password");

} // namespace

void makeProgramRoles(db::Connection& server) {
    server.execute(QStringLiteral("SELECT pg_advisory_lock(?)"), {kRolesLock});
    try {
        db::makeProgramRole(server, ownerRole());
        db::makeProgramRole(server, workstationsRole());
    } catch (...) {
        server.execute(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kRolesLock});
        throw;
    }
    server.execute(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kRolesLock});
}

namespace {

QString newName(const char* prefix) {
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(++gCounter);
}

// What the templates are made from: the delivered files, and for the PostgreSQL names also the
// build folder, so that build folders sharing one server keep their own templates.
QString contentKey() {
    static const QString key =
        QString::fromLatin1(db::SchemaLoader::contentHash(databaseDir()).left(16));
    return key;
}

QString templateFolder() {
    return QStringLiteral(MEDIVANE_TEST_TEMPLATE_DIR);
}

// ---- SQLite -------------------------------------------------------------------------------

QString sqliteTemplatePath() {
    return QDir(templateFolder()).filePath(QStringLiteral("sqlite-%1.db").arg(contentKey()));
}

// Builds the template file beside its place and renames it into place, so a reader never sees
// half a file; other versions of it are removed when `removeOthers`.
void buildSqliteTemplate(bool removeOthers) {
    QDir().mkpath(templateFolder());
    const QString target = sqliteTemplatePath();
    const QString part =
        target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    {
        db::ConnectionSettings s;
        s.engine = db::Engine::SQLite;
        s.database = part;
        auto c = openOrFail(s);
        db::SchemaLoader::load(*c, databaseDir());
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(part);
        throw db::DbError(QStringLiteral("Cannot write the template database %1.").arg(target),
                          QString());
    }
    if (removeOthers) {
        QDir dir(templateFolder());
        for (const QString& name : dir.entryList({QStringLiteral("sqlite-*.db")}, QDir::Files))
            if (dir.filePath(name) != target)
                dir.remove(name);
    }
}

// The template the fixture built for this run; when the tests run without it (a test program
// started by hand), the first test builds it.
QString sqliteTemplate() {
    static QString path;
    if (path.isEmpty()) {
        if (!QFileInfo::exists(sqliteTemplatePath()))
            buildSqliteTemplate(false);
        path = sqliteTemplatePath();
    }
    return path;
}

QTemporaryDir& sqliteFolder() {
    static QTemporaryDir dir;
    return dir;
}

// ---- PostgreSQL ---------------------------------------------------------------------------
//
// The tests share a pool of databases copied from the template. A test program leases a free
// slot (an advisory lock that a server connection holds until the program ends) and, before each
// of its tests, resets the slot's database to the template's rows, which is far cheaper than
// creating a database: the tables that ever held a row are emptied, the delivered rows kept in
// the schema mv_seed are put back and the sequences wound back. A test that changed the
// structure leaves the catalog different from the fingerprint recorded when the slot was made.
// What a test only added (a table, view, index, sequence, function or trigger of its own) is
// dropped again: objects are numbered from one counter of the server, so those numbered above
// the last object of the template are the tests'. When the catalog still differs after that (a
// delivered object dropped, renamed or altered, a backup restored), the reset refuses and the
// slot is built again from the template.

// Keeps the delivered rows and the sequences' positions in the schema mv_seed of the template,
// with the two functions of the reset, written out for its tables so that a connection plans
// their statements once:
//   mv_seed.mv_fingerprint(): the state of the catalog's user objects; any lasting DDL changes a
//     count or writes a newer row version. (Objects numbered from 16384 are the database's own.)
//   mv_seed.mv_reset(fingerprint): back to the template's rows, after dropping the objects a
//     test added when the catalog no longer matches the fingerprint; when it still does not, it
//     raises and changes nothing.
const char* const kKeepSeed = R"(
DO $$
DECLARE
  r record;
  filled boolean;
  body text;
BEGIN
  CREATE SCHEMA mv_seed;
  CREATE TABLE mv_seed.mv_sequences (seq text, last_value bigint, is_called boolean);
  FOR r IN SELECT c.relname FROM pg_class c
           WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I)', current_schema(), r.relname) INTO filled;
    IF filled THEN
      EXECUTE format('CREATE TABLE mv_seed.%I AS SELECT * FROM %I.%I', r.relname, current_schema(), r.relname);
    END IF;
  END LOOP;
  FOR r IN SELECT c.oid::regclass::text AS seq FROM pg_class c
           WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'S' LOOP
    EXECUTE format('INSERT INTO mv_seed.mv_sequences SELECT %L, last_value, is_called FROM %s', r.seq, r.seq);
  END LOOP;

  CREATE FUNCTION mv_seed.mv_fingerprint() RETURNS text LANGUAGE plpgsql AS $f$
  BEGIN
    RETURN concat_ws(' ',
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_class WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_attribute WHERE attrelid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_attrdef WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_constraint WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_rewrite WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_trigger WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_proc WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_type WHERE oid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_sequence WHERE seqrelid >= 16384),
      (SELECT count(*) || ':' || coalesce(max(xmin::text::bigint), 0) FROM pg_namespace WHERE oid >= 16384));
  END $f$;

  body := $b$
  DECLARE
    drops text[];
    cmd text;
  BEGIN
    IF mv_seed.mv_fingerprint() IS DISTINCT FROM expected THEN
      -- The statements are all written before the first runs: a drop may take others with it.
      SELECT array_agg(stmt ORDER BY ord) INTO drops FROM (
        SELECT 0, format('DROP TRIGGER IF EXISTS %I ON %s', t.tgname, t.tgrelid::regclass)
          FROM pg_trigger t, mv_seed.mv_last_object l
          WHERE t.oid::bigint > l.last_oid AND t.tgrelid::bigint <= l.last_oid AND NOT t.tgisinternal
        UNION ALL
        SELECT position(c.relkind::text IN 'vmrpSi'),
               format('DROP %s IF EXISTS %s CASCADE', CASE c.relkind WHEN 'v' THEN 'VIEW'
                 WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' WHEN 'i' THEN 'INDEX'
                 ELSE 'TABLE' END, c.oid::regclass)
          FROM pg_class c, mv_seed.mv_last_object l
          WHERE c.oid::bigint > l.last_oid AND c.relnamespace = current_schema()::regnamespace
            AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'i')
        UNION ALL
        SELECT 9, format('DROP ROUTINE IF EXISTS %s CASCADE', p.oid::regprocedure)
          FROM pg_proc p, mv_seed.mv_last_object l
          WHERE p.oid::bigint > l.last_oid AND p.pronamespace = current_schema()::regnamespace
      ) AS d(ord, stmt);
      FOREACH cmd IN ARRAY coalesce(drops, '{}') LOOP
        EXECUTE cmd;
      END LOOP;
      IF mv_seed.mv_fingerprint() IS DISTINCT FROM expected THEN
        RAISE EXCEPTION 'The structure of the test database has changed.';
      END IF;
    END IF;
    -- The rows go back as the template holds them: no trigger may add to them (the ledger's
    -- maintained totals would count the deleted lines again) and no order of tables matters.
    -- The tables that never held a row are left alone.
    PERFORM set_config('session_replication_role', 'replica', true);
  $b$;
  FOR r IN SELECT c.relname FROM pg_class c
           WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r' ORDER BY c.relname LOOP
    body := body || format(E'    IF pg_relation_size(%L::regclass) > 0 THEN DELETE FROM %I.%I; END IF;\n',
                           format('%I.%I', current_schema(), r.relname), current_schema(), r.relname);
  END LOOP;
  FOR r IN SELECT c.relname FROM pg_class c
           WHERE c.relnamespace = 'mv_seed'::regnamespace AND c.relkind = 'r' AND c.relname <> 'mv_sequences'
           ORDER BY c.relname LOOP
    body := body || format(E'    INSERT INTO %I.%I OVERRIDING SYSTEM VALUE SELECT * FROM mv_seed.%I;\n',
                           current_schema(), r.relname, r.relname);
  END LOOP;
  body := body || $b$
    PERFORM setval(seq::regclass, last_value, is_called) FROM mv_seed.mv_sequences
      WHERE pg_sequence_last_value(seq::regclass) IS DISTINCT FROM CASE WHEN is_called THEN last_value END;
  END
  $b$;
  -- The test's own connection, the workstations' role's, resets the database through it.
  EXECUTE format('CREATE FUNCTION mv_seed.mv_reset(expected text) RETURNS void LANGUAGE plpgsql '
                 'SECURITY DEFINER SET search_path = public, pg_temp AS %L', body);
  REVOKE ALL ON FUNCTION mv_seed.mv_reset(text) FROM PUBLIC;

  -- The number of the template's last object: what is numbered above it, a test made.
  CREATE TABLE mv_seed.mv_last_object (last_oid bigint);
  INSERT INTO mv_seed.mv_last_object SELECT max(o) FROM (
    SELECT max(oid::bigint) FROM pg_class UNION ALL SELECT max(oid::bigint) FROM pg_proc
    UNION ALL SELECT max(oid::bigint) FROM pg_type UNION ALL SELECT max(oid::bigint) FROM pg_trigger
    UNION ALL SELECT max(oid::bigint) FROM pg_namespace) AS m(o);
END $$
)";

// The PostgreSQL template's name: from what it is made of, the make-up of its schema mv_seed
// included, so that a template of an older make-up is never used.
QString postgresTemplateName() {
    const QByteArray mixed =
        (contentKey() + QLatin1Char('|') + templateFolder()).toUtf8() + '|' + kKeepSeed;
    return QStringLiteral("mv_tmpl_") +
           QString::fromLatin1(
               QCryptographicHash::hash(mixed, QCryptographicHash::Sha256).toHex().left(16));
}

// Builds the template database under the template lock: always when `rebuild` (the fixture,
// once per run, so that a change of the loader shows), otherwise only when it is missing.
void buildPostgresTemplate(db::Connection& server, bool rebuild) {
    const QString name = postgresTemplateName();
    server.execute(QStringLiteral("SELECT pg_advisory_lock(?)"), {kTemplateLock});
    try {
        if (rebuild || !db::postgresDatabaseExists(server, name)) {
            const QString building = newName("mv_build");
            prepareLogOn(*makeProgramDatabase(server, building, QString(), true));
            // The pool's reset is the tests' own, not the program's: the server's administrator
            // keeps the delivered rows and owns the functions that put them back.
            {
                auto administrator = openOrFail(pgAdministrator(building));
                administrator->execute(QString::fromLatin1(kKeepSeed));
                db::executeFormatted(*administrator,
                                     QStringLiteral("GRANT USAGE ON SCHEMA mv_seed TO %I"),
                                     {workstationsRole()});
                db::executeFormatted(
                    *administrator,
                    QStringLiteral("GRANT EXECUTE ON FUNCTION mv_seed.mv_reset(text) TO %I"),
                    {workstationsRole()});
            }
            db::dropPostgresDatabase(server, name);
            server.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        server.execute(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kTemplateLock});
        throw;
    }
    server.execute(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kTemplateLock});
}

// The pool's lock key (from the template's name) and the database name of slot k.
int poolKey() {
    const QByteArray h =
        QCryptographicHash::hash(postgresTemplateName().toUtf8(), QCryptographicHash::Sha256);
    return static_cast<int>((static_cast<quint32>(static_cast<uchar>(h[0])) << 23) |
                            (static_cast<quint32>(static_cast<uchar>(h[1])) << 15) |
                            (static_cast<quint32>(static_cast<uchar>(h[2])) << 7) |
                            (static_cast<quint32>(static_cast<uchar>(h[3])) >> 1));
}

QString slotName(int slot) {
    return postgresTemplateName() + QStringLiteral("_p%1").arg(slot);
}

bool tryLease(db::Connection& server, int slot) {
    return server.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"), {poolKey(), slot})
        .toBool();
}

// The fingerprint recorded with a slot's database (its comment); empty when there is none.
QString recordedFingerprint(db::Connection& server, const QString& name, bool* exists) {
    auto rs = server.query(QStringLiteral("SELECT shobj_description(oid, 'pg_database') AS fp "
                                          "FROM pg_database WHERE datname = ?"),
                           {name});
    *exists = rs.recordCount() > 0;
    return *exists ? rs.text(QStringLiteral("fp")) : QString();
}

// The fingerprint is our own digits, colons and spaces; anything else is not used.
bool plainFingerprint(const QString& fp) {
    static const QRegularExpression plain(QStringLiteral("^[0-9: ]+$"));
    return plain.match(fp).hasMatch();
}

// A slot this program holds: the connection that holds its lock, the fingerprint of its
// database, and the connection the last test used, kept for the next (its catalog caches are
// warm, which saves more than opening a connection costs).
struct Lease {
    QString name;
    std::unique_ptr<db::Connection> server;
    std::unique_ptr<db::Connection> spare;
    QString fingerprint;
    bool inUse = false;
};

// Builds the slot's database again from the template and records its fingerprint.
void rebuildSlot(Lease& lease) {
    lease.spare.reset();
    db::dropPostgresDatabase(*lease.server, lease.name);
    const QString tmpl = postgresTemplateName();
    try {
        makeProgramDatabase(*lease.server, lease.name, tmpl, false);
    } catch (const db::DbError&) {
        buildPostgresTemplate(*lease.server, false);
        makeProgramDatabase(*lease.server, lease.name, tmpl, false);
    }
    auto c = openOrFail(pgDatabase(lease.name, workstationsRole()));
    logOnForTests(*c);
    lease.fingerprint = c->scalar(QStringLiteral("SELECT mv_seed.mv_fingerprint()")).toString();
    if (!plainFingerprint(lease.fingerprint))
        throw db::DbError(
            QStringLiteral("Unexpected catalog fingerprint \"%1\".").arg(lease.fingerprint),
            QString());
    lease.server->execute(
        QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(lease.name, lease.fingerprint));
    lease.spare = std::move(c);
}

// A connection to the slot's database reset to the template's rows, with nothing left of the
// session before it (temporary tables, session locks, sequence values, a time-out); null when
// the structure changed or the database is gone.
std::unique_ptr<db::Connection> resetSlot(Lease& lease) {
    if (!plainFingerprint(lease.fingerprint))
        return nullptr;
    std::unique_ptr<db::Connection> c = std::move(lease.spare);
    try {
        if (!c) {
            c = std::make_unique<db::Connection>();
            if (!c->open(pgDatabase(lease.name, workstationsRole())))
                return nullptr;
        }
        // The process's own key goes with its lock: the next log-on makes and holds a new one.
        c->execute(
            QStringLiteral("DISCARD TEMP; DISCARD SEQUENCES; SELECT pg_advisory_unlock_all(), "
                           "set_config('medivane.process', '', false), "
                           "set_config('medivane.session', '', false)"));
        if (c->commandTimeout() != 0)
            c->setCommandTimeout(0);
        c->execute(QStringLiteral("SELECT mv_seed.mv_reset(?)"), {lease.fingerprint});
        logOnForTests(*c);
        return c;
    } catch (const db::DbError&) {
        return nullptr;
    }
}

// Never destroyed: the server connections end with the process, which frees the slots.
std::vector<Lease>& leases() {
    static auto* held = new std::vector<Lease>;
    return *held;
}

// A held slot that no open test database uses, else a newly leased one (its database as the
// program before left it, when there is one).
Lease& freeSlot() {
    for (Lease& l : leases())
        if (!l.inUse)
            return l;
    auto server = openOrFail(pgServer());
    makeProgramRolesOnce(*server);
    int slot = 0;
    while (slot < kMaxSlots && !tryLease(*server, slot))
        ++slot;
    if (slot == kMaxSlots)
        throw db::DbError(QStringLiteral("Every test database of the pool is in use."), QString());
    Lease lease;
    lease.name = slotName(slot);
    bool exists = false;
    lease.fingerprint = recordedFingerprint(*server, lease.name, &exists);
    lease.server = std::move(server);
    leases().push_back(std::move(lease));
    return leases().back();
}

std::unique_ptr<db::Connection> leasePostgresDatabase() {
    Lease& lease = freeSlot();
    std::unique_ptr<db::Connection> c = resetSlot(lease);
    if (!c) {
        rebuildSlot(lease);
        c = std::move(lease.spare);
    }
    lease.inUse = true;
    return c;
}

// Takes a test's connection back into its slot; false when it is no leased database's.
bool giveBack(std::unique_ptr<db::Connection>& connection) {
    for (Lease& l : leases()) {
        if (l.inUse && l.name == connection->settings().database) {
            l.inUse = false;
            if (connection->isOpen() && !connection->inTransaction())
                l.spare = std::move(connection);
            return true;
        }
    }
    return false;
}

// The fixture: a fresh template for this run; the pool's databases were copied from the one
// before, so they are dropped (all but those a test of another run holds).
void preparePostgresTemplate() {
    auto server = openOrFail(pgServer());
    makeProgramRolesOnce(*server);
    buildPostgresTemplate(*server, true);
    const QString prefix = postgresTemplateName() + QStringLiteral("_p");
    auto pool =
        server->query(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, ?) = ?"),
                      {prefix.size(), prefix});
    for (pool.moveFirst(); !pool.eof(); pool.moveNext()) {
        bool number = false;
        const int slot = pool.text(QStringLiteral("datname")).mid(prefix.size()).toInt(&number);
        if (number && tryLease(*server, slot)) {
            db::dropPostgresDatabase(*server, slotName(slot));
            server->execute(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {poolKey(), slot});
        }
    }
}

std::unique_ptr<db::Connection> openNew(bool withSchema) {
    if (!usingPostgres()) {
        db::ConnectionSettings s;
        s.engine = db::Engine::SQLite;
        s.database = sqliteFolder().filePath(newName("test") + QStringLiteral(".db"));
        if (withSchema && !QFile::copy(sqliteTemplate(), s.database))
            throw db::DbError(QStringLiteral("Cannot copy the template database."), QString());
        return openOrFail(s);
    }
    if (withSchema)
        return leasePostgresDatabase();
    auto server = openOrFail(pgServer());
    makeProgramRolesOnce(*server);
    return makeProgramDatabase(*server, newName("mv_test"), QString(), false);
}

} // namespace

std::unique_ptr<db::Connection> makeProgramDatabase(db::Connection& server, const QString& name,
                                                    const QString& templateName, bool load) {
    db::createPostgresDatabase(server, name, templateName, ownerRole());
    db::ConnectionSettings asOwner = server.settings();
    asOwner.database = name;
    asOwner.user = ownerRole();
    auto owner = openOrFail(asOwner);
    db::admitWorkstationsRole(server, *owner, name, workstationsRole());
    if (load) {
        db::SchemaLoader::load(*owner, databaseDir());
        db::grantWorkstationRights(*owner, workstationsRole());
    }
    return owner;
}

namespace {

// A new connection to the database of `connection` as `role` (SQLite: to the same file).
std::unique_ptr<db::Connection> connectAs(const db::Connection& connection, const QString& role) {
    db::ConnectionSettings s = connection.settings();
    if (s.engine == db::Engine::PostgreSQL)
        s.user = role;
    return openOrFail(s);
}

} // namespace

QString workstationsRole() {
    return QStringLiteral("medivane_tests");
}

QString ownerRole() {
    // Named as the server wizard names the owner of the workstations' role's schema.
    return workstationsRole() + QStringLiteral("_owner");
}

db::RoleLogin ownerLogin() {
    return usingPostgres() ? db::RoleLogin{ownerRole(), QString()} : db::RoleLogin{};
}

std::unique_ptr<db::Connection> connectAsWorkstation(const db::Connection& connection) {
    auto c = connectAs(connection, workstationsRole());
    logOnElsewhere(*c);
    return c;
}

void logOnElsewhere(db::Connection& connection) {
    if (connection.engine() != db::Engine::PostgreSQL ||
        connection.settings().user != workstationsRole())
        return;
    static QMutex oneAtATime;
    const QMutexLocker locked(&oneAtATime);
    // The user made as the owner may (once a database, his letters every right of the rights
    // objects there are now), then logged on through the program's log-on.
    asOwner(connection, [](db::Connection& owner) {
        if (owner.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_RightsObjects")).toInt() == 0)
            login::rebuildRightsObjects(owner, menu::mainMenuItems());
        owner.execute(QStringLiteral("INSERT INTO Employees (EmployeeID, EmployeeCode, "
                                     "EmployeeName, LoginName) SELECT (SELECT "
                                     "COALESCE(MAX(EmployeeID), 0) + 1000 FROM Employees), ?, "
                                     "'Another Workstation', 'elsewhere' WHERE NOT EXISTS (SELECT "
                                     "1 FROM Employees WHERE EmployeeCode = ?)"),
                      {kElsewhereUser, kElsewhereUser});
        owner.execute(QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES "
                                     "(?, ?) ON CONFLICT (EmployeeCode) DO UPDATE SET Password = "
                                     "excluded.Password"),
                      {kElsewhereUser, storedTestsPassword(owner, kTestsPassword)});
        const int objects =
            owner.scalar(QStringLiteral("SELECT MAX(ObjectId) FROM sec_RightsObjects"), {}, 0)
                .toInt();
        login::writeRightsLetters(owner, kElsewhereUser, QString(objects, QLatin1Char('Q')));
    });
    if (login::checkLogin(connection, QStringLiteral("elsewhere"), kTestsPassword).userCode !=
        kElsewhereUser)
        throw db::DbError(QStringLiteral("Another workstation of the tests could not log on."),
                          QString());
}

namespace {

std::map<QString, std::unique_ptr<db::Connection>>& setUpConnections() {
    static std::map<QString, std::unique_ptr<db::Connection>> held;
    return held;
}

} // namespace

db::Connection& setUpConnection(db::Connection& connection) {
    if (connection.engine() != db::Engine::PostgreSQL)
        return connection;
    if (connection.settings().user == ownerRole())
        return connection;
    std::unique_ptr<db::Connection>& held = setUpConnections()[connection.settings().database];
    if (!held || !held->isOpen())
        held = connectAsOwner(connection);
    return *held;
}

void closeSetUpConnections() {
    setUpConnections().clear();
}

void prepareLogOn(db::Connection& owner) {
    if (owner.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_RightsObjects")).toInt() == 0)
        login::rebuildRightsObjects(owner, menu::mainMenuItems());
    owner.execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = 1"));
    owner.execute(
        QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (1, ?)"),
        {storedTestsPassword(owner, kTestsPassword)});
}

void logOnForTests(db::Connection& connection) {
    if (connection.engine() != db::Engine::PostgreSQL ||
        connection.settings().user != workstationsRole())
        return;
    // One log-on at a time: an answer counts as a wrong one until it is judged, so that
    // workstations of one address logging the same user on at once could make each other wait.
    static QMutex oneAtATime;
    const QMutexLocker locked(&oneAtATime);
    const auto loggedOn = [&connection] {
        try {
            return login::checkLogin(connection, QStringLiteral("admin"), kTestsPassword).check ==
                   login::LoginCheck::Accepted;
        } catch (const std::exception&) {
            return false; // the administrator has no password yet
        }
    };
    if (loggedOn())
        return;
    // A database a case built itself, or one of an earlier version: a database of the delivered
    // version is made as its first log-on and the server's preparation leave it (the rights
    // objects of the program's menu, the administrator's password); an earlier one has no gates.
    bool current = true;
    asOwner(connection, [&current](db::Connection& owner) {
        current =
            db::storedSchemaVersion(owner) == db::SchemaLoader::deliveredVersion(databaseDir());
        if (current)
            prepareLogOn(owner);
    });
    if (current && !loggedOn())
        throw db::DbError(QStringLiteral("The tests' administrator could not log on."), QString());
}

void logOnAsTheCasesUser(db::Connection& connection) {
    if (const qint64 user = login::LoginManager::instance().UserCode(); user > 0)
        logOnAs(connection, user);
    else
        logOnForTests(connection);
}

std::unique_ptr<db::Connection> connectAsOwner(const db::Connection& connection) {
    return connectAs(connection, ownerRole());
}

void asOwner(db::Connection& connection, const std::function<void(db::Connection&)>& setUp) {
    if (connection.engine() != db::Engine::PostgreSQL) {
        setUp(connection);
        return;
    }
    // The case's own set-up connection on the main thread; another thread's a connection of its
    // own.
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        setUp(setUpConnection(connection));
        return;
    }
    setUp(*connectAsOwner(connection));
}

db::RestoreOutcome restoreAsOwner(db::Connection& connection, const QString& file,
                                  db::RestoreOptions options) {
    options.owner = ownerLogin();
    return db::restoreDatabase(connection, file, options);
}

namespace {

// The stored form of `password` for the engine of `connection` (its verifier on PostgreSQL, its
// hash on SQLite), made once in a run: the form is slow to make on purpose, and a stored form
// verifies its password for any employee of any database of that engine.
QString storedTestsPassword(const db::Connection& connection, const QString& password) {
    static QMutex guard;
    static QHash<QString, QString> made;
    const QMutexLocker locked(&guard);
    const QString key =
        QString::number(static_cast<int>(connection.engine())) + QLatin1Char(':') + password;
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, login::storedPasswordFor(connection, password));
    return it.value();
}

} // namespace

void logOnAs(db::Connection& connection, qint64 code, const QString& known) {
    const QString password = known.isEmpty() ? kTestsPassword : known;
    QString name;
    asOwner(connection, [&](db::Connection& owner) {
        db::RecordSet employee = owner.query(
            QStringLiteral("SELECT LoginName FROM Employees WHERE EmployeeCode = ?"), {code});
        // Whoever logs on is an employee: a case's user code that names none is given one, under
        // a key far from those the case gives its own employees.
        if (employee.recordCount() == 0)
            owner.execute(QStringLiteral("INSERT INTO Employees (EmployeeID, EmployeeCode, "
                                         "EmployeeName) SELECT COALESCE(MAX(EmployeeID), 0) + "
                                         "1000, ?, ? FROM Employees"),
                          {code, QStringLiteral("Tests' User %1").arg(code)});
        else
            name = employee.text(QStringLiteral("LoginName")).trimmed();
        if (name.isEmpty()) {
            name = QStringLiteral("tests' user %1").arg(code);
            owner.execute(
                QStringLiteral("UPDATE Employees SET LoginName = ? WHERE EmployeeCode = ?"),
                {name, code});
        }
        if (!known.isEmpty())
            return;
        // Written only where he holds anything but the tests' password (one row of it).
        const QString wanted = storedTestsPassword(owner, password);
        db::RecordSet held = owner.query(
            QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = ?"), {code});
        if (held.recordCount() == 1 && held.value(QStringLiteral("Password")).toString() == wanted)
            return;
        owner.execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = ?"), {code});
        owner.execute(
            QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (?, ?)"),
            {code, wanted});
    });
    const login::LoginResult logged = login::checkLogin(connection, name, password);
    if (logged.check != login::LoginCheck::Accepted || logged.userCode != code)
        throw db::DbError(
            QStringLiteral("The employee %1 (%2) could not log on.").arg(code).arg(name),
            QString());
}

bool usingPostgres() {
    return !pgText().trimmed().isEmpty();
}

QString databaseDir() {
    const QString overridden = qEnvironmentVariable("HOSPITAL_TEST_DATABASE_DIR");
    return overridden.isEmpty() ? db::SchemaLoader::defaultDatabaseDir() : overridden;
}

void prepareTemplate() {
    if (usingPostgres())
        preparePostgresTemplate();
    else
        buildSqliteTemplate(true);
}

std::unique_ptr<db::Connection> openFreshDatabase() {
    return openNew(true);
}

std::unique_ptr<db::Connection> openEmptyDatabase() {
    return openNew(false);
}

std::unique_ptr<db::Connection> openDatabaseBeforeVersions() {
    return openDatabaseOfVersion(0);
}

std::unique_ptr<db::Connection> openDatabaseOfVersion(int version) {
    const QString delivered = databaseDir();
    std::unique_ptr<db::Connection> c;
    const QTemporaryDir files;
    const QString dir = version == db::SchemaLoader::deliveredVersion(delivered)
                            ? delivered
                            : databaseFilesOfVersion(version, files);
    // Built by the owner, and the workstations' role given its rights, as the server wizard of
    // that version built it.
    c = openNew(false);
    db::SchemaLoader::load(*c, dir);
    if (c->engine() == db::Engine::PostgreSQL)
        db::grantWorkstationRights(*c, workstationsRole());
    return c;
}

void setBackupDeviceIn(db::Connection& c, const QTemporaryDir& folder) {
    c.execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, PhysicalPath) "
                             "VALUES ('Hospitalbk', 'disk', ?)"),
              {folder.filePath(QStringLiteral("Hospitalbk.BAK"))});
    c.execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
}

QString databaseFilesOfVersion(int version, const QTemporaryDir& into) {
    return filesOfVersion(databaseDir(), version, into);
}

void dropDatabase(std::unique_ptr<db::Connection> connection) {
    if (!connection)
        return;
    const db::ConnectionSettings s = connection->settings();
    // A leased database stays for the next test, and so does its connection.
    if (s.engine == db::Engine::PostgreSQL && giveBack(connection))
        return;
    connection->close();
    connection.reset();
    if (s.engine == db::Engine::SQLite) {
        QFile::remove(s.database);
        return;
    }
    try {
        auto server = openOrFail(pgServer());
        db::dropPostgresDatabase(*server, s.database);
    } catch (const db::DbError&) {
        // The throwaway cluster is removed after the run anyway.
    }
}

void DatabaseTest::SetUp() {
    ASSERT_TRUE(settingsDir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    messages_ = std::make_unique<ui::ScriptedMessages>();
    try {
        connection_ = openDatabase();
    } catch (const db::DbError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.sql().left(500).toStdString();
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    db::gConnection = connection_.get();
}

db::Connection& DatabaseTest::owner() {
    return setUpConnection(*connection_);
}

void DatabaseTest::TearDown() {
    // The cases of a program run one after the other in one process: a session a case handed
    // to the login component must not outlive its connection into the next case.
    login::LoginManager::instance().SetSession(nullptr, 0, QString());
    db::gConnection = nullptr;
    closeSetUpConnections();
    closeDatabase(std::move(connection_));
    messages_.reset();
}

} // namespace testsupport
