#pragma once

// What the benchmark programs share: the machine's load beside their figures, and a throwaway
// PostgreSQL database on the server named by HOSPITAL_BENCH_PG.

#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/WorkstationRights.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The load average over 1, 5 and 15 minutes, as /proc/loadavg gives it.
inline QString machineLoad() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll())
        .split(QLatin1Char(' '))
        .mid(0, 3)
        .join(QLatin1Char(' '));
}

[[noreturn]] inline void fail(const char* program, const QString& what) {
    std::fprintf(stderr, "%s: %s\n", program, qPrintable(what));
    std::exit(1);
}

// Hands Google Benchmark the command-line arguments that `own` does not take: `own` sees each
// argument and returns true for an option of the program's own. False when an argument is
// unknown to both (Google Benchmark has said which).
template <typename Own> bool initialize(int argc, char** argv, Own own) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i == 0 || !own(QString::fromLocal8Bit(argv[i])))
            args.push_back(argv[i]);
    }
    int benchArgc = static_cast<int>(args.size());
    benchmark::Initialize(&benchArgc, args.data());
    return !benchmark::ReportUnrecognizedArguments(benchArgc, args.data());
}

// Runs `run` on a connection to a new SQLite database `fileName` in a temporary folder, removed
// afterwards.
template <typename Run>
void onScratchSqlite(const char* program, const QString& fileName, Run run) {
    QTemporaryDir dir;
    db::ConnectionSettings settings;
    settings.engine = db::Engine::SQLite;
    settings.database = dir.filePath(fileName);
    db::Connection conn;
    if (!conn.open(settings))
        fail(program, conn.lastError());
    run(conn);
}

// Runs `run` on a connection to a new database named after `program` and this process on the
// server of HOSPITAL_BENCH_PG, and drops it afterwards unless `keep` (it is dropped when the run
// fails in the database as well). Says so when no server is named.
// The server of HOSPITAL_BENCH_PG (its database "postgres" unless it names one); none, and
// saying so, when no server is named.
inline std::optional<db::ConnectionSettings> benchServer() {
    const QString pg = qEnvironmentVariable("HOSPITAL_BENCH_PG");
    if (pg.trimmed().isEmpty()) {
        std::printf("PostgreSQL: not measured (set HOSPITAL_BENCH_PG to a server)\n");
        return std::nullopt;
    }
    db::ConnectionSettings serverSettings = db::ConnectionSettings::fromPostgresText(pg);
    if (serverSettings.database.isEmpty())
        serverSettings.database = QStringLiteral("postgres");
    return serverSettings;
}

template <typename Run> void onScratchPostgres(const char* program, bool keep, Run run) {
    const std::optional<db::ConnectionSettings> found = benchServer();
    if (!found)
        return;
    const db::ConnectionSettings& serverSettings = *found;
    db::Connection server;
    if (!server.open(serverSettings))
        fail(program, server.lastError());
    const QString name = QStringLiteral("mv_%1_%2")
                             .arg(QLatin1String(program))
                             .arg(QCoreApplication::applicationPid());
    db::createPostgresDatabase(server, name);
    try {
        db::ConnectionSettings s = serverSettings;
        s.database = name;
        db::Connection conn;
        if (!conn.open(s))
            fail(program, conn.lastError());
        run(conn);
    } catch (const db::DbError& e) {
        db::dropPostgresDatabase(server, name);
        fail(program, e.message());
    }
    if (keep)
        std::printf("PostgreSQL: kept the database %s\n", qPrintable(name));
    else
        db::dropPostgresDatabase(server, name);
}

