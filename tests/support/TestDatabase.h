#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// True when HOSPITAL_TEST_PG names a PostgreSQL server ("host=... port=... user=...") for the
// tests; they run on SQLite otherwise.
bool usingPostgres();

// The delivered database files the tests build from.
QString databaseDir();

// A brand-new database with the whole delivered schema and seed, on the engine the environment
// chooses. SQLite: a copy of a template file built once per test program; PostgreSQL: a copy of
// a template database built once per schema version.
std::unique_ptr<db::Connection> openFreshDatabase();
// A brand-new database with nothing in it, on the same engine.
std::unique_ptr<db::Connection> openEmptyDatabase();
// Removes a database that openFreshDatabase / openEmptyDatabase made.
void dropDatabase(std::unique_ptr<db::Connection> connection);

// The fixture of every test that touches the database or a window: a fresh database set as
// db::gConnection, the message-box stand-in, and per-workstation options in a temporary place.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& conn() { return *connection_; }
    ui::ScriptedMessages& messages() { return *messages_; }

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<ui::ScriptedMessages> messages_;
    QTemporaryDir settingsDir_;
};

} // namespace testsupport
