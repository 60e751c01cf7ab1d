/*
 * Describes one ledger report that comes in four variants, from two independent choices: by party
 * or by area and sector, and summary or activity. The same two boxes steer the columns, the order,
 * the layout and partly the title, so a variant is only right when ledgerColumns, ledgerStatement
 * and layoutOf agree on it. The statement fills a PartyBalanceQuery and leaves the SQL to
 * PartyBalancesSql.
 */
#include "party_reports/frm_rpt_PartyWiseSalRecReport.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/PartyBalances.h"
#include "platform/db/Connection.h"

namespace party_reports {

namespace {

using LedgerFilter = frame::ReportSpec::Filter;
using LedgerParameter = frame::ReportSpec::Parameter;
using LedgerPart = parties::PartyFilterPanel::Part;

// Tested for the columns, the order, the title, the layout and the zoom; unticked means party by
// party.
const QString kLedgerAreaWise = QStringLiteral("Opt_AreaWise");
// Tested for the columns, the order and the layout, but not for the title.
const QString kLedgerActivity = QStringLiteral("chk_Activity");

// Used for the filters on the window and again for the conditions of each statement, so both rest
// on the same criteria.
parties::PartyFilterPanel ledgerPanel() {
    return parties::PartyFilterPanel(
        {.partyColumn = "vw_PartiesInfo.PartyID",
         .withoutCashParty = true,
         .criteria = {LedgerPart::Region, LedgerPart::Area, LedgerPart::Sector,
                      LedgerPart::PartyType, LedgerPart::Party}});
}

// The columns of each variant, in the order the layouts take them; the sales and purchase
// columns are always 0.
QString ledgerColumns(bool areaWise, bool activity) {
    // Empty in the party-wise variants; otherwise it ends in a comma, as the party's columns
    // always follow.
    const QString area =
        areaWise ? QStringLiteral("vw_PartiesInfo.AreaID, vw_PartiesInfo.AreaTitle, "
                                  "vw_PartiesInfo.SectorID, vw_PartiesInfo.SectorTitle, ")
                 : QString();
    // Filled in at once, so its %1 is the opening and is gone before the pieces are joined; the %1
    // in the texts below belongs to their own arg calls.
    const QString party =
        QStringLiteral(
            "vw_PartiesInfo.PartyID, vw_PartiesInfo.PartyCode, vw_PartiesInfo.AccountNo, "
            "vw_PartiesInfo.PartyTitle, %1 AS OpeningBalance, ")
            .arg(kOpening);
    // Both summary variants name the movement Debit and Credit, while the activity ones use
    // VouchersDebit and VoucherCredit, so a layout of one kind cannot read the rows of the other.
    if (!activity)
        return area + party +
               QStringLiteral("%1 AS Debit, %2 AS Credit, 0 AS TotalSales, 0 AS SalesRecovery")
                   .arg(kDebit, kCredit);
    // The party-wise activity gives the credits before the sales, the area-wise the debits.
    const QString debit = kDebit + QStringLiteral(" AS VouchersDebit");
    const QString credit = kCredit + QStringLiteral(" AS VoucherCredit");
    // Area-wise this gives Purchase, PReturn, VouchersDebit, Sales, SReturn, VoucherCredit;
    // party-wise the last and the third change places. Each alias travels with its expression, so
    // only the position differs, never the meaning of a name.
    return area + party +
           QStringLiteral("0 AS Purchase, 0 AS PReturn, %1, 0 AS Sales, 0 AS SReturn, %2")
               .arg(areaWise ? debit : credit, areaWise ? credit : debit);
}

// Only the party-wise summary reads the session, the zero test, the cash party and the order;
// the other variants take every party the panel admits, with the whole ledger's opening at From.
db::Statement ledgerStatement(const frame::ReportWindow& w) {
    const bool areaWise = w.isChecked(kLedgerAreaWise);
    const bool activity = w.isChecked(kLedgerActivity);
    // True for one variant of the four: neither box ticked.
    const bool summary = !areaWise && !activity;
    PartyBalanceQuery q;
    q.from = w.fromDate();
    q.to = w.toDate();
    q.columns = ledgerColumns(areaWise, activity);
    // The window is held by reference, which is enough as the query is used up before this
    // function returns.
    q.conditions = [&w](db::Statement& s) { ledgerPanel().addPartyConditions(s, w); };
    // The chosen party's account is looked up in the database while the statement is being built.
    // The number comes as text, and toLongLong gives 0 for text that is not a number. Without a
    // chosen party accountNo keeps its default.
    if (const auto party = w.chosenKey(QStringLiteral("dbc_Party")))
        q.accountNo = ledger::GetPartyAccountNo(db::current(), *party).toLongLong();
    // Holds for the three other variants; it must stay ahead of the branch below, where the
    // summary replaces it with the user's choice.
    q.withZeroBalances = true;
    if (summary) {
        // No chosen session gives 0. The other variants leave sessionId at its default even when a
        // session is chosen on the window.
        q.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
        q.cashPartyId = gCashPartyID;
        q.withZeroBalances = w.isChecked(QStringLiteral("chk_ShowZeroBalance"));
        // Anything but the title option, including no option at all, gives the order by AccountNo.
        q.orderBy = w.isChecked(QStringLiteral("Opt_Title"))
                        ? QStringLiteral("vw_PartiesInfo.PartyTitle")
                        : QStringLiteral("vw_PartiesInfo.AccountNo");
    } else if (areaWise) {
        // The layouts group the parties by area and sector.
        q.orderBy = QStringLiteral("vw_PartiesInfo.AreaTitle, vw_PartiesInfo.AreaID, "
                                   "vw_PartiesInfo.SectorTitle, vw_PartiesInfo.SectorID, "
                                   "vw_PartiesInfo.PartyTitle");
    } else {
        // The party-wise activity is sorted by title whichever order option is set.
        q.orderBy = QStringLiteral("vw_PartiesInfo.PartyTitle");
    }
    return PartyBalancesSql(db::current(), q);
}

} // namespace

// Opt_PartyWise and Opt_Code are offered as options but not tested by name: each is simply the
// case where its counterpart, Opt_AreaWise or Opt_Title, is not set.
frame::ReportSpec PartySummaryLedgerReport() {
    const parties::PartyFilterPanel panel = ledgerPanel();
    // The party's code box of 10; the session, the order and the zero balances after Show and
    // Close in the tab order.
    LedgerFilter party = panel.party();
    // Set on a copy, so the panel's own filter is unchanged.
    party.maxLength = 10;
    QList<LedgerFilter> filters = panel.geography();
    // The names built from constants are the ones the callbacks test; the others are repeated as
    // text in ledgerStatement and have to be changed in both places.
    filters
        << panel.partyType() << party
        << LedgerFilter{.kind = LedgerFilter::Option,
                        .name = "Opt_PartyWise",
                        .text = "Party Wise Report"}
        << LedgerFilter{.kind = LedgerFilter::Option,
                        .name = kLedgerAreaWise,
                        .text = "Area Wise Report"}
        << LedgerFilter{.kind = LedgerFilter::Check,
                        .name = kLedgerActivity,
                        .text = "Activity Report"}
        << LedgerFilter{.kind = LedgerFilter::Dates}
        << LedgerFilter{.kind = LedgerFilter::Session, .caption = "Session :", .afterButtons = true}
        << LedgerFilter{.kind = LedgerFilter::Option,
                        .name = "Opt_Code",
                        .text = "Order By Code",
                        .afterButtons = true}
        << LedgerFilter{.kind = LedgerFilter::Option,
                        .name = "Opt_Title",
                        .text = "Order By Name",
                        .afterButtons = true}
        << LedgerFilter{.kind = LedgerFilter::Check,
                        .name = "chk_ShowZeroBalance",
                        .text = "Show Zero Balance",
                        .afterButtons = true};
    return {
        .name = "frm_rpt_PartyWiseSalRecReport",
        .caption = " Parties Summarize Ledger Report",
        .heading = "Parties Summarize Ledger Report",
        .title = "Parties Summarize Ledger Report",
        .layout = "PartySummaryLedger",
        .statement = ledgerStatement,
        .titleOf =
            [](const frame::ReportWindow& w) {
                // Activity does not change the title: both area-wise variants share this one, and
                // both party-wise variants give none, leaving .title to name them.
                return w.isChecked(kLedgerAreaWise)
                           ? QStringLiteral("Area Wise Parties Summarize Ledger Report")
                           : QString();
            },
        .layoutOf =
            [](const frame::ReportWindow& w) {
                // Has to match the columns chosen by ledgerColumns. With both boxes ticked the
                // layout is AreaPartyActivityLedger, with the area alone AreaPartySummaryLedger,
                // with activity alone PartyActivityLedger; with neither no name is given, .layout
                // being that variant's.
                const bool activity = w.isChecked(kLedgerActivity);
                if (w.isChecked(kLedgerAreaWise))
                    return activity ? QStringLiteral("AreaPartyActivityLedger")
                                    : QStringLiteral("AreaPartySummaryLedger");
                return activity ? QStringLiteral("PartyActivityLedger") : QString();
            },
        .datesMayBeEmpty = true,
        .fromCaption = "From :",
        .toCaption = "To :",
        .filters = filters,
        .criteria = panel.criteria(),
        .parameters = {LedgerParameter::CompanyName, LedgerParameter::Criteria,
                       LedgerParameter::LetterHeadFooter},
        .zoom = 100,
        .zoomOf =
            [](const frame::ReportWindow& w) { return w.isChecked(kLedgerAreaWise) ? 108 : 0; }};
}

} // namespace party_reports
