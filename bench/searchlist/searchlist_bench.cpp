// The patient search list over 200,000 patients on SQLite: what opening the list costs (the
// query of ShowPatientSearch read into the list), and what each key typed into its search box
// costs until the list shows the rows that match, painted. A key must answer within 100 ms.
//
//   bench_searchlist [--patients=N] [Google Benchmark flags]
//
// Each iteration of BM_TypeKey is one key of a cycle that types a name and a phone fragment and
// takes them back again with Backspace; the counter max_key_ms is the slowest key seen.

#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/Modal.h"
#include "search/mod_Search.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

searchlist::SearchListConfig gConfig;

void fail(const QString& what) {
    std::fprintf(stderr, "bench_searchlist: %s\n", qPrintable(what));
    std::exit(1);
}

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
    db::Transaction t(conn);
    QSqlQuery q(conn.database());
    q.prepare(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, PhoneNo, "
                             "Address, Type) VALUES (?, ?, ?, ?, ?, 0)"));
    for (int i = 0; i < count; ++i) {
        const QString name =
            first[random() % first.size()] + QLatin1Char(' ') + last[random() % last.size()];
        const QString phone = (random() % 10 == 0)
                                  ? QString()
                                  : QStringLiteral("03%1-%2")
                                        .arg(random() % 50, 2, 10, QLatin1Char('0'))
                                        .arg(random() % 10000000, 7, 10, QLatin1Char('0'));
        q.addBindValue(100 + i);
        q.addBindValue(name);
        q.addBindValue(QString::number(1 + random() % 90));
        q.addBindValue(phone.isEmpty() ? QVariant() : QVariant(phone));
        q.addBindValue(QStringLiteral("House %1, %2")
                           .arg(1 + random() % 500)
                           .arg(places[random() % places.size()]));
        if (!q.exec())
            fail(QStringLiteral("cannot add a patient"));
    }
    t.commit();
}

// The list the patient launcher shows, taken from the launcher itself.
searchlist::SearchListConfig patientListConfig() {
    searchlist::SearchListConfig config;
    ui::ScopedModalHandler capture([&config](QDialog& d) {
        config = dynamic_cast<searchlist::SearchListDialog&>(d).config();
        return static_cast<int>(QDialog::Rejected);
    });
    search::ShowPatientSearch(0);
    return config;
}

void BM_OpenPatientList(benchmark::State& state) {
    for (auto _ : state) {
        searchlist::SearchListDialog dialog(gConfig);
        dialog.load();
        benchmark::DoNotOptimize(dialog.visibleRows());
    }
}

void BM_TypeKey(benchmark::State& state) {
    searchlist::SearchListDialog dialog(gConfig);
    dialog.load();
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        fail(QStringLiteral("the list window was not shown"));
    QLineEdit* box = dialog.searchBox();
    const QString typed = QStringLiteral("fatima khan 03");
    QVector<int> keys;
    for (const QChar c : typed)
        keys << c.unicode();
    for (int i = 0; i < typed.size(); ++i)
        keys << Qt::Key_Backspace;
    double slowest = 0;
    int next = 0;
    for (auto _ : state) {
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
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["max_key_ms"] = slowest;
    state.counters["rows"] = dialog.model()->totalRows();
}

} // namespace

BENCHMARK(BM_OpenPatientList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypeKey)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(280);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int patients = 200000;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--patients=")))
            patients = a.mid(11).toInt();
        else
            args.push_back(argv[i]);
    }
    int benchArgc = static_cast<int>(args.size());
    benchmark::Initialize(&benchArgc, args.data());

    QTemporaryDir dir;
    db::ConnectionSettings settings;
    settings.engine = db::Engine::SQLite;
    settings.database = dir.filePath(QStringLiteral("searchlist.db"));
    db::Connection conn;
    if (!conn.open(settings))
        fail(conn.lastError());
    db::SchemaLoader::load(conn, db::SchemaLoader::defaultDatabaseDir());
    QElapsedTimer timer;
    timer.start();
    addPatients(conn, patients);
    std::fprintf(stderr, "bench_searchlist: %d patients added in %.1f s\n", patients,
                 timer.elapsed() / 1000.0);
    db::gConnection = &conn;
    gConfig = patientListConfig();
    if (gConfig.sql.isEmpty())
        fail(QStringLiteral("the patient list was not shown"));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::gConnection = nullptr;
    return 0;
}
