// What a user waits for on years of data: every style of every report window of the account
// books, the inventory reports and the party reports, for a month and for the whole session, the
// look-ups a document makes for each line, and the 10-line invoice save, on the hospital
// database of HospitalDatabase.h, on SQLite and (when a server is named) on PostgreSQL.
//
//   bench_reports [--scale=F] [--database=FILE] [--pg-database=NAME] [--only=TEXT] [--repeat=N]
//                 [--engine=sqlite|postgresql] [--no-statistics | --statistics] [--statements]
//                 [--delays=0,1,5] [--no-restore]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_reports
//
// A report is timed as its window runs it: the window made from the window registry and shown
// (offscreen), its style and period chosen, then what Show hands the viewer built and read: its
// computed parameter fields, every row of its statement or of its pieces read as the viewer reads
// them, on a reading connection of their own (what print and PDF wait for; or the rows it
// computes itself) and its subreports'. Beside it, what the user waits for: Show pressed until the
// viewer shows the first page ("first page"; a long listing's rows are still being read then, and
// the page label counts the pages laid out so far). Each figure is the median of --repeat runs (3;
// one run when the first takes more than ten seconds), printed with its row count and the machine's
// load. A statement slower than 100 ms has its plan printed under it.
//
// Every report runs twice on each engine: without statistics (SQLite: as a file that was never
// analysed; PostgreSQL: the statistics of the columns taken away, which needs a role that may
// change pg_statistic) and with them (SQLite: those the program takes when it opens such a file;
// PostgreSQL: after VACUUM ANALYZE, as its autovacuum keeps a live server); --no-statistics or
// --statistics runs one of the two. The look-ups and the saves run with statistics. At the end
// a table gives each style's figures side by side, and the styles whose figure without
// statistics is more than three times the one with them.
//
// Every figure carries its round trips: the statements each connection of the program sent to the
// server and waited for (those reading the rows on connections of their own included). On
// PostgreSQL the reports, the look-ups, the saves and the patient search list (opened until its
// first rows are painted) are then measured again with statistics through a proxy that delays
// every exchange with the server by a round trip of each of --delays (0, 1 and 5 ms: the server's
// own machine, a LAN, another building), and a table gives each report's first page at each delay,
// with the five slowest of each.
//
// --scale shrinks every count of the database (0.02 for a quick look). --database keeps the
// SQLite database in that file, and a file that holds a hospital of this benchmark already is
// measured again without building it; --pg-database does the same with a PostgreSQL database on
// the server of HOSPITAL_BENCH_PG. --only measures the reports whose window name holds TEXT;
// --engine measures one engine alone; --statements prints each report's statement, and each of
// its pieces, with its values written in, to be explained by hand. Last, the database is restored
// from its own backup, beside the backup's own time, and from it as a backup of another database,
// with the restore checks Hospital runs; a copy of it as a database of schema version 0 (a file
// beside it, on PostgreSQL a database beside it) is brought forward as the program brings it at
// start-up, and restored from its backup of version 0 (--only=restore measures the restores, the
// upgrade and the saves alone, --only=upgrade the upgrade; --no-restore leaves the restores and
// the upgrade out). PostgreSQL's restores replace the database measured: a copy of one's own.

#include "BenchSupport.h"
#include "Composition.h"
#include "DelayProxy.h"
#include "HospitalDatabase.h"
#include "PatientList.h"
#include "VersionFiles.h"

#include "frame/ReportRegistry.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "inventory_master/StockTotals.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/StockVouchers.h"
#include "ledger/MonthlyBalances.h"
#include "ledger/Registration.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/RowStream.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void benchFailed(const QString& what) {
    bench::fail("bench_reports", what);
}

// Opens the connection, or ends the run.
void openOrFail(db::Connection& c, const db::ConnectionSettings& s) {
    if (!c.open(s))
        benchFailed(c.lastError());
}

struct Options {
    double scale = 1.0;
    QString database;
    QString pgDatabase;
    QString only;
    QString engine; // empty: both
    int repeat = 3;
    bool withoutStatistics = true;
    bool withStatistics = true;
    bool statements = false;
    bool noRestore = false;
};
Options gOptions;

// Messages are printed, never waited for; a critical one ends the run.
class PrintedMessages : public ui::MessageService {
public:
    ui::MessageAnswer show(ui::MessageIcon icon, const QString& text, const QString& title,
                           bool question, QWidget*, ui::MessageAnswer defaultAnswer) override {
        std::printf("    message: %s %s\n", qPrintable(title), qPrintable(text));
        if (icon == ui::MessageIcon::Critical)
            benchFailed(QStringLiteral("a critical message: ") + text);
        return question ? defaultAnswer : ui::MessageAnswer::Ok;
    }
};

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The round trips of the last run `timed` timed, over every connection of the program.
qint64 gTrips = 0;

// Runs `once` --repeat times (once when it takes more than ten seconds); the median in ms.
double timed(const std::function<void()>& once) {
    std::vector<double> runs;
    for (int i = 0; i < gOptions.repeat; ++i) {
        const qint64 trips = db::Connection::roundTripsOfAll();
        QElapsedTimer t;
        t.start();
        once();
        runs.push_back(msSince(t));
        gTrips = db::Connection::roundTripsOfAll() - trips;
        if (runs.back() > 10000)
            break;
    }
    return median(runs);
}

// The text of a value as a literal of the statement, for a plan of a statement with values
// (PostgreSQL cannot EXPLAIN a prepared statement): the benchmark's own values only.
QString literal(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'f', 4);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
}

QString withLiterals(const db::Statement& s) {
    QString out;
    int next = 0;
    bool quoted = false;
    for (const QChar ch : s.sql) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (ch == QLatin1Char('?') && !quoted)
            out += literal(s.params.value(next++));
        else
            out += ch;
    }
    return out;
}

// The plan the engine takes for a statement, a line per step.
QStringList planOf(db::Connection& c, const db::Statement& s) {
    QStringList lines;
    if (c.engine() == db::Engine::SQLite) {
        db::RecordSet rs = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        std::map<qint64, int> depth;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 id = rs.integer(QStringLiteral("id"));
            const int d = depth.count(rs.integer(QStringLiteral("parent")))
                              ? depth[rs.integer(QStringLiteral("parent"))] + 1
                              : 0;
            depth[id] = d;
            lines << QString(d * 2, QLatin1Char(' ')) + rs.text(QStringLiteral("detail"));
        }
    } else {
        db::RecordSet rs = c.query(QStringLiteral("EXPLAIN ") + withLiterals(s));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << rs.value(0).toString();
    }
    return lines;
}

void printPlan(db::Connection& c, const db::Statement& s) {
    const QStringList lines = planOf(c, s);
    for (qsizetype i = 0; i < lines.size() && i < 120; ++i)
        std::printf("        | %s\n", qPrintable(lines[i]));
    if (lines.size() > 120)
        std::printf("        | ... (%lld lines more)\n",
                    static_cast<long long>(lines.size() - 120));
}

