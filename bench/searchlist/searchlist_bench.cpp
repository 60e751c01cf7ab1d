// The patient search list over 200,000 patients, on SQLite and (when a server is named) on
// PostgreSQL: what opening the list costs until its first rows are painted on the screen (the
// query of the patients' search list, its first rows by name, shown), what reading the whole list
// costs (every row read, folded and sorted), once before the engine has statistics and once after
// ANALYZE, and what each key typed into its search box costs until the list shows the rows that
// match, painted. The machine's load is printed beside the figures.
//
//   bench_searchlist [--patients=N] [Google Benchmark flags]
//   HOSPITAL_BENCH_PG="host=<socket folder or host> port=<port> user=<role> dbname=<database>"
//   bench_searchlist
//
// Each iteration of "type a key" is one key of a cycle that types a name and a phone fragment and
// takes them back again with Backspace; the counter max_key_ms is the slowest key seen, cpu_ms the
// processor time a key takes on average (the window's thread), which the machine's load does not
// stretch as it stretches the time on the clock.

#include "BenchSupport.h"
#include "Composition.h"
#include "PatientList.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/searchlist/SearchListDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <random>

namespace {

searchlist::SearchListConfig gConfig;

[[noreturn]] void fail(const QString& what) {
    bench::fail("bench_searchlist", what);
}

using bench::machineLoad;

// The processor time of this thread so far, in ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The patients in statements of a few hundred rows each, in one transaction.
void addPatients(db::Connection& conn, int count) {
    const QStringList first = {"Muhammad", "Ahmed", "Ali",   "Fatima", "Ayesha", "Hassan",
                               "Zainab",   "Bilal", "Sana",  "Usman",  "Hina",   "Imran",
                               "Khadija",  "Omar",  "Sadia", "Tariq",  "Nadia",  "Kamran"};
    const QStringList last = {"Khan",  "Malik", "Butt",  "Sheikh", "Chaudhry", "Qureshi",
                              "Javed", "Iqbal", "Mirza", "Raza",   "Siddiqui", "Akhtar"};
    const QStringList places = {"Model Town", "Gulberg",   "Cantt",      "Johar Town",
                                "Samanabad",  "Shadman",   "Iqbal Town", "Garden Town",
                                "Township",   "Wapda Town"};
    std::mt19937 random(20250615);
    constexpr int kRowsPerStatement = 250;
    const QString head =
        QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, PhoneNo, "
                       "Address, Type) VALUES ");
    db::Transaction t(conn);
    QStringList rows;
    QVariantList values;
    const auto flush = [&] {
        if (rows.isEmpty())
            return;
        conn.execute(head + rows.join(QStringLiteral(", ")), values);
        rows.clear();
        values.clear();
    };
    for (int i = 0; i < count; ++i) {
        const QString name =
            first[random() % first.size()] + QLatin1Char(' ') + last[random() % last.size()];
        const QString phone = (random() % 10 == 0)
                                  ? QString()
                                  : QStringLiteral("03%1-%2")
                                        .arg(random() % 50, 2, 10, QLatin1Char('0'))
                                        .arg(random() % 10000000, 7, 10, QLatin1Char('0'));
        rows << QStringLiteral("(?, ?, ?, ?, ?, 0)");
        values << 100 + i << name << QString::number(1 + random() % 90)
               << (phone.isEmpty() ? QVariant() : QVariant(phone))
               << QStringLiteral("House %1, %2")
                      .arg(1 + random() % 500)
                      .arg(places[random() % places.size()]);
        if (rows.size() == kRowsPerStatement)
            flush();
    }
    flush();
    t.commit();
}

// How long a wait for the window may take at most: what it waits for comes as events (the window
// shown, the rest of the list handed over by its reader), however loaded the machine; this only
// ends a run whose list never came.
constexpr int kLongestWaitMs = 10 * 60 * 1000;

// Lets events run until the window is shown: false after kLongestWaitMs.
bool waitUntilShown(QWidget& window) {
    return QTest::qWaitForWindowExposed(&window, kLongestWaitMs);
}

