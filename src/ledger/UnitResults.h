#pragma once

#include "ledger/AccountBalances.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
class RecordSet;
} // namespace db

// What each business unit's result is made of: the profit and loss accounts' openings and their
// period's debits and credits, account by account and unit by unit, as the balance sheet shows a
// unit's result.
namespace ledger {

// The unit of the lines of vouchers without one.
inline constexpr qint64 kNoBusinessUnit = -1;

struct UnitResult {
    qint64 accountNo = 0;
    QString accountTitle{};
    QString accountType{};
    // The unit: the openings' (below), one of the period's lines, or kNoBusinessUnit.
    qint64 businessUnitId = kNoBusinessUnit;
    // The opening counted as a debit (debit positive) and the period's debits; the period's
    // credits. Amounts to 4 decimals, summed exactly.
    double debit = 0;
    double credit = 0;
};

// The accounts of `types` by unit: each account's opening, as `openings` gives it (rows as
// TrialBalance lists them, OpeningBalance and AccountNo read), under `openingsUnit`, and its
// debits and credits of `period` under the unit of their vouchers (of the period's unit alone
// when it names one), read from each unit's totals; one result per account and unit, the
// accounts without an opening or a line left out. Ordered by unit (kNoBusinessUnit first), type
// (descending, as the chart stores it) and number.
QList<UnitResult> ResultsByUnit(db::Connection& connection, const BalancePeriod& period,
                                const QStringList& types, const db::RecordSet& openings,
                                qint64 openingsUnit);

} // namespace ledger
