/*
 * Hooks the ledger into three registries of the program: window factories by name, a check for
 * restored databases and a check for databases brought forward. Each registration only hands over
 * a callback; windows are built and checks run when the registry's owner calls them. The restore
 * check may rewrite the monthly totals, while the forward check only reads and reports.
 */
#include "ledger/Registration.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "ledger/FrmDailyClosing.h"
#include "ledger/FrmSessionClosing.h"
#include "ledger/MonthlyBalances.h"
#include "ledger/Sessions.h"
#include "ledger/frm_AccOpening.h"
#include "ledger/frm_AccountsOpening.h"
#include "ledger/frm_HirearichalChartofAccounts.h"
#include "ledger/frm_ReceiptTypeInfo.h"
#include "ledger/frm_SessionClosing.h"
#include "ledger/frm_rpt_COA.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaForward.h"

namespace ledger {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_SessionClosing"),
                          [] { return new frm_SessionClosing(); });
    // A different class from frm_SessionClosing above, under a name that differs only in its
    // prefix, so the two entries are not duplicates.
    frame::RegisterWindow(QStringLiteral("FrmSessionClosing"),
                          [] { return new FrmSessionClosing(); });
    frame::RegisterWindow(QStringLiteral("FrmDailyClosing"), [] { return new FrmDailyClosing(); });
    frame::RegisterWindow(QStringLiteral("FrmDailyClosingRevert"),
                          [] { return new FrmDailyClosingRevert(); });
    frame::RegisterWindow(QStringLiteral("frm_AccountsOpening"),
                          [] { return new frm_AccountsOpening(); });
    frame::RegisterWindow(QStringLiteral("frm_AccOpening"), [] { return new frm_AccOpening(); });
    frame::RegisterWindow(QStringLiteral("frm_ReceiptTypeInfo"),
                          [] { return new frm_ReceiptTypeInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_HirearichalChartofAccounts"),
                          [] { return new frm_HirearichalChartofAccounts(); });
    frame::RegisterWindow(QStringLiteral("frm_rpt_COA"), [] { return new frm_rpt_COA(); });
}

QStringList CheckRestoredTotals(db::Connection& connection) {
    const QStringList differences = CheckMonthlyBalances(connection);
    if (differences.isEmpty())
        return {};
    // The differences were counted before this call, so the text below tells how many disagreed,
    // not how many remain.
    RebuildMonthlyBalances(connection);
    return {QStringLiteral(
                "The account totals of the restored database did not agree with its voucher lines "
                "(%1 of them differed): they were rebuilt from the lines.")
                .arg(differences.size())};
}

void registerRestoreCheck() {
    db::registerRestoreCheck(QStringLiteral("ledger totals"), CheckRestoredTotals);
}

void registerForwardCheck() {
    db::registerForwardCheck(
        QStringLiteral("closed sessions' carried openings"), [](db::Connection& c) {
            // Read through the connection being checked, not from the loaded gEquityAccount.
            // Without a settings row it is 0: a session result of -500 is then carried to key 0,
            // and no listed account's closing figure includes it.
            const qint64 equity = c.scalar(QStringLiteral("SELECT EquityAccount FROM "
                                                          "gen_AppConfig") +
                                               settingsRowOrder,
                                           {}, 0)
                                      .toLongLong();
            // Empty when nothing differs; 42 differences give 30 lines and "... and 12 more."
            return CarryDifferencesText(CarryDifferences(c, equity));
        });
}

} // namespace ledger
