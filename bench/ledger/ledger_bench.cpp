// The ledger under load: a chart of about 2,000 accounts, 100,000 vouchers and 1,000,000 lines,
// first in one accounting session holding two years and then split over two, on SQLite and (when
// a server is named) on PostgreSQL. Measures what every workstation does all day: posting a
// 10-line voucher in its own durable transaction (with and without the maintained totals, and on
// SQLite the pages it writes to the write-ahead log), the reads with the totals' queue full, four
// workstations posting at once, the next cash payment serial, the balance of the busiest account
// before dates at the start, the middle and the end of a month, and the trial balance read into
// a RecordSet as the reports read it (with and without a business unit, and over edges in the
// middle of months) - each read once before the engine has statistics and once after ANALYZE -
// and the rebuild of the totals. The figures read through the totals are compared with the same
// figures summed from the lines first. The machine's load is printed beside the figures.
//
//   bench_ledger [--scale=F] [--keep] [Google Benchmark flags]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_ledger
//
// --scale shrinks the ledger (0.01 gives 1,000 vouchers) for a quick look; --keep leaves the
// ledgers behind for a closer look (SQLite: ledger_bench.db in the current folder; PostgreSQL:
// the database it names). Measuring PostgreSQL without statistics needs a role that may delete
// from pg_statistic; without that right the second layout is measured with statistics only.

#include "BenchSupport.h"
#include "Composition.h"
#include "account_reports/AccountBalancesSource.h"
#include "ledger/AccountBalances.h"
#include "ledger/LedgerCheck.h"
#include "ledger/LedgerSql.h"
#include "ledger/Lookups.h"
#include "ledger/MonthlyBalances.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <thread>

namespace {

constexpr qint64 kCashAccount = 110001; // the busy account: a leg of four vouchers in ten
constexpr int kAccountsPerHeading = 46;
constexpr int kHeadingsPerRoot = 6;

struct Size {
    int vouchers = 100000;
    int meanLines = 10;
};

// What the benchmarks run against: the connection and the current session's dates.
struct Ledger {
    db::Connection* conn = nullptr;
    int session = 0;
    QDate sessionFrom;
    QDate sessionTo;
    std::vector<qint64> detailAccounts;
};

[[noreturn]] void fail(const QString& what) {
    bench::fail("bench_ledger", what);
}

// --- building the ledger ---------------------------------------------------------------------

// Multi-row INSERTs of `columns` values per row, prepared once per batch size and reused.
class BulkInsert {
public:
    BulkInsert(db::Connection& conn, QString head, int columns, int rowsPerStatement)
        : conn_(conn), head_(std::move(head)), columns_(columns), rows_(rowsPerStatement) {}
    ~BulkInsert() { flush(); }

    void add(const QVariantList& row) {
        pending_ << row;
        if (pending_.size() == columns_ * rows_)
            flush();
    }
    void flush() {
        if (pending_.isEmpty())
            return;
        const int rows = static_cast<int>(pending_.size()) / columns_;
        QSqlQuery& q = prepared(rows);
        for (int i = 0; i < pending_.size(); ++i)
            q.bindValue(i, pending_.at(i));
        if (!q.exec())
            fail(q.lastError().text());
        pending_.clear();
    }

private:
    QSqlQuery& prepared(int rows) {
        auto it = statements_.find(rows);
        if (it != statements_.end())
            return it->second;
        QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns_ - 1) +
                      QStringLiteral("?)");
        QStringList all;
        for (int i = 0; i < rows; ++i)
            all << one;
        QSqlQuery q(conn_.database());
        if (!q.prepare(head_ + QStringLiteral(" VALUES ") + all.join(QStringLiteral(", "))))
            fail(q.lastError().text());
        return statements_.emplace(rows, std::move(q)).first->second;
    }

    db::Connection& conn_;
    QString head_;
    int columns_;
    int rows_;
    QVariantList pending_;
    std::map<int, QSqlQuery> statements_;
};

// Two decimals, as the windows post them.
double money(std::mt19937& rng, double high) {
    return db::roundAmount(std::uniform_real_distribution<double>(1.0, high)(rng));
}

// The chart: under each of the seven delivered roots six level-2 headings with 46 Detail
// accounts each (1,932 Detail accounts, about 2,000 accounts in all).
std::vector<qint64> buildChart(db::Connection& conn) {
    std::vector<qint64> detail;
    BulkInsert accounts(
        conn,
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                       "AccountNature, ParentAccount, AccountLevel, ReadOnly, "
                       "Discontinue, ThroughSystemOnly)"),
        9, 200);
    db::RecordSet roots = conn.query(
        QStringLiteral("SELECT AccountNo, AccountType FROM Accounts WHERE ParentAccount = 0"));
    for (roots.moveFirst(); !roots.eof(); roots.moveNext()) {
        const qint64 root = roots.integer(QStringLiteral("AccountNo"));
        const QString type = roots.text(QStringLiteral("AccountType"));
        for (int h = 1; h <= kHeadingsPerRoot; ++h) {
            const qint64 heading = root + h * 10000;
            if (ledger::AccountExists(conn, QString::number(heading)) == 0)
                accounts.add({heading, QStringLiteral("Heading %1").arg(heading), type,
                              QStringLiteral("General"), root, 2, 1, 0, 0});
            for (int a = 1; a <= kAccountsPerHeading; ++a) {
                const qint64 no = heading + a;
                detail.push_back(no);
                if (ledger::AccountExists(conn, QString::number(no)) == 0)
                    accounts.add({no, QStringLiteral("Account %1").arg(no), type,
                                  QStringLiteral("Detail"), heading, 3, 0, 0, 0});
            }
        }
    }
    return detail;
}

// Every Detail account's opening row in the session, with openings of both signs.
void addOpenings(db::Connection& conn, int session, const std::vector<qint64>& accounts,
                 std::mt19937& rng) {
    BulkInsert rows(conn,
                    QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, "
                                   "DrAmount, CrAmount)"),
                    5, 500);
    for (qint64 account : accounts) {
        const double opening = rng() % 3 == 0 ? 0.0 : money(rng, 200000) - 100000;
        rows.add(
            {session, account, opening, opening > 0 ? opening : 0.0, opening < 0 ? opening : 0.0});
    }
}

// Vouchers dated evenly from `first` for two years, in the order they are entered, each
// of 2 to 18 lines (10 on average) that balance; the cash account takes a leg of 40 % of them,
// the other lines favour the lower accounts of the chart as real ledgers favour a few.
void addVouchers(db::Connection& conn, int session, const QDate& first, const Size& size,
                 const std::vector<qint64>& accounts, std::mt19937& rng) {
    const char* prefixes[] = {"CP-", "CR-", "JV-", "BP-", "BR-", "BJ-", "SV-", "PV-", "RB-", "HS-"};
    const int weights[] = {20, 25, 10, 5, 5, 2, 15, 8, 8, 2};
    std::discrete_distribution<int> prefix(std::begin(weights), std::end(weights));
    std::map<int, int> serials;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int days = static_cast<int>(first.daysTo(first.addYears(2)));

    BulkInsert headers(conn,
                       QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, "
                                      "SessionID, BusinessUnitID, Remarks, ReadOnly)"),
                       7, 500);
    BulkInsert lines(conn,
                     QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                    "DrOrCr, Remarks, PatientID)"),
                     6, 500);
    for (int v = 1; v <= size.vouchers; ++v) {
        const int p = prefix(rng);
        // Three vouchers in a hundred are entered a few days after their date.
        QDate date = first.addDays(static_cast<qint64>(v - 1) * days / size.vouchers);
        if (rng() % 100 < 3)
            date = qMax(first, date.addDays(-1 - static_cast<int>(rng() % 10)));
        headers.add({v, date, QLatin1String(prefixes[p]) + QString::number(++serials[p]), session,
                     1 + static_cast<int>(rng() % 3), QStringLiteral("Narration %1").arg(v),
                     p >= 6 ? 1 : 0});
        const int count = 2 + static_cast<int>(rng() % (2 * (size.meanLines - 2) + 1));
        double net = 0; // debit positive
        for (int l = 0; l < count; ++l) {
            qint64 account;
            if (l == 0 && rng() % 10 < 4) {
                account = kCashAccount;
            } else {
                const double u = unit(rng);
                account = accounts[static_cast<size_t>(u * u * accounts.size())];
            }
            double amount;
            bool debit;
            if (l + 1 < count) {
                amount = money(rng, 50000);
                debit = rng() % 2 == 0;
            } else {
                amount = db::roundAmount(std::fabs(net));
                debit = net <= 0;
            }
            net += debit ? amount : -amount;
            lines.add({v, account, amount, debit ? QStringLiteral("Dr") : QStringLiteral("Cr"),
                       QStringLiteral("Line %1").arg(l + 1), 1});
        }
    }
}

// The machine's load (the 1, 5 and 15 minute averages), printed beside every figure: the machine
// is shared, and a figure taken under a heavy load says little.
using bench::machineLoad;

void printLoad(const QString& when) {
    std::printf("  load average %s (%s)\n", qPrintable(machineLoad()), qPrintable(when));
}

