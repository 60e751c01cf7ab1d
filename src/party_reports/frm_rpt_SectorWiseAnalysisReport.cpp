#include "party_reports/frm_rpt_SectorWiseAnalysisReport.h"

#include "account_reports/frm_rpt_AccountComparissionReport.h"
#include "frame/Settings.h"
#include "parties/PartyFilterPanel.h"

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
    // The year's lines summed by account and month in one pass, then each party's months.
    db::Statement s(
        QStringLiteral(
            "SELECT %1, %2, MonthNo, MonthName, Amount FROM (SELECT vw_PartiesInfo.%1 AS %1, "
            "vw_PartiesInfo.%2 AS %2, m.MonthNo AS MonthNo, m.MonthName AS MonthName, "
            "COALESCE(SUM(v.Amount), 0) AS Amount FROM vw_PartiesInfo CROSS JOIN (")
            .arg(first, second));
    s.add(account_reports::MonthsOfYear(year));
    s.add(QStringLiteral(") m LEFT OUTER JOIN ("));
    s.add(account_reports::MonthlySumsOfYear(year, value));
    s.add(QStringLiteral(
        ") v ON v.AccountNo = vw_PartiesInfo.AccountNo AND v.MonthNo = m.MonthNo WHERE (0 = 0)"));
    analysisPanel().addPartyConditions(s, w);
    s.add(QStringLiteral(" AND vw_PartiesInfo.PartyID <> ?"), {gCashPartyID});
    s.add(QStringLiteral(" GROUP BY vw_PartiesInfo.%1, vw_PartiesInfo.%2, m.MonthNo, m.MonthName")
              .arg(first, second));
    // The months of one title in order, and titles alike kept apart by their key.
    s.add(QStringLiteral(") TempTable ORDER BY %2, %1, MonthNo").arg(first, second));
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
