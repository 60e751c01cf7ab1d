#include "account_reports/frm_rpt_BalanceSheetReport.h"

#include "account_reports/AccountBalancesSource.h"
#include "account_reports/AccountReportForm.h"

#include "frame/Settings.h"
#include "ledger/AccountBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace account_reports {

namespace {

using Listed = BalanceListOptions::Listed;
using Order = BalanceListOptions::Order;

const QString kResultTitle = QStringLiteral("Current (Profit) / Loss");
const db::Statement kUnitTitles(
    QStringLiteral("SELECT BusinessUnitID, BusinessUnitTitle FROM gen_BusinessUnitsInfo"));
constexpr qint64 kResultAccount = 290099;

// Every Detail account of `types` over every unit, with the opening when the box is ticked.
BalanceListOptions sheet(const frame::ReportWindow& w, const QStringList& types) {
    BalanceListOptions o;
    o.period = PeriodOf(w);
    o.period.businessUnitId = 0;
    o.accounts.types = types;
    o.withOpening = w.isChecked(kWithOpening);
    o.listed = Listed::All;
    o.order = Order::ByTitle;
    o.extraColumns = {QStringLiteral("AccountType"), QStringLiteral("ParentAccount"),
                      QStringLiteral("ParentAccountTitle")};
    return o;
}

BalanceListOptions branch(const frame::ReportWindow& w, const QStringList& types) {
    BalanceListOptions o = sheet(w, types);
    o.order = Order::ByNumber;
    o.extraColumns = kParentLast;
    return o;
}

// The profit and loss accounts' openings before From. An opening is of every unit whichever is
// chosen, so these are read over every unit, as the assets and liabilities are.
BalanceListOptions profitLossOpenings(const frame::ReportWindow& w) {
    BalanceListOptions opening;
    opening.period = PeriodOf(w);
    opening.period.businessUnitId = 0;
    opening.accounts.types = kProfitLossTypes;
    opening.withOpening = true;
    opening.listed = Listed::NonZeroOpening;
    opening.extraColumns = {QStringLiteral("AccountType")};
    return opening;
}

// Every profit and loss account with its type, in the order read: the chart of the accounts the
// period's movements by unit are listed under, read with the other lists of the same period.
BalanceListOptions profitLossChart(const frame::ReportWindow& w) {
    BalanceListOptions chart = profitLossOpenings(w);
    chart.withOpening = false;
    chart.listed = Listed::All;
    chart.order = Order::AsRead;
    return chart;
}

// The profit and loss accounts by business unit with their openings (`openings`, as
// profitLossOpenings lists them) under the accounts of `chart` (as profitLossChart lists them):
// each unit's result as the ledger makes it up, with the units' titles; the openings under the
// unit chosen or on a row of their own.
db::RecordSet profitLossByUnit(const frame::ReportWindow& w, const db::RecordSet& openings,
                               const db::RecordSet& chart,
                               const QList<ledger::UnitMovement>& movements) {
    const std::optional<qint64> unit = w.chosenKey(QStringLiteral("dbc_BusinessUnit"));
    const qint64 openingUnit = unit.value_or(0);
    const QVariant openingTitle =
        unit ? w.shownText(QStringLiteral("dbc_BusinessUnit")) : QStringLiteral("Opening Balance");
    QHash<qint64, QVariant> unitTitles;
    for (db::RecordSet u = db::current().query(kUnitTitles); !u.eof(); u.moveNext())
        unitTitles.insert(u.integer(QStringLiteral("BusinessUnitID")),
                          u.value(QStringLiteral("BusinessUnitTitle")));
    QVector<QVariant> cells;
    for (const ledger::UnitResult& r :
         ledger::ResultsByUnit(movements, chart, openings, openingUnit)) {
        const bool noUnit = r.businessUnitId == ledger::kNoBusinessUnit;
        cells << r.accountNo << r.accountTitle << r.debit << r.credit
              << (noUnit ? QVariant() : QVariant(r.businessUnitId))
              << (r.businessUnitId == openingUnit ? openingTitle
                                                  : unitTitles.value(r.businessUnitId))
              << r.accountType;
    }
    return db::RecordSet::fromRows(
        {QStringLiteral("AccountNo"), QStringLiteral("AccountTitle"), QStringLiteral("Debit"),
         QStringLiteral("Credit"), QStringLiteral("BusinessUnitID"),
         QStringLiteral("BusinessUnitTitle"), QStringLiteral("AccountType")},
        std::move(cells));
}

BalanceListOptions assets(const frame::ReportWindow& w) {
    return sheet(w, {QStringLiteral("ASSESTS")});
}

BalanceListOptions liabilities(const frame::ReportWindow& w) {
    return sheet(
        w, {QStringLiteral("LIABILITIES"), QStringLiteral("EQUITY"), QStringLiteral("CAPITAL")});
}

} // namespace

