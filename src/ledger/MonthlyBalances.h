#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

// The maintained totals of the ledger: MonthlyBalances holds the debits and credits of the
// voucher lines per session, account, business unit and month, kept by the database's triggers
// in the transaction of every write to Voucher and VoucherDetails. Readers take whole months
// from it and read lines only for the part of a month at the edges of their dates.
namespace ledger {

// MonthlyBalances.BalanceMonth of a date: year * 100 + month (2024-07-15 gives 202407).
int BalanceMonth(const QDate& date);
// The month under which the lines of a voucher without a date count.
constexpr int kUndatedBalanceMonth = 999999;

// Lines dated `from` <= date < `until`, counted with `sign` (1 or -1).
struct DaySpan {
    QDate from;
    QDate until;
    int sign = 1;
};

// A range of whole days read from the totals: the whole months firstMonth <= BalanceMonth <
// endMonth, plus or minus the lines of the day spans. A partial month at an edge is read from
// its lines, or as the whole month less the lines of the rest of it, whichever covers fewer
// days; a range of a few days within one month is read from its lines alone.
struct MonthsAndLines {
    int firstMonth = 0;
    int endMonth = 0;
    QList<DaySpan> lines;
    bool hasMonths() const { return firstMonth < endMonth; }
};

// Days from <= date < until. An invalid `from` means from the very first line, an invalid
// `until` up to the very last; with both invalid the undated lines count as well. Nothing
// when until <= from.
MonthsAndLines SplitIntoMonths(const QDate& from, const QDate& until);

// "<alias>.BalanceMonth >= ? AND <alias>.BalanceMonth < ?" for the range's months, its values
// appended to `params`.
QString monthCondition(const QString& alias, const MonthsAndLines& range, QVariantList* params);

// Recomputes every total from the voucher lines, inside the caller's transaction: after a
// restore of a database whose totals may not be trusted and from the maintenance utilities.
// On PostgreSQL it waits for the writers of the ledger that are under way and holds them off
// until the caller's transaction ends.
void RebuildMonthlyBalances(db::Connection& connection);

// Every total that differs from what the voucher lines give (a missing total counts as 0),
// one text per session, account, business unit and month; empty when all agree to the stored
// 4 decimals. CheckLedger includes these findings.
QStringList CheckMonthlyBalances(db::Connection& connection);

} // namespace ledger
