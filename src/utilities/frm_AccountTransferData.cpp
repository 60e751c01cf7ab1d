/*
 * Moves voucher lines from one account to another with one UPDATE and, where both accounts belong
 * to parties, moves the matching sales documents with a second. Two builder functions give the
 * base dialog its wording and its lookups between typed code and key. apply() then reads the
 * chosen keys, side and criteria and runs both statements on the connection it is handed, adding
 * up their row counts.
 */
#include "utilities/frm_AccountTransferData.h"

#include "frame/SharedLookups.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QComboBox>

namespace {

UtilityDialog::Design accountTransferDesign() {
    UtilityDialog::Design d;
    d.windowName = "frm_AccountTransferData";
    d.caption = QStringLiteral(" Transfer Account Data");
    d.heading = QStringLiteral("Transfer Account Data");
    d.background = QStringLiteral("formGraphicsMedium");
    d.menuKey = QStringLiteral("mnuTransferAccData");
    d.status = QStringLiteral("Accounts Data Shift...");
    // Alt+T is the menu bar's.
    d.runCaption = QStringLiteral("T&ransfer Data");
    d.prerequisites = {"SessionInfo", "DailyBalances", "Accounts"};
    d.action = QStringLiteral("transferring the account data");
    d.closesAfterRun = false;
    d.size = {560, 330};
    return d;
}

utilities::TransferDialog::Record accountRecord() {
    utilities::TransferDialog::Record r;
    r.fromCaption = QStringLiteral("A/c No From :");
    r.toCaption = QStringLiteral("A/c No To :");
    // Read-only system accounts (a party's) are offered; General and discontinued ones are not.
    r.rows = {.entry = frame::Lookup::DetailAccounts};
    // Only the leading whole number of the typed text counts; it is turned back into plain digits
    // before the account is looked up.
    r.keyOfCode = [](const QString& code) -> qint64 {
        return ledger::AccountExists(db::current(), QString::number(ui::leadingWhole(code)));
    };
    r.codeOfKey = [](qint64 key) { return ledger::GetAccountNoText(db::current(), key); };
    r.fromRefusal =
        QStringLiteral("Pleases Select A Valid Account Title From to Transfer its Transactions.");
    r.toRefusal = QStringLiteral("Pleases Select A Valid Account Title To Transfer Transactions.");
    r.sameRefusal = QStringLiteral("Both Accounts are the same..., Pleases Select A Valid Account "
                                   "Title To Transfer Transactions.");
    r.questionOf = QStringLiteral(" Of Account No  ");
    r.questionTo = QStringLiteral(" To Account No  ");
    r.resultOpening = QStringLiteral(" All The Accounts Transactions In Given Criteria.....");
    r.resultOf = QStringLiteral(" Of  Account No  ");
    r.entryTypes = true;
    return r;
}

} // namespace

frm_AccountTransferData::frm_AccountTransferData(QWidget* parent)
    : TransferDialog(accountTransferDesign(), accountRecord(), parent) {}

qint64 frm_AccountTransferData::apply(db::Connection& c) {
    const qint64 from = fromKey();
    const qint64 to = toKey();
    // Placeholders are filled by position: the new account, the old one, then what criteria()
    // appends. The side is literal text without a placeholder, so it can stand between them.
    QVariantList values{to, from};
    QString side;
    // Index 1 is Dr and 2 is Cr. Another index, including -1 for no choice, leaves the text empty,
    // which means both sides and lets the documents move further down.
    if (Cbo_DrOrCr->currentIndex() == 1)
        side = QStringLiteral(" AND DrOrCr = 'Dr'");
    else if (Cbo_DrOrCr->currentIndex() == 2)
        side = QStringLiteral(" AND DrOrCr = 'Cr'");
    // criteria() returns the SQL text and also adds its values to the list, so it has to run
    // before the list is passed to execute().
    const QString headers =
        criteria(QStringLiteral("SessionID"), QStringLiteral("VoucherDate"), values);
    qint64 matched = c.execute(
        QStringLiteral("UPDATE VoucherDetails SET AccountNo = ? WHERE AccountNo = ?") + side +
            QStringLiteral(" AND VoucherID IN (SELECT VoucherID FROM Voucher WHERE 0 = 0") +
            headers + QStringLiteral(")"),
        values);
    // Documents move only with their whole postings: every side, and both accounts a party's,
    // so no document is ever given to no party (a plain account has none, and two parties on
    // the From account would count as two).
    if (!side.isEmpty())
        return matched;
    const qint64 fromParty = GetPartyIDByAccountNo(from);
    const qint64 toParty = GetPartyIDByAccountNo(to);
    if (fromParty > 0 && toParty > 0) {
        // A list of its own, because the leading pair is now party ids and the criteria are built
        // for SalesDate instead of VoucherDate.
        QVariantList documentValues{toParty, fromParty};
        const QString documents =
            criteria(QStringLiteral("SessionID"), QStringLiteral("SalesDate"), documentValues);
        matched += c.execute(
            QStringLiteral("UPDATE data_SalesInfo SET PartyID = ? WHERE PartyID = ?") + documents,
            documentValues);
    }
    // Counts rows, not vouchers: 12 lines and 5 documents matched give 17.
    return matched;
}

// The window stays open after a run, so the focus goes back to the title, ready for the next
// transfer.
void frm_AccountTransferData::afterRun() {
    if (dbc_AccountTitle->isEnabled())
        dbc_AccountTitle->setFocus();
}
