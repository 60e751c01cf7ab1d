// The stock look-ups over a busy product: 1,000 products, a closed session and the current one,
// and one product with 100,000 movements in the current session (one line of a document each,
// beside a line of another product), on SQLite and (when a server is named) on PostgreSQL.
// Measures what the document windows and the product ledger ask all day: the stock of the busy
// product over the whole session and before a date in the middle of it, its stock value before
// that date, its average rate in the session, the stock of a quiet product, a document found by
// its number, the busy product's last purchase rate and last purchase document (the look-ups of
// the stock vouchers and the last-rate windows), and one document's stock rows written again
// (cleared and two rows added, in a transaction that is rolled back). Each read once before the
// engine has statistics and once after ANALYZE (on PostgreSQL VACUUM ANALYZE, as its autovacuum
// would have run on a live server). The figures are compared with the sums the build kept first.
// The machine's load is printed beside them.
//
//   bench_inventory_master [--movements=N] [Google Benchmark flags]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_inventory_master

#include "BenchSupport.h"
#include "Composition.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/StockVouchers.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "stock/ProductLastRateForm.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace inventory_master;

[[noreturn]] void fail(const QString& what) {
    bench::fail("bench_inventory_master", what);
}

constexpr int kProducts = 1000;
constexpr int kClosedSession = 1;
constexpr int kSession = 2;
const char* const kTypes[] = {"SALES", "PURCHASE", "SRETURN", "PRETURN", "ISSUE", "RECEIVE"};

bool movesIn(const QString& type) {
    return type == QLatin1String("PURCHASE") || type == QLatin1String("SRETURN") ||
           type == QLatin1String("RECEIVE");
}

// What the benchmarks ask about, and the answers the build kept (in ten-thousandths).
struct Stock {
    db::Connection* conn = nullptr;
    qint64 busy = 0;
    qint64 quiet = 0;
    QDate sessionFrom;
    QDate middle;
    qint64 quantityAll = 0;
    qint64 quantityBefore = 0;
    qint64 valueBefore = 0;
    qint64 sampleNumber = 0;
    QString sampleType;
    qint64 sampleDocument = 0;
};

qint64 tenThousandths(double v) {
    return std::llround(v * 10000.0);
}

// The products with their opening rows in both sessions; then in each session documents of
// every kind, each with a line of the busy product (the current session only) and a line of
// another product, and their stock rows.
Stock build(db::Connection& conn, int movements) {
    Stock s;
    s.conn = &conn;
    s.sessionFrom = QDate(2024, 7, 1);
    s.middle = s.sessionFrom.addDays(182);
    std::mt19937 rng(20240701);
    db::Transaction t(conn);
    {
        bench::Rows products(
            conn,
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, "
                           "UnitPrice, SalePrice)"),
            5);
        bench::Rows openings(
            conn,
            QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, "
                           "StockOut, StockRate, StockAmount)"),
            7);
        for (int p = 1; p <= kProducts; ++p) {
            products.add({p, p, QStringLiteral("Product %1").arg(p), 10.0, 12.5});
            for (int session : {kClosedSession, kSession})
                openings.add({session, p, 500.0, 500.0, 0.0, 10.0, 5000.0});
        }
    }
    s.busy = 1;
    s.quiet = kProducts;
    s.quantityAll = s.quantityBefore = tenThousandths(500);
    s.valueBefore = tenThousandths(5000);

    // Session by session: a document of the busy product's movement and one of the other products.
    std::uniform_int_distribution<int> quantity(1, 20), cents(100, 5000), day(0, 364),
        other(2, kProducts);
    qint64 salesId = 0;
    qint64 lineId = 0;
    std::map<QString, qint64> numbers;
    // Every document of the delivered walk-in party (1), so that the last-rate look-ups find one.
    bench::Rows headers(
        conn,
        QStringLiteral("INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, SessionID, "
                       "BusinessUnitID, Type, TotalAmount, GrossAmount, CashReceived, PartyID)"),
        10);
    bench::Rows lines(
        conn,
        QStringLiteral("INSERT INTO data_SalesDetail (SalesDetailID, SalesID, ProductID, Quantity, "
                       "UnitRate)"),
        5);
    bench::Rows stock(
        conn,
        QStringLiteral(
            "INSERT INTO data_StockInfo (StockDate, SessionID, DailyBalancesID, ProductID, "
            "StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, Type)"),
        11);
    for (int session : {kClosedSession, kSession}) {
        numbers.clear();
        const QDate from = session == kSession ? s.sessionFrom : s.sessionFrom.addYears(-1);
        const int documents = session == kSession ? movements : movements / 2;
        for (int i = 0; i < documents; ++i) {
            const QString type = QLatin1String(kTypes[i % 6]);
            const QDate date = from.addDays(day(rng));
            const qint64 id = ++salesId;
            const qint64 number = ++numbers[type];
            const bool in = movesIn(type);
            double total = 0;
            const qint64 products[] = {session == kSession ? s.busy : other(rng), other(rng)};
            for (qint64 p : products) {
                const double q = quantity(rng);
                const double rate = cents(rng) / 100.0;
                const double amount = q * rate;
                total += amount;
                lines.add({++lineId, id, p, q, rate});
                stock.add({date, session, 0, p, in ? q : 0.0, in ? 0.0 : q, rate, in ? amount : 0.0,
                           in ? 0.0 : amount, id, type});
                if (session == kSession && p == s.busy) {
                    const qint64 signedQ = tenThousandths(in ? q : -q);
                    s.quantityAll += signedQ;
                    if (date < s.middle) {
                        s.quantityBefore += signedQ;
                        s.valueBefore += tenThousandths(in ? amount : -amount);
                    }
                }
            }
            headers.add({id, number, date, session, 1, type, total, total, total, 1});
            if (session == kSession && i == documents / 2) {
                s.sampleNumber = number;
                s.sampleType = type;
                s.sampleDocument = id;
            }
        }
    }
    headers.flush();
    lines.flush();
    stock.flush();
    t.commit();
    return s;
}

