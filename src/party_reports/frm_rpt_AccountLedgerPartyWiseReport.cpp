/*
 * Builds the ledger report of one chosen party in two styles that share one set of choices.
 * partyLedgerQuery turns the window's filters into a query with the party's account; Style A makes
 * its own SELECT of posted lines from it, while Style B hands it to DetailLedgerSql. Style A's
 * opening balance is worked out from the same query, so the balance and the lines below it refer
 * to the same account, session, business unit and dates. The styles are known by their position in
 * the spec's list, which partyLedgerStatement and defaultStyleOf both rely on.
 */
#include "party_reports/frm_rpt_AccountLedgerPartyWiseReport.h"

#include "frame/Settings.h"
#include "ledger/LedgerSql.h"
#include "ledger/Lookups.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/PartyDetailLedger.h"
#include "platform/db/Connection.h"

namespace party_reports {

namespace {

using WiseFilter = frame::ReportSpec::Filter;
using WiseParameter = frame::ReportSpec::Parameter;

// The chosen party's account and the choices of the window; a party without an account, none.
DetailLedgerQuery partyLedgerQuery(const frame::ReportWindow& w) {
    // A filter with no choice becomes 0, which runningLedgerStatement takes as "do not narrow" for
    // the session and the business unit.
    DetailLedgerQuery q;
    q.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    q.businessUnitId = w.chosenKey(QStringLiteral("dbc_BusinessUnit")).value_or(0);
    q.from = w.fromDate();
    q.to = w.toDate();
    q.partyId = w.chosenKey(QStringLiteral("dbc_Party")).value_or(0);
    // The test for an empty number matters: toLongLong gives 0 for an empty string, and the ledger
    // would then be asked for account 0 instead of having no account in its list.
    if (const QString account = ledger::GetPartyAccountNo(db::current(), q.partyId);
        !account.isEmpty())
        q.accounts = {account.toLongLong()};
    return q;
}

// Style A: every line posted to the account in the period, by date and voucher.
db::Statement runningLedgerStatement(const frame::ReportWindow& w) {
    const DetailLedgerQuery q = partyLedgerQuery(w);
    // Opening is a constant 0 in every row, typed as an amount; the real balance brought forward
    // reaches Style A as a parameter of the layout.
    db::Statement s(QStringLiteral("SELECT VoucherID, VoucherDate, VoucherNo, AccountNo, "
                                   "AccountTitle, CAST(0 AS NUMERIC(19,4)) AS Opening, Debit, "
                                   "Credit, DrOrCr, Remarks FROM "));
    s.add(ledger::accountLinesTable(db::current()));
    s.add(QStringLiteral(" l WHERE 0 = 0"));
    if (q.sessionId > 0)
        s.add(QStringLiteral(" AND SessionID = ?"), {q.sessionId});
    if (q.businessUnitId > 0)
        s.add(QStringLiteral(" AND BusinessUnitID = ?"), {q.businessUnitId});
    s.addIn(QStringLiteral("AccountNo"), q.accounts);
    s.addWholeDays(QStringLiteral("VoucherDate"), q.from, q.to);
    ledger::addPeriodVoucherRange(s, QStringLiteral("VoucherID"), q.sessionId, q.from, q.to);
    // The voucher id settles the order within a day, so the lines of two vouchers of one date do
    // not mix.
    s.add(QStringLiteral(" ORDER BY VoucherDate, VoucherID"));
    return s;
}

// Style 0 is the first entry of the spec's styles, "Style A"; any other number gives the detail
// ledger. Reordering that list means changing this test and defaultStyleOf too.
db::Statement partyLedgerStatement(const frame::ReportWindow& w) {
    return w.style() == 0 ? runningLedgerStatement(w)
                          : DetailLedgerSql(db::current(), partyLedgerQuery(w));
}

} // namespace

frame::ReportSpec PartyWiseLedgerReport() {
    WiseFilter party =
        parties::PartyFilterPanel(
            {.partyCaption = "&Party :", .codeBox = "txt_PartyCode", .outsideReceiptSectors = true})
            .party();
    // partyLedgerQuery does not check for a missing party itself: it would go on with party 0.
    party.required = "Pleases Select A Valid Party To View its Transactions Ledger.";
    party.width = 240;
    party.maxLength = 10;
    // The balance brought forward is the opening Style B lists, for the same choices.
    const WiseParameter broughtForward([](const frame::ReportWindow& w) {
        // Going through partyLedgerQuery again, rather than reading the filters here, keeps the
        // opening and the listed lines on the same choices.
        return QVariant(DetailLedgerOpening(db::current(), partyLedgerQuery(w)));
    });
    return {.name = "frm_rpt_AccountLedgerPartyWiseReport",
            .caption = " Party Wise Detail Ledger Report",
            .heading = "Party Wise Detail Ledger Report",
            .title = "Party Wise Detail Ledger Report",
            .styles = {{.caption = "Style A",
                        .layout = "AccountLedgerA",
                        .parameters = {WiseParameter::CompanyName, WiseParameter::LetterHeadFooter,
                                       broughtForward, WiseParameter::Criteria,
                                       WiseParameter::Decimals}},
                       {.caption = "Style B",
                        .layout = "PartyDetailLedger",
                        .parameters = {WiseParameter::CompanyName, WiseParameter::Criteria,
                                       WiseParameter::LetterHeadFooter,
                                       WiseParameter(WiseParameter::Value, 0),
                                       WiseParameter::Decimals}}},
            .statement = partyLedgerStatement,
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = " As on Date :",
            .filters = {{.kind = WiseFilter::Session, .caption = "Session :"},
                        {.kind = WiseFilter::BusinessUnit, .caption = "B-Unit :"},
                        party,
                        {.kind = WiseFilter::Decimals, .caption = "Decimal :"},
                        {.kind = WiseFilter::Dates},
                        {.kind = WiseFilter::Style, .caption = "Style :"}},
            .criteria = {{.filter = "dbc_Party", .label = "Party Name : "}},
            .focus = "dbc_Party",
            .focusEveryActivation = true,
            .zoom = 100,
            .refuseEmpty = false,
            // Any setting but "Style B" opens on "Style A", so Show always has a style.
            .defaultStyleOf = [] {
                // The result is an index into styles. The comparison is exact, so "Style B" gives
                // 1, while "style b" or an empty setting gives 0. As a callback it reads the
                // setting when called, not when the spec is built.
                return gDefaultAcLedgerReportStyle == QStringLiteral("Style B") ? 1 : 0;
            }};
}

} // namespace party_reports