// PostgreSQL: the tables of the ledger are left to the benchmark, so that statistics come only
// when it asks for them.
void holdAutovacuum(db::Connection& conn) {
    if (conn.engine() != db::Engine::PostgreSQL)
        return;
    // The queue of the totals is left to autovacuum: it is written and emptied by every posting.
    db::RecordSet tables = conn.query(
        QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                       "AND tablename NOT IN ('ledgertotalsqueue', 'ledgertotalsleft')"));
    for (tables.moveFirst(); !tables.eof(); tables.moveNext())
        conn.execute(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)")
                         .arg(tables.text(QStringLiteral("tablename"))));
}

// PostgreSQL: identities continue after the keys given explicitly; visibility as autovacuum keeps
// it on a working server (statistics are the benchmark's to give, below).
void settle(db::Connection& conn) {
    if (conn.engine() != db::Engine::PostgreSQL)
        return;
    for (const char* t : {"Voucher:VoucherID", "SessionInfo:SessionID"}) {
        const QStringList parts = QString::fromLatin1(t).split(QLatin1Char(':'));
        conn.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                    "(SELECT MAX(%2) FROM %1) + 1, false)")
                         .arg(parts[0], parts[1]),
                     {parts[0].toLower(), parts[1].toLower()});
    }
    conn.execute(QStringLiteral("VACUUM"));
}

