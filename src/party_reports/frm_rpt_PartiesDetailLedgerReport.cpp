/*
 * Builds the detail ledger report for many parties or for one. detailLedgerQuery gathers the
 * window's choices; with a party chosen it names that party's account, otherwise it passes on the
 * SELECT from QualifyingPartyAccountsSql, which picks accounts by their balance. The same query
 * feeds both the whole statement and the pieces, so the two cover the same accounts. "Show Un Paid
 * Bills" sets a flag in the query and also picks another layout, and these must change together.
 */
#include "party_reports/frm_rpt_PartiesDetailLedgerReport.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/PartyBalances.h"
#include "party_reports/PartyDetailLedger.h"
#include "platform/db/Connection.h"

namespace party_reports {

namespace {

using DetailFilter = frame::ReportSpec::Filter;
using DetailParameter = frame::ReportSpec::Parameter;

// Made in one place because the spec takes its filters from this panel and
// QualifyingPartyAccountsSql takes its conditions from it. The party column is qualified with
// vw_PartiesInfo, the name that SELECT uses for its own columns.
parties::PartyFilterPanel detailPanel() {
    return parties::PartyFilterPanel({.regionCaption = "Region :",
                                      .areaCaption = "Area :",
                                      .sectorCaption = "Sector :",
                                      .partyCaption = "&Party :",
                                      .codeBox = "txt_PartyCode",
                                      .partyColumn = "vw_PartiesInfo.PartyID"});
}

// Region, area and sector are applied in both cases through accountConditions, but the balance
// options act only through accountsSelect, so they have no effect once a party is chosen.
DetailLedgerQuery detailLedgerQuery(const frame::ReportWindow& w) {
    DetailLedgerQuery q;
    q.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    q.businessUnitId = w.chosenKey(QStringLiteral("dbc_BusinessUnit")).value_or(0);
    q.from = w.fromDate();
    q.to = w.toDate();
    // A chosen party is reported whatever its balance; one without an account, with nothing.
    if (const auto party = w.chosenKey(QStringLiteral("dbc_Party"))) {
        const QString account = ledger::GetPartyAccountNo(db::current(), *party);
        // An empty number is not converted, since toLongLong would turn it into account 0; the
        // party id is still set below.
        if (!account.isEmpty())
            q.accounts = {account.toLongLong()};
        q.partyId = *party;
    } else {
        // The accounts are passed on as a SELECT, not run here and not listed one by one.
        q.accountsSelect = QualifyingPartyAccountsSql(w);
    }
    // The column is named by whoever calls this. For a column AccountNo and a chosen area the
    // added text is " AND AccountNo IN (SELECT AccountNo FROM vw_PartiesInfo WHERE AreaID = ?)".
    // The window is captured by reference, so the query must not outlive it; both callers here use
    // the query at once.
    q.accountConditions = [&w](db::Statement& s, const QString& column) {
        const QString among =
            QStringLiteral(" AND ") + column +
            QStringLiteral(" IN (SELECT AccountNo FROM vw_PartiesInfo WHERE %1 = ?)");
        w.addChosenKey(s, QStringLiteral("dbc_Region"), among.arg(QStringLiteral("RegionID")));
        w.addChosenKey(s, QStringLiteral("dbc_Area"), among.arg(QStringLiteral("AreaID")));
        w.addChosenKey(s, QStringLiteral("dbc_Sector"), among.arg(QStringLiteral("SectorID")));
    };
    q.unpaid = w.isChecked(QStringLiteral("Chk_ShowUnPaid"));
    return q;
}

db::Statement detailLedgerStatement(const frame::ReportWindow& w) {
    return DetailLedgerSql(db::current(), detailLedgerQuery(w));
}

// The ledger a few accounts at a time, in its order: the first party's page shows at once.
QVector<db::Statement> detailLedgerPieces(const frame::ReportWindow& w) {
    return DetailLedgerPieces(db::current(), detailLedgerQuery(w));
}

} // namespace

// Its period and session are those of the ledger, read from the same filters. The business unit is
// left out on purpose of the rule that a party qualifies on its whole balance, so the ledger of
// one unit may list a party whose balance within that unit alone would not qualify.
db::Statement QualifyingPartyAccountsSql(const frame::ReportWindow& w) {
    PartyBalanceQuery q;
    q.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    q.from = w.fromDate();
    q.to = w.toDate();
    // One column only, so that the result can serve as a list of accounts.
    q.columns = QStringLiteral("vw_PartiesInfo.AccountNo AS AccountNo");
    // Read once and captured by value, while the window itself is captured by reference.
    const bool fullyRecovered = w.isChecked(QStringLiteral("Opt_FullyRecovered"));
    q.conditions = [&w, fullyRecovered](db::Statement& s) {
        detailPanel().addPartyConditions(s, w);
        // A party without an account has no ledger lines to show, and its null would match no
        // account.
        s.add(QStringLiteral(" AND vw_PartiesInfo.AccountNo IS NOT NULL"));
        // Opening plus debit less credit is judged to four decimals. With 1000 + 250.50 - 1250.50
        // the result is 0 and the party stays; a remainder of 0.00004 becomes 0.4 and rounds to 0,
        // so it stays too; 0.0001 becomes 1 and the party is dropped.
        if (fullyRecovered)
            s.add(QStringLiteral(" AND ROUND((%1 + %2 - %3) * 10000) = 0")
                      .arg(kOpening, kDebit, kCredit));
    };
    q.cashPartyId = gCashPartyID;
    // Only "Only Recoverable" leaves out zero balances. "Only Fully Recovered" needs them, as its
    // condition above keeps nothing else, and "All Parties" is simply the case where neither of
    // the other two is checked.
    q.withZeroBalances = !w.isChecked(QStringLiteral("Opt_Recoverable"));
    return PartyBalancesSql(db::current(), q);
}

frame::ReportSpec PartiesDetailLedgerReport() {
    const parties::PartyFilterPanel panel = detailPanel();
    DetailFilter party = panel.party();
    // Set on a copy of the panel's filter, so the panel's own stays as it was.
    party.maxLength = 10;
    QList<DetailFilter> filters{{.kind = DetailFilter::Session, .caption = "Session :"},
                                {.kind = DetailFilter::BusinessUnit, .caption = "B-Unit :"}};
    // The balance options in the last column, beside the party, so the frame fits a laptop.
    filters << panel.geography() << party
            << DetailFilter{.kind = DetailFilter::Decimals, .caption = "Decimal :"}
            << DetailFilter{.kind = DetailFilter::Check,
                            .name = "Chk_ShowUnPaid",
                            .text = "Show Un Paid Bills"}
            << DetailFilter{.kind = DetailFilter::Option, .name = "Opt_All", .text = "All Parties"}
            << DetailFilter{.kind = DetailFilter::Option,
                            .name = "Opt_Recoverable",
                            .text = "Only Recoverable"}
            << DetailFilter{.kind = DetailFilter::Option,
                            .name = "Opt_FullyRecovered",
                            .text = "Only Fully Recovered"}
            << DetailFilter{.kind = DetailFilter::Dates};
    return {.name = "frm_rpt_PartiesDetailLedgerReport",
            .caption = " Parties Detail Ledger Report",
            .heading = "Parties Detail Ledger Report",
            .title = "Parties Detail Ledger Report",
            .layout = "PartyDetailLedger",
            .statement = detailLedgerStatement,
            .pieces = detailLedgerPieces,
            .layoutOf =
                [](const frame::ReportWindow& w) {
                    // The same box sets q.unpaid in detailLedgerQuery, so the layout follows the
                    // kind of rows asked for.
                    return w.isChecked(QStringLiteral("Chk_ShowUnPaid"))
                               ? QStringLiteral("PartyUnpaidLedger")
                               : QString();
                },
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = " As on Date :",
            .filters = filters,
            .criteria = {{.filter = "dbc_Area", .label = "Area : "},
                         {.filter = "dbc_Sector", .label = "Sector : "},
                         {.filter = "dbc_Party", .label = "Party Name : "}},
            .parameters = {DetailParameter::CompanyName, DetailParameter::Criteria,
                           DetailParameter::LetterHeadFooter,
                           DetailParameter(DetailParameter::Value, 0), DetailParameter::Decimals},
            .focus = "dbc_Party",
            .focusEveryActivation = true,
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace party_reports
