// The inventory document store saving what a sales counter saves all day: a sales invoice of 10
// lines with its stock rows and its posting (the sales voucher and the cash receipt voucher), in
// one Save transaction committed to the disk, over a stock of 2,000 products with 100,000
// movements, on SQLite and (when a server is named) on PostgreSQL, and the same invoice updated
// (its lines, stock rows and posting written again). The lines are held to the stock in hand as
// a window with the stock check on holds them. Beside the time of a save and of an update it
// prints the round trips each makes (on SQLite the statements) and the machine's load, and times
// the save's read of its lines' stock on its own. On PostgreSQL it then measures, through a proxy
// that delays every exchange by a round trip of 0, 1 and 5 ms (--delays), the save at steady
// state, the first save of a new connection, the update and a connection opened and closed, each
// with its round trips as the connection counts them and as the proxy saw them.
//
//   bench_document_store [--movements=N] [--delays=0,1,5] [Google Benchmark flags]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_document_store

#include "BenchSupport.h"
#include "Composition.h"
#include "DelayProxy.h"
#include "LogOn.h"
#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/Cls_Sales.h"
#include "inventory_posting/DocumentStore.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/UserAccounts.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

[[noreturn]] void fail(const QString& what) {
    bench::fail("bench_document_store", what);
}

constexpr int kProducts = 2000;
constexpr int kSession = 1;
constexpr qint64 kSalesAccount = 410101;
constexpr qint64 kCustomerAccount = 120101;
constexpr qint64 kCashAccount = 110001; // delivered
constexpr qint64 kBranchCash = 110002;
const QDate kDay(2024, 8, 15);

struct Shop {
    db::Connection* conn = nullptr;
    qint64 unit = 0;
    qint64 customer = 0;
};

Shop build(db::Connection& conn, int movements) {
    std::mt19937 rng(20240815);
    Shop s{&conn};
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, "
                                "SessionTo, CurrentSession) "
                                "VALUES (?, '2024', ?, ?, 1)"),
                 {kSession, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    conn.execute(
        QStringLiteral(
            "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, ?)"),
        {kDay, kSession});
    for (const auto& [account, parent] : {std::pair<qint64, qint64>{kSalesAccount, 410000},
                                          {kCustomerAccount, 120000},
                                          {kBranchCash, 110000}})
        conn.execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, ?, 'ASSESTS', 'Detail', ?, 3)"),
            {account, QStringLiteral("Account %1").arg(account), parent});
    s.unit = conn.insertReturningId(
        QStringLiteral(
            "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, CashAccount) VALUES (?, ?)"),
        {QStringLiteral("City Branch"), kBranchCash}, QStringLiteral("BusinessUnitID"));
    s.customer = conn.insertReturningId(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
                       "VALUES (?, 3, 2, ?)"),
        {QStringLiteral("Customer"), kCustomerAccount}, QStringLiteral("PartyID"));
    {
        bench::Rows products(
            conn,
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, "
                           "UnitPrice, SalePrice)"),
            5);
        bench::Rows openings(
            conn,
            QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, "
                           "StockOut)"),
            5);
        for (int p = 1; p <= kProducts; ++p) {
            products.add({p, p, QStringLiteral("Product %1").arg(p), 10.0, 12.5});
            // Enough for every save the benchmark makes.
            openings.add({kSession, p, 1000000.0, 0.0, 0.0});
        }
    }
    std::uniform_int_distribution<int> quantity(1, 20), day(0, 226), product(1, kProducts);
    bench::Rows stock(
        conn,
        QStringLiteral(
            "INSERT INTO data_StockInfo (StockDate, SessionID, DailyBalancesID, ProductID, "
            "StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, Type)"),
        11);
    for (int i = 0; i < movements; ++i) {
        const bool in = i % 3 == 0;
        const double q = quantity(rng);
        stock.add({QDate(2024, 1, 1).addDays(day(rng)), kSession, 0, product(rng), in ? q : 0.0,
                   in ? 0.0 : q, 10.0, in ? q * 10 : 0.0, in ? 0.0 : q * 10, 900000 + i,
                   in ? QStringLiteral("PURCHASE") : QStringLiteral("SALES")});
    }
    stock.flush();
    t.commit();
    return s;
}

// Marks a line held to the stock in hand, where the store has such lines.
template <typename Line> auto holdToStock(Line& l, int) -> decltype(l.stockHeld = true, void()) {
    l.stockHeld = true;
}
template <typename Line> void holdToStock(Line&, long) {}