// Lets events run until the rest of the list is read and in the window, woken by the reader's
// hand-over rather than polling on Qt's default time-out: false after kLongestWaitMs.
bool waitUntilComplete(const searchlist::SearchListDialog& dialog) {
    QDeadlineTimer deadline(kLongestWaitMs);
    while (!dialog.complete()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

// From the launcher's call to the first rows painted on the screen, as the search list opens
// (its first rows; the rest is read meanwhile on a connection of its own).
void openAndShow(benchmark::State& state) {
    for (auto _ : state) {
        searchlist::SearchListDialog dialog(gConfig);
        dialog.loadFirstRows();
        dialog.show();
        dialog.repaint(); // the first rows painted
        benchmark::DoNotOptimize(dialog.visibleRows());
        state.PauseTiming();
        // A window left behind with its reader still running ends the run here, not in a crash
        // at exit: the dialog (and its reader) goes first.
        if (!waitUntilShown(dialog) || !waitUntilComplete(dialog)) {
            state.SkipWithError("the list window was not shown whole");
            break;
        }
        state.ResumeTiming();
    }
}

// Every row read, folded and sorted: what the list costs until it is complete.
void readWholeList(benchmark::State& state) {
    for (auto _ : state) {
        searchlist::SearchListDialog dialog(gConfig);
        dialog.load();
        benchmark::DoNotOptimize(dialog.visibleRows());
    }
}

void typeKey(benchmark::State& state) {
    searchlist::SearchListDialog dialog(gConfig);
    dialog.load();
    dialog.show();
    if (!waitUntilShown(dialog)) {
        state.SkipWithError("the list window was not shown");
        return;
    }
    QLineEdit* box = dialog.searchBox();
    const QString typed = QStringLiteral("fatima khan 03");
    QVector<int> keys;
    for (const QChar c : typed)
        keys << c.unicode();
    for (int i = 0; i < typed.size(); ++i)
        keys << Qt::Key_Backspace;
    double slowest = 0;
    double cpu = 0;
    int next = 0;
    for (auto _ : state) {
        const double cpuBefore = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        const int key = keys[next];
        next = (next + 1) % keys.size();
        if (key == Qt::Key_Backspace)
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClick(box, static_cast<char>(key));
        dialog.repaint(); // the list as the user sees it after the key
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        cpu += threadCpuMs() - cpuBefore;
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["max_key_ms"] = slowest;
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["rows"] = dialog.model()->totalRows();
}

// Keys typed from the moment the list opens until the rest of its rows is read and shown: each
// answered from the rows there are (the last one takes the whole list in). The time of a key on
// average, and the slowest.
void typeWhileReading(benchmark::State& state) {
    const QString typed = QStringLiteral("fatima khan 03");
    double slowest = 0;
    int keys = 0;
    for (auto _ : state) {
        searchlist::SearchListDialog dialog(gConfig);
        dialog.loadFirstRows();
        dialog.show();
        if (!waitUntilShown(dialog)) {
            state.SkipWithError("the list window was not shown");
            break;
        }
        QLineEdit* box = dialog.searchBox();
        double total = 0;
        int n = 0;
        QDeadlineTimer deadline(kLongestWaitMs);
        for (int i = 0; n == 0 || !dialog.complete(); ++i) {
            if (deadline.hasExpired())
                break; // the last keys answered from the first rows alone
            QElapsedTimer timer;
            timer.start();
            const int at = i % (2 * typed.size());
            if (at < typed.size())
                QTest::keyClick(box, typed.at(at).toLatin1());
            else
                QTest::keyClick(box, Qt::Key_Backspace);
            dialog.repaint();
            QApplication::processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            slowest = std::max(slowest, ms);
            total += ms;
            ++n;
        }
        keys += n;
        state.SetIterationTime(total / n / 1000.0);
    }
    state.counters["max_key_ms"] = slowest;
    state.counters["keys"] = keys;
}

void runPhase(const QString& prefix, bool withKeys) {
    std::printf("%s: load average %s\n", qPrintable(prefix), qPrintable(machineLoad()));
    benchmark::RegisterBenchmark(
        qPrintable(prefix + QStringLiteral("/open the patient list, shown")), openAndShow)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(qPrintable(prefix + QStringLiteral("/read the whole list")),
                                 readWholeList)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    if (withKeys) {
        benchmark::RegisterBenchmark(qPrintable(prefix + QStringLiteral("/type a key")), typeKey)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(280);
        benchmark::RegisterBenchmark(
            qPrintable(prefix + QStringLiteral("/type a key while the rest is read")),
            typeWhileReading)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
    }
    benchmark::ConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
}

void runEngine(db::Connection& conn, int patients) {
    db::SchemaLoader::load(conn, db::SchemaLoader::defaultDatabaseDir());
    QElapsedTimer timer;
    timer.start();
    addPatients(conn, patients);
    const QString engine = db::engineName(conn.engine());
    std::printf("%s: %d patients added in %.1f s\n", qPrintable(engine), patients,
                timer.elapsed() / 1000.0);
    db::gConnection = &conn;
    gConfig = bench::patientListConfig();
    if (gConfig.sql.isEmpty())
        fail(QStringLiteral("the patient list was not shown"));
    gConfig.connection = &conn;
    runPhase(engine + QStringLiteral("/no statistics"), false);
    conn.execute(QStringLiteral("ANALYZE"));
    conn.clearPreparedStatements();
    runPhase(engine + QStringLiteral("/statistics"), true);
    db::gConnection = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    int patients = 200000;
    const bool known = bench::initialize(argc, argv, [&patients](const QString& a) {
        if (!a.startsWith(QLatin1String("--patients=")))
            return false;
        patients = a.mid(11).toInt();
        return true;
    });
    if (!known)
        return 1;

    bench::onScratchSqlite("bench_searchlist", QStringLiteral("searchlist.db"),
                           [&](db::Connection& conn) { runEngine(conn, patients); });
    bench::onScratchPostgres("bench_searchlist", false,
                             [&](db::Connection& conn) { runEngine(conn, patients); });
    std::printf("load average at the end: %s\n", qPrintable(machineLoad()));
    benchmark::Shutdown();
    return 0;
}