void expectFigure(const char* what, const std::optional<double>& got, qint64 expected) {
    if (!got || tenThousandths(*got) != expected)
        fail(QStringLiteral("%1: %2, the build's sum is %3")
                 .arg(QLatin1String(what),
                      got ? QString::number(*got, 'f', 4) : QStringLiteral("no value"))
                 .arg(expected / 10000.0, 0, 'f', 4));
}

void check(const Stock& s) {
    expectFigure("stock over the whole session",
                 GetOpeningStockQty(*s.conn, kSession, s.busy, QDate(), true), s.quantityAll);
    expectFigure("stock before the middle",
                 GetOpeningStockQty(*s.conn, kSession, s.busy, s.middle, false), s.quantityBefore);
    expectFigure("stock value before the middle",
                 GetOpeningStockAmount(*s.conn, kSession, s.busy, s.middle, false), s.valueBefore);
    if (GetSalesIDByVoucherNo(*s.conn, s.sampleNumber, kSession, s.sampleType) != s.sampleDocument)
        fail(QStringLiteral("the sample document was not found by its number"));
}

template <typename Body> void add(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [body](benchmark::State& state) {
                                     for (auto _ : state)
                                         body();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

void registerReads(const Stock& s, const std::string& prefix) {
    db::Connection& c = *s.conn;
    add(prefix + "GetOpeningStockQty, busy product, whole session", [&c, s] {
        benchmark::DoNotOptimize(GetOpeningStockQty(c, kSession, s.busy, QDate(), true));
    });
    add(prefix + "GetOpeningStockQty, busy product, before the middle", [&c, s] {
        benchmark::DoNotOptimize(GetOpeningStockQty(c, kSession, s.busy, s.middle, false));
    });
    add(prefix + "GetOpeningStockAmount, busy product, before the middle", [&c, s] {
        benchmark::DoNotOptimize(GetOpeningStockAmount(c, kSession, s.busy, s.middle, false));
    });
    add(prefix + "GetAverageSaleRate, busy product",
        [&c, s] { benchmark::DoNotOptimize(GetAverageSaleRate(c, kSession, s.busy)); });
    add(prefix + "GetOpeningStockQty, quiet product, whole session", [&c, s] {
        benchmark::DoNotOptimize(GetOpeningStockQty(c, kSession, s.quiet, QDate(), true));
    });
    add(prefix + "the last purchase rate, busy product",
        [s] { benchmark::DoNotOptimize(inventory_posting::LastPurchaseRate(s.busy)); });
    add(prefix + "the last purchase document, busy product", [&c, s] {
        benchmark::DoNotOptimize(
            LastDocumentRate(c, s.busy, QStringLiteral("PURCHASE")).recordCount());
    });
    add(prefix + "GetSalesIDByVoucherNo", [&c, s] {
        benchmark::DoNotOptimize(GetSalesIDByVoucherNo(c, s.sampleNumber, kSession, s.sampleType));
    });
}

void registerWrites(const Stock& s, const std::string& prefix) {
    db::Connection& c = *s.conn;
    add(prefix + "a document's stock rows written again (rolled back)", [&c, s] {
        db::Transaction t(c);
        DeleteStockEntries(c, s.sampleDocument, kSession, s.sampleType);
        const bool in = movesIn(s.sampleType);
        AddStockEntry(c, s.middle, kSession, 0, s.busy, in, 3, 2.5, 7.5, s.sampleDocument,
                      s.sampleType);
        AddStockEntry(c, s.middle, kSession, 0, s.quiet, in, 1, 4, 4, s.sampleDocument,
                      s.sampleType);
        t.rollback();
    });
}

void runEngine(bench::Medians& figures, db::Connection& conn, int movements) {
    db::SchemaLoader::load(conn, db::SchemaLoader::defaultDatabaseDir());
    const std::string engine = db::engineName(conn.engine()).toStdString();
    QElapsedTimer timer;
    timer.start();
    const Stock s = build(conn, movements);
    db::gConnection = &conn;
    std::printf("%s: %d movements of the busy product and %d of other products built in %.1f s\n",
                engine.c_str(), movements, 2 * movements, timer.elapsed() / 1000.0);
    check(s);
    std::printf("%s: reads without statistics, load average %s\n", engine.c_str(),
                qPrintable(bench::machineLoad()));
    registerReads(s, engine + "/no statistics/");
    bench::runRegistered(figures);
    conn.execute(conn.engine() == db::Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE")
                                                         : QStringLiteral("ANALYZE"));
    conn.clearPreparedStatements();
    check(s);
    std::printf("%s: reads with statistics, load average %s\n", engine.c_str(),
                qPrintable(bench::machineLoad()));
    registerReads(s, engine + "/statistics/");
    registerWrites(s, engine + "/");
    bench::runRegistered(figures);
    db::gConnection = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    return bench::runOnMovements("bench_inventory_master", QStringLiteral("stock.db"), argc, argv,
                                 runEngine);
}
