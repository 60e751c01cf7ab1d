// The chart of accounts report: the report window's viewer shows every account in number order
// with the company's name and footer, an empty chart is refused, and the printout written to PDF
// reads as the chart.
#include "Keyboard.h"
#include "PdfText.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/Settings.h"
#include "ledger/ChartOfAccountsReport.h"
#include "ledger/frm_rpt_COA.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds directly on the database fixture, because the chart needs accounts but no sessions. The
// company name and footer are process-wide globals, so they are saved before being overwritten and
// restored afterwards; otherwise later tests in the same run would see this fixture's values.
class ChartReport : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        savedCompany_ = gCompanyName;
        savedFooter_ = gLetterHeadFooter;
        gCompanyName = QStringLiteral("Medivane Test Hospital");
        gLetterHeadFooter = QStringLiteral("12 Canal Road, Lahore");
    }
    void TearDown() override {
        gCompanyName = savedCompany_;
        gLetterHeadFooter = savedFooter_;
        DatabaseTest::TearDown();
    }
    // Reads the expected order from the table itself, so the report is compared with whatever
    // accounts the test has left there.
    QStringList accountNumbers() {
        QStringList out;
        db::RecordSet r =
            conn().query(QStringLiteral("SELECT AccountNo FROM Accounts ORDER BY AccountNo"));
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << r.text(QStringLiteral("AccountNo"));
        return out;
    }
    // Each account number appears, in number order.
    static void expectInOrder(const QString& text, const QStringList& numbers) {
        // Starting from -1 makes the first search begin at position 0. Each later search begins
        // one past the previous hit: after a number found at 40 the next is looked for from 41. A
        // number that is missing or out of order gives -1, fails, and lets the following search
        // start from the beginning again, so the rest are still checked.
        qsizetype at = -1;
        for (const QString& n : numbers) {
            const qsizetype found = text.indexOf(n, at + 1);
            EXPECT_GT(found, at) << n.toStdString();
            at = found;
        }
    }
    QString savedCompany_;
    QString savedFooter_;
};

TEST_F(ChartReport, WindowShowsEveryAccountDiscontinuedOnesIncluded) {
    // With every account discontinued, a report that filtered on that flag would come out empty.
    conn().execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1"));
    auto* f = new frm_rpt_COA();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("CHART OF ACCOUNTS"));
    ASSERT_GT(f->CRViewer->pageCount(), 0);
    EXPECT_EQ(f->CRViewer->zoom(), report::viewerZoom(100));
    EXPECT_EQ(f->CRViewer->ReportSource().ReportTitle(), QStringLiteral("Chart Of Accounts"));
    const QString text = f->CRViewer->rendered().text();
    EXPECT_TRUE(text.contains(QStringLiteral("Medivane Test Hospital")));
    EXPECT_TRUE(text.contains(QStringLiteral("12 Canal Road, Lahore")));
    EXPECT_TRUE(text.contains(QStringLiteral("Counter Receipts Income")));
    const QStringList numbers = accountNumbers();
    // The delivered chart holds 14 accounts. Asserting the number guards the order check, which
    // would pass on an empty list, and ties it to the count printed in the report.
    ASSERT_EQ(numbers.size(), 14);
    expectInOrder(text, numbers);
    EXPECT_TRUE(text.contains(QStringLiteral("Accounts : 14")));
    EXPECT_TRUE(messages().messages().isEmpty());

    // Shown again it keeps its report: a new account appears only in a new window.
    conn().execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountNature, ParentAccount, "
        "AccountLevel) VALUES (110002, 'Petty Cash', 'Detail', 110000, 3)"));
    // Hiding and showing must not run the query again, so the account inserted just above stays
    // out of this window.
    f->hide();
    f->show();
    EXPECT_FALSE(f->CRViewer->rendered().text().contains(QStringLiteral("Petty Cash")));
    // The window may be deleted when it closes. The QPointer then reads null, so the checks below
    // never touch a deleted window.
    QPointer<frm_rpt_COA> guard(f);
    // F4 pressed while the viewer has the focus is the viewer's: the window stays.
    auto* pages = f->CRViewer->findChild<QAbstractScrollArea*>();
    ASSERT_NE(pages, nullptr);
    pages->setFocus();
    testsupport::keyClick(pages, Qt::Key_F4);
    // A close that was merely queued gets time to happen, so the check that the window stayed is
    // not made too early.
    QTest::qWait(10);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(guard->isVisible());
    // F4 received by the window itself closes it.
    f->setFocus();
    testsupport::keyClick(f, Qt::Key_F4);
    EXPECT_TRUE(testsupport::closedItself(guard));

    // A new window runs the query afresh and therefore shows account 110002, which the first one
    // did not.
    auto* again = new frm_rpt_COA();
    again->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    EXPECT_TRUE(again->CRViewer->rendered().text().contains(QStringLiteral("110002")));
    again->close();
}

TEST_F(ChartReport, AnEmptyChartIsRefusedAndTheWindowStaysOpen) {
    // With no rows the window still opens, gives one message and keeps an empty viewer without
    // pages.
    conn().execute(QStringLiteral("DELETE FROM Accounts"));
    auto* f = new frm_rpt_COA();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->CRViewer->pageCount(), 0);
    f->close();
}

TEST_F(ChartReport, PrintoutWrittenToPdfReadsAsTheChart) {
    // Takes the report's own job through its steps without a window: run its query, build its
    // layout, fill the layout with the rows, export. Filling must come before the export, which
    // writes what the report then holds.
    const report::PrintJob job = ledger::ChartOfAccountsJob();
    const db::RecordSet rows = conn().query(job.sql, job.params);
    report::ReportObject rpt = job.layout();
    report::FillReport(rpt, rows, job);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(rpt.exportToPdf(pdf));
    // The text is read back from the written PDF rather than from the report object, so the export
    // itself is tested, including the page count and the order of the accounts.
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Chart Of Accounts")));
    EXPECT_TRUE(text.contains(QStringLiteral("Medivane Test Hospital")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("NET CASH SALE")));
    expectInOrder(text, accountNumbers());
}

} // namespace