// Gathers the engine's statistics (ANALYZE), or takes them away again; false when they cannot
// be taken away (PostgreSQL without the right to change pg_statistic). Statements prepared
// before are prepared again, so that their plans see the change.
bool setStatistics(db::Connection& conn, bool on) {
    try {
        if (on)
            conn.execute(QStringLiteral("ANALYZE"));
        else if (conn.engine() == db::Engine::SQLite)
            conn.execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
        else
            conn.execute(QStringLiteral(
                "DELETE FROM pg_statistic WHERE starelid IN (SELECT c.oid FROM pg_class c "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema())"));
    } catch (const db::DbError& e) {
        std::printf("  the statistics cannot be taken away: %s\n", qPrintable(e.message()));
        return false;
    }
    conn.clearPreparedStatements();
    return true;
}

// The totals' triggers off for a bulk load or a comparison, and on again. PostgreSQL disables
// them; SQLite has no such switch, so they are dropped and created again from the schema file.
void setTotalsTriggers(db::Connection& conn, bool on) {
    if (conn.engine() == db::Engine::PostgreSQL) {
        for (const char* table : {"Voucher", "VoucherDetails"})
            conn.execute(QStringLiteral("ALTER TABLE %1 %2 TRIGGER USER")
                             .arg(QLatin1String(table),
                                  on ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE")));
        return;
    }
    QFile f(db::SchemaLoader::defaultDatabaseDir() + QStringLiteral("/schema/03_ledger.sql"));
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the ledger's schema file"));
    const QString script =
        db::SchemaLoader::forEngine(QString::fromUtf8(f.readAll()), db::Engine::SQLite);
    for (const QString& statement : db::SchemaLoader::splitStatements(script)) {
        if (!statement.startsWith(QLatin1String("CREATE TRIGGER")))
            continue;
        const QString name = statement.section(QLatin1Char(' '), 2, 2);
        const bool exists =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                       "AND name = ?"),
                        {name})
                .toInt() > 0;
        if (on && !exists)
            conn.execute(db::SchemaLoader::mapTypeWords(statement, db::Engine::SQLite));
        else if (!on && exists)
            conn.execute(QStringLiteral("DROP TRIGGER %1").arg(name));
    }
}

void rebuildTotals(db::Connection& conn) {
    db::Transaction t(conn);
    ledger::RebuildMonthlyBalances(conn);
    t.commit();
}

void checkTotals(db::Connection& conn) {
    QElapsedTimer timer;
    timer.start();
    const QStringList findings = ledger::CheckMonthlyBalances(conn);
    if (!findings.isEmpty())
        fail(QStringLiteral("the monthly totals differ from the lines: %1").arg(findings.first()));
    std::printf("  the monthly totals agree with the lines (checked in %.2f s)\n",
                timer.elapsed() / 1000.0);
}

int addSession(db::Connection& conn, const QString& title, const QDate& from, const QDate& to,
               bool current) {
    return static_cast<int>(conn.insertReturningId(
        QStringLiteral("INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, "
                       "CurrentSession) VALUES (?, ?, ?, ?)"),
        {title, from, to, current ? 1 : 0}, QStringLiteral("SessionID")));
}

// One session holding two years of vouchers.
Ledger buildOneSession(db::Connection& conn, const Size& size) {
    std::mt19937 rng(20240701);
    Ledger l;
    l.conn = &conn;
    l.sessionFrom = QDate(2023, 7, 1);
    l.sessionTo = QDate(2025, 6, 30);
    QElapsedTimer timer;
    timer.start();
    // Loaded in bulk without the totals' triggers, then the totals rebuilt once.
    setTotalsTriggers(conn, false);
    {
        db::Transaction t(conn);
        l.session =
            addSession(conn, QStringLiteral("2023 - 2025"), l.sessionFrom, l.sessionTo, true);
        l.detailAccounts = buildChart(conn);
        addOpenings(conn, l.session, l.detailAccounts, rng);
        addVouchers(conn, l.session, l.sessionFrom, size, l.detailAccounts, rng);
        t.commit();
    }
    std::printf("%s: built %d accounts, %d vouchers, %d lines in %.1f s\n",
                qPrintable(db::engineName(conn.engine())),
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toInt(),
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(),
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")).toInt(),
                timer.elapsed() / 1000.0);
    setTotalsTriggers(conn, true);
    timer.restart();
    rebuildTotals(conn);
    std::printf("%s: rebuilt the monthly totals in %.2f s (%d rows)\n",
                qPrintable(db::engineName(conn.engine())), timer.elapsed() / 1000.0,
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM MonthlyBalances")).toInt());
    settle(conn);
    checkTotals(conn);
    return l;
}

// The same vouchers over two sessions: the second year becomes the current session, with its
// own opening rows, and the first is closed.
Ledger splitIntoTwoSessions(db::Connection& conn, Ledger l) {
    std::mt19937 rng(20250701);
    const QDate split(2024, 7, 1);
    {
        db::Transaction t(conn);
        conn.execute(QStringLiteral("UPDATE SessionInfo SET SessionTitle = '2023 - 2024', "
                                    "SessionTo = ?, CurrentSession = 0 WHERE SessionID = ?"),
                     {split.addDays(-1), l.session});
        const int second =
            addSession(conn, QStringLiteral("2024 - 2025"), split, l.sessionTo, true);
        conn.execute(QStringLiteral("UPDATE Voucher SET SessionID = ? WHERE VoucherDate >= ?"),
                     {second, split});
        addOpenings(conn, second, l.detailAccounts, rng);
        t.commit();
        l.session = second;
        l.sessionFrom = split;
    }
    settle(conn);
    // The vouchers moved to the second session took their totals along through the triggers.
    checkTotals(conn);
    std::printf(
        "%s: split into two sessions, %d vouchers in the current one\n",
        qPrintable(db::engineName(conn.engine())),
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE SessionID = ?"), {l.session})
            .toInt());
    return l;
}

// --- the trial balance -------------------------------------------------------------------------

// The trial balance as it was computed before the monthly totals, from the lines alone: every
// Detail account of the session with its opening at the start of
// `from` (the session's opening plus its lines before `from`), its debits and credits from
// `from` to `to`, and its closing balance.
//
// Joining a million lines to their vouchers costs a look-up per line, and on SQLite grouping
// the joined rows costs a sort of a million rows besides. Vouchers are entered nearly in date
// order, so the voucher ids mostly tell the dates: the lines of ids [lo, a) are those before
// `from` and of [a, b) those from `from` to `to`. The lines are summed per account over these
// two id ranges straight from the lines, without a join (SQLite reads them in account order
// from the covering index, PostgreSQL in parallel), and the few vouchers whose id puts them in
// the wrong part - a voucher entered days after its date across `from` or `to`, or one of
// another session within the ranges - have their lines moved to their own part by a small
// joined correction. Any lo, a and b give the right figures; good ones keep the corrections
// few, and when they are not few the plain grouped query serves.
struct TrialBounds {
    qint64 lo = 0; // the session's first voucher, by the first working date
    qint64 a = 0;  // the first voucher dated from `from`
    qint64 b = 0;  // the first voucher dated after `to`
};

// The rows of a trial balance from per-account sums (%1: AccountNo, BeforeFrom, Debit,
// Credit), for the session bound last.
const char* kTrialBalanceRows =
    "SELECT a.AccountNo, a.AccountTitle, a.AccountType, a.ParentAccount, "
    "sb.OpeningBal + COALESCE(m.BeforeFrom, 0) AS Opening, "
    "COALESCE(m.Debit, 0) AS Debit, COALESCE(m.Credit, 0) AS Credit, "
    "sb.OpeningBal + COALESCE(m.BeforeFrom, 0) + COALESCE(m.Debit, 0) - COALESCE(m.Credit, 0) "
    "AS Closing "
    "FROM SessionBalances sb INNER JOIN Accounts a ON a.AccountNo = sb.AccountNo "
    "LEFT OUTER JOIN (%1) m ON m.AccountNo = sb.AccountNo "
    "WHERE sb.SessionID = ? ORDER BY a.AccountNo";

constexpr int kMostCorrections = 2000;
int gLastCorrections = 0; // misplaced vouchers of the last trial balance, for the report

// The first voucher of the session's first date on or after (or after) a date.
QString firstVoucherSql(const char* dateCondition) {
    return QStringLiteral("(SELECT MIN(VoucherID) FROM Voucher WHERE SessionID = ? AND "
                          "VoucherDate = (SELECT MIN(VoucherDate) FROM Voucher "
                          "WHERE SessionID = ?%1))")
        .arg(QLatin1String(dateCondition));
}

TrialBounds trialBounds(db::Connection& conn, int session, const QDate& from, const QDate& to) {
    db::RecordSet rs = conn.query(
        QStringLiteral(
            "SELECT %1 AS Lo, %2 AS A, %3 AS B, (SELECT MAX(VoucherID) FROM Voucher) AS Top")
            .arg(firstVoucherSql(""), firstVoucherSql(" AND VoucherDate >= ?"),
                 firstVoucherSql(" AND VoucherDate > ?")),
        {session, session, session, session, from, session, session, to});
    TrialBounds t;
    const qint64 beyond = rs.integer(QStringLiteral("Top")) + 1;
    t.lo = rs.isNull(QStringLiteral("Lo")) ? beyond : rs.integer(QStringLiteral("Lo"));
    t.b = rs.isNull(QStringLiteral("B")) ? beyond : rs.integer(QStringLiteral("B"));
    t.a = rs.isNull(QStringLiteral("A")) ? t.b : rs.integer(QStringLiteral("A"));
    t.a = qMax(t.a, t.lo);
    t.b = qMax(t.b, t.a);
    return t;
}

// The part a voucher id puts a line in (0 before `from`, 1 within, else 2) and the part its
// voucher really belongs to; parameters lo, a, a, b and session, to, from.
const char* kPartById = "(CASE WHEN %1.VoucherID >= ? AND %1.VoucherID < ? THEN 0 "
                        "WHEN %1.VoucherID >= ? AND %1.VoucherID < ? THEN 1 ELSE 2 END)";
const char* kPartByVoucher =
    "(CASE WHEN v.SessionID <> ? OR v.VoucherDate > ? THEN 2 WHEN v.VoucherDate < ? THEN 0 "
    "ELSE 1 END)";

db::RecordSet trialBalancePlain(db::Connection& conn, int session, const QDate& from,
                                const QDate& to, qint64 unit = 0);

db::RecordSet trialBalanceFromLines(db::Connection& conn, int session, const QDate& from,
                                    const QDate& to) {
    const TrialBounds t = trialBounds(conn, session, from, to);
    const QVariantList byId = {t.lo, t.a, t.a, t.b};
    const QVariantList byVoucher = {session, to, from};
    const QString partById = QString::fromLatin1(kPartById).arg(QStringLiteral("v"));
    const QString partByVoucher = QString::fromLatin1(kPartByVoucher);

    db::RecordSet misplaced =
        conn.query(QStringLiteral("SELECT v.VoucherID FROM Voucher v WHERE %1 <> %2")
                       .arg(partById, partByVoucher),
                   byId + byVoucher);
    gLastCorrections = misplaced.recordCount();
    if (misplaced.recordCount() > kMostCorrections)
        return trialBalancePlain(conn, session, from, to);

    const QString signedAmount = ledger::signedAmountSql(QStringLiteral("d"));
    const QString debit = ledger::sideAmountSql(QStringLiteral("d"), QStringLiteral("Dr"));
    const QString credit = ledger::sideAmountSql(QStringLiteral("d"), QStringLiteral("Cr"));
    QVariantList params;
    QString parts =
        QStringLiteral(
            "SELECT d.AccountNo, "
            "SUM(CASE WHEN d.VoucherID >= ? AND d.VoucherID < ? THEN %1 END) AS BeforeFrom, "
            "SUM(CASE WHEN d.VoucherID >= ? AND d.VoucherID < ? THEN %2 END) AS Debit, "
            "SUM(CASE WHEN d.VoucherID >= ? AND d.VoucherID < ? THEN %3 END) AS Credit "
            "FROM VoucherDetails d GROUP BY d.AccountNo")
            .arg(signedAmount, debit, credit);
    // No condition on the voucher id outside the sums: SQLite would read the lines through the
    // voucher index and sort them all, and PostgreSQL would misjudge how many it groups.
    params << t.lo << t.a << t.a << t.b << t.a << t.b;
    if (!misplaced.isEmpty()) {
        // Each misplaced line counts in its voucher's part and not in the part of its id.
        const QString idPart = QString::fromLatin1(kPartById).arg(QStringLiteral("d"));
        const auto moved = [&](int part) {
            return QStringLiteral("((CASE WHEN %1 = %3 THEN 1 ELSE 0 END) - "
                                  "(CASE WHEN %2 = %3 THEN 1 ELSE 0 END))")
                .arg(partByVoucher, idPart)
                .arg(part);
        };
        QStringList marks;
        QVariantList ids;
        for (misplaced.moveFirst(); !misplaced.eof(); misplaced.moveNext()) {
            marks << QStringLiteral("?");
            ids << misplaced.integer(QStringLiteral("VoucherID"));
        }
        parts += QStringLiteral(" UNION ALL SELECT d.AccountNo, SUM(%1 * %2), SUM(%3 * %4), "
                                "SUM(%5 * %4) FROM VoucherDetails d "
                                "INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                                "WHERE d.VoucherID IN (%6) GROUP BY d.AccountNo")
                     .arg(moved(0), signedAmount, debit, moved(1), credit,
                          marks.join(QStringLiteral(", ")));
        for (int i = 0; i < 3; ++i)
            params << byVoucher << byId;
        params << ids;
    }
    params << session;
    return conn.query(QString::fromLatin1(kTrialBalanceRows)
                          .arg(QStringLiteral("SELECT AccountNo, SUM(BeforeFrom) AS BeforeFrom, "
                                              "SUM(Debit) AS Debit, SUM(Credit) AS Credit "
                                              "FROM (%1) Parts GROUP BY AccountNo")
                                   .arg(parts)),
                      params);
}

// The plain grouped query the one above is measured against: the session's lines joined to
// their vouchers and grouped per account, with the covering indexes of the lines; with a unit
// above 0 the period's debits and credits are of that unit only.
db::RecordSet trialBalancePlain(db::Connection& conn, int session, const QDate& from,
                                const QDate& to, qint64 unit) {
    const QString ofUnit =
        unit > 0 ? QStringLiteral(" AND v.BusinessUnitID = %1").arg(unit) : QString();
    return conn.query(
        QString::fromLatin1(kTrialBalanceRows)
            .arg(QStringLiteral(
                     "SELECT d.AccountNo, "
                     "SUM(CASE WHEN v.VoucherDate < ? AND d.DrOrCr = 'Dr' THEN d.Amount "
                     "WHEN v.VoucherDate < ? AND d.DrOrCr = 'Cr' THEN -d.Amount ELSE 0 END) AS "
                     "BeforeFrom, "
                     "SUM(CASE WHEN v.VoucherDate >= ?%1 AND d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 "
                     "END) AS Debit, "
                     "SUM(CASE WHEN v.VoucherDate >= ?%1 AND d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 "
                     "END) AS Credit "
                     "FROM Voucher v INNER JOIN VoucherDetails d ON d.VoucherID = v.VoucherID "
                     "WHERE v.SessionID = ? AND v.VoucherDate <= ? GROUP BY d.AccountNo")
                     .arg(ofUnit)),
        {from, from, from, from, session, to, session});
}

QDate trialFrom(const Ledger& l) {
    return l.sessionFrom.addMonths(3);
}
QDate trialTo(const Ledger& l) {
    return l.sessionTo.addMonths(-1);
}

// The trial balance of the ledger's own shape: through the maintained totals.
db::RecordSet trialBalance(db::Connection& conn, int session, const QDate& from, const QDate& to,
                           qint64 unit = 0) {
    ledger::TrialBalanceOptions o;
    o.period.sessionId = session;
    o.period.from = from;
    o.period.to = to;
    o.period.businessUnitId = unit;
    o.withOpening = true;
    o.listed = ledger::TrialBalanceOptions::Listed::All;
    return ledger::TrialBalance(conn, o);
}

db::RecordSet trialBalance(const Ledger& l) {
    return trialBalance(*l.conn, l.session, trialFrom(l), trialTo(l));
}

// The trial balance as the report window reads it: its rows, as its window builds them.
db::RecordSet trialBalanceOfTheReport(const Ledger& l) {
    account_reports::BalanceListOptions o;
    o.period.sessionId = l.session;
    o.period.from = trialFrom(l);
    o.period.to = trialTo(l);
    o.withOpening = true;
    o.listed = account_reports::BalanceListOptions::Listed::All;
    return account_reports::AccountBalances(o);
}

// The report's rows are the trial balance's, account by account.
void checkTheReportsTrialBalance(const Ledger& l) {
    db::RecordSet tb = trialBalance(l);
    db::RecordSet report = trialBalanceOfTheReport(l);
    if (tb.recordCount() != report.recordCount())
        fail(QStringLiteral("the report's trial balance has %1 rows, the ledger's %2")
                 .arg(report.recordCount())
                 .arg(tb.recordCount()));
    for (tb.moveFirst(), report.moveFirst(); !tb.eof() && !report.eof();
         tb.moveNext(), report.moveNext())
        for (const char* column : {"AccountNo", "OpeningBalance", "VouchersDebit", "VoucherCredit"})
            if (std::fabs(tb.number(QLatin1String(column)) - report.number(QLatin1String(column))) >
                0.00005)
                fail(QStringLiteral("the report's trial balance differs in account %1, %2")
                         .arg(tb.text(QStringLiteral("AccountNo")), QLatin1String(column)));
}

// A balance as it was computed before the monthly totals: the opening and every line of the
// session on the account, each joined to its voucher.
double balanceFromLines(db::Connection& conn, qint64 account, const QDate& before, int session) {
    const QVariant v = conn.scalar(
        QStringLiteral(
            "SELECT sb.OpeningBal + COALESCE((SELECT SUM(%1) FROM VoucherDetails d "
            "INNER JOIN Voucher v ON v.VoucherID = d.VoucherID WHERE d.AccountNo = sb.AccountNo "
            "AND v.SessionID = sb.SessionID AND v.VoucherDate < ?), 0) "
            "FROM SessionBalances sb WHERE sb.SessionID = ? AND sb.AccountNo = ?")
            .arg(ledger::signedAmountSql(QStringLiteral("d"))),
        {before, session, account});
    return v.toDouble();
}

// The trial balance through the totals gives the figures of the two from the lines (of the
// plain query alone for a unit), its debits equal its credits, and the cash account's closing
// agrees with the balance look-up (through the totals) and with the balance from the lines up to
// the same date.
void checkTrialBalance(const Ledger& l, const QDate& from, const QDate& to, qint64 unit = 0) {
    db::RecordSet tb = trialBalance(*l.conn, l.session, from, to, unit);
    std::map<qint64, std::array<double, 3>> fromLines;
    QList<db::RecordSet> references{trialBalancePlain(*l.conn, l.session, from, to, unit)};
    if (unit == 0)
        references << trialBalanceFromLines(*l.conn, l.session, from, to);
    for (db::RecordSet rs : references) {
        fromLines.clear();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            fromLines[rs.integer(QStringLiteral("AccountNo"))] = {
                rs.number(QStringLiteral("Opening")), rs.number(QStringLiteral("Debit")),
                rs.number(QStringLiteral("Credit"))};
        int compared = 0;
        for (tb.moveFirst(); !tb.eof(); tb.moveNext()) {
            const auto it = fromLines.find(tb.integer(QStringLiteral("AccountNo")));
            const std::array<double, 3> want =
                it == fromLines.end() ? std::array<double, 3>{} : it->second;
            compared += it != fromLines.end();
            const double got[] = {tb.number(QStringLiteral("OpeningBalance")),
                                  tb.number(QStringLiteral("VouchersDebit")),
                                  tb.number(QStringLiteral("VoucherCredit"))};
            for (int i = 0; i < 3; ++i)
                if (std::fabs(got[i] - want[i]) > 0.005)
                    fail(QStringLiteral("the trial balances differ in account %1: %2 against %3")
                             .arg(tb.text(QStringLiteral("AccountNo")))
                             .arg(got[i], 0, 'f', 4)
                             .arg(want[i], 0, 'f', 4));
        }
        if (compared != static_cast<int>(fromLines.size()) || compared == 0)
            fail(QStringLiteral("the trial balances differ in rows: %1 and %2")
                     .arg(compared)
                     .arg(fromLines.size()));
    }
    if (unit != 0) {
        std::printf("  trial balance %s to %s of unit %lld: %d accounts agree with the lines\n",
                    qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)),
                    static_cast<long long>(unit), tb.recordCount());
        return;
    }
    double debit = 0;
    double credit = 0;
    double cashClosing = 0;
    for (tb.moveFirst(); !tb.eof(); tb.moveNext()) {
        debit += tb.number(QStringLiteral("VouchersDebit"));
        credit += tb.number(QStringLiteral("VoucherCredit"));
        if (tb.integer(QStringLiteral("AccountNo")) == kCashAccount)
            cashClosing = tb.number(QStringLiteral("OpeningBalance")) +
                          tb.number(QStringLiteral("VouchersDebit")) -
                          tb.number(QStringLiteral("VoucherCredit"));
    }
    const double cash =
        ledger::GetAccountBalance(*l.conn, kCashAccount, to.addDays(1), l.session, false)
            .value_or(0);
    const double cashFromLines = balanceFromLines(*l.conn, kCashAccount, to.addDays(1), l.session);
    if (std::fabs(debit - credit) > 0.01 || std::fabs(cash - cashClosing) > 0.01 ||
        std::fabs(cash - cashFromLines) > 0.01)
        fail(QStringLiteral("the trial balance does not balance: debits %1, credits %2, cash %3 "
                            "against %4 and %5 from the lines")
                 .arg(debit, 0, 'f', 2)
                 .arg(credit, 0, 'f', 2)
                 .arg(cash, 0, 'f', 2)
                 .arg(cashClosing, 0, 'f', 2)
                 .arg(cashFromLines, 0, 'f', 2));
    std::printf("  trial balance %s to %s: %d accounts, debits %.2f = credits %.2f, %d vouchers "
                "corrected\n",
                qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)),
                tb.recordCount(), debit, credit, gLastCorrections);
}