// PostgreSQL: how a workstation logs in to the bench's database (that of `conn`, a connection of
// the login that made it and its schema): as the workstations' role, made (when missing) and
// given its rights there as the server wizard gives them, so that what a workstation's save costs
// is timed with its statements passing the server's gates, as the role's always do.
inline db::ConnectionSettings workstationSettings(db::Connection& conn) {
    const QString role = QStringLiteral("mv_bench_workstation");
    db::makeProgramRole(conn, role);
    db::executeFormatted(conn, QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I"),
                         {conn.settings().database, role});
    db::executeFormatted(conn, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I"), {role});
    db::grantWorkstationRights(conn, role);
    db::ConnectionSettings s = conn.settings();
    s.user = role;
    return s;
}

// Multi-row INSERTs through the connection, a few hundred rows per statement: `head` names the
// table and its columns, each row gives `columns` values; what is left is written on flush.
class Rows {
public:
    Rows(db::Connection& conn, QString head, int columns)
        : conn_(conn), head_(std::move(head)), columns_(columns) {}
    ~Rows() { flush(); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    void add(const QVariantList& row) {
        values_ << row;
        if (values_.size() >= columns_ * 200)
            flush();
    }
    void flush() {
        if (values_.isEmpty())
            return;
        const QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns_ - 1) +
                            QStringLiteral("?)");
        QStringList all;
        for (qsizetype i = 0; i < values_.size() / columns_; ++i)
            all << one;
        conn_.execute(head_ + QStringLiteral(" VALUES ") + all.join(QStringLiteral(", ")), values_);
        values_.clear();
    }

private:
    db::Connection& conn_;
    QString head_;
    int columns_;
    QVariantList values_;
};

// The console's report, collecting each benchmark's median for the closing summary.
class Medians : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians.emplace_back(r.run_name.function_name, r.GetAdjustedRealTime());
    }
    std::vector<std::pair<std::string, double>> medians; // milliseconds
};

// Runs the benchmarks registered so far into `medians`, then forgets them.
inline void runRegistered(Medians& medians) {
    benchmark::RunSpecifiedBenchmarks(&medians);
    benchmark::ClearRegisteredBenchmarks();
}

// The closing summary: each median, and the machine's load at the end.
inline void printMedians(const Medians& figures) {
    std::printf("\nMedians (ms):\n");
    for (const auto& [name, ms] : figures.medians)
        std::printf("  %-80s %9.3f\n", name.c_str(), ms);
    std::printf("\nLoad average at the end: %s\n", qPrintable(machineLoad()));
}

// The round-trip delays (ms) at which the benches measure PostgreSQL through their delaying
// proxy (DelayProxy.h): --delays=0,1,5 by default, the server's own machine, a LAN and another
// building.
inline QList<double>& roundTripDelays() {
    static QList<double> delays{0, 1, 5};
    return delays;
}

// Takes `--delays=A,B,...` into roundTripDelays(); false for any other argument.
inline bool takeDelays(const char* program, const QString& a) {
    if (!a.startsWith(QLatin1String("--delays=")))
        return false;
    QList<double> delays;
    for (const QString& part : a.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double ms = part.toDouble(&ok);
        if (!ok || ms < 0)
            fail(program, QStringLiteral("--delays takes milliseconds, as --delays=0,1,5"));
        delays << ms;
    }
    roundTripDelays() = delays;
    return true;
}

// The median of `runs` (ms).
inline double medianOf(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs.empty() ? 0.0 : runs[runs.size() / 2];
}

// Hands Google Benchmark its arguments, taking `--movements=N` (at least 12) into `movements`.
inline bool initializeWithMovements(const char* program, int argc, char** argv, int& movements) {
    return initialize(argc, argv, [program, &movements](const QString& a) {
        if (takeDelays(program, a))
            return true;
        if (!a.startsWith(QLatin1String("--movements=")))
            return false;
        movements = a.mid(12).toInt();
        if (movements < 12)
            fail(program, QStringLiteral("--movements takes a whole number of at least 12"));
        return true;
    });
}

// The main of a benchmark over the stock movements: takes `--movements=N` (100,000 by default),
// runs `run(figures, connection, movements)` on a scratch SQLite file `fileName` and then on a
// scratch PostgreSQL database, and prints the medians. The program's exit status.
template <typename Run>
int runOnMovements(const char* program, const QString& fileName, int argc, char** argv, Run run) {
    int movements = 100000;
    if (!initializeWithMovements(program, argc, argv, movements))
        return 1;
    Medians figures;
    onScratchSqlite(program, fileName,
                    [&](db::Connection& conn) { run(figures, conn, movements); });
    onScratchPostgres(program, false, [&](db::Connection& conn) { run(figures, conn, movements); });
    printMedians(figures);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
