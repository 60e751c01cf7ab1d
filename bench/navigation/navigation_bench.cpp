// The record navigation of a document window over a session full of documents: the sales
// invoice window's documents (the session's SALES documents of parties other than the cash
// party, as the window browses them) at 5,000 and at 50,000 of them, among the other kinds and a
// previous session's, on SQLite and (when a server is named) on PostgreSQL. It times what the
// window asks of its navigation: opening on the newest record (its first move), a step back and
// forward, the first and the last record, a record chosen by its key in the middle, the refresh
// after a save of a new document, and the move after that document is deleted. Each move's record
// counter and position are checked against a count of the documents; each figure is the median of
// its runs, printed with the round trips of the move and the machine's load.
//
//   bench_navigation [--sizes=5000,50000] [--repeat=N] [--keep]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_navigation

#include "BenchSupport.h"
#include "Composition.h"

#include "frame/Navigation.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

[[noreturn]] void navigationFailed(const QString& what) {
    bench::fail("bench_navigation", what);
}

QList<int> gSizes{5000, 50000};
int gRepeat = 21;
bool gKeep = false; // the PostgreSQL database left behind

constexpr qint64 kCashParty = 1;
constexpr qint64 kCustomer = 2;

// The end messages are printed, never waited for.
class QuietMessages : public ui::MessageService {
public:
    ui::MessageAnswer show(ui::MessageIcon, const QString&, const QString&, bool question, QWidget*,
                           ui::MessageAnswer defaultAnswer) override {
        return question ? defaultAnswer : ui::MessageAnswer::Ok;
    }
};

// A session of `invoices` sales invoices, each after a purchase every other one and a net cash
// sale every fifth, numbered per kind. The session's id.
int addSession(db::Connection& c, int sessionId, int invoices) {
    c.execute(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, "
                             "SessionTo, CurrentSession) VALUES (?, ?, ?, ?, 0)"),
              {sessionId, QStringLiteral("Session %1").arg(sessionId), QDate(2024, 1, 1),
               QDate(2024, 12, 31)});
    bench::Rows rows(c,
                     QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, "
                                    "PartyID, TotalAmount, Type, Remarks)"),
                     7);
    int purchases = 0;
    int cashSales = 0;
    for (int i = 1; i <= invoices; ++i) {
        const QDate day = QDate(2024, 1, 1).addDays(i * 365 / (invoices + 1));
        if (i % 2 == 0)
            rows.add({++purchases, day, sessionId, kCustomer, 100.0, QStringLiteral("PURCHASE"),
                      QStringLiteral("Stock")});
        if (i % 5 == 0)
            rows.add({++cashSales + invoices, day, sessionId, kCashParty, 50.0,
                      QStringLiteral("SALES"), QStringLiteral("Cash")});
        rows.add({i, day, sessionId, kCustomer, 250.0, QStringLiteral("SALES"),
                  QStringLiteral("Invoice %1").arg(i)});
    }
    return sessionId;
}

// The sales invoice window's base statement: the session's SALES documents but the cash party's.
db::Statement invoicesOf(int sessionId) {
    return db::Statement(QStringLiteral("SELECT * FROM data_SalesInfo WHERE "
                                        "data_SalesInfo.SessionID = ? AND (Type = 'SALES') "
                                        "AND PartyID <> ?"),
                         {sessionId, kCashParty});
}

// The state's counter and position against a count of the documents.
void check(db::Connection& c, const NavigationState& s, const char* what) {
    const qint64 count =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) b").arg(s.base.sql), s.base.params)
            .toLongLong();
    const qint64 position =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) b WHERE b.SalesID <= ?").arg(s.base.sql),
                 s.base.params + QVariantList{s.currentKey})
            .toLongLong();
    if (s.recordCount != count || s.position != position)
        navigationFailed(QStringLiteral("%1: the counter says %2/%3, the documents %4/%5")
                             .arg(QLatin1String(what))
                             .arg(s.position)
                             .arg(s.recordCount)
                             .arg(position)
                             .arg(count));
}

void printFigure(const QString& engine, int size, const char* what, double ms, qint64 trips) {
    std::printf("%-10s %6d invoices  %-44s %8.2f ms %4lld round trips  load %s\n",
                qPrintable(engine), size, what, ms, static_cast<long long>(trips),
                qPrintable(bench::machineLoad()));
    std::fflush(stdout);
}

// Times `move` (median of gRepeat runs, `prepare` run untimed before each), checks where it
// landed, and prints it with the round trips of its last run.
void measure(db::Connection& c, const QString& engine, int size, NavigationState& s,
             const char* what, const std::function<void()>& prepare,
             const std::function<void()>& move) {
    std::vector<double> runs;
    qint64 trips = 0;
    for (int i = 0; i < gRepeat; ++i) {
        if (prepare)
            prepare();
        const qint64 before = c.roundTrips();
        QElapsedTimer t;
        t.start();
        move();
        runs.push_back(t.nsecsElapsed() / 1e6);
        trips = c.roundTrips() - before;
        check(c, s, what);
    }
    printFigure(engine, size, what, bench::medianOf(runs), trips);
}