// --- the benchmarks --------------------------------------------------------------------------

// Collects the medians for the closing summary.
class Reporter : public bench::Medians {
public:
    std::vector<std::pair<std::string, double>> rates; // vouchers a second
};

// The typed voucher kinds a workstation may post, with the procedure of their serials.
int nextSerial(db::Connection& conn, const QString& prefix, int session) {
    if (prefix == QLatin1String("CP-"))
        return ledger::GetNextCPVNo(conn, session);
    if (prefix == QLatin1String("BP-"))
        return ledger::GetNextBPVNo(conn, session);
    if (prefix == QLatin1String("BR-"))
        return ledger::GetNextBRVNo(conn, session);
    return ledger::GetNextJVNo(conn, session);
}

// The steps of a posting, in the order it takes them, with the time each took (milliseconds).
enum PostingStep { Serial, Header, Lines, Check, Commit, kPostingSteps };
const char* const kPostingStepNames[kPostingSteps] = {"serial", "header", "lines", "check",
                                                      "commit"};
using StepTimes = std::array<double, kPostingSteps>;

// One 10-line voucher of `prefix` in its own transaction, through the path every posting takes:
// the serial under its series' lock, the header, the lines in one statement and the last check,
// CheckPostedVouchers. Four vouchers in ten have a leg on the cash account, as in the ledger.
// With `steps`, the time of each step.
// With `foldEach`, the totals are folded at its commit whatever the queue holds, as they were
// before they were folded in batches.
void postVoucher(db::Connection& conn, const Ledger& ledger, std::mt19937& rng,
                 const QString& prefix = QStringLiteral("JV-"), StepTimes* steps = nullptr,
                 bool foldEach = false) {
    QElapsedTimer timer;
    timer.start();
    const auto step = [&](PostingStep done) {
        if (steps)
            (*steps)[done] = timer.nsecsElapsed() / 1e6;
        timer.restart();
    };
    db::Transaction t(conn);
    const int serial = nextSerial(conn, prefix, ledger.session);
    step(Serial);
    const qint64 voucher = conn.insertReturningId(
        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                       "BusinessUnitID, Remarks, ReadOnly) VALUES (?, ?, ?, 1, ?, 0)"),
        {ledger.sessionTo, prefix + QString::number(serial), ledger.session,
         QStringLiteral("Benchmark voucher")},
        QStringLiteral("VoucherID"));
    step(Header);
    QList<ledger::VoucherLine> lines;
    double net = 0;
    const bool cash = rng() % 10 < 4;
    for (int l = 0; l < 10; ++l) {
        const double amount = l < 9 ? money(rng, 10000) * (l % 2 ? 1 : -1) : -net;
        net += amount;
        const qint64 account = l == 0 && cash
                                   ? kCashAccount
                                   : ledger.detailAccounts[rng() % ledger.detailAccounts.size()];
        lines.append({account, amount, QStringLiteral("Benchmark line"), 0});
    }
    ledger::AddVoucherDetails(conn, voucher, lines);
    step(Lines);
    ledger::CheckPostedVouchers(conn, {voucher});
    step(Check);
    if (foldEach)
        ledger::FoldLedgerTotals(conn);
    t.commit();
    step(Commit);
}

// The CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median time of `runs` runs of `read`, in milliseconds.
double medianMs(int runs, const std::function<void()>& read) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        read();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

