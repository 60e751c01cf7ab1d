#pragma once

#include "QtPrinters.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace testsupport {

// True when HOSPITAL_TEST_PG names a PostgreSQL server ("host=... port=... user=...") for the
// tests; they run on SQLite otherwise.
bool usingPostgres();

// The delivered database files the tests build from.
QString databaseDir();

// Builds the template database of a test run (the CTest fixture MedivaneTemplate, before every
// test): on SQLite a file in the build folder, on PostgreSQL a database of the server. Both hold
// the delivered schema and seed; a test program run without the fixture builds what is missing.
void prepareTemplate();

// A database with the whole delivered schema and seed and nothing else, on the engine the
// environment chooses. SQLite: a copy of the template file; PostgreSQL: a database of a pool of
// copies of the template, leased to this test and reset to the template's rows.
std::unique_ptr<db::Connection> openFreshDatabase();
// A brand-new database with nothing in it, on the same engine.
std::unique_ptr<db::Connection> openEmptyDatabase();
// A database as the program made it before the schema's versions were recorded (schema version
// 0): built from the delivered files of that time, kept in tests/database/before-versions, on the
// same engine. Removed with dropDatabase.
std::unique_ptr<db::Connection> openDatabaseBeforeVersions();
// A database as the program of schema version `version` made it (0 up to the delivered version),
// built from the delivered files of that version: those of tests/database/before-versions with
// the files each later version changed (tests/database/versions/N) in their place, the delivered
// files themselves for the delivered version. On the same engine; removed with dropDatabase.
std::unique_ptr<db::Connection> openDatabaseOfVersion(int version);
// The folder of the delivered files of schema version `version` (below the delivered one) put
// together in `into`, as openDatabaseOfVersion builds from: the server wizard's database folder
// of a program of that version. Throws DbError.
QString databaseFilesOfVersion(int version, const QTemporaryDir& into);
// Removes a database that openEmptyDatabase made, or gives a leased one back to the pool.
void dropDatabase(std::unique_ptr<db::Connection> connection);

// The fixture of every test that touches the database or a window: a fresh database set as
// db::gConnection, the message-box stand-in, and per-workstation options in a temporary place.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The test's database: openFreshDatabase(), or another server's (a fixture of a server the
    // test may restart), and where it goes when the test ends.
    virtual std::unique_ptr<db::Connection> openDatabase() { return openFreshDatabase(); }
    virtual void closeDatabase(std::unique_ptr<db::Connection> connection) {
        dropDatabase(std::move(connection));
    }

    db::Connection& conn() { return *connection_; }
    ui::ScriptedMessages& messages() { return *messages_; }
    // What a COUNT query counts, and the vouchers and voucher lines stored.
    int count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toInt();
    }
    int vouchers() { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")); }
    int voucherLines() { return count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")); }

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<ui::ScriptedMessages> messages_;
    QTemporaryDir settingsDir_;
};

} // namespace testsupport
