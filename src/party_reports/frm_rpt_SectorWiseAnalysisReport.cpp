#include "party_reports/frm_rpt_SectorWiseAnalysisReport.h"

#include "account_reports/frm_rpt_AccountComparissionReport.h"
#include "frame/Settings.h"
#include "parties/PartyFilterPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

namespace party_reports {

namespace {

using AnalysisFilter = frame::ReportSpec::Filter;
using AnalysisParameter = frame::ReportSpec::Parameter;
using AnalysisPart = parties::PartyFilterPanel::Part;

const QString kAnalysisDetail = QStringLiteral("chk_ShowDetail");
const QString kAnalysisValue = QStringLiteral("Cbo_Style");

parties::PartyFilterPanel analysisPanel() {
    return parties::PartyFilterPanel({.partyTypeCaption = "Party Types :",
                                      .partyTypeKeepsText = true,
                                      .criteria = {AnalysisPart::Region, AnalysisPart::Area,
                                                   AnalysisPart::Sector, AnalysisPart::PartyType}});
}

// Every sector (or party) the filters admit, cash party aside and discontinued parties kept, in
// each of the twelve months of From's year: 0 where a month has no line. To is not read.
db::Statement analysisStatement(const frame::ReportWindow& w) {
    const int year = w.fromDate().year();
    const bool detail = w.isChecked(kAnalysisDetail);
    static const QStringList values = {QStringLiteral("Amount"), QStringLiteral("Debit"),
                                       QStringLiteral("Credit")};
    const QString value = values.value(w.chosenItem(kAnalysisValue), values.first());
    const QString first = detail ? QStringLiteral("AccountNo") : QStringLiteral("SectorID");
    const QString second = detail ? QStringLiteral("PartyTitle") : QStringLiteral("SectorTitle");
    // The year's amounts of the maintained totals joined to the parties of their accounts and
    // summed by title and month in one pass, beside a row without amount for each title the
    // filters admit in each month, so that a month without lines shows 0: rather than every
    // party in every month joined to the sums before they are grouped, or each account's sums
    // taken first and each looked up.
    const auto admitted = [&](db::Statement& t) {
        analysisPanel().addPartyConditions(t, w);
        t.add(QStringLiteral(" AND vw_PartiesInfo.PartyID <> ?"), {gCashPartyID});
    };
    // A title is grouped and sorted by its case-blind key, titles equal but for case one title
    // as the column compares them. PostgreSQL groups on the title lowered once per row and
    // shows one of the title's spellings; SQLite groups on the column, whose collation ignores
    // case (a function's result would lose it).
    const db::Dialect d(db::current());
    const QString title = QStringLiteral("vw_PartiesInfo.") + second;
    db::Statement s(QStringLiteral("SELECT %1, %2, MonthNo, MonthName, COALESCE(SUM(Amount), 0) "
                                   "AS Amount FROM (SELECT vw_PartiesInfo.%1 AS %1, %3 AS %2, "
                                   "m.MonthNo AS MonthNo, m.MonthName AS MonthName, "
                                   "SUM(v.Amount) / 10000.0 AS Amount FROM (")
                        .arg(first, second,
                             d.engine() == db::Engine::PostgreSQL
                                 ? QStringLiteral("MIN(%1)").arg(title)
                                 : title));
    s.add(account_reports::MonthlyAmountsOfYear(year, value));
    s.add(QStringLiteral(") v INNER JOIN vw_PartiesInfo ON vw_PartiesInfo.AccountNo = v.AccountNo "
                         "INNER JOIN ("));
    s.add(account_reports::MonthsOfYear(year));
    s.add(QStringLiteral(") m ON m.MonthNo = v.MonthNo WHERE (0 = 0)"));
    admitted(s);
    s.add(QStringLiteral(" GROUP BY vw_PartiesInfo.%1, %2, m.MonthNo, m.MonthName")
              .arg(first, d.caseBlindKey(title)));
    s.add(QStringLiteral(" UNION ALL SELECT k.%1, k.%2, m.MonthNo, m.MonthName, NULL FROM (SELECT "
                         "DISTINCT vw_PartiesInfo.%1 AS %1, vw_PartiesInfo.%2 AS %2 FROM "
                         "vw_PartiesInfo WHERE (0 = 0)")
              .arg(first, second));
    admitted(s);
    s.add(QStringLiteral(") k CROSS JOIN ("));
    s.add(account_reports::MonthsOfYear(year));
    // The months of one title in order, and titles alike kept apart by their key.
    s.add(QStringLiteral(") m) TempTable GROUP BY %1, %2, MonthNo, MonthName ORDER BY %3, %1, "
                         "MonthNo")
              .arg(first, second, d.caseBlindKey(second)));
    return s;
}

} // namespace

frame::ReportSpec SectorMonthlyComparisonReport() {
    const parties::PartyFilterPanel panel = analysisPanel();
    QList<AnalysisFilter> filters{
        AnalysisFilter{.kind = AnalysisFilter::Dates,
                       .required = "Please Select A Valid Transaction Date..."},
        panel.partyType()};
    filters << panel.geography()
            << AnalysisFilter{.kind = AnalysisFilter::List,
                              .name = kAnalysisValue,
                              .caption = "On Value :",
                              .items = {"Debit - Credit", "Debit Amount", "Credit Amount"},
                              .picksOnly = true}
            << AnalysisFilter{.kind = AnalysisFilter::Check,
                              .name = kAnalysisDetail,
                              .text = "Show Detail Report"};
    return {.name = "frm_rpt_SectorWiseAnalysisReport",
            .caption = " Sector Wise Summarize And Detail Monthly Comparison Report",
            .heading = "Sector Wise Summarize And Detail Monthly Comparison Report",
            .title = "Sector Wise Summarize Monthly Comparison Report",
            .layout = "MonthlyComparisonC",
            .statement = analysisStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    return w.isChecked(kAnalysisDetail)
                               ? QStringLiteral("Sector Wise Detail Monthly Comparison Report")
                               : QString();
                },
            .datesMayBeEmpty = true,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = filters,
            .criteria = panel.criteria(),
            .parameters = {AnalysisParameter::CompanyName, AnalysisParameter::Criteria,
                           AnalysisParameter::LetterHeadFooter},
            .zoom = 100};
}

} // namespace party_reports