// Posting with the totals beside the same posting without them, in turns of `each` postings, so
// that both see the same load: the medians of the times, of this program's CPU time and of each
// step of a posting, and their ratios.
std::vector<std::pair<std::string, double>>
postingWithAndWithoutTotals(const Ledger& ledger, const std::string& prefix, int rounds, int each) {
    std::vector<double> wall[2];
    std::vector<double> cpu[2];
    std::vector<double> steps[2][kPostingSteps];
    std::mt19937 rng(7);
    for (int round = 0; round < rounds; ++round)
        for (int withTotals = 1; withTotals >= 0; --withTotals) {
            setTotalsTriggers(*ledger.conn, withTotals == 1);
            postVoucher(*ledger.conn, ledger, rng); // statements prepared again after the change
            for (int i = 0; i < each; ++i) {
                QElapsedTimer timer;
                timer.start();
                const double c0 = threadCpuMs();
                StepTimes times{};
                postVoucher(*ledger.conn, ledger, rng, QStringLiteral("JV-"), &times);
                cpu[withTotals].push_back(threadCpuMs() - c0);
                wall[withTotals].push_back(timer.nsecsElapsed() / 1e6);
                for (int s = 0; s < kPostingSteps; ++s)
                    steps[withTotals][s].push_back(times[s]);
            }
        }
    setTotalsTriggers(*ledger.conn, true);
    rebuildTotals(*ledger.conn); // takes the postings without the totals in
    const double with = median(wall[1]);
    const double without = median(wall[0]);
    std::printf("  post 10-line voucher: %.3f ms with the totals, %.3f ms without, ratio %.2f; "
                "this program's CPU "
                "%.3f and %.3f ms, ratio %.2f (medians of %d in turns; load %s)\n",
                with, without, with / without, median(cpu[1]), median(cpu[0]),
                median(cpu[1]) / median(cpu[0]), static_cast<int>(wall[1].size()),
                qPrintable(machineLoad()));
    QStringList parts;
    for (int s = 0; s < kPostingSteps; ++s)
        parts << QStringLiteral("%1 %2 / %3")
                     .arg(QLatin1String(kPostingStepNames[s]))
                     .arg(median(steps[1][s]), 0, 'f', 3)
                     .arg(median(steps[0][s]), 0, 'f', 3);
    std::printf("    its steps with / without the totals (ms, medians): %s\n",
                qPrintable(parts.join(QStringLiteral(", "))));
    return {{prefix + "post 10-line voucher with the totals (ms)", with},
            {prefix + "post 10-line voucher without the totals (ms)", without},
            {prefix + "posting with the totals / without (ratio)", with / without}};
}

// SQLite: the frames that `write` leaves in the write-ahead log: the queue of the totals folded
// and the log emptied first, and nobody on this connection checkpointing meanwhile.
template <typename Write> qint64 logFramesOf(db::Connection& conn, Write write) {
    {
        db::Transaction t(conn);
        ledger::FoldLedgerTotals(conn);
        t.commit();
    }
    conn.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    conn.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    write();
    // busy, the frames in the log, the frames checkpointed
    const qint64 frames =
        conn.query(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")).integer(QStringLiteral("log"));
    conn.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 1000"));
    return frames;
}

// SQLite: the pages that `postings` 10-line postings write to the write-ahead log, per posting:
// the log emptied first and not checkpointed meanwhile, so that it holds every page each commit
// wrote. The queue of the totals is folded (and the log emptied) first, so that a run of
// postings takes the folds of its own lines.
double walPagesPerPosting(const Ledger& ledger, int postings, bool foldEach, std::mt19937& rng) {
    db::Connection& conn = *ledger.conn;
    const qint64 frames = logFramesOf(conn, [&] {
        for (int i = 0; i < postings; ++i)
            postVoucher(conn, ledger, rng, QStringLiteral("JV-"), nullptr, foldEach);
    });
    return static_cast<double>(frames) / postings;
}

// The bounds of the totals' batches measured: the program's own first, then larger batches, each
// folded at the commit whose 10-line posting takes the queue beyond its lines.
std::vector<ledger::TotalsFoldBounds> foldBoundsMeasured() {
    const ledger::TotalsFoldBounds own = ledger::CurrentTotalsFoldBounds();
    std::vector<ledger::TotalsFoldBounds> out = {own};
    for (const int lines : {3000, 10000})
        if (lines != own.queuedLines)
            out.push_back({lines, lines / 10 + 1});
    return out;
}

std::string boundName(const ledger::TotalsFoldBounds& b) {
    return QStringLiteral("batches of %1 lines or %2 commits")
        .arg(b.queuedLines)
        .arg(b.afterCommits)
        .toStdString();
}

// SQLite: the pages a 10-line posting writes to the log with the totals folded in batches of each
// bound (runs of three batches), folded at every commit, and without the totals, in turns, three
// rounds; the medians.
std::vector<std::pair<std::string, double>>
walPagesWithAndWithoutTotals(const Ledger& ledger, const std::string& prefix) {
    if (ledger.conn->engine() != db::Engine::SQLite)
        return {};
    const ledger::TotalsFoldBounds own = ledger::CurrentTotalsFoldBounds();
    const std::vector<ledger::TotalsFoldBounds> bounds = foldBoundsMeasured();
    std::vector<std::vector<double>> batched(bounds.size());
    std::vector<double> everyCommit, without;
    std::mt19937 rng(11);
    const auto postingsOf = [](const ledger::TotalsFoldBounds& b) {
        return 3 * std::min(b.afterCommits, b.queuedLines / 10 + 1);
    };
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < bounds.size(); ++i) {
            ledger::SetTotalsFoldBounds(bounds[i]);
            batched[i].push_back(walPagesPerPosting(ledger, postingsOf(bounds[i]), false, rng));
        }
        ledger::SetTotalsFoldBounds(own);
        everyCommit.push_back(walPagesPerPosting(ledger, 300, true, rng));
        setTotalsTriggers(*ledger.conn, false);
        without.push_back(walPagesPerPosting(ledger, 300, false, rng));
        setTotalsTriggers(*ledger.conn, true);
    }
    rebuildTotals(*ledger.conn); // takes the postings without the totals in
    const double e = median(everyCommit), w = median(without);
    std::printf("  write-ahead log pages per 10-line posting: %.1f without the totals, %.1f with "
                "them folded at every "
                "commit (ratio %.2f; medians of 3 runs of 300; load %s)\n",
                w, e, e / w, qPrintable(machineLoad()));
    std::vector<std::pair<std::string, double>> out = {
        {prefix + "WAL pages per 10-line posting without the totals", w},
        {prefix + "WAL pages per 10-line posting, totals folded at every commit", e}};
    for (size_t i = 0; i < bounds.size(); ++i) {
        const double b = median(batched[i]);
        std::printf("    folded in %s: %.1f, ratio %.2f to none (medians of 3 runs of %d)\n",
                    boundName(bounds[i]).c_str(), b, b / w, postingsOf(bounds[i]));
        out.push_back({prefix + "WAL pages per 10-line posting, " + boundName(bounds[i]), b});
        out.push_back({prefix + "WAL pages per posting, " + boundName(bounds[i]) +
                           " / without the totals (ratio)",
                       b / w});
    }
    return out;
}