// The time of the program's backup of the whole database, once taken: a restore's goal is 5 times
// it.
double gBackupMs = 0;

// The goal of a figure in ms, or 0 where it has none: a report's first page 100 ms for a month and
// 1 s for the session, its whole read 1 s and 5 s; a 10-line invoice save 50 ms; a restore 5 times
// the backup's time.
double goalOf(const QString& what) {
    const bool firstPage = what.endsWith(QLatin1String(" / first page"));
    const QString read = firstPage ? what.chopped(13) : what;
    if (read.endsWith(QLatin1String(" / a month")))
        return firstPage ? 100 : 1000;
    if (read.endsWith(QLatin1String(" / the session")))
        return firstPage ? 1000 : 5000;
    if (what.contains(QLatin1String("10-line invoice save")))
        return 50;
    if (what.startsWith(QLatin1String("the restore of the whole database")))
        return 5 * gBackupMs;
    return 0;
}

// Printed beside each figure with a goal: the figure as a share of it (over 1.00: the goal missed).
QString ofGoal(const QString& what, double ms) {
    const double goal = goalOf(what);
    return goal > 0 ? QStringLiteral("%1 of goal").arg(ms / goal, 5, 'f', 2) : QString(13, ' ');
}

void printFigure(const QString& engine, const QString& phase, const QString& what, double ms,
                 qint64 rows, qint64 trips) {
    std::printf("%-10s %-13s %-78s %10.1f ms %8lld rows %5lld trips  %s  load %s\n",
                qPrintable(engine), qPrintable(phase), qPrintable(what), ms,
                static_cast<long long>(rows), static_cast<long long>(trips),
                qPrintable(ofGoal(what, ms)), qPrintable(bench::machineLoad()));
    std::fflush(stdout);
}

// The figures of the closing summary: the slowest report styles of each phase.
struct Figure {
    QString engine, phase, what;
    double ms = 0;
    qint64 rows = 0;
    qint64 trips = 0;
};
std::vector<Figure> gFigures;

// A figure printed and kept for the summary.
void addFigure(const QString& engine, const QString& phase, const QString& what, double ms,
               qint64 rows, qint64 trips) {
    printFigure(engine, phase, what, ms, rows, trips);
    gFigures.push_back({engine, phase, what, ms, rows, trips});
}

// The phase of a measurement through the delaying proxy: "<delay> ms".
QString delayPhase(double delay) {
    return QStringLiteral("%1 ms").arg(delay);
}
bool isDelayPhase(const QString& phase) {
    return phase.endsWith(QLatin1String(" ms"));
}

// Chooses a row of a look-up: `key` when given and listed, else its first row.
void choose(QWidget* control, qint64 key) {
    auto* combo = qobject_cast<ui::DataCombo*>(control);
    if (!combo)
        return;
    if (key > 0)
        combo->setBoundText(QString::number(key));
    if (!combo->hasChoice() && combo->count() > 0)
        combo->setCurrentIndex(0);
}

// Every filter a report requires in the style, given a choice: the busy account, product or
// party where the filter names one, else its first row.
void chooseRequired(frame::ReportWindow& w, const bench::Hospital& h) {
    for (const frame::ReportSpec::Filter& f : w.spec().filters) {
        if (f.required.isEmpty() || f.kind != frame::ReportSpec::Filter::Lookup)
            continue;
        if (!f.requiredStyles.isEmpty() && !f.requiredStyles.contains(w.style()))
            continue;
        const QString name = f.name.toLower();
        const qint64 key = name.contains(QLatin1String("account"))   ? h.busyAccount
                           : name.contains(QLatin1String("product")) ? h.busyProduct
                           : name.contains(QLatin1String("party"))   ? h.busyParty
                                                                     : 0;
        choose(w.filterControl(f.name), key);
    }
}

const QList<frame::ReportSpec::Parameter>& parametersOf(const frame::ReportWindow& w) {
    const frame::ReportSpec& spec = w.spec();
    if (!spec.styles.isEmpty() && !spec.styles.value(w.style()).parameters.isEmpty())
        return spec.styles[w.style()].parameters;
    return spec.parameters;
}

const QList<frame::ReportSpec::Style::Subreport>& subreportsOf(const frame::ReportWindow& w) {
    const frame::ReportSpec& spec = w.spec();
    if (!spec.styles.isEmpty())
        return spec.styles[w.style()].subreports;
    return spec.subreports;
}

// Every row of a statement, or of its pieces one after the other, read as the viewer reads them
// (what print and PDF wait for): on a reading connection of their own, which plans each
// statement for its own values; on `c` where no other connection would see what it sees. The
// number of rows.
qint64 readAll(db::Connection& c, const QVector<db::Statement>& pieces) {
    if (const std::shared_ptr<db::RowStream> stream = db::RowStream::start(c, pieces)) {
        const int rows = stream->waitForEnd();
        if (!stream->opened())
            benchFailed(QStringLiteral("no reading connection: ") + stream->error());
        if (!stream->error().isEmpty())
            benchFailed(stream->error());
        return rows;
    }
    qint64 rows = 0;
    for (const db::Statement& piece : pieces)
        rows += c.query(piece).recordCount();
    return rows;
}

// What Show hands the viewer, built and read (the statement in the pieces the window reads it
// in, where it reads it so); the rows of the main report.
qint64 runReport(db::Connection& c, const frame::ReportWindow& w) {
    // As Show builds it: what its parts each ask for read once.
    const db::Connection::ReadsOnce once(c);
    for (const frame::ReportSpec::Parameter& p : parametersOf(w))
        if (p.kind == frame::ReportSpec::Parameter::Computed)
            p.compute(w);
    qint64 rows = 0;
    if (std::optional<db::RecordSet> own = w.BuildRows()) {
        rows = own->recordCount();
    } else if (const QVector<db::Statement> pieces = w.BuildStatementPieces(); !pieces.isEmpty()) {
        rows = readAll(c, pieces);
    } else {
        rows = readAll(c, {w.BuildStatement()});
    }
    const frame::ReportSpec& spec = w.spec();
    if (!spec.styles.isEmpty() && spec.styles[w.style()].subreportRows)
        spec.styles[w.style()].subreportRows(w);
    for (const frame::ReportSpec::Style::Subreport& sub : subreportsOf(w)) {
        if (sub.rows)
            sub.rows(w);
        else if (sub.statement)
            readAll(c, {sub.statement(w)});
        for (const frame::ReportSpec::Parameter& p : sub.parameters)
            if (p.kind == frame::ReportSpec::Parameter::Computed)
                p.compute(w);
    }
    return rows;
}

