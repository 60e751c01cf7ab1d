#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
} // namespace db

// The frame of the account books and statements: the pieces their report descriptions share.
// Every window of the subsystem is a frame::ReportSpec, data and no class. The frame's handlers
// (Load, Activate, Resize, Unload, Close, the session's Change and LostFocus, the unit's
// LostFocus, the From/To rule, the account box and combo) are those of the report pattern; a
// window names only where it departs from them:
//
//   window                             departs from the frame's handlers
//   frm_rpt_AccountLedgerReport        none (the frame is this window's)
//   frm_rpt_DayBookReport              its own From change and unit change (the cash account)
//   frm_rpt_AccountLedgerOverAllReport none beyond its own first activation
//   frm_rpt_DailyVouchersReport        no decimals list; the account focused at every activation
//   frm_rpt_DailyTransactionsReport    none beyond its own first activation
//   frm_rpt_BalanceSheetReport         the workstation's unit chosen first
//   frm_rpt_ProfitLossReport           the workstation's unit chosen first
//   frm_rpt_AccountComparissionReport  no From change rule, no F1, the group drives the accounts
//   frm_rpt_SubSidiarySheetReport      the group list in place of the accounts, no F1, the combo's
//                                      Change only while it is active
//   frm_rpt_DailySummaryReport         no From change rule
//   frm_rpt_TrialBalanceReport         none beyond its own first activation
namespace account_reports {

// The "with opening" check of the balance reports, the account types of the profit and loss, and
// the parent columns a balance list sorts last by.
inline const QString kWithOpening = QStringLiteral("Chk_WithOpening");
inline const QStringList kProfitLossTypes = {QStringLiteral("REVENUES"), QStringLiteral("EXPENSES"),
                                             QStringLiteral("ADJUST")};
inline const QStringList kParentLast = {QStringLiteral("ParentAccount"),
                                        QStringLiteral("ParentAccountTitle"),
                                        QStringLiteral("AccountType")};

using Filter = frame::ReportSpec::Filter;
using Parameter = frame::ReportSpec::Parameter;

// The captions of the frame's controls.
inline const QString kFromCaption = QStringLiteral("From :");
inline const QString kToCaption = QStringLiteral("To :");

// "Session :": every session, newest first, the newest chosen.
Filter SessionFilter();
// "B-Unit :": the business units in use, by title, none chosen.
Filter BusinessUnitFilter();
// cbo_Decimal: "0", "1", "2", the position chosen being the decimals printed.
Filter DecimalsFilter(const QString& caption = QStringLiteral("Decimal :"));

// The account number box txt_AccountNo ("&A/c No :") and the combo dbc_AccountTitle of the
// Detail accounts in use, feeding each other: a typed number that is a whole number chooses that
// account (any other text chooses none, without a query), a choice writes its number. Enter in
// the box goes to the combo while it has no choice, else to Show; F1 in the combo, or Enter
// while it has no choice, opens the account search list of the Detail accounts. `required` is
// Show's refusal while no account is chosen.
// `source` and `searchList` serve the windows whose combo lists groups instead, without F1
// (`searchList` false: the source is not `listed`).
Filter AccountFilter(const QString& required = QString(),
                     const frame::LookupSource& source = {.entry = frame::Lookup::DetailAccounts},
                     bool searchList = true);
// The names of the two.
inline const QString kAccountCombo = QStringLiteral("dbc_AccountTitle");
inline const QString kAccountBox = QStringLiteral("txt_AccountNo");

// The opening balance of an account at the start of `from`, debit positive, as every book of
// the subsystem reads it:
// - a session chosen and `from` its start (gSessionFrom): the account's stored opening in it;
// - a session chosen and another `from`: that opening plus the session's lines before `from`;
// - no session chosen (0): the balance over the whole ledger, the earliest session's stored
//   opening plus every line before `from` (the later sessions' openings carry the earlier
//   balances forward, so adding them would count them twice).
// 0 when the account has none of these.
double AccountOpening(db::Connection& connection, qint64 accountNo, const QDate& from,
                      int sessionId);
// The one read AccountOpening makes with a session chosen, for a caller that asks it of the
// server together with other reads (found read then inside a Connection::ReadsOnce scope); none
// without a session, whose balance is read otherwise.
std::optional<db::Statement> AccountOpeningSql(db::Connection& connection, qint64 accountNo,
                                               const QDate& from, int sessionId);
// The same for the session and From date a window's filters show.
double AccountOpening(const frame::ReportWindow& window, qint64 accountNo);

// Parameter fields carrying the period's From and To dates (the day only), for the layouts that
// print the period themselves.
Parameter PeriodFromField();
Parameter PeriodToField();

// The conditions every reader of the voucher lines takes from the frame, in this order, each
// only when it is set: the session chosen, the business unit chosen (unless `byUnit` is false:
// a reader of accounts' balances, which every unit moves) and the period, whole days from From
// to To. `prefix` qualifies the columns ("v." for a view named v).
void AddPeriodConditions(db::Statement& statement, const frame::ReportWindow& window,
                         const QString& prefix = QString(), bool byUnit = true);

} // namespace account_reports