// The trial balance and the balance of the cash account before a date with the queue of the
// totals empty and with it holding as many lines as it may before a fold of each bound (the
// postings of the commits before one; on PostgreSQL, which folds at every commit, left queued by
// holding the fold's lock on another connection), in turns; the medians and their ratios.
std::vector<std::pair<std::string, double>> readsWithTheQueueAtItsBound(const Ledger& ledger,
                                                                        const std::string& prefix) {
    db::Connection& conn = *ledger.conn;
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const ledger::TotalsFoldBounds own = ledger::CurrentTotalsFoldBounds();
    const QDate before =
        QDate(ledger.sessionTo.year(), ledger.sessionTo.month(), 1).addMonths(-2).addDays(15);
    std::vector<std::pair<std::string, double>> out;
    for (const ledger::TotalsFoldBounds& bound : foldBoundsMeasured()) {
        ledger::SetTotalsFoldBounds(bound);
        std::mt19937 rng(13);
        // Before a fold the queue holds at most its lines and those of one commit fewer than the
        // bound.
        const int postings = std::min(bound.afterCommits - 1, bound.queuedLines / 10);
        std::vector<double> tb[2], tbCpu[2], balance[2];
        qint64 queuedLines = 0;
        for (int round = 0; round < 3; ++round)
            for (int full = 0; full < 2; ++full) {
                // A commit folds first: an empty queue, from which the postings fill it.
                postVoucher(conn, ledger, rng, QStringLiteral("JV-"), nullptr, true);
                db::Connection lock;
                if (pg && full) {
                    if (!lock.open(conn.settings()))
                        fail(lock.lastError());
                    lock.scalar(QStringLiteral("SELECT pg_advisory_lock(7311120)"));
                }
                for (int i = 0; full && i < postings; ++i)
                    postVoucher(conn, ledger, rng);
                if (full)
                    queuedLines =
                        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_LedgerTotalsPending "
                                                   "WHERE Debit <> 0 OR Credit <> 0"))
                            .toLongLong();
                std::vector<double> cpu;
                tb[full].push_back(medianMs(15, [&] {
                    const double started = threadCpuMs();
                    benchmark::DoNotOptimize(trialBalance(ledger).recordCount());
                    cpu.push_back(threadCpuMs() - started);
                }));
                tbCpu[full].push_back(median(cpu));
                balance[full].push_back(medianMs(51, [&] {
                    benchmark::DoNotOptimize(ledger::GetAccountBalance(conn, kCashAccount, before,
                                                                       ledger.session, false));
                }));
                if (pg && full)
                    lock.scalar(QStringLiteral("SELECT pg_advisory_unlock(7311120)"));
            }
        const double tbEmpty = median(tb[0]), tbFull = median(tb[1]);
        const double balEmpty = median(balance[0]), balFull = median(balance[1]);
        // The CPU beside the time: on a machine busier than its cores the time grows with the
        // wait for a core, the CPU only with the statement's own work.
        std::printf("  with %lld lines queued (%s): trial balance %.2f ms (CPU %.2f) against %.2f "
                    "ms (CPU %.2f) with none queued, ratio "
                    "%.2f; balance before a date %.4f ms against %.4f ms, ratio %.2f (medians of 3 "
                    "rounds; load %s)\n",
                    static_cast<long long>(queuedLines), boundName(bound).c_str(), tbFull,
                    median(tbCpu[1]), tbEmpty, median(tbCpu[0]), tbFull / tbEmpty, balFull,
                    balEmpty, balFull / balEmpty, qPrintable(machineLoad()));
        const std::string name = prefix + "with the queue at its bound, " + boundName(bound) + ": ";
        out.push_back({name + "trial balance (ms)", tbFull});
        out.push_back({name + "trial balance, CPU (ms)", median(tbCpu[1])});
        out.push_back({name + "trial balance with none queued, CPU (ms)", median(tbCpu[0])});
        out.push_back({name + "trial balance / empty queue (ratio)", tbFull / tbEmpty});
        out.push_back({name + "balance before a date (ms)", balFull});
        out.push_back({name + "balance before a date / empty queue (ratio)", balFull / balEmpty});
    }
    ledger::SetTotalsFoldBounds(own);
    std::mt19937 rng(17);
    postVoucher(conn, ledger, rng, QStringLiteral("JV-"), nullptr, true);
    return out;
}

// What the workstations' server processes were doing while they posted, sampled every
// millisecond from pg_stat_activity: "running" (on the CPU or waiting for the disk without a wait
// event), a wait event as "type: event", or "idle in transaction" (waiting for this program).
class WaitSampler {
public:
    WaitSampler(const db::ConnectionSettings& settings, const std::vector<qint64>& pids)
        : thread_([this, settings, pids] { run(settings, pids); }) {}
    ~WaitSampler() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // The shares of the samples, the largest first.
    QString summary() const {
        std::vector<std::pair<int, QString>> byCount;
        int total = 0;
        for (const auto& [what, count] : counts_) {
            byCount.emplace_back(count, what);
            total += count;
        }
        std::sort(byCount.rbegin(), byCount.rend());
        QStringList parts;
        for (const auto& [count, what] : byCount)
            if (count * 100 >= total)
                parts << QStringLiteral("%1 %2%").arg(what).arg(count * 100.0 / std::max(1, total),
                                                                0, 'f', 0);
        return parts.join(QStringLiteral(", "));
    }

private:
    void run(const db::ConnectionSettings& settings, const std::vector<qint64>& pids) {
        db::Connection c;
        if (!c.open(settings))
            return;
        QStringList list;
        for (qint64 pid : pids)
            list << QString::number(pid);
        const QString sql =
            QStringLiteral("SELECT state, wait_event_type, wait_event FROM pg_stat_activity "
                           "WHERE pid IN (%1)")
                .arg(list.join(QStringLiteral(", ")));
        while (!stop_) {
            db::RecordSet rs = c.query(sql);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const QString state = rs.text(QStringLiteral("state"));
                QString what;
                if (state == QLatin1String("idle in transaction"))
                    what = state;
                else if (state == QLatin1String("idle"))
                    what = QStringLiteral("idle");
                else if (rs.isNull(QStringLiteral("wait_event_type")))
                    what = QStringLiteral("running");
                else
                    what = rs.text(QStringLiteral("wait_event_type")) + QStringLiteral(": ") +
                           rs.text(QStringLiteral("wait_event"));
                ++counts_[what];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::atomic<bool> stop_{false};
    std::map<QString, int> counts_;
    std::thread thread_;
};

// Vouchers a second that workstations post at once, one per prefix, each `each` vouchers on its
// own connection; on PostgreSQL with what their server processes waited for.
// With `keepTheLog` (SQLite), no workstation checkpoints the write-ahead log meanwhile, so that it
// holds every page their commits wrote.
double postingRate(const Ledger& ledger, const QStringList& prefixes, int each,
                   QString* waits = nullptr, bool keepTheLog = false) {
    std::vector<StepTimes> stepSums(static_cast<size_t>(prefixes.size()), StepTimes{});
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<qint64> pids(static_cast<size_t>(prefixes.size()), 0);
    std::vector<std::thread> workstations;
    for (int w = 0; w < prefixes.size(); ++w) {
        workstations.emplace_back([&, w] {
            db::Connection c;
            const bool open = c.open(ledger.conn->settings());
            if (open) {
                c.setCommandTimeout(120);
                if (keepTheLog)
                    c.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
                if (c.engine() == db::Engine::PostgreSQL)
                    pids[static_cast<size_t>(w)] =
                        c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            }
            std::mt19937 rng(100 + w);
            const auto post = [&](StepTimes* times) {
                try {
                    postVoucher(c, ledger, rng, prefixes.at(w), times);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "bench_ledger: a workstation's posting failed: %s\n",
                                 e.what());
                    ++failures;
                }
            };
            // A workstation's connection is long-lived: its first posting, which prepares the
            // statements (and on PostgreSQL compiles the totals' trigger functions), is not timed.
            if (open)
                post(nullptr);
            ++ready;
            while (!go)
                std::this_thread::yield();
            if (!open) {
                ++failures;
                return;
            }
            StepTimes times{};
            for (int i = 0; i < each; ++i) {
                post(&times);
                for (int s = 0; s < kPostingSteps; ++s)
                    stepSums[static_cast<size_t>(w)][s] += times[s];
            }
        });
    }
    while (ready < prefixes.size())
        std::this_thread::yield();
    std::unique_ptr<WaitSampler> sampler;
    if (waits && ledger.conn->engine() == db::Engine::PostgreSQL)
        sampler = std::make_unique<WaitSampler>(ledger.conn->settings(), pids);
    QElapsedTimer timer;
    timer.start();
    go = true;
    for (std::thread& t : workstations)
        t.join();
    const qint64 ms = timer.elapsed();
    if (sampler)
        sampler->stop();
    if (waits) {
        // How much of a posting its series' lock is held: from the serial (which takes it; on
        // SQLite the database's write lock, taken as the transaction begins) to the end of the
        // commit, beside the whole posting (the serial's own wait for the lock apart).
        double held = 0;
        double waited = 0;
        double whole = 0;
        for (const StepTimes& t : stepSums) {
            waited += t[Serial];
            for (int s = 0; s < kPostingSteps; ++s)
                whole += t[s];
            for (int s = Header; s < kPostingSteps; ++s)
                held += t[s];
        }
        const double n = static_cast<double>(prefixes.size()) * each;
        *waits =
            (sampler ? QStringLiteral("the server processes: ") + sampler->summary() +
                           QStringLiteral("; ")
                     : QString()) +
            QStringLiteral(
                "a posting %1 ms, of which %2 ms taking the serial (with the wait for its lock) "
                "and %3 ms holding it (the commit %4 ms of them)")
                .arg(whole / n, 0, 'f', 2)
                .arg(waited / n, 0, 'f', 2)
                .arg(held / n, 0, 'f', 2)
                .arg(std::accumulate(
                         stepSums.begin(), stepSums.end(), 0.0,
                         [](double sum, const StepTimes& t) { return sum + t[Commit]; }) /
                         n,
                     0, 'f', 2);
    }
    if (failures > 0)
        fail(QStringLiteral("%1 postings of the workstations failed").arg(failures.load()));
    return prefixes.size() * each * 1000.0 / std::max<qint64>(1, ms);
}

// One, two and four workstations posting vouchers of their own kinds at once, and four posting
// one kind, in turns, three rounds: the medians of each and their ratios to one workstation; on
// PostgreSQL what the four waited for.
std::vector<std::pair<std::string, double>> workstationRates(const Ledger& ledger,
                                                             const std::string& prefix, int each) {
    const QStringList four = {QStringLiteral("JV-"), QStringLiteral("CP-"), QStringLiteral("BP-"),
                              QStringLiteral("BR-")};
    const std::vector<std::pair<std::string, QStringList>> loads = {
        {"1 workstation", {QStringLiteral("JV-")}},
        {"2 workstations, two voucher kinds", four.mid(0, 2)},
        {"4 workstations, four voucher kinds", four},
        {"4 workstations, one voucher kind",
         {QStringLiteral("JV-"), QStringLiteral("JV-"), QStringLiteral("JV-"),
          QStringLiteral("JV-")}},
    };
    std::vector<std::vector<double>> rates(loads.size());
    std::vector<QString> waits(loads.size());
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < loads.size(); ++i)
            rates[i].push_back(
                postingRate(ledger, loads[i].second, each, round == 2 ? &waits[i] : nullptr));
    std::vector<std::pair<std::string, double>> out;
    const double one = median(rates[0]);
    for (size_t i = 0; i < loads.size(); ++i) {
        const double rate = median(rates[i]);
        out.emplace_back(prefix + "posting rate, " + loads[i].first + " (vouchers/s)", rate);
        if (i > 0)
            out.emplace_back(prefix + "posting rate, " + loads[i].first +
                                 " / 1 workstation (ratio)",
                             rate / one);
        std::printf("  %s: %.0f vouchers/s, %.2fx one (median of 3; load %s)\n",
                    loads[i].first.c_str(), rate, rate / one, qPrintable(machineLoad()));
        if (!waits[i].isEmpty())
            std::printf("    %s\n", qPrintable(waits[i]));
    }
    return out;
}