QStringList reportNames() {
    QStringList names;
    for (const QString& name : frame::RegisteredWindows())
        if (frame::FindReport(name) &&
            (gOptions.only.isEmpty() || name.contains(gOptions.only, Qt::CaseInsensitive)))
            names << name;
    names.sort();
    return names;
}

// `firstPageFirst`: each style's first page is shown before its whole read, so that it is the
// style's first run on the connection (its statements' first use), as a clerk's first report of
// that style is.
void measureReports(db::Connection& c, const bench::Hospital& h, const QString& engine,
                    const QString& phase, bool firstPageFirst = false) {
    struct Period {
        const char* name;
        QDate from, to;
    };
    const Period periods[] = {{"a month", h.monthFrom, h.monthTo},
                              {"the session", h.sessionFrom, h.workingDate}};
    for (const QString& name : reportNames()) {
        std::unique_ptr<QWidget> widget(frame::CreateRegisteredWindow(name));
        auto* w = qobject_cast<frame::ReportWindow*>(widget.get());
        if (!w)
            benchFailed(QStringLiteral("%1 is not a report window").arg(name));
        w->show();
        QApplication::processEvents();
        const int styles = w->Cbo_Style ? w->Cbo_Style->count() : 1;
        for (int style = 0; style < styles; ++style) {
            if (w->Cbo_Style)
                w->Cbo_Style->setCurrentIndex(style);
            chooseRequired(*w, h);
            for (const Period& p : periods) {
                if (w->dtp_From) {
                    w->dtp_From->setValue(p.from);
                    w->dtp_To->setValue(p.to);
                }
                const QString what =
                    QStringLiteral("%1 / %2 / %3")
                        .arg(name,
                             w->Cbo_Style ? w->Cbo_Style->itemText(style) : QStringLiteral("-"),
                             QLatin1String(p.name));
                qint64 rows = 0;
                double ms = 0;
                // Show: until the viewer shows the first page.
                const auto showFirstPage = [&] {
                    const double firstPage = timed([&] {
                        w->ShowReport();
                        if (w->CRViewer->rendered().pagesReady() == 0 && rows > 0)
                            benchFailed(QStringLiteral("%1: the viewer shows no page").arg(what));
                    });
                    return std::pair{firstPage, gTrips};
                };
                std::optional<std::pair<double, qint64>> shownFirst;
                if (firstPageFirst)
                    shownFirst = showFirstPage();
                try {
                    ms = timed([&] { rows = runReport(c, *w); });
                } catch (const std::exception& e) {
                    benchFailed(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(e.what())));
                }
                addFigure(engine, phase, what, ms, rows, gTrips);
                if (gOptions.statements && !w->BuildRows()) {
                    std::printf("SQL: %s\n", qPrintable(withLiterals(w->BuildStatement())));
                    for (const db::Statement& piece : w->BuildStatementPieces())
                        std::printf("PIECE: %s\n", qPrintable(withLiterals(piece)));
                }
                if (ms > 100 && !w->BuildRows()) {
                    const QVector<db::Statement> pieces = w->BuildStatementPieces();
                    printPlan(c, pieces.isEmpty() ? w->BuildStatement() : pieces.last());
                }
                const auto [firstPage, trips] = shownFirst ? *shownFirst : showFirstPage();
                const QString shown = what + QStringLiteral(" / first page");
                addFigure(engine, phase, shown, firstPage, rows, trips);
            }
            if (!w->dtp_From)
                break; // one figure: the report has no period
        }
    }
}

// The look-ups a document window makes for each line, on the busy product.
void measureLookups(db::Connection& c, const bench::Hospital& h, const QString& engine,
                    const QString& phase) {
    const int session = static_cast<int>(h.session);
    const qint64 p = h.busyProduct;
    const qint64 movements =
        c.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM data_StockInfo WHERE ProductID = ? AND SessionID = ?"),
                 {p, session})
            .toLongLong();
    const std::pair<const char*, std::function<void()>> lookups[] = {
        {"GetAverageSaleRate", [&] { inventory_master::GetAverageSaleRate(c, session, p); }},
        {"GetOpeningStockQty, the whole session",
         [&] { inventory_master::GetOpeningStockQty(c, session, p, h.workingDate, true); }},
        {"GetOpeningStockQty, before the working date",
         [&] { inventory_master::GetOpeningStockQty(c, session, p, h.workingDate, false); }},
        {"GetOpeningStockAmount, before the working date",
         [&] { inventory_master::GetOpeningStockAmount(c, session, p, h.workingDate, false); }},
        {"the last purchase rate", [&] { inventory_posting::LastPurchaseRate(p); }},
    };
    for (const auto& [name, lookup] : lookups) {
        std::vector<double> runs;
        qint64 trips = 0;
        for (int i = 0; i < 20; ++i) {
            const qint64 before = db::Connection::roundTripsOfAll();
            QElapsedTimer t;
            t.start();
            lookup();
            runs.push_back(msSince(t));
            trips = db::Connection::roundTripsOfAll() - before;
        }
        const QString what =
            QStringLiteral("look-up / %1 (%2 movements)").arg(QLatin1String(name)).arg(movements);
        addFigure(engine, phase, what, median(runs), 1, trips);
    }
}

// The 10-line invoice save: the median of twenty in one session, and the first save of a new
// session (a new connection) beside its tenth, three sessions over.
void measureSaves(db::Connection& c, const bench::Hospital& h, const QString& engine,
                  const QString& phase) {
    std::vector<double> runs;
    qint64 trips = 0;
    for (int i = 0; i < 20; ++i) {
        const qint64 before = c.roundTrips();
        QElapsedTimer t;
        t.start();
        bench::SaveTenLineInvoice(c, h, 2 + i);
        runs.push_back(msSince(t));
        trips = c.roundTrips() - before;
    }
    addFigure(engine, phase, QStringLiteral("the 10-line invoice save, median of 20"), median(runs),
              10, trips);
    std::vector<double> firsts, tenths, opens;
    qint64 firstTrips = 0, tenthTrips = 0, openTrips = 0;
    for (int s = 0; s < 3; ++s) {
        db::Connection fresh;
        QElapsedTimer opening;
        opening.start();
        if (!fresh.open(c.settings()))
            benchFailed(fresh.lastError());
        opens.push_back(msSince(opening));
        openTrips = fresh.roundTrips();
        db::gConnection = &fresh;
        std::vector<double> session;
        for (int i = 0; i < 10; ++i) {
            const qint64 before = fresh.roundTrips();
            QElapsedTimer t;
            t.start();
            bench::SaveTenLineInvoice(fresh, h, 30 + i);
            session.push_back(msSince(t));
            (i == 0 ? firstTrips : tenthTrips) = fresh.roundTrips() - before;
        }
        firsts.push_back(session.front());
        tenths.push_back(session.back());
        db::gConnection = &c;
    }
    addFigure(engine, phase, QStringLiteral("a connection opened"), median(opens), 0, openTrips);
    addFigure(engine, phase, QStringLiteral("the first 10-line invoice save of a session"),
              median(firsts), 10, firstTrips);
    addFigure(engine, phase, QStringLiteral("the tenth 10-line invoice save of a session"),
              median(tenths), 10, tenthTrips);
}