// The invoice of the `n`th save: 10 products in a row from a place that moves on with each save,
// 2 units each at 12.5, half of it paid in cash.
inventory_posting::InventoryDocument invoice(const Shop& s, int n) {
    inventory_posting::InventoryDocument d;
    d.kind = &inventory_posting::SalesInvoiceKind();
    d.date = kDay;
    d.sessionId = kSession;
    d.businessUnitId = s.unit;
    d.partyId = s.customer;
    d.remarks = QStringLiteral("Counter");
    for (int i = 0; i < 10; ++i) {
        inventory_posting::InventoryLine l{
            .productId = (n * 10 + i) % kProducts + 1, .quantity = 2, .unitRate = 12.5};
        holdToStock(l, 0);
        d.lines << l;
    }
    d.totalAmount = d.grossAmount = 250;
    d.cashReceived = 125;
    return d;
}

qint64 save(const Shop& s, int n) {
    Cls_Sales posting;
    inventory_posting::InventoryDocument d = invoice(s, n);
    db::Transaction t(*s.conn, db::Transaction::Save);
    const qint64 id = inventory_posting::SaveNewDocument(*s.conn, d, &posting);
    if (id == 0)
        fail(QStringLiteral("the invoice was refused: ") + posting.refusal());
    t.commit();
    return id;
}

// The invoice `id` updated as the `n`th save would have it, its quantities 2 or 3 by turns.
void update(const Shop& s, qint64 id, int n) {
    Cls_Sales posting;
    inventory_posting::InventoryDocument d = invoice(s, 0);
    for (inventory_posting::InventoryLine& l : d.lines)
        l.quantity = 2 + n % 2;
    d.totalAmount = d.grossAmount = 12.5 * (2 + n % 2) * 10;
    db::Transaction t(*s.conn, db::Transaction::Save);
    if (!inventory_posting::SaveEditedDocument(*s.conn, id, d, &posting))
        fail(QStringLiteral("the update was refused: ") + posting.refusal());
    t.commit();
}

// What the proxy saw and the connection counted of one step.
struct Trips {
    qint64 counted = 0;
    long long seen = 0;
};

template <typename Step>
Trips tripsOf(const db::Connection& conn, const bench::DelayProxy& proxy, Step step) {
    const qint64 counted = conn.roundTrips();
    const long long seen = proxy.turns();
    step();
    return {conn.roundTrips() - counted, proxy.turns() - seen};
}

void printDelayed(double delay, const char* what, double ms, const Trips& trips) {
    std::printf("PostgreSQL at %.0f ms: %-58s %9.1f ms %5lld round trips (%lld seen), load %s\n",
                delay, what, ms, static_cast<long long>(trips.counted), trips.seen,
                qPrintable(bench::machineLoad()));
    std::fflush(stdout);
}

// The administrator's password on PostgreSQL, where a workstation saves only once logged on.
const QString kAdministratorPassword = QStringLiteral("bench's password");

// A workstation's connection logged on as the administrator, as the login window logs him on.
void logOn(db::Connection& c) {
    if (c.engine() == db::Engine::PostgreSQL &&
        bench::logOn(c, QStringLiteral("admin"), kAdministratorPassword) == 0)
        fail(QStringLiteral("the administrator's log-on was refused"));
}

// The save, the first save of a new connection, the update and a connection's opening and
// closing, through the delaying proxy at each round-trip delay.
void measureAtDelays(db::Connection& conn, const Shop& shop, int& n, qint64 edited, int& edits) {
    bench::DelayProxy proxy(conn.settings());
    for (const double delay : bench::roundTripDelays()) {
        proxy.setRoundTrip(delay);
        std::vector<double> opens, closes, firsts, saves, updates;
        Trips openTrips, closeTrips, firstTrips, saveTrips, updateTrips;
        for (int round = 0; round < 3; ++round) {
            db::Connection far;
            QElapsedTimer t;
            t.start();
            openTrips = tripsOf(far, proxy, [&] {
                if (!far.open(proxy.through(conn.settings())))
                    fail(far.lastError());
            });
            opens.push_back(t.nsecsElapsed() / 1e6);
            logOn(far);
            db::gConnection = &far;
            Shop s = shop;
            s.conn = &far;
            t.restart();
            firstTrips = tripsOf(far, proxy, [&] { save(s, n++); });
            firsts.push_back(t.nsecsElapsed() / 1e6);
            for (int i = 0; i < 4; ++i) {
                t.restart();
                saveTrips = tripsOf(far, proxy, [&] { save(s, n++); });
                saves.push_back(t.nsecsElapsed() / 1e6);
                t.restart();
                updateTrips = tripsOf(far, proxy, [&] { update(s, edited, edits++); });
                updates.push_back(t.nsecsElapsed() / 1e6);
            }
            t.restart();
            closeTrips = tripsOf(far, proxy, [&] { far.close(); });
            closes.push_back(t.nsecsElapsed() / 1e6);
            db::gConnection = &conn;
        }
        printDelayed(delay, "a connection opened", bench::medianOf(opens), openTrips);
        printDelayed(delay, "the first 10-line sales invoice saved on it", bench::medianOf(firsts),
                     firstTrips);
        printDelayed(delay, "a 10-line sales invoice saved at steady state", bench::medianOf(saves),
                     saveTrips);
        printDelayed(delay, "a 10-line sales invoice updated", bench::medianOf(updates),
                     updateTrips);
        printDelayed(delay, "the connection closed", bench::medianOf(closes), closeTrips);
    }
}

