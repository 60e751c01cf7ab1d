/*
 * Describes the chart of accounts printout as a print job: the query, the layout, the title and
 * the page parameters.
 */
#include "ledger/ChartOfAccountsReport.h"

#include "frame/Settings.h"
#include "platform/report/ReportLibrary.h"

namespace ledger {

report::PrintJob ChartOfAccountsJob() {
    report::PrintJob job;
    job.sql = QStringLiteral(
        "SELECT AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, "
        "Remarks, Discontinue, ReadOnly FROM Accounts ORDER BY AccountNo");
    // The layout is given as a function, so it is opened when the job's user calls it, not while
    // the job is being built.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("ChartOfAccounts"));
    };
    job.title = QStringLiteral("Chart Of Accounts");
    job.parameters = {gCompanyName, gLetterHeadFooter};
    job.zoomPercent = 100;
    return job;
}

} // namespace ledger
