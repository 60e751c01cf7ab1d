/*
 * Builds the shared pieces of the account reports: filter descriptions, date parameters, an
 * account's opening balance and a query's period conditions. The account filter carries callbacks
 * that use whichever connection is current when they run. Opening balances branch on the session:
 * with none chosen the ledger is read as a whole, otherwise within that session, and the
 * ready-made statement exists for the second case alone.
 */
#include "account_reports/AccountReportForm.h"

#include "frame/Settings.h"
#include "ledger/AccountBalances.h"
#include "ledger/Lookups.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MessageBox.h"

namespace account_reports {

Filter SessionFilter() {
    return {.kind = Filter::Session, .caption = QStringLiteral("Session :")};
}

Filter BusinessUnitFilter() {
    return {.kind = Filter::BusinessUnit, .caption = QStringLiteral("B-Unit :")};
}

Filter DecimalsFilter(const QString& caption) {
    return {.kind = Filter::Decimals, .caption = caption};
}

Filter AccountFilter(const QString& required, const frame::LookupSource& source, bool searchList) {
    ui::CodePairRules rules;
    // AccountExists reads only a whole number; anything else is no account, without a query.
    rules.keyOfCode = [](const QString& code) {
        return QString::number(ledger::AccountExists(db::current(), code));
    };
    rules.codeOfChoice = [](const ui::DataCombo* combo) {
        return ledger::GetAccountNoText(db::current(), combo->boundId());
    };
    // Runs the work handed to it and turns a database error into a message box, so the caller
    // carries on normally; exceptions of other types still pass through.
    rules.guard = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const db::DbError& e) {
            ui::msgCritical(e.message());
        }
    };
    Filter f{.name = kAccountCombo,
             .caption = QStringLiteral("&A/c No :"),
             .source = source,
             .codeBox = kAccountBox,
             .codeRules = rules,
             .required = required,
             .width = 260};
    // Set last, so searchList decides even when the passed source came with its own listed value.
    f.source.listed = searchList;
    return f;
}

namespace {

// The date AccountOpening reads a session's balance before: at the current session's start
// none, for the stored opening alone (nothing before it).
QDate openingBefore(const QDate& from) {
    return from == gSessionFrom ? QDate() : from;
}

} // namespace

double AccountOpening(db::Connection& connection, qint64 accountNo, const QDate& from,
                      int sessionId) {
    if (sessionId <= 0)
        return ledger::GetAccountBalanceOverAll(connection, accountNo, from);
    return ledger::GetAccountBalance(connection, accountNo, openingBefore(from), sessionId, false)
        .value_or(0.0);
}

std::optional<db::Statement> AccountOpeningSql(db::Connection& connection, qint64 accountNo,
                                               const QDate& from, int sessionId) {
    if (sessionId <= 0)
        return std::nullopt;
    // Keep these arguments equal to those in the session branch of AccountOpening: a caller that
    // sends this statement ahead counts on the later read being the same one.
    return ledger::AccountBalanceSql(connection, accountNo, openingBefore(from), sessionId, false);
}

double AccountOpening(const frame::ReportWindow& window, qint64 accountNo) {
    const int session =
        static_cast<int>(window.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    return AccountOpening(db::current(), accountNo, window.fromDate(), session);
}

Parameter PeriodFromField() {
    // The date is taken from the window given at each call, not fixed when the field is built.
    return Parameter([](const frame::ReportWindow& w) { return QVariant(w.fromDate()); });
}

Parameter PeriodToField() {
    return Parameter([](const frame::ReportWindow& w) { return QVariant(w.toDate()); });
}

void AddPeriodConditions(db::Statement& s, const frame::ReportWindow& w, const QString& prefix,
                         bool byUnit) {
    // Each piece starts with AND, so the statement must already hold a WHERE with a condition.
    // Text and value are added together, which keeps the question marks and their values in step.
    if (const auto session = w.chosenKey(QStringLiteral("dbc_Session")))
        s.add(QStringLiteral(" AND %1SessionID = ?").arg(prefix), {*session});
    if (const auto unit = byUnit ? w.chosenKey(QStringLiteral("dbc_BusinessUnit")) : std::nullopt)
        s.add(QStringLiteral(" AND %1BusinessUnitID = ?").arg(prefix), {*unit});
    s.addWholeDays(prefix + QStringLiteral("VoucherDate"), w.fromDate(), w.toDate());
}

} // namespace account_reports
