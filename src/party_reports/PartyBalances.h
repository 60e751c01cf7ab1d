#pragma once

#include "ledger/AccountBalances.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QString>

#include <functional>

// The balance of each party over a period, on its ledger account: the opening at the start of
// the period, the period's debits and credits and the last voucher date, read through the
// ledger's own account balances (ledger::AccountBalancesSql), so that a party's opening is the
// one the trial balance shows for its account.
namespace party_reports {

struct PartyBalanceQuery {
    // The session (0: none, the whole ledger) and the period: From and To; From alone is that
    // one day; no From, no date limit.
    int sessionId = 0;
    // Above 0: the amounts of this ledger account alone (the party chosen), the others' 0.
    qint64 accountNo = 0;
    QDate from;
    QDate to;
    // The columns after "SELECT ": the party's of vw_PartiesInfo and the amounts of kOpening,
    // kDebit, kCredit and kLastDate, each with its name.
    QString columns;
    // The conditions on vw_PartiesInfo (" AND ..."), every value bound.
    std::function<void(db::Statement&)> conditions{};
    // The cash (walk-in) party is left out by its id (0: no party is left out).
    qint64 cashPartyId = 0;
    // Whether parties whose closing balance is 0 are listed.
    bool withZeroBalances = false;
    // Only the parties whose closing balance is 0 (withZeroBalances is then not read).
    bool onlyZeroBalances = false;
    QString orderBy;
    // Whether kLastDate is read (the last day of the period with a voucher line on the account,
    // from the ledger's daily totals): only a query whose columns name it asks for it.
    bool lastDates = false;
};

// The amounts of a party's account, 0 where it has none; the last date NULL without a voucher.
inline const QString kOpening = QStringLiteral("COALESCE(pb.OpeningBalance, 0)");
inline const QString kDebit = QStringLiteral("COALESCE(pb.VouchersDebit, 0)");
inline const QString kCredit = QStringLiteral("COALESCE(pb.VoucherCredit, 0)");
inline const QString kLastDate = QStringLiteral("pd.VouchersDate");

// One row per active party of vw_PartiesInfo that the conditions keep.
db::Statement PartyBalancesSql(db::Connection& connection, const PartyBalanceQuery& query);

} // namespace party_reports