db::RecordSet BalanceSheetProfitLossRows(const frame::ReportWindow& w) {
    QList<ledger::UnitMovement> movements;
    const QList<db::RecordSet> lists = ledger::TrialBalancesAndMovements(
        db::current(), {profitLossOpenings(w), profitLossChart(w)}, PeriodOf(w), &movements);
    return profitLossByUnit(w, lists[0], lists[1], movements);
}

db::RecordSet BalanceSheetAssetsRows(const frame::ReportWindow& w) {
    return AccountBalances(assets(w));
}

db::RecordSet BalanceSheetLiabilitiesRows(const frame::ReportWindow& w) {
    return AccountBalances(liabilities(w));
}

QList<db::RecordSet> BalanceSheetSubreportRows(const frame::ReportWindow& w) {
    // The period's movements of the profit and loss accounts by unit read with the lists.
    QList<ledger::UnitMovement> movements;
    const QList<db::RecordSet> lists = ledger::TrialBalancesAndMovements(
        db::current(), {profitLossOpenings(w), assets(w), liabilities(w), profitLossChart(w)},
        PeriodOf(w), &movements);
    return {profitLossByUnit(w, lists[0], lists[3], movements), lists[1], lists[2]};
}

namespace {

// The result row of the profit and loss accounts' balances (`accounts`, as CurrentResultRow
// reads them).
db::RecordSet resultRow(const frame::ReportWindow& w, db::RecordSet accounts) {
    double opening = 0;
    double credit = 0;
    double debit = 0;
    for (accounts.moveFirst(); !accounts.eof(); accounts.moveNext()) {
        opening += accounts.number(QStringLiteral("OpeningBalance"));
        credit += accounts.number(QStringLiteral("VoucherCredit"));
        debit += accounts.number(QStringLiteral("VouchersDebit"));
    }
    return db::RecordSet::fromRows(
        {QStringLiteral("AccountNo"), QStringLiteral("AccountTitle"),
         QStringLiteral("OpeningBalance"), QStringLiteral("VoucherCredit"),
         QStringLiteral("VouchersDebit"), QStringLiteral("ParentAccount"),
         QStringLiteral("ParentAccountTitle"), QStringLiteral("AccountType")},
        {kResultAccount, kResultTitle,
         w.isChecked(kWithOpening) ? db::roundHalfEven(opening, 4) : 0.0,
         db::roundHalfEven(credit, 4), db::roundHalfEven(debit, 4), qint64(gEquityAccount),
         kResultTitle, QStringLiteral("LIABILITIES")});
}

BalanceListOptions resultAccounts(const frame::ReportWindow& w) {
    BalanceListOptions accounts = branch(w, kProfitLossTypes);
    accounts.withOpening = true;
    return accounts;
}

} // namespace

db::RecordSet CurrentResultRow(const frame::ReportWindow& w) {
    return resultRow(w, AccountBalances(resultAccounts(w)));
}

