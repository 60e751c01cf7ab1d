// The all products stock report over a busy stock: 2,000 products with their openings in a closed
// session and the current one, and 100,000 movements of every kind spread over both sessions (a
// document each), on SQLite and (when a server is named) on PostgreSQL. Times styles A (valued
// at cost) and B (by quantity) as the window runs them, through the db layer into a RecordSet:
// with the current session chosen over a month within it, and with no session over both
// sessions. Each statement's rows are checked to be one per product. The machine's load is
// printed beside the figures.
//
//   bench_stock [--movements=N] [Google Benchmark flags]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_stock

#include "BenchSupport.h"
#include "Composition.h"
#include "inventory_reports/frm_rpt_ProductWiseStockReport.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using inventory_reports::StockStyle;

[[noreturn]] void fail(const QString& what) {
    bench::fail("bench_stock", what);
}

constexpr int kProducts = 2000;
constexpr int kClosedSession = 1;
constexpr int kSession = 2;
const QDate kClosedFrom(2023, 7, 1);
const QDate kSessionFrom(2024, 7, 1);
const char* const kTypes[] = {"SALES", "PURCHASE", "SRETURN", "PRETURN", "ISSUE", "RECEIVE"};

void build(db::Connection& conn, int movements) {
    std::mt19937 rng(20240701);
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, "
                                "SessionTo, CurrentSession) "
                                "VALUES (?, '2023', ?, ?, 0), (?, '2024', ?, ?, 1)"),
                 {kClosedSession, kClosedFrom, kSessionFrom.addDays(-1), kSession, kSessionFrom,
                  kSessionFrom.addYears(1).addDays(-1)});
    {
        bench::Rows products(
            conn,
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, "
                           "UnitPrice, SalePrice, ReOrder)"),
            6);
        bench::Rows openings(
            conn,
            QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, "
                           "StockOut, StockRate, StockAmount)"),
            7);
        for (int p = 1; p <= kProducts; ++p) {
            products.add({p, p, QStringLiteral("Product %1").arg(p), 10.0, 12.5, 50.0});
            for (int session : {kClosedSession, kSession})
                openings.add({session, p, 500.0, 500.0, 0.0, 10.0, 5000.0});
        }
    }
    std::uniform_int_distribution<int> quantity(1, 20), cents(100, 5000), day(0, 364),
        product(1, kProducts);
    bench::Rows headers(
        conn,
        QStringLiteral("INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, SessionID, "
                       "BusinessUnitID, Type, TotalAmount)"),
        7);
    bench::Rows stock(
        conn,
        QStringLiteral(
            "INSERT INTO data_StockInfo (StockDate, SessionID, DailyBalancesID, ProductID, "
            "StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, Type)"),
        11);
    for (int i = 0; i < movements; ++i) {
        const int session = i % 2 ? kSession : kClosedSession;
        const QString type = QLatin1String(kTypes[(i / 2) % 6]);
        const bool in = type == QLatin1String("PURCHASE") || type == QLatin1String("SRETURN") ||
                        type == QLatin1String("RECEIVE");
        const QDate date = (session == kSession ? kSessionFrom : kClosedFrom).addDays(day(rng));
        const double q = quantity(rng);
        const double rate = cents(rng) / 100.0;
        const qint64 id = i + 1;
        headers.add({id, id, date, session, 1, type, q * rate});
        stock.add({date, session, 0, product(rng), in ? q : 0.0, in ? 0.0 : q, rate,
                   in ? q * rate : 0.0, in ? 0.0 : q * rate, id, type});
    }
    headers.flush();
    stock.flush();
    t.commit();
}

struct Case {
    const char* name;
    StockStyle style;
    inventory_reports::StockReportChoices choices;
};

void registerReads(db::Connection& c, const std::string& prefix) {
    const QDate monthFrom = kSessionFrom.addMonths(6);
    const std::vector<Case> cases{
        {"style A, the session, a month",
         StockStyle::ReportA,
         {.filter = {.from = monthFrom,
                     .to = monthFrom.addMonths(1).addDays(-1),
                     .session = kSession}}},
        {"style B, the session, a month",
         StockStyle::ReportB,
         {.filter = {.from = monthFrom,
                     .to = monthFrom.addMonths(1).addDays(-1),
                     .session = kSession}}},
        {"style A, no session, from a day of the current one",
         StockStyle::ReportA,
         {.filter = {.from = monthFrom, .to = monthFrom.addMonths(1).addDays(-1)}}},
        {"style B, no session, from a day of the current one",
         StockStyle::ReportB,
         {.filter = {.from = monthFrom, .to = monthFrom.addMonths(1).addDays(-1)}}},
    };
    for (const Case& k : cases) {
        const db::Statement s =
            inventory_reports::StockReportStatement(k.style, k.choices, c.engine());
        if (const int rows = c.query(s).recordCount(); rows != kProducts)
            fail(QStringLiteral("%1: %2 rows, not one per product")
                     .arg(QLatin1String(k.name))
                     .arg(rows));
        benchmark::RegisterBenchmark((prefix + k.name).c_str(),
                                     [&c, s](benchmark::State& state) {
                                         for (auto _ : state) {
                                             db::RecordSet rows = c.query(s);
                                             benchmark::DoNotOptimize(rows.recordCount());
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
}

void runEngine(bench::Medians& figures, db::Connection& conn, int movements) {
    db::SchemaLoader::load(conn, db::SchemaLoader::defaultDatabaseDir());
    const std::string engine = db::engineName(conn.engine()).toStdString();
    QElapsedTimer timer;
    timer.start();
    build(conn, movements);
    std::printf("%s: %d products and %d movements built in %.1f s\n", engine.c_str(), kProducts,
                movements, timer.elapsed() / 1000.0);
    conn.execute(conn.engine() == db::Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE")
                                                         : QStringLiteral("ANALYZE"));
    conn.clearPreparedStatements();
    std::printf("%s: load average %s\n", engine.c_str(), qPrintable(bench::machineLoad()));
    // The report's statement is made as the window makes it, from the program's connection.
    db::gConnection = &conn;
    registerReads(conn, engine + "/");
    bench::runRegistered(figures);
    db::gConnection = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    return bench::runOnMovements("bench_stock", QStringLiteral("stock_report.db"), argc, argv,
                                 runEngine);
}