qint64 middleKey(db::Connection& c, const NavigationState& s) {
    return c
        .scalar(QStringLiteral("SELECT MIN(b.SalesID) FROM (%1) b WHERE b.SalesVNo >= ?")
                    .arg(s.base.sql),
                s.base.params + QVariantList{s.recordCount / 2})
        .toLongLong();
}

qint64 addInvoice(db::Connection& c, int sessionId) {
    db::Transaction t(c);
    const qint64 id = c.insertReturningId(
        QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, PartyID, "
                       "TotalAmount, Type, Remarks) SELECT COALESCE(MAX(SalesVNo), 0) + 1, ?, ?, "
                       "?, 250, 'SALES', 'Saved' FROM data_SalesInfo WHERE SessionID = ? AND "
                       "Type = 'SALES'"),
        {QDate(2024, 12, 30), sessionId, kCustomer, sessionId}, QStringLiteral("SalesID"));
    t.commit();
    return id;
}

void removeInvoice(db::Connection& c, qint64 id) {
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM data_SalesInfo WHERE SalesID = ?"), {id});
    t.commit();
}

void measureSession(db::Connection& c, const QString& engine, int sessionId, int size) {
    NavigationState s;
    s.tableName = QStringLiteral("data_SalesInfo");
    s.keyColumn = QStringLiteral("SalesID");
    s.base = invoicesOf(sessionId);
    measure(
        c, engine, size, s, "the window opened on the newest",
        [&] {
            NavigationState fresh;
            fresh.base = s.base;
            fresh.tableName = s.tableName;
            fresh.keyColumn = s.keyColumn;
            s = fresh;
        },
        [&] { NavigateRecords(s, Move::Newest); });
    measure(
        c, engine, size, s, "Previous", [&] { NavigateRecords(s, Move::Last); },
        [&] { NavigateRecords(s, Move::Previous); });
    measure(
        c, engine, size, s, "Next", [&] { NavigateRecords(s, Move::Previous); },
        [&] { NavigateRecords(s, Move::Next); });
    measure(c, engine, size, s, "First", {}, [&] { NavigateRecords(s, Move::First); });
    measure(c, engine, size, s, "Last", {}, [&] { NavigateRecords(s, Move::Last); });
    const qint64 middle = middleKey(c, s);
    measure(c, engine, size, s, "a record in the middle chosen by its key", {},
            [&] { NavigateToKey(s, middle); });
    NavigateRecords(s, Move::Last);
    qint64 saved = 0;
    measure(
        c, engine, size, s, "the refresh after a new document's save",
        [&] {
            if (saved != 0)
                removeInvoice(c, saved);
            NavigateRecords(s, Move::Last);
            saved = addInvoice(c, sessionId);
        },
        [&] { NavigateToKey(s, saved, true); });
    measure(
        c, engine, size, s, "the move after the shown document's delete",
        [&] {
            if (saved == 0 || s.currentKey != saved) {
                saved = addInvoice(c, sessionId);
                NavigateToKey(s, saved, true);
            }
            removeInvoice(c, saved);
        },
        [&] {
            NavigateRecords(s, MoveAfterDelete(saved, s.lowestKey, s.highestKey));
            saved = 0;
        });
}

void runEngine(db::Connection& c) {
    const QString engine = db::engineName(c.engine());
    db::SchemaLoader::load(c, db::SchemaLoader::defaultDatabaseDir());
    QElapsedTimer t;
    t.start();
    {
        db::Transaction tx(c);
        // A previous session of its own size before each: the key ranges of a real database.
        int session = 1;
        for (const int size : gSizes) {
            addSession(c, session++, size);
            addSession(c, session++, size);
        }
        tx.commit();
    }
    c.execute(c.engine() == db::Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE")
                                                   : QStringLiteral("ANALYZE"));
    c.clearPreparedStatements();
    std::printf("%s: the sessions built in %.1f s\n", qPrintable(engine), t.elapsed() / 1000.0);
    db::gConnection = &c;
    int session = 2;
    for (const int size : gSizes) {
        measureSession(c, engine, session, size);
        session += 2;
    }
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
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--sizes="))) {
            gSizes.clear();
            for (const QString& part : a.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts))
                gSizes << std::max(10, part.toInt());
        } else if (a.startsWith(QLatin1String("--repeat="))) {
            gRepeat = std::max(1, a.mid(9).toInt());
        } else if (a == QLatin1String("--keep")) {
            gKeep = true;
        } else {
            navigationFailed(QStringLiteral("unknown option ") + a);
        }
    }
    QuietMessages messages;
    ui::setMessageService(&messages);
    bench::onScratchSqlite("bench_navigation", QStringLiteral("navigation.db"), runEngine);
    bench::onScratchPostgres("bench_navigation", gKeep, runEngine);
    std::printf("\nLoad average at the end: %s\n", qPrintable(bench::machineLoad()));
    ui::setMessageService(nullptr);
    return 0;
}