db::RecordSet BalanceSheetWithResultRows(const frame::ReportWindow& w) {
    // The assets, the liabilities, the equity and capital, then the result row, each part by
    // number; the period's balances read once for the four.
    const auto part = [](const db::RecordSet& r) {
        if (r.integer(QStringLiteral("AccountNo")) == kResultAccount)
            return 4;
        const QString type = r.text(QStringLiteral("AccountType"));
        return type.compare(QStringLiteral("ASSESTS"), Qt::CaseInsensitive) == 0       ? 1
               : type.compare(QStringLiteral("LIABILITIES"), Qt::CaseInsensitive) == 0 ? 2
                                                                                       : 3;
    };
    const QList<db::RecordSet> lists = AccountBalanceLists(
        {branch(w, {QStringLiteral("ASSESTS")}), branch(w, {QStringLiteral("LIABILITIES")}),
         branch(w, {QStringLiteral("EQUITY"), QStringLiteral("CAPITAL")}), resultAccounts(w)});
    return JoinedRows({lists[0], lists[1], lists[2], resultRow(w, lists[3])},
                      [&](const db::RecordSet& row) {
                          return JoinedRowKey{.part = part(row),
                                              .type = QString(),
                                              .account = row.integer(QStringLiteral("AccountNo"))};
                      });
}

frame::ReportSpec BalanceSheetReport() {
    const QList<Parameter> decimals = {Parameter::Decimals};
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    using Sub = frame::ReportSpec::Style::Subreport;
    return {
        .name = "frm_rpt_BalanceSheetReport",
        .caption = " BALANCE SHEET REPORT",
        .heading = "Balance Sheet Report",
        .title = "Balance Sheet",
        .styles = {{.caption = "Style A",
                    .layout = "BalanceSheetA",
                    .parameters = {Parameter::CompanyName, Parameter::Criteria,
                                   Parameter::LetterHeadFooter, Parameter::Decimals},
                    .subreports = {Sub{.name = "rpt_ProfitLoss.rpt", .parameters = decimals},
                                   Sub{.name = "rpt_Assests.rpt", .parameters = decimals},
                                   Sub{.name = "rpt_Liabilities.rpt", .parameters = decimals}},
                    .subreportRows = BalanceSheetSubreportRows,
                    .zoom = 1},
                   {.caption = "Style F",
                    .layout = "BalanceSheetF",
                    .parameters = {Parameter::CompanyName, Parameter::Criteria,
                                   Parameter::LetterHeadFooter}}},
        .rows =
            [](const frame::ReportWindow& w) {
                if (w.style() != 0)
                    return BalanceSheetWithResultRows(w);
                // Style A's main rows print nothing (its subreports hold the sheet): the
                // chart's first account alone says whether there is one to report. Read with
                // what the subreports' build reads first and asks for again (the session's
                // days, the units' titles), in one round trip.
                QList<db::Statement> ahead = {
                    db::Statement(QStringLiteral(
                        "SELECT AccountNo FROM Accounts ORDER BY AccountNo LIMIT 1")),
                    kUnitTitles};
                if (const int session = PeriodOf(w).sessionId; session > 0)
                    ahead << ledger::SessionDaysRead(session);
                return db::current().queryEach(ahead).first();
            },
        .fromCaption = kFromCaption,
        .toCaption = kToCaption,
        .singleDateLabel = "Dated: ",
        .filters = {SessionFilter(),
                    unit,
                    {.kind = Filter::Dates},
                    DecimalsFilter(),
                    {.kind = Filter::Style, .caption = "Style :"},
                    {.kind = Filter::Check,
                     .name = kWithOpening,
                     .text = "Include Opening Balance"}},
        .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
        .zoom = 100,
        // The setting names the style; "Style A" when it names neither.
        .defaultStyleOf =
            [] { return gDefaultBalanceSheetReportStyle == QStringLiteral("Style F") ? 1 : 0; }};
}

} // namespace account_reports