// The patient search list over every patient, from the launcher's call until its first rows are
// painted (the rest is read meanwhile on a connection of its own, waited for untimed).
void measureSearchList(db::Connection& c, const QString& engine, const QString& phase) {
    const QString what = QStringLiteral("the patient search list, its first rows shown");
    if (!gOptions.only.isEmpty() && !what.contains(gOptions.only, Qt::CaseInsensitive))
        return;
    searchlist::SearchListConfig config = bench::patientListConfig();
    if (config.sql.isEmpty())
        benchFailed(QStringLiteral("the patient list was not shown"));
    config.connection = &c;
    std::vector<double> runs;
    qint64 trips = 0;
    qint64 rows = 0;
    for (int i = 0; i < 5; ++i) {
        const qint64 before = db::Connection::roundTripsOfAll();
        QElapsedTimer t;
        t.start();
        searchlist::SearchListDialog dialog(config);
        dialog.loadFirstRows();
        dialog.show();
        dialog.repaint();
        runs.push_back(msSince(t));
        trips = db::Connection::roundTripsOfAll() - before;
        QDeadlineTimer deadline(10 * 60 * 1000);
        while (!dialog.complete() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        rows = dialog.model()->totalRows();
    }
    addFigure(engine, phase, what, median(runs), rows, trips);
}

// While in scope, the steps a long piece of database work reports, each printed with its time
// when it took 100 ms or more.
class StepTimes {
public:
    StepTimes() : report_([this](const QString& step) { next(step); }, [] {}) { clock_.start(); }
    ~StepTimes() { next(QString()); }
    StepTimes(const StepTimes&) = delete;
    StepTimes& operator=(const StepTimes&) = delete;

private:
    void next(const QString& step) {
        const double ms = msSince(clock_);
        if (ms >= 100)
            std::printf(
                "      %8.1f ms  %s\n", ms,
                qPrintable(step_.isEmpty() ? QStringLiteral("(before the first step)") : step_));
        step_ = step;
        clock_.restart();
    }
    QElapsedTimer clock_;
    QString step_;
    db::ProgressReport report_;
};

void printTimesTheBackup(const QString& engine, const QString& figure, double ms) {
    if (gBackupMs > 0)
        std::printf("%s: %s took %.1f times the backup's time\n", qPrintable(engine),
                    qPrintable(figure), ms / gBackupMs);
}

// The program's backup of the whole database, then the restore of the database from it as the
// Restore window runs it (with the restore checks Hospital registers), each timed, and how many
// times the backup's time the restore took; then the restore from the same file as a backup of
// another database: the live database is given an identity of its own before each run, so that
// the file is never this database's, and on SQLite its pages are taken once every index is found
// to agree with its table.
void measureRestore(db::Connection& c, const QString& engine) {
    if (gOptions.noRestore)
        return;
    const QString what = QStringLiteral("the restore of the whole database from its backup");
    if (!gOptions.only.isEmpty() && !what.contains(gOptions.only, Qt::CaseInsensitive))
        return;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Hospitalbk.BAK"));
    QString error;
    const qint64 rows =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toLongLong();
    const double backupMs = timed([&] {
        if (!db::backupDatabase(c, file, &error))
            benchFailed(error);
    });
    const QString backup = QStringLiteral("the backup of the whole database");
    addFigure(engine, QStringLiteral("restore"), backup, backupMs, rows, gTrips);
    gBackupMs = backupMs;
    const auto restored = [&](const QString& figure, const std::function<void()>& before) {
        const double ms = timed([&] {
            before();
            const StepTimes steps;
            const db::RestoreOutcome r = db::restoreDatabase(c, file);
            if (!r.done())
                benchFailed(r.words);
            for (const QString& repair : r.repairs)
                std::printf("    %s\n", qPrintable(repair));
        });
        addFigure(engine, QStringLiteral("restore"), figure, ms, rows, gTrips);
        printTimesTheBackup(engine, figure, ms);
    };
    restored(what, [] {});
    // What of the restore is its checks: each run alone on the restored database, as the restore
    // runs it (in a transaction of its own, here rolled back; SQLite: on a connection of its own
    // with the check's cache).
    const bool sqlite = c.engine() == db::Engine::SQLite;
    db::Connection own;
    if (sqlite) {
        openOrFail(own, c.settings());
        own.execute(QStringLiteral("PRAGMA cache_size = -262144"));
    }
    db::Connection& checked = sqlite ? own : c;
    for (const auto& [name, check] :
         {std::pair{QStringLiteral("the ledger totals"), &ledger::CheckRestoredTotals},
          std::pair{QStringLiteral("the stock totals"),
                    &inventory_master::CheckRestoredStockTotals}}) {
        const double ms = timed([&] {
            db::Transaction tx(checked);
            if (!sqlite)
                c.execute(QStringLiteral("SELECT set_config('work_mem', '256MB', true)"));
            if (const QStringList mended = check(checked); !mended.isEmpty())
                benchFailed(mended.join(QLatin1Char(' ')));
        });
        addFigure(engine, QStringLiteral("restore"),
                  QStringLiteral("the restore's check of %1 alone").arg(name), ms, rows, gTrips);
    }
    own.close();
    restored(QStringLiteral("the restore of the whole database from a backup of another database"),
             [&] {
                 c.execute(QStringLiteral("UPDATE gen_AppConfig SET DatabaseIdentity = ?"),
                           {QUuid::createUuid().toString(QUuid::Id128)});
             });
}

// With statistics, through the delaying proxy at each round-trip delay: every report, the
// look-ups, the saves and the search list, on a connection made through the proxy (the reports'
// and the search list's own connections go through it too).
// The first reports of a log-on, each shown twice over a month: its first run on the connection
// (its statements' first use), then again. The reading connection is opened ahead and waits, as
// the main window opens it at log-on.
void measureFirstReports(db::Connection& c, const bench::Hospital& h, const QString& engine,
                         const QString& phase) {
    db::OpenReaderAhead(c);
    QDeadlineTimer wait(10000);
    while (!db::ReaderWaiting(c) && !wait.hasExpired())
        QThread::msleep(1);
    const char* const reports[] = {"frm_Rpt_PartiesReport", "frm_rpt_BalanceSheetReport",
                                   "frm_rpt_PartiesDetailLedgerReport"};
    for (const char* name : reports) {
        std::unique_ptr<QWidget> widget(frame::CreateRegisteredWindow(QLatin1String(name)));
        auto* w = qobject_cast<frame::ReportWindow*>(widget.get());
        if (!w)
            continue;
        w->show();
        QApplication::processEvents();
        chooseRequired(*w, h);
        if (w->dtp_From) {
            w->dtp_From->setValue(h.monthFrom);
            w->dtp_To->setValue(h.monthTo);
        }
        for (const char* run : {"the first report of a log-on", "the same report again"}) {
            const qint64 trips = db::Connection::roundTripsOfAll();
            QElapsedTimer t;
            t.start();
            w->ShowReport();
            const double ms = msSince(t);
            addFigure(engine, phase,
                      QStringLiteral("%1: %2 / %3 / a month / first page")
                          .arg(QLatin1String(run), QLatin1String(name),
                               w->Cbo_Style ? w->Cbo_Style->currentText() : QStringLiteral("-")),
                      ms, 0, db::Connection::roundTripsOfAll() - trips);
        }
    }
}

void measureAtDelays(db::Connection& c, const bench::Hospital& h, const QString& engine) {
    bench::DelayProxy proxy(c.settings());
    for (const double delay : bench::roundTripDelays()) {
        proxy.setRoundTrip(delay);
        db::Connection far;
        if (!far.open(proxy.through(c.settings())))
            benchFailed(far.lastError());
        db::gConnection = &far;
        const QString phase = delayPhase(delay);
        measureFirstReports(far, h, engine, phase);
        measureReports(far, h, engine, phase, true);
        measureLookups(far, h, engine, phase);
        measureSaves(far, h, engine, phase);
        measureSearchList(far, engine, phase);
        // The readers opened through the proxy go before it does.
        far.close();
        db::gConnection = &c;
    }
}

// The delivered files of schema version `version` (tests/database/versions/README.md), put
// together in `into` for an earlier one.
QString databaseFilesOf(int version, const QTemporaryDir& into) {
    const QString dir = db::SchemaLoader::defaultDatabaseDir();
    return version == db::SchemaLoader::deliveredVersion(dir)
               ? dir
               : testsupport::filesOfVersion(dir, version, into);
}

// SQLite: the database as a database of schema version `version` (0: made before versions were
// recorded): the delivered files of that version built in `path`, every table's rows copied from
// the database by the columns that version had (the passwords into the employees' rows where they
// were kept then), its triggers made again after the rows. Throws DbError.
void makeVersionCopy(db::Connection& c, const QString& path, int version) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.database = path;
    db::Connection old;
    openOrFail(old, s);
    const QTemporaryDir files;
    db::SchemaLoader::load(old, databaseFilesOf(version, files));
    QStringList triggers;
    db::RecordSet made = old.query(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND sql IS NOT NULL"));
    for (made.moveFirst(); !made.eof(); made.moveNext()) {
        triggers << made.text(QStringLiteral("sql"));
        old.execute(QStringLiteral("DROP TRIGGER %1").arg(made.text(QStringLiteral("name"))));
    }
    old.execute(QStringLiteral("ATTACH DATABASE ? AS now"),
                {QStringLiteral("file:%1?mode=ro").arg(c.settings().database)});
    const auto columns = [&](const QString& table, const QString& schema) {
        QStringList out;
        db::RecordSet info =
            old.query(QStringLiteral("SELECT lower(name) AS name FROM pragma_table_info(?, ?)"),
                      {table, schema});
        for (info.moveFirst(); !info.eof(); info.moveNext())
            out << info.text(QStringLiteral("name"));
        return out;
    };
    db::Transaction tx(old);
    db::RecordSet tables = old.query(QStringLiteral(
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (tables.moveFirst(); !tables.eof(); tables.moveNext()) {
        const QString table = tables.text(QStringLiteral("name"));
        // The version stays the one the loader recorded for the files it built.
        if (table.compare(QLatin1String("sys_SchemaVersion"), Qt::CaseInsensitive) == 0)
            continue;
        const QStringList theirs = columns(table, QStringLiteral("now"));
        QStringList both;
        for (const QString& column : columns(table, QStringLiteral("main")))
            if (theirs.contains(column))
                both << column;
        old.execute(QStringLiteral("DELETE FROM main.%1").arg(table));
        if (!both.isEmpty())
            old.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM now.%1")
                            .arg(table, both.join(QStringLiteral(", "))));
    }
    if (columns(QStringLiteral("Employees"), QStringLiteral("main"))
            .contains(QLatin1String("password")))
        old.execute(QStringLiteral("UPDATE main.Employees SET Password = (SELECT p.Password FROM "
                                   "now.sec_Passwords p WHERE p.EmployeeCode = "
                                   "main.Employees.EmployeeCode)"));
    old.execute(QStringLiteral("DELETE FROM main.sqlite_sequence"));
    old.execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM "
                               "now.sqlite_sequence WHERE name IN (SELECT name FROM "
                               "main.sqlite_master WHERE type = 'table')"));
    for (const QString& trigger : triggers)
        old.execute(trigger);
    tx.commit();
    old.clearPreparedStatements();
    old.execute(QStringLiteral("DETACH DATABASE now"));
}

