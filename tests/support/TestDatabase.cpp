#include "TestDatabase.h"

#include "platform/db/SchemaLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <atomic>
#include <unistd.h>

namespace testsupport {

namespace {

std::atomic<int> gCounter{0};

QString pgText() { return qEnvironmentVariable("HOSPITAL_TEST_PG"); }

db::ConnectionSettings pgServer() {
    db::ConnectionSettings s = db::ConnectionSettings::fromPostgresText(pgText());
    if (s.database.isEmpty())
        s.database = QStringLiteral("postgres");
    return s;
}

std::unique_ptr<db::Connection> openOrFail(const db::ConnectionSettings& s) {
    auto c = std::make_unique<db::Connection>();
    if (!c->open(s))
        throw db::DbError(QStringLiteral("Cannot open the test database: %1").arg(c->lastError()),
                          QString());
    return c;
}

// The SQLite template: built once per test program in a temporary folder.
QString sqliteTemplate() {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString file = dir.filePath(QStringLiteral("template.db"));
        db::ConnectionSettings s;
        s.engine = db::Engine::SQLite;
        s.database = file;
        {
            auto c = openOrFail(s);
            db::SchemaLoader::load(*c, databaseDir());
        }
        path = file;
    }
    return path;
}

QTemporaryDir& sqliteFolder() {
    static QTemporaryDir dir;
    return dir;
}

QString newName(const char* prefix) {
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(++gCounter);
}

// The PostgreSQL template for the current schema files, built by the first test program that
// needs it; an advisory lock keeps programs running side by side from building it twice.
QString postgresTemplate() {
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString wanted =
        QStringLiteral("mv_tmpl_") + QString::fromLatin1(db::SchemaLoader::contentHash(databaseDir()).left(16));
    auto server = openOrFail(pgServer());
    server->execute(QStringLiteral("SELECT pg_advisory_lock(724201)"));
    try {
        if (!db::postgresDatabaseExists(*server, wanted)) {
            const QString building = newName("mv_build");
            db::createPostgresDatabase(*server, building);
            {
                db::ConnectionSettings s = pgServer();
                s.database = building;
                auto c = openOrFail(s);
                db::SchemaLoader::load(*c, databaseDir());
            }
            server->execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, wanted));
        }
    } catch (...) {
        server->execute(QStringLiteral("SELECT pg_advisory_unlock(724201)"));
        throw;
    }
    server->execute(QStringLiteral("SELECT pg_advisory_unlock(724201)"));
    name = wanted;
    return name;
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
    const QString tmpl = withSchema ? postgresTemplate() : QString();
    const QString name = newName("mv_test");
    {
        auto server = openOrFail(pgServer());
        db::createPostgresDatabase(*server, name, tmpl);
    }
    db::ConnectionSettings s = pgServer();
    s.database = name;
    return openOrFail(s);
}

} // namespace

bool usingPostgres() { return !pgText().trimmed().isEmpty(); }

QString databaseDir() {
    const QString overridden = qEnvironmentVariable("HOSPITAL_TEST_DATABASE_DIR");
    return overridden.isEmpty() ? db::SchemaLoader::defaultDatabaseDir() : overridden;
}

std::unique_ptr<db::Connection> openFreshDatabase() { return openNew(true); }

std::unique_ptr<db::Connection> openEmptyDatabase() { return openNew(false); }

void dropDatabase(std::unique_ptr<db::Connection> connection) {
    if (!connection)
        return;
    const db::ConnectionSettings s = connection->settings();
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
        connection_ = openFreshDatabase();
    } catch (const db::DbError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.sql().left(500).toStdString();
    }
    db::gConnection = connection_.get();
}

void DatabaseTest::TearDown() {
    db::gConnection = nullptr;
    dropDatabase(std::move(connection_));
    messages_.reset();
}

} // namespace testsupport