// SQLite: the pages that workstations posting at once on one file write to the log per 10-line
// posting (each workstation's untimed first posting counted too), the log emptied first and
// checkpointed by nobody meanwhile. With several writers a commit folds whenever another
// connection has committed since its own last one.
double walPagesOfWorkstations(const Ledger& ledger, const QStringList& prefixes, int each) {
    const qint64 frames =
        logFramesOf(*ledger.conn, [&] { postingRate(ledger, prefixes, each, nullptr, true); });
    return static_cast<double>(frames) / (static_cast<double>(prefixes.size()) * (each + 1));
}

// SQLite: the log pages per 10-line posting of one and of four workstations, with the totals
// (the program's own bound) and without them, in turns, three rounds; the medians and ratios.
std::vector<std::pair<std::string, double>>
walPagesOfOneAndFourWorkstations(const Ledger& ledger, const std::string& prefix) {
    if (ledger.conn->engine() != db::Engine::SQLite)
        return {};
    const QStringList one = {QStringLiteral("JV-")};
    const QStringList four = {QStringLiteral("JV-"), QStringLiteral("CP-"), QStringLiteral("BP-"),
                              QStringLiteral("BR-")};
    constexpr int kEach = 50;
    std::vector<double> pages[2][2]; // [four][with the totals]
    for (int round = 0; round < 3; ++round)
        for (int withTotals = 1; withTotals >= 0; --withTotals) {
            setTotalsTriggers(*ledger.conn, withTotals == 1);
            for (int f = 0; f < 2; ++f)
                pages[f][withTotals].push_back(
                    walPagesOfWorkstations(ledger, f ? four : one, kEach));
        }
    setTotalsTriggers(*ledger.conn, true);
    rebuildTotals(*ledger.conn); // takes the postings without the totals in
    std::vector<std::pair<std::string, double>> out;
    for (int f = 0; f < 2; ++f) {
        const char* name = f ? "4 workstations" : "1 workstation";
        const double with = median(pages[f][1]), without = median(pages[f][0]);
        std::printf("  write-ahead log pages per 10-line posting, %s on one file: %.1f with the "
                    "totals, %.1f without, ratio %.2f (medians of 3 runs of %d; load %s)\n",
                    name, with, without, with / without, (f ? 4 : 1) * (kEach + 1),
                    qPrintable(machineLoad()));
        out.push_back(
            {prefix + "WAL pages per 10-line posting, " + name + ", with the totals", with});
        out.push_back(
            {prefix + "WAL pages per 10-line posting, " + name + ", without the totals", without});
        out.push_back(
            {prefix + "WAL pages per posting, " + name + ", with / without the totals " + "(ratio)",
             with / without});
    }
    return out;
}

// The reads: balances before dates at the start, in the middle and at the end of a month, and
// trial balances of the session with and without a unit, each as the reports read them.
void registerReads(const Ledger& ledger, const std::string& prefix) {
    const auto reg = [&](const char* name, int iterations, auto body) {
        benchmark::RegisterBenchmark((prefix + name).c_str(), body)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    // Two months before the session's end: the balances read about half a month of days at most.
    const QDate month = QDate(ledger.sessionTo.year(), ledger.sessionTo.month(), 1).addMonths(-2);
    const struct {
        const char* name;
        QDate date;
    } dates[] = {{"GetAccountBalance of the cash account before a month's first day", month},
                 {"GetAccountBalance of the cash account before mid-month", month.addDays(15)},
                 {"GetAccountBalance of the cash account before a month's last day",
                  month.addMonths(1).addDays(-1)}};
    reg("GetAccountBalance of the cash account", 50, [ledger](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ledger::GetAccountBalance(
                *ledger.conn, kCashAccount, ledger.sessionTo, ledger.session, true));
    });
    for (const auto& d : dates)
        reg(d.name, 50, [ledger, date = d.date](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(ledger::GetAccountBalance(*ledger.conn, kCashAccount, date,
                                                                   ledger.session, false));
        });
    const QDate from = trialFrom(ledger);
    const QDate to = trialTo(ledger);
    const struct {
        const char* name;
        QDate from;
        QDate to;
        qint64 unit;
    } trials[] = {
        {"trial balance", from, to, 0},
        {"trial balance of one business unit", from, to, 2},
        {"trial balance, mid-month to mid-month", from.addDays(12), to.addDays(-14), 0},
        {"trial balance of one business unit, mid-month to mid-month", from.addDays(12),
         to.addDays(-14), 2},
        {"trial balance of the whole session", ledger.sessionFrom, ledger.sessionTo, 0},
    };
    for (const auto& t : trials)
        reg(t.name, 20, [ledger, t](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(
                    trialBalance(*ledger.conn, ledger.session, t.from, t.to, t.unit).recordCount());
        });
    reg("trial balance as the report window reads it", 20, [ledger](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(trialBalanceOfTheReport(ledger).recordCount());
    });
}

// The trial balance as the report window reads it beside ledger::TrialBalance, in turns.
std::vector<std::pair<std::string, double>> reportBesideTheLedger(const Ledger& ledger,
                                                                  const std::string& prefix) {
    std::vector<double> report;
    std::vector<double> own;
    for (int round = 0; round < 10; ++round) {
        report.push_back(medianMs(
            3, [&] { benchmark::DoNotOptimize(trialBalanceOfTheReport(ledger).recordCount()); }));
        own.push_back(
            medianMs(3, [&] { benchmark::DoNotOptimize(trialBalance(ledger).recordCount()); }));
    }
    const double r = median(report);
    const double o = median(own);
    std::printf("  trial balance: %.2f ms as the report window reads it, %.2f ms through "
                "ledger::TrialBalance, "
                "ratio %.2f (load %s)\n",
                r, o, r / o, qPrintable(machineLoad()));
    return {{prefix + "trial balance as the report window reads it (ms)", r},
            {prefix + "trial balance through ledger::TrialBalance (ms)", o},
            {prefix + "trial balance, report window / ledger::TrialBalance (ratio)", r / o}};
}