// PostgreSQL: the database as a database of schema version `version`, in the database `name` of
// the same server (made anew): the delivered files of that version built there, every table's rows
// copied from the database by the columns that version had, through the client (COPY out of one,
// into the other), the triggers held back meanwhile (the totals are copied as they stand), the
// passwords into the employees' rows where they were kept then, each identity going on past its
// highest key. Throws DbError.
void makeVersionCopyPostgres(db::Connection& c, const QString& name, int version) {
    const std::optional<db::ConnectionSettings> server = bench::benchServer();
    if (!server)
        benchFailed(QStringLiteral("no server for the copy of an earlier schema version"));
    db::Connection admin;
    openOrFail(admin, *server);
    if (db::postgresDatabaseExists(admin, name))
        db::dropPostgresDatabase(admin, name);
    db::createPostgresDatabase(admin, name);
    db::ConnectionSettings s = c.settings();
    s.database = name;
    db::Connection old;
    openOrFail(old, s);
    const QTemporaryDir files;
    db::SchemaLoader::load(old, databaseFilesOf(version, files));
    old.execute(QStringLiteral("SET session_replication_role = replica"));
    auto* from = static_cast<PGconn*>(c.nativeHandle());
    auto* to = static_cast<PGconn*>(old.nativeHandle());
    const auto columnsOf = [](db::Connection& on, const QString& table) {
        QStringList out;
        db::RecordSet rs = on.query(QStringLiteral("SELECT column_name FROM "
                                                   "information_schema.columns WHERE table_schema "
                                                   "= current_schema() AND table_name = ? ORDER BY "
                                                   "ordinal_position"),
                                    {table});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("column_name"));
        return out;
    };
    const auto exec = [](PGconn* pg, const QByteArray& sql, ExecStatusType wanted) {
        PGresult* r = PQexec(pg, sql.constData());
        const bool ok = PQresultStatus(r) == wanted;
        const QString why = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok)
            throw db::DbError(why, QString::fromUtf8(sql));
    };
    db::RecordSet tables = old.query(QStringLiteral(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
        "AND table_type = 'BASE TABLE' ORDER BY table_name"));
    QStringList names;
    for (tables.moveFirst(); !tables.eof(); tables.moveNext())
        // The version stays the one the loader recorded for the files it built.
        if (tables.text(QStringLiteral("table_name")) != QLatin1String("sys_schemaversion"))
            names << tables.text(QStringLiteral("table_name"));
    for (const QString& table : names) {
        const QStringList theirs = columnsOf(c, table);
        QStringList both;
        for (const QString& column : columnsOf(old, table))
            if (theirs.contains(column))
                both << QLatin1Char('"') + column + QLatin1Char('"');
        old.execute(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        if (both.isEmpty())
            continue;
        const QString list = both.join(QStringLiteral(", "));
        exec(from,
             QStringLiteral("COPY (SELECT %1 FROM \"%2\") TO STDOUT").arg(list, table).toUtf8(),
             PGRES_COPY_OUT);
        exec(to, QStringLiteral("COPY \"%1\" (%2) FROM STDIN").arg(table, list).toUtf8(),
             PGRES_COPY_IN);
        char* line = nullptr;
        int length;
        while ((length = PQgetCopyData(from, &line, 0)) > 0) {
            PQputCopyData(to, line, length);
            PQfreemem(line);
        }
        while (PGresult* r = PQgetResult(from))
            PQclear(r);
        PQputCopyEnd(to, nullptr);
        while (PGresult* r = PQgetResult(to)) {
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            const QString why = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            if (!ok)
                throw db::DbError(why, table);
        }
    }
    db::RecordSet passwords =
        c.query(QStringLiteral("SELECT EmployeeCode, Password FROM sec_Passwords"));
    if (columnsOf(old, QStringLiteral("employees")).contains(QLatin1String("password")))
        for (passwords.moveFirst(); !passwords.eof(); passwords.moveNext())
            old.execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE EmployeeCode = ?"),
                        {passwords.value(QStringLiteral("Password")),
                         passwords.value(QStringLiteral("EmployeeCode"))});
    db::RecordSet identities = old.query(QStringLiteral(
        "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = "
        "current_schema() AND (is_identity = 'YES' OR column_default LIKE 'nextval%')"));
    for (identities.moveFirst(); !identities.eof(); identities.moveNext()) {
        const QString table = identities.text(QStringLiteral("table_name"));
        const QString column = identities.text(QStringLiteral("column_name"));
        old.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT "
                                   "MAX(\"%2\") FROM \"%1\"), 0) + 1, false)")
                        .arg(table, column),
                    {QLatin1Char('"') + table + QLatin1Char('"'), column});
    }
    old.execute(QStringLiteral("SET session_replication_role = origin"));
}