void runEngine(bench::Medians& figures, db::Connection& built, int movements) {
    db::SchemaLoader::load(built, db::SchemaLoader::defaultDatabaseDir());
    const std::string engine = db::engineName(built.engine()).toStdString();
    QElapsedTimer timer;
    timer.start();
    Shop s = build(built, movements);
    std::printf("%s: %d products and %d movements built in %.1f s\n", engine.c_str(), kProducts,
                movements, timer.elapsed() / 1000.0);
    built.execute(built.engine() == db::Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE")
                                                           : QStringLiteral("ANALYZE"));
    built.clearPreparedStatements();
    // On PostgreSQL the saves are a workstation's: the workstations' role, logged on.
    db::Connection workstation;
    if (built.engine() == db::Engine::PostgreSQL) {
        built.execute(QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES "
                                     "(1, ?) ON CONFLICT (EmployeeCode) DO UPDATE SET Password = "
                                     "excluded.Password"),
                      {login::storedPasswordFor(built, kAdministratorPassword)});
        if (!workstation.open(bench::workstationSettings(built)))
            fail(workstation.lastError());
        logOn(workstation);
    }
    db::Connection& conn = workstation.isOpen() ? workstation : built;
    s.conn = &conn;
    db::gConnection = &conn;
    gCurrentSessionID = kSession;
    gSalesAccount = kSalesAccount;
    gCashAccount = kCashAccount;
    gAutoPostCGSVoucher = false;
    int n = 0;
    const qint64 first = conn.roundTrips();
    save(s, n++); // the statements prepared once
    const qint64 before = conn.roundTrips();
    save(s, n++);
    std::printf("%s: a 10-line sales invoice saved in %lld round trips (the first save of the "
                "connection in %lld), load average %s\n",
                engine.c_str(), static_cast<long long>(conn.roundTrips() - before),
                static_cast<long long>(before - first), qPrintable(bench::machineLoad()));
    const qint64 edited = save(s, 0);
    int edits = 0;
    update(s, edited, edits++);
    const qint64 beforeUpdate = conn.roundTrips();
    update(s, edited, edits++);
    std::printf("%s: a 10-line sales invoice updated in %lld round trips, load average %s\n",
                engine.c_str(), static_cast<long long>(conn.roundTrips() - beforeUpdate),
                qPrintable(bench::machineLoad()));
    benchmark::RegisterBenchmark((engine + "/a 10-line sales invoice saved and committed").c_str(),
                                 [&s, &n](benchmark::State& state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(save(s, n++));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(
        (engine + "/a 10-line sales invoice updated and committed").c_str(),
        [&s, edited, &edits](benchmark::State& state) {
            for (auto _ : state)
                update(s, edited, edits++);
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // What the save reads of the stock under its locks, alone: ten products' stock in one
    // statement.
    QList<qint64> ten;
    for (qint64 p = 1; p <= 10; ++p)
        ten << p;
    benchmark::RegisterBenchmark(
        (engine + "/the stock of 10 products read in one statement").c_str(),
        [&conn, ten](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(
                    inventory_master::GetSessionStockQtys(conn, kSession, ten).size());
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    bench::runRegistered(figures);
    if (conn.engine() == db::Engine::PostgreSQL)
        measureAtDelays(conn, s, n, edited, edits);
    db::gConnection = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    return bench::runOnMovements("bench_document_store", QStringLiteral("store.db"), argc, argv,
                                 runEngine);
}
