// The log-on a clerk waits for at the login window: the check of his name and password at the
// program's own Argon2id cost, then what the window runs after it (the rights of a first use, in
// a Save transaction), on SQLite and (when a server is named) on PostgreSQL. Each iteration logs
// the same user on again over one connection, as a log-off and a new log-on do.
//
//   bench_login [Google Benchmark flags]
//   HOSPITAL_BENCH_PG="host=<socket folder or host> port=<port> user=<role> dbname=<database>"
//   bench_login
//
// On PostgreSQL the counter round_trips is how many times a log-on waited for the server: the
// messages that end a request (a simple query, or a Sync of the extended protocol) the
// workstation sent, read from libpq's trace of the connection.

#include "BenchSupport.h"
#include "Composition.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <cstdio>

namespace {

const QString kLoginName = QStringLiteral("clerk");
const QString kPassword = QStringLiteral("clerk's password");

[[noreturn]] void fail(const QString& what) {
    bench::fail("bench_login", what);
}

// The delivered database with the rights objects of the program's menu, the administrator's
// rights and a clerk with a password, as a database in use holds them.
void prepare(db::Connection& conn) {
    db::SchemaLoader::load(conn, db::SchemaLoader::defaultDatabaseDir());
    db::Transaction t(conn);
    login::prepareFirstUse(conn, login::kAdministratorCode, &menu::mainMenuItems());
    conn.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, LoginName) "
                                "VALUES (2, 'Clerk', ?)"),
                 {kLoginName});
    login::storeRights(conn, login::kAdministratorCode, 2, QStringLiteral("N"));
    if (!login::storePassword(conn, login::kAdministratorCode, 2, kPassword))
        fail(QStringLiteral("the clerk's password could not be stored"));
    t.commit();
}

// One log-on as the login window runs it.
void logOn(db::Connection& conn) {
    const login::LoginResult r = login::checkLogin(conn, kLoginName, kPassword);
    if (r.check != login::LoginCheck::Accepted)
        fail(QStringLiteral("the clerk's log-on was refused"));
    db::Transaction t(conn, db::Transaction::Save);
    login::prepareFirstUse(conn, r.userCode, &menu::mainMenuItems());
    t.commit();
}

// The requests a PostgreSQL connection sent while `run` ran, from libpq's trace.
template <typename Run> int roundTrips(db::Connection& conn, Run run) {
    auto* pg = static_cast<PGconn*>(conn.nativeHandle());
    QTemporaryFile file;
    if (!pg || !file.open())
        fail(QStringLiteral("the connection cannot be traced"));
    FILE* trace = std::fopen(QFile::encodeName(file.fileName()).constData(), "w");
    if (!trace)
        fail(QStringLiteral("the trace file cannot be written"));
    PQtrace(pg, trace);
    PQsetTraceFlags(pg, PQTRACE_SUPPRESS_TIMESTAMPS);
    run();
    PQuntrace(pg);
    std::fclose(trace);
    int requests = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 3 && fields[0] == "F" && (fields[2] == "Query" || fields[2] == "Sync"))
            ++requests;
    }
    return requests;
}

void runEngine(bench::Medians& figures, db::Connection& conn, const std::string& engine) {
    prepare(conn);
    logOn(conn); // the statements prepared once per connection
    const bool postgres = conn.engine() == db::Engine::PostgreSQL;
    const int trips = postgres ? roundTrips(conn, [&] { logOn(conn); }) : 0;
    benchmark::RegisterBenchmark((engine + ": log on").c_str(),
                                 [&conn, postgres, trips](benchmark::State& state) {
                                     for (auto _ : state)
                                         logOn(conn);
                                     if (postgres)
                                         state.counters["round_trips"] = trips;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    bench::runRegistered(figures);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    if (!bench::initialize(argc, argv, [](const QString&) { return false; }))
        return 1;
    std::printf("Load average at the start: %s\n", qPrintable(bench::machineLoad()));
    bench::Medians figures;
    bench::onScratchSqlite("bench_login", QStringLiteral("login.db"),
                           [&](db::Connection& conn) { runEngine(figures, conn, "SQLite"); });
    bench::onScratchPostgres("bench_login", false,
                             [&](db::Connection& conn) { runEngine(figures, conn, "PostgreSQL"); });
    bench::printMedians(figures);
    benchmark::Shutdown();
    return 0;
}