// The start-up upgrade of the whole database from schema version `version`, as the program brings
// it forward when it opens it (its backup first, to the file beside the device's), timed; then the
// restore of the database from that backup (its rows brought forward by the steps), into the
// upgraded copy: the backup a hospital holds the day after an upgrade, of the version before, or
// of version 0, made before versions were recorded. SQLite: a file beside the database;
// PostgreSQL: a database beside it.
void measureUpgradeFrom(db::Connection& c, const QString& engine, int version) {
    const QString what = QStringLiteral("the start-up upgrade from schema version %1").arg(version);
    const QString restore =
        QStringLiteral("the restore of the whole database from a backup of schema version %1")
            .arg(version);
    if (gOptions.noRestore ||
        (!gOptions.only.isEmpty() && !what.contains(gOptions.only, Qt::CaseInsensitive) &&
         !restore.contains(gOptions.only, Qt::CaseInsensitive)))
        return;
    const bool sqlite = c.engine() == db::Engine::SQLite;
    if (gBackupMs <= 0) {
        // The goal's measure: the backup of a database of the same rows.
        const QTemporaryDir kept;
        QString error;
        gBackupMs = timed([&] {
            if (!db::backupDatabase(c, kept.filePath(QStringLiteral("Hospitalbk.BAK")), &error))
                benchFailed(error);
        });
    }
    QTemporaryDir folder(sqlite ? QFileInfo(c.settings().database)
                                      .absoluteDir()
                                      .filePath(QStringLiteral("upgrade-XXXXXX"))
                                : QDir::temp().filePath(QStringLiteral("upgrade-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("Hospital.db"));
    const QString copyName = c.settings().database + QStringLiteral("_version%1").arg(version);
    QElapsedTimer t;
    t.start();
    if (sqlite)
        makeVersionCopy(c, path, version);
    else
        makeVersionCopyPostgres(c, copyName, version);
    std::printf("%s: the database copied as schema version %d in %.1f s\n", qPrintable(engine),
                version, t.elapsed() / 1000.0);
    db::ConnectionSettings s = c.settings();
    s.database = sqlite ? path : copyName;
    const QString device = folder.filePath(QStringLiteral("Hospitalbk.BAK"));
    {
        db::Connection old;
        openOrFail(old, s);
        old.execute(QStringLiteral("DELETE FROM sys_BackupDevices"));
        old.execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, PhysicalPath) "
                                   "VALUES ('Hospitalbk', ?)"),
                    {device});
        old.execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    }
    db::Connection opened;
    db::SchemaForward forward;
    const qint64 rows =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toLongLong();
    t.restart();
    openOrFail(opened, s);
    const double openMs = t.elapsed();
    const qint64 trips = db::Connection::roundTripsOfAll();
    forward = db::bringSchemaForward(opened, db::SchemaLoader::defaultDatabaseDir());
    const double upgradeMs = t.elapsed() - openMs;
    const qint64 upgradeTrips = db::Connection::roundTripsOfAll() - trips;
    if (!forward.refusal.isEmpty())
        benchFailed(forward.refusal);
    std::printf("%s: opening the copy of schema version %d took %.1f s\n", qPrintable(engine),
                version, openMs / 1000.0);
    addFigure(engine, QStringLiteral("restore"), what, upgradeMs, rows, upgradeTrips);
    const double restoreMs = timed([&] {
        const StepTimes steps;
        const db::RestoreOutcome r = db::restoreDatabase(opened, forward.backupFile);
        if (!r.done())
            benchFailed(r.words);
        for (const QString& repair : r.repairs)
            std::printf("    %s\n", qPrintable(repair));
    });
    addFigure(engine, QStringLiteral("restore"), restore, restoreMs, rows, gTrips);
    printTimesTheBackup(engine, restore, restoreMs);
    if (!sqlite) {
        opened.close();
        db::Connection admin;
        openOrFail(admin, *bench::benchServer());
        db::dropPostgresDatabase(admin, copyName);
    }
}