// PostgreSQL: what autovacuum has done to the totals tables so far, and their dead rows.
struct VacuumState {
    qint64 autovacuums = 0;
    qint64 deadRows = 0;
    qint64 liveRows = 0;
};
VacuumState vacuumState(db::Connection& conn) {
    VacuumState v;
    if (conn.engine() != db::Engine::PostgreSQL)
        return v;
    conn.execute(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    db::RecordSet rs = conn.query(QStringLiteral(
        "SELECT COALESCE(SUM(autovacuum_count), 0) AS Runs, COALESCE(SUM(n_dead_tup), 0) AS Dead, "
        "COALESCE(SUM(n_live_tup), 0) AS Live FROM pg_stat_user_tables WHERE relname IN "
        "('dailyaccountbalances', 'monthlybalances', 'sessiontotals')"));
    v.autovacuums = rs.integer(QStringLiteral("Runs"));
    v.deadRows = rs.integer(QStringLiteral("Dead"));
    v.liveRows = rs.integer(QStringLiteral("Live"));
    return v;
}

// A day of postings (2,000 vouchers from four workstations) and the trial balances read right
// after it, without a manual VACUUM, beside the same reads of freshly vacuumed totals; on
// PostgreSQL with the totals tables' own autovacuum settings (as the server wizard leaves them),
// and again once autovacuum has been at them.
std::vector<std::pair<std::string, double>> readsAfterADayOfPostings(const Ledger& ledger,
                                                                     const std::string& prefix) {
    db::Connection& conn = *ledger.conn;
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const QDate from = trialFrom(ledger);
    const QDate to = trialTo(ledger);
    const auto reads = [&] {
        const double whole =
            medianMs(15, [&] { benchmark::DoNotOptimize(trialBalance(ledger).recordCount()); });
        const double mid = medianMs(15, [&] {
            benchmark::DoNotOptimize(
                trialBalance(conn, ledger.session, from.addDays(12), to.addDays(-14))
                    .recordCount());
        });
        return std::pair<double, double>(whole, mid);
    };
    if (pg) {
        for (const char* t :
             {"DailyAccountBalances", "MonthlyBalances", "SessionTotals", "LedgerTotalsQueue"})
            conn.execute(
                QStringLiteral("ALTER TABLE %1 RESET (autovacuum_enabled)").arg(QLatin1String(t)));
        conn.execute(QStringLiteral(
            "VACUUM (ANALYZE) DailyAccountBalances, MonthlyBalances, SessionTotals"));
    }
    const auto vacuumed = reads();
    const VacuumState before = vacuumState(conn);
    QElapsedTimer timer;
    timer.start();
    postingRate(ledger,
                {QStringLiteral("JV-"), QStringLiteral("CP-"), QStringLiteral("BP-"),
                 QStringLiteral("BR-")},
                500);
    const double postedIn = timer.elapsed() / 1000.0;
    const VacuumState after = vacuumState(conn);
    const auto right = reads();
    std::printf("  a day of postings (2,000 vouchers from 4 workstations in %.1f s): trial balance "
                "%.2f ms and "
                "mid-month %.2f ms right after, %.2f and %.2f ms vacuumed, ratios %.2f and %.2f; "
                "%lld dead rows "
                "beside %lld, autovacuum ran %lld times meanwhile (load %s)\n",
                postedIn, right.first, right.second, vacuumed.first, vacuumed.second,
                right.first / vacuumed.first, right.second / vacuumed.second,
                static_cast<long long>(after.deadRows), static_cast<long long>(after.liveRows),
                static_cast<long long>(after.autovacuums - before.autovacuums),
                qPrintable(machineLoad()));
    std::vector<std::pair<std::string, double>> out = {
        {prefix + "trial balance right after a day of postings / vacuumed (ratio)",
         right.first / vacuumed.first},
        {prefix + "mid-month trial balance right after a day of postings / vacuumed (ratio)",
         right.second / vacuumed.second}};
    if (!pg)
        return out;
    // Once autovacuum has been at the totals, as it is within a minute or two at any time of a day.
    QElapsedTimer waited;
    waited.start();
    while (vacuumState(conn).autovacuums < after.autovacuums + 2 && waited.elapsed() < 240000)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const VacuumState later = vacuumState(conn);
    const auto settled = reads();
    std::printf("  after autovacuum's visit (%.0f s later): %.2f and %.2f ms, ratios %.2f and "
                "%.2f; %lld dead rows "
                "(load %s)\n",
                waited.elapsed() / 1000.0, settled.first, settled.second,
                settled.first / vacuumed.first, settled.second / vacuumed.second,
                static_cast<long long>(later.deadRows), qPrintable(machineLoad()));
    out.push_back({prefix + "trial balance after autovacuum's visit / vacuumed (ratio)",
                   settled.first / vacuumed.first});
    out.push_back({prefix + "mid-month trial balance after autovacuum's visit / vacuumed (ratio)",
                   settled.second / vacuumed.second});
    return out;
}

void registerWrites(const Ledger& ledger, const std::string& prefix) {
    const auto reg = [&](const char* name, int iterations, auto body, int repetitions = 5) {
        benchmark::RegisterBenchmark((prefix + name).c_str(), body)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iterations)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
    };
    reg("GetNextCPVNo", 200, [ledger](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ledger::GetNextCPVNo(*ledger.conn, ledger.session));
    });
    reg(
        "rebuild of the totals", 1,
        [ledger](benchmark::State& state) {
            for (auto _ : state)
                rebuildTotals(*ledger.conn);
        },
        3);
}

void runRegistered(Reporter& reporter) {
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
}

// The parts of a run (--only=reads,posting,workstations,day); every part when none is named.
QStringList gParts;
bool part(const char* name) {
    return gParts.isEmpty() || gParts.contains(QLatin1String(name));
}
bool gOneLayout = false; // --one-layout: the ledger in one session only

void runLayout(Reporter& reporter, const Ledger& ledger, const QString& layout, int postingsEach) {
    const std::string prefix =
        (db::engineName(ledger.conn->engine()) + QLatin1Char('/') + layout + QLatin1Char('/'))
            .toStdString();
    if (part("reads")) {
        checkTrialBalance(ledger, trialFrom(ledger), trialTo(ledger));
        checkTrialBalance(ledger, ledger.sessionFrom, ledger.sessionTo);
        checkTrialBalance(ledger, ledger.sessionFrom.addMonths(5), ledger.sessionFrom.addMonths(6));
        checkTrialBalance(ledger, trialFrom(ledger).addDays(12), trialTo(ledger).addDays(-14));
        checkTrialBalance(ledger, trialFrom(ledger).addDays(12), trialTo(ledger).addDays(-14), 2);
        checkTheReportsTrialBalance(ledger);
        if (setStatistics(*ledger.conn, false)) {
            printLoad(QStringLiteral("reads without statistics"));
            registerReads(ledger, prefix + "no statistics/");
            runRegistered(reporter);
        }
    }
    setStatistics(*ledger.conn, true);
    if (part("reads")) {
        printLoad(QStringLiteral("reads with statistics"));
        registerReads(ledger, prefix + "statistics/");
        runRegistered(reporter);
        for (const auto& ratio : reportBesideTheLedger(ledger, prefix))
            reporter.rates.push_back(ratio);
    }
    if (part("posting")) {
        printLoad(QStringLiteral("writes"));
        for (const auto& figure : postingWithAndWithoutTotals(ledger, prefix, 5, 40))
            reporter.rates.push_back(figure);
        for (const auto& figure : walPagesWithAndWithoutTotals(ledger, prefix))
            reporter.rates.push_back(figure);
        for (const auto& figure : walPagesOfOneAndFourWorkstations(ledger, prefix))
            reporter.rates.push_back(figure);
        for (const auto& figure : readsWithTheQueueAtItsBound(ledger, prefix))
            reporter.rates.push_back(figure);
        registerWrites(ledger, prefix);
        runRegistered(reporter);
        settle(*ledger.conn);
        checkTotals(*ledger.conn);
    }
    if (part("workstations")) {
        for (const auto& rate : workstationRates(ledger, prefix, postingsEach))
            reporter.rates.push_back(rate);
        checkTotals(*ledger.conn);
    }
    if (part("day")) {
        for (const auto& figure : readsAfterADayOfPostings(ledger, prefix))
            reporter.rates.push_back(figure);
        checkTotals(*ledger.conn);
    }
}

void runEngine(Reporter& reporter, db::Connection& conn, const Size& size) {
    db::gConnection = &conn; // the report windows read the program's connection
    db::SchemaLoader::load(conn, db::SchemaLoader::defaultDatabaseDir());
    holdAutovacuum(conn);
    Ledger ledger = buildOneSession(conn, size);
    // Enough postings per workstation that a quick run (--scale) measures rates, not start-up.
    const int postingsEach = std::max(100, size.vouchers / 500);
    runLayout(reporter, ledger, QStringLiteral("1 session"), postingsEach);
    if (gOneLayout) {
        db::gConnection = nullptr;
        return;
    }
    ledger = splitIntoTwoSessions(conn, ledger);
    runLayout(reporter, ledger, QStringLiteral("2 sessions"), postingsEach);
    db::gConnection = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    Size size;
    bool keep = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--scale="))) {
            const double scale = a.mid(8).toDouble();
            if (scale <= 0 || scale > 1)
                fail(QStringLiteral("--scale takes a number above 0 and at most 1"));
            size.vouchers = qMax(100, static_cast<int>(size.vouchers * scale));
        } else if (a.startsWith(QLatin1String("--only="))) {
            gParts = a.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--one-layout")) {
            gOneLayout = true;
        } else if (a == QLatin1String("--keep")) {
            keep = true;
            if (QFile::exists(QStringLiteral("ledger_bench.db")))
                fail(QStringLiteral("ledger_bench.db exists already"));
        } else {
            args.push_back(argv[i]);
        }
    }
    int benchArgc = static_cast<int>(args.size());
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 1;
    Reporter reporter;

    {
        QTemporaryDir dir;
        db::ConnectionSettings s;
        s.engine = db::Engine::SQLite;
        s.database =
            keep ? QStringLiteral("ledger_bench.db") : dir.filePath(QStringLiteral("ledger.db"));
        db::Connection conn;
        if (!conn.open(s))
            fail(conn.lastError());
        runEngine(reporter, conn, size);
    }

    bench::onScratchPostgres("bench_ledger", keep,
                             [&](db::Connection& conn) { runEngine(reporter, conn, size); });

    std::printf("\nMedians (ms):\n");
    for (const auto& [name, ms] : reporter.medians)
        std::printf("  %-100s %9.3f\n", name.c_str(), ms);
    std::printf("\nPostings, workstations and ratios:\n");
    for (const auto& [name, rate] : reporter.rates)
        std::printf("  %-100s %9.3f\n", name.c_str(), rate);
    std::printf("\nLoad average at the end: %s\n", qPrintable(machineLoad()));
    benchmark::Shutdown();
    return 0;
}