// Without statistics: none at all, as a file that was never analysed. With them: as the program
// takes them for such a file when it opens it (db::analyseIfNeverAnalysed).
void setSqliteStatistics(db::Connection& c, bool on) {
    for (const char* t : {"sqlite_stat1", "sqlite_stat4"})
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?"),
                     {QLatin1String(t)})
                .toInt() > 0)
            c.execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    if (on)
        db::analyseIfNeverAnalysed(c);
    c.clearPreparedStatements();
}

void printCounts(db::Connection& c, const QString& engine) {
    std::printf("%s:", qPrintable(engine));
    for (const char* t :
         {"VoucherDetails", "Voucher", "gen_PatientsInfo", "data_ReceiptsInfo", "gen_ProductsInfo",
          "data_SalesInfo", "data_SalesDetail", "data_StockInfo", "gen_PartiesInfo", "Accounts"})
        std::printf(" %s %lld,", t,
                    static_cast<long long>(
                        c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)))
                            .toLongLong()));
    std::printf("\n");
}

// PostgreSQL without statistics: those of the columns taken away (the tables' sizes stay, as
// a server always knows them); false when the role may not.
bool dropPostgresStatistics(db::Connection& c) {
    try {
        c.execute(QStringLiteral(
            "DELETE FROM pg_statistic WHERE starelid IN (SELECT cl.oid FROM pg_class cl JOIN "
            "pg_namespace n ON n.oid = cl.relnamespace WHERE n.nspname = current_schema())"));
    } catch (const db::DbError& e) {
        std::printf("PostgreSQL: the statistics cannot be taken away: %s\n",
                    qPrintable(e.message()));
        return false;
    }
    c.clearPreparedStatements();
    return true;
}

// A kept database of an earlier version of the schema is brought forward first, as the program
// brings it at start-up (without the backup the program takes before), timed.
void bringForward(db::Connection& c) {
    const QString dir = db::SchemaLoader::defaultDatabaseDir();
    const int held = db::storedSchemaVersion(c);
    const int delivered = db::SchemaLoader::deliveredVersion(dir);
    if (held >= delivered)
        return;
    QElapsedTimer t;
    t.start();
    db::Transaction tx(c);
    db::SchemaLoader::applySteps(c, dir, held);
    tx.commit();
    std::printf("%s: brought forward from schema version %d to %d in %.1f s (load %s)\n",
                qPrintable(db::engineName(c.engine())), held, delivered, t.elapsed() / 1000.0,
                qPrintable(bench::machineLoad()));
}

void runEngine(db::Connection& c, bool fresh) {
    const QString engine = db::engineName(c.engine());
    bench::Hospital h;
    if (!fresh)
        bringForward(c);
    if (fresh) {
        db::SchemaLoader::load(c, db::SchemaLoader::defaultDatabaseDir());
        QElapsedTimer t;
        t.start();
        h = bench::BuildHospital(
            c, bench::HospitalSize().scaled(gOptions.scale), [&](const QString& what) {
                std::printf("%s: %s (load %s)\n", qPrintable(engine), qPrintable(what),
                            qPrintable(bench::machineLoad()));
                std::fflush(stdout);
            });
        std::printf("%s: the hospital built in %.1f s\n", qPrintable(engine), t.elapsed() / 1000.0);
        if (!ledger::CheckMonthlyBalances(c).isEmpty())
            benchFailed(QStringLiteral("the ledger's totals differ from its lines"));
    } else {
        bench::OpenHospital(c, h);
        std::printf("%s: the hospital built before is measured again\n", qPrintable(engine));
    }
    printCounts(c, engine);
    const bool sqlite = c.engine() == db::Engine::SQLite;
    if (gOptions.withoutStatistics) {
        bool dropped = true;
        if (sqlite)
            setSqliteStatistics(c, false);
        else
            dropped = dropPostgresStatistics(c);
        if (dropped) {
            measureReports(c, h, engine, QStringLiteral("no statistics"));
            measureLookups(c, h, engine, QStringLiteral("no statistics"));
        }
    }
    if (gOptions.withStatistics) {
        if (sqlite) {
            setSqliteStatistics(c, true);
        } else {
            c.execute(QStringLiteral("VACUUM ANALYZE"));
            c.clearPreparedStatements();
        }
        measureReports(c, h, engine, QStringLiteral("statistics"));
        measureLookups(c, h, engine, QStringLiteral("statistics"));
        measureSaves(c, h, engine, QStringLiteral("statistics"));
        measureSearchList(c, engine, QStringLiteral("statistics"));
        if (!sqlite)
            measureAtDelays(c, h, engine);
        measureRestore(c, engine);
        // The version before the delivered one, then the first.
        const int delivered =
            db::SchemaLoader::deliveredVersion(db::SchemaLoader::defaultDatabaseDir());
        for (const int version : {delivered - 1, 0})
            if (version >= 0)
                measureUpgradeFrom(c, engine, version);
    }
}

// Each report style's figures side by side: without and with statistics, the statement and the
// first page; then the styles whose figure without statistics is more than three times the one
// with them (a plan that holds only with statistics).
void printTable() {
    struct Row {
        double figure[2][2] = {{-1, -1}, {-1, -1}}; // [no statistics, statistics][statement, page]
        qint64 rows = 0;
    };
    std::map<std::pair<QString, QString>, Row> table;
    std::vector<std::pair<QString, QString>> order;
    const QString page = QStringLiteral(" / first page");
    for (const Figure& f : gFigures) {
        if (f.what.startsWith(QLatin1String("look-up")) ||
            f.what.startsWith(QLatin1String("the ")) || f.what.startsWith(QLatin1String("a ")) ||
            isDelayPhase(f.phase))
            continue;
        const bool isPage = f.what.endsWith(page);
        const QString what = isPage ? f.what.chopped(page.size()) : f.what;
        const std::pair<QString, QString> key{f.engine, what};
        if (!table.count(key))
            order.push_back(key);
        Row& r = table[key];
        r.figure[f.phase == QLatin1String("statistics") ? 1 : 0][isPage ? 1 : 0] = f.ms;
        r.rows = f.rows;
    }
    const auto cell = [](double ms) {
        return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 1);
    };
    std::printf("\nEvery style (ms): without statistics statement / first page, with statistics "
                "statement / first page, rows\n");
    for (const auto& key : order) {
        const Row& r = table[key];
        std::printf("  %-10s %-78s %9s %9s %9s %9s %8lld\n", qPrintable(key.first),
                    qPrintable(key.second), qPrintable(cell(r.figure[0][0])),
                    qPrintable(cell(r.figure[0][1])), qPrintable(cell(r.figure[1][0])),
                    qPrintable(cell(r.figure[1][1])), static_cast<long long>(r.rows));
    }
    std::printf("\nWithout statistics more than three times the figure with them (and 20 ms "
                "more):\n");
    for (const auto& key : order) {
        const Row& r = table[key];
        for (int i = 0; i < 2; ++i) {
            const double without = r.figure[0][i], with = r.figure[1][i];
            if (without >= 0 && with >= 0 && without > 3 * with && without - with > 20)
                std::printf("  %-10s %-78s %s %9.1f against %9.1f\n", qPrintable(key.first),
                            qPrintable(key.second), i ? "first page" : "statement ", without, with);
        }
    }
}

// Each figure measured through the proxy at every delay side by side, with its round trips; then
// the five slowest report styles' first pages at each delay.
void printDelayTable() {
    std::vector<QString> phases;
    std::map<std::pair<QString, QString>, std::map<QString, const Figure*>> table;
    std::vector<std::pair<QString, QString>> order;
    for (const Figure& f : gFigures) {
        if (!isDelayPhase(f.phase))
            continue;
        if (std::find(phases.begin(), phases.end(), f.phase) == phases.end())
            phases.push_back(f.phase);
        const std::pair<QString, QString> key{f.engine, f.what};
        if (!table.count(key))
            order.push_back(key);
        table[key][f.phase] = &f;
    }
    if (order.empty())
        return;
    std::printf("\nThrough the proxy (ms, round trips):");
    for (const QString& p : phases)
        std::printf(" %20s", qPrintable(p));
    std::printf("\n");
    for (const auto& key : order) {
        std::printf("  %-10s %-78s", qPrintable(key.first), qPrintable(key.second));
        for (const QString& p : phases) {
            const auto found = table[key].find(p);
            if (found == table[key].end())
                std::printf(" %20s", "-");
            else
                std::printf(" %12.1f %4lld tr", found->second->ms,
                            static_cast<long long>(found->second->trips));
        }
        std::printf("\n");
    }
    for (const QString& p : phases) {
        std::vector<const Figure*> pages;
        for (const Figure& f : gFigures)
            if (f.phase == p && f.what.endsWith(QLatin1String(" / first page")))
                pages.push_back(&f);
        std::sort(pages.begin(), pages.end(),
                  [](const Figure* a, const Figure* b) { return a->ms > b->ms; });
        std::printf("\nThe five slowest first pages at %s:\n", qPrintable(p));
        for (size_t i = 0; i < pages.size() && i < 5; ++i)
            std::printf("  %-10s %-78s %10.1f ms %5lld trips\n", qPrintable(pages[i]->engine),
                        qPrintable(pages[i]->what), pages[i]->ms,
                        static_cast<long long>(pages[i]->trips));
    }
}

void onSqlite() {
    if (gOptions.database.isEmpty()) {
        bench::onScratchSqlite("bench_reports", QStringLiteral("hospital.db"),
                               [](db::Connection& c) { runEngine(c, true); });
        return;
    }
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.database = gOptions.database;
    db::Connection c;
    openOrFail(c, s);
    if (!bench::HoldsHospital(c)) {
        // A file that holds no whole hospital (a build that stopped) is built again from nothing.
        c.close();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(gOptions.database + QLatin1String(suffix));
        openOrFail(c, s);
    }
    runEngine(c, !bench::HoldsHospital(c));
}

void onPostgres() {
    if (gOptions.pgDatabase.isEmpty()) {
        bench::onScratchPostgres("bench_reports", false,
                                 [](db::Connection& c) { runEngine(c, true); });
        return;
    }
    const std::optional<db::ConnectionSettings> server = bench::benchServer();
    if (!server)
        return;
    db::Connection admin;
    openOrFail(admin, *server);
    db::ConnectionSettings s = *server;
    s.database = gOptions.pgDatabase;
    db::Connection c;
    if (admin
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                    {gOptions.pgDatabase})
            .toInt() > 0) {
        openOrFail(c, s);
        if (bench::HoldsHospital(c)) {
            runEngine(c, false);
            return;
        }
        // A database that holds no whole hospital (a build that stopped) is built again.
        c.close();
        db::dropPostgresDatabase(admin, gOptions.pgDatabase);
    }
    db::createPostgresDatabase(admin, gOptions.pgDatabase);
    openOrFail(c, s);
    runEngine(c, true);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program makes it: the report windows that ask for the user's code find it.
    login::LoginManager loginManager;
    // What Hospital registers: the backup and the restore timed here judge, keep and check what
    // the program's do, and the report windows are the program's.
    hospital::composeProgram();
    const bool known = bench::initialize(argc, argv, [](const QString& a) {
        const QString value = a.section(QLatin1Char('='), 1);
        if (a.startsWith(QLatin1String("--scale=")))
            gOptions.scale = value.toDouble();
        else if (a.startsWith(QLatin1String("--database=")))
            gOptions.database = value;
        else if (a.startsWith(QLatin1String("--pg-database=")))
            gOptions.pgDatabase = value;
        else if (a.startsWith(QLatin1String("--only=")))
            gOptions.only = value;
        else if (a.startsWith(QLatin1String("--engine=")))
            gOptions.engine = value.toLower();
        else if (a.startsWith(QLatin1String("--repeat=")))
            gOptions.repeat = std::max(1, value.toInt());
        else if (a == QLatin1String("--no-statistics"))
            gOptions.withStatistics = false;
        else if (a == QLatin1String("--statistics"))
            gOptions.withoutStatistics = false;
        else if (a == QLatin1String("--statements"))
            gOptions.statements = true;
        else if (a == QLatin1String("--no-restore"))
            gOptions.noRestore = true;
        else if (!bench::takeDelays("bench_reports", a))
            return false;
        return true;
    });
    if (!known || gOptions.scale <= 0)
        return 1;
    PrintedMessages messages;
    ui::setMessageService(&messages);

    if (gOptions.engine.isEmpty() || gOptions.engine == QLatin1String("sqlite"))
        onSqlite();
    if (gOptions.engine.isEmpty() || gOptions.engine == QLatin1String("postgresql"))
        onPostgres();

    printTable();
    printDelayTable();
    std::printf("\nThe slowest figures:\n");
    std::vector<Figure> slow = gFigures;
    std::sort(slow.begin(), slow.end(),
              [](const Figure& a, const Figure& b) { return a.ms > b.ms; });
    for (size_t i = 0; i < slow.size() && i < 25; ++i)
        std::printf("  %-10s %-13s %-78s %10.1f ms %8lld rows  %s\n", qPrintable(slow[i].engine),
                    qPrintable(slow[i].phase), qPrintable(slow[i].what), slow[i].ms,
                    static_cast<long long>(slow[i].rows),
                    qPrintable(ofGoal(slow[i].what, slow[i].ms)));
    std::printf("\nLoad average at the end: %s\n", qPrintable(bench::machineLoad()));
    ui::setMessageService(nullptr);
    benchmark::Shutdown();
    return 0;
}
