// The print routine that printing windows and report windows call.
#include "OwnTables.h"
#include "ReportTestSupport.h"

#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"

#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace report;
using reporttest::ReportTest;

namespace {

class PrintRoutineTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        cmdPrint_.setObjectName(QStringLiteral("cmd_Print"));
        chkAutoPrint_.setObjectName(QStringLiteral("chk_AutoPrint"));
    }
    void TearDown() override {
        for (frm_ReportViewer* w : viewers())
            delete w;
        ReportTest::TearDown();
    }

    PrintJob ledgerJob() {
        PrintJob job;
        job.sql = ledgerSql();
        job.layout = [] { return ReportLibrary::instance().open(QStringLiteral("Ledger")); };
        job.title = QStringLiteral("Account Ledger Report");
        job.parameters = {QStringLiteral("City Hospital"), QStringLiteral("Dated: 31-Jan-2024"),
                          QStringLiteral("Letter head footer"), 500.0};
        job.subreports = {
            {QStringLiteral("Sub_Heads.rpt"),
             QStringLiteral("SELECT Head, Amount FROM tst_Heads WHERE Amount > ? ORDER BY Head"),
             {0},
             {2.0}}};
        job.zoomPercent = 110;
        job.disable = {&cmdPrint_, &chkAutoPrint_};
        job.status = [this](const QString& text) { status_ << text; };
        return job;
    }

    // A report window's embedded viewer, shown, and its job.
    std::unique_ptr<ReportViewer> shownViewer() {
        auto viewer = std::make_unique<ReportViewer>();
        viewer->resize(800, 600);
        viewer->show();
        return viewer;
    }
    PrintJob windowJob(ReportViewer& viewer) {
        PrintJob job = ledgerJob();
        job.viewer = &viewer;
        return job;
    }

    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }

    QPushButton cmdPrint_;
    QCheckBox chkAutoPrint_;
    QStringList status_;
};

const QStringList kStatusTexts{QStringLiteral("Please Wait While loading Report..."),
                               QStringLiteral("Ready...")};

TEST_F(PrintRoutineTest, AnEmptyResultIsRefusedAndNothingOpens) {
    PrintJob job = ledgerJob();
    job.sql = QStringLiteral(
        "SELECT AccountTitle, VDate, VNo, Narration, Debit, Credit FROM tst_Ledger WHERE VNo = ?");
    job.params = {99};
    bool printed = false;
    ScopedPrinterChooser printer([&](QPrinter&) { return printed = true; });
    job.autoPrint = true;
    job.rights = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::NoData);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Information);
    EXPECT_EQ(messages().messages().at(0).text,
              QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().at(0).title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_FALSE(printed);
    EXPECT_EQ(status_, kStatusTexts);
    EXPECT_TRUE(cmdPrint_.isEnabled());
}

TEST_F(PrintRoutineTest, TheReportOpensInANewViewerWindowEachTime) {
    PrintJob job = ledgerJob();
    job.topMargin = 720;
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    const QList<frm_ReportViewer*> open = viewers();
    ASSERT_EQ(open.size(), 2);
    frm_ReportViewer* w = open.first();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Temp.ReportTitle(), QStringLiteral("Account Ledger Report"));
    EXPECT_EQ(w->Temp.ParameterFields().Item(1).value(), QVariant(QStringLiteral("City Hospital")));
    EXPECT_EQ(w->Temp.TopMargin(), 720);
    EXPECT_EQ(w->Temp.BottomMargin(), -1);
    EXPECT_EQ(w->CRViewer->zoom(), viewerZoom(110));
    const QStringList page = w->CRViewer->rendered().pageLines(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Dated: 31-Jan-2024")));
    EXPECT_TRUE(page.contains(
        QStringLiteral("Total Cash Account (3 entries) | 1,300.12 | 250.25 | 1,549.88")));
    // The subreport ran its own statement and took 2 decimals at its position 1.
    EXPECT_TRUE(page.contains(QStringLiteral("Fees | 300.12")));
    EXPECT_TRUE(page.contains(QStringLiteral("Heads: 2 | 550.38")));
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_EQ(status_, kStatusTexts + kStatusTexts);
}

// A window's second Print shows its report in the viewer it opened for the first, again over
// the whole area of the main window; another window, or a print after the viewer was closed,
// opens one of its own.
TEST_F(PrintRoutineTest, AWindowsSecondPrintShowsItsViewerAgain) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(900, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ui::setMainWindow(&main);
    ui::setChildWindowHost([area](QWidget* form) {
        if (!ui::childFrame(form))
            area->addSubWindow(ui::scrollingFrameContent(form))->setAttribute(Qt::WA_DeleteOnClose);
        ui::childFrame(form)->show();
    });
    const auto viewersInArea = [area] {
        QList<frm_ReportViewer*> out;
        for (QMdiSubWindow* s : area->subWindowList())
            if (auto* v = qobject_cast<frm_ReportViewer*>(ui::childForm(s)))
                out << v;
        return out;
    };
    QWidget window;
    PrintJob job = ledgerJob();
    job.parent = &window;
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    ASSERT_EQ(viewersInArea().size(), 1);
    QPointer<frm_ReportViewer> first = viewersInArea().first();
    // The user makes it small; the next print shows the new report in it, over the area again.
    ui::childFrame(first)->setGeometry(10, 10, 300, 200);
    job.title = QStringLiteral("Account Ledger Report Again");
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    ASSERT_EQ(viewersInArea().size(), 1);
    EXPECT_EQ(viewersInArea().first(), first.data());
    EXPECT_EQ(first->Temp.ReportTitle(), QStringLiteral("Account Ledger Report Again"));
    EXPECT_TRUE(first->CRViewer->rendered().pageLines(0).contains(
        QStringLiteral("Account Ledger Report Again")));
    EXPECT_EQ(ui::childFrame(first)->geometry(), area->viewport()->rect());
    EXPECT_EQ(area->activeSubWindow(), ui::childFrame(first));

    QWidget other;
    PrintJob theirs = ledgerJob();
    theirs.parent = &other;
    ASSERT_EQ(RunPrintRoutine(theirs), PrintResult::Shown);
    EXPECT_EQ(viewersInArea().size(), 2);
    ui::closeChildWindow(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_EQ(viewersInArea().size(), 2);
    for (frm_ReportViewer* v : viewersInArea())
        EXPECT_EQ(ui::childFrame(v)->geometry(), area->viewport()->rect());

    ui::setChildWindowHost({});
    ui::setMainWindow(nullptr);
}

TEST_F(PrintRoutineTest, ParameterFieldsMayComeFromTheRowsFetched) {
    // The rows' own values (a document's audit line) at their positions; a null one leaves the
    // position as `parameters` gave it.
    PrintJob job = ledgerJob();
    int rowsSeen = -1;
    job.parametersFromRows = [&](const db::RecordSet& rows) {
        rowsSeen = rows.recordCount();
        return QVariantList{QVariant(),
                            QStringLiteral("First: ") + rows.text(QStringLiteral("Narration"))};
    };
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    ASSERT_EQ(viewers().size(), 1);
    const ReportObject& r = viewers().first()->Temp;
    EXPECT_GT(rowsSeen, 0);
    EXPECT_EQ(r.ParameterFields().Item(1).value(), QVariant(QStringLiteral("City Hospital")));
    EXPECT_EQ(r.ParameterFields().Item(2).value().toString(),
              QStringLiteral("First: ") + ledgerRows().text(QStringLiteral("Narration")));
    EXPECT_EQ(r.ParameterFields().Item(4).value(), QVariant(500.0));
}

TEST_F(PrintRoutineTest, AutoPrintPrintsWithoutADialogOnlyWithThePrintRight) {
    struct Case {
        const char* rights;
        bool autoPrint;
        PrintResult result;
    };
    const Case cases[] = {
        {"ALLOWED, ADD NEW, EDIT, DELETE, PRINT", true, PrintResult::Printed},
        {"ALLOWED, PRINT", true, PrintResult::Printed},
        {"ALLOWED, ADD NEW, EDIT, DELETE", true, PrintResult::Shown},
        {"NOTHING", true, PrintResult::Shown},
        {"ALLOWED, PRINT", false, PrintResult::Shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        const QString pdf = tempPath(QStringLiteral("auto-%1.pdf").arg(&c - cases));
        bool disabledWhilePrinting = false;
        ScopedPrinterChooser printer([&](QPrinter& p) {
            disabledWhilePrinting = !cmdPrint_.isEnabled() && !chkAutoPrint_.isEnabled();
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        PrintJob job = ledgerJob();
        job.autoPrint = c.autoPrint;
        job.rights = QString::fromUtf8(c.rights);
        EXPECT_EQ(RunPrintRoutine(job), c.result);
        if (c.result == PrintResult::Printed) {
            EXPECT_TRUE(disabledWhilePrinting);
            EXPECT_TRUE(viewers().isEmpty());
            EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Grand Total (5 entries)")));
        } else {
            EXPECT_FALSE(QFile::exists(pdf));
            EXPECT_EQ(viewers().size(), 1);
        }
        EXPECT_TRUE(cmdPrint_.isEnabled());
        EXPECT_TRUE(chkAutoPrint_.isEnabled());
        for (frm_ReportViewer* w : viewers())
            delete w;
    }
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(PrintRoutineTest, AutoPrintWithNoPrinterInstalledSaysSo) {
    ScopedPrinterChooser none([](QPrinter&) { return false; });
    PrintJob job = ledgerJob();
    job.autoPrint = true;
    job.rights = QStringLiteral("ALLOWED, PRINT");
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Failed);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No printer is installed on this workstation, so the report was "
                             "not printed. Install a printer and print it again."));
    EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(PrintRoutineTest, DatabaseAndReportErrorsAreShownAndTheWindowIsGivenBack) {
    struct Case {
        const char* sql;
        const char* layout;
        const char* message;
    };
    const Case cases[] = {
        {"SELECT NoSuchColumn FROM tst_Ledger", "Ledger", nullptr}, // the engine's own words
        {"SELECT AccountTitle FROM tst_Ledger", "Missing",
         "The report layout \"rpt_Missing\" is not installed"},
        {"SELECT AccountTitle, VNo FROM tst_Ledger", "Ledger", "reads the column \"VDate\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        messages().clear();
        status_.clear();
        PrintJob job = ledgerJob();
        job.sql = QString::fromUtf8(c.sql);
        const QString layout = QString::fromUtf8(c.layout);
        job.layout = [layout] { return ReportLibrary::instance().open(layout); };
        EXPECT_EQ(RunPrintRoutine(job), PrintResult::Failed);
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);
        if (c.message)
            EXPECT_TRUE(messages().lastText().contains(QString::fromUtf8(c.message)))
                << messages().lastText().toStdString();
        else
            EXPECT_FALSE(messages().lastText().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(viewers().isEmpty());
        EXPECT_EQ(status_, kStatusTexts);
        EXPECT_TRUE(cmdPrint_.isEnabled());
    }
}

TEST_F(PrintRoutineTest, AnEmbeddedViewerShowsTheEmptyReportOrKeepsThePreviousOne) {
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    PrintJob job = ledgerJob();
    job.viewer = &viewer;
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Grand Total (5 entries)")));

    // A window that checks for rows keeps the report shown before.
    job.sql =
        ledgerSql().replace(QStringLiteral("ORDER BY"), QStringLiteral("WHERE VNo > 100 ORDER BY"));
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::NoData);
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Grand Total (5 entries)")));

    // A window that does not check shows the empty report.
    job.refuseEmpty = false;
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_TRUE(viewer.rendered().pageLines(0).contains(QStringLiteral("Grand Total (0 entries)")));
    EXPECT_EQ(viewer.zoom(), viewerZoom(110));
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("No Data Found To Preview Report....")});
}

// Rows of several accounts whose groups run across the batches the rows are read in.
const QString kGroupedRows =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "SELECT 'Account ' || CAST((i - 1) / 300 AS VARCHAR(10)) AS AccountTitle, "
                   "'2024-03-01' AS VDate, "
                   "i AS VNo, 'Entry number ' || CAST(i AS VARCHAR(10)) AS Narration, i % 7 AS "
                   "Debit, i % 3 AS Credit FROM n");

// A report window's rows come as they are read, batch by batch: the report it shows is the one the
// same rows read whole make, groups, running balances and totals across the batches included.
TEST_F(PrintRoutineTest, AReportWindowsRowsReadAsTheyComeMakeTheSameReport) {
    const std::unique_ptr<ReportViewer> shown = shownViewer();
    ReportViewer& viewer = *shown;
    for (const int rows : {1, 256, 257, 1000}) {
        SCOPED_TRACE(rows);
        PrintJob job = windowJob(viewer);
        job.sql = kGroupedRows;
        job.params = {rows};
        ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
        ReportObject whole = job.layout();
        FillReport(whole, conn().query(job.sql, job.params), job);
        const QString expected = whole.text();
        EXPECT_TRUE(expected.contains(QStringLiteral("Grand Total (%1 entries)").arg(rows)));
        EXPECT_EQ(viewer.rendered().text(), expected);
        EXPECT_TRUE(viewer.rendered().rowsKnown());
    }
    EXPECT_TRUE(messages().messages().isEmpty());
}

// A listing of 300,000 rows shows its first page while the rest are still being read; closing
// the viewer then stops the reads rather than waiting for them, the subreport's too, whose
// grouping of a hundred million rows gives no row before it has read them all (a minute or more
// on either engine, so a close within ten seconds, on a loaded machine too, stopped it).
TEST_F(PrintRoutineTest, AReportWindowShowsItsFirstPageWhileTheRowsAreStillRead) {
    std::unique_ptr<ReportViewer> viewer = shownViewer();
    PrintJob job = windowJob(*viewer);
    job.sql = kGroupedRows;
    job.params = {300000};
    job.subreports[0].sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000000) "
        "SELECT 'Head ' || CAST(i % 10 AS VARCHAR(10)) AS Head, SUM(i) AS Amount FROM n GROUP BY i "
        "% 10");
    job.subreports[0].params = {};
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_GE(viewer->rendered().pagesReady(), 1);
    EXPECT_FALSE(viewer->rendered().rowsKnown());
    EXPECT_FALSE(viewer->rendered().isComplete());
    // The label counts the pages laid out so far.
    const QString label = viewer->lbl_Page->text();
    EXPECT_TRUE(label.startsWith(QStringLiteral("Page 1 of ")) && label.contains(QLatin1Char('+')))
        << label.toStdString();
    QElapsedTimer closing;
    closing.start();
    viewer.reset();
    EXPECT_LT(closing.elapsed(), 10000);
}

// Inside a transaction another connection would not see what the transaction wrote: the rows are
// read on the program's own connection then. A failing statement says what the engine said and
// keeps the report shown before.
TEST_F(PrintRoutineTest, AReportWindowSeesItsOwnTransactionAndReportsAFailingStatement) {
    const std::unique_ptr<ReportViewer> shown = shownViewer();
    ReportViewer& viewer = *shown;
    PrintJob job = windowJob(viewer);
    {
        db::Transaction t(conn());
        conn().execute(
            QStringLiteral(
                "INSERT INTO tst_Ledger (AccountTitle, VDate, VNo, Narration, Debit, Credit) "
                "VALUES (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("Cash Account"), QDate(2024, 1, 7), 6,
             QStringLiteral("Not yet committed"), 5.0, 0.0});
        ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
        EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Not yet committed")));
    }
    EXPECT_TRUE(messages().messages().isEmpty());

    job.sql = QStringLiteral("SELECT NoSuchColumn FROM tst_Ledger");
    EXPECT_EQ(RunPrintRoutine(job), PrintResult::Failed);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("NoSuchColumn"), Qt::CaseInsensitive))
        << messages().lastText().toStdString();
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Not yet committed")));
}

// A report window's rows are read on a connection kept from the report before: it reads what was
// committed since.
TEST_F(PrintRoutineTest, AReportShownAgainReadsWhatIsThereNow) {
    const std::unique_ptr<ReportViewer> shown = shownViewer();
    ReportViewer& viewer = *shown;
    PrintJob job = windowJob(viewer);
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Rent paid")));
    EXPECT_TRUE(viewer.rendered().rowsKnown()); // read on another connection

    conn().execute(QStringLiteral("INSERT INTO tst_Ledger (AccountTitle, VDate, VNo, Narration, "
                                  "Debit, Credit) VALUES ('Cash Account', ?, 6, 'Late fee', 5, "
                                  "0)"),
                   {QDate(2024, 1, 10)});
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Late fee")));
}

// Once the program's own connection closes, the reading connection is let go of too, so a
// database put in the place of the file it was opened on is read afresh.
TEST_F(PrintRoutineTest, ADatabasePutInTheFilesPlaceIsReadAfresh) {
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "a server's database is not a file that can be put in another's place";
    testsupport::leaveOutTheProgramsCommitSteps(); // the file put in place holds tables of its own
    const std::unique_ptr<ReportViewer> shown = shownViewer();
    ReportViewer& viewer = *shown;
    PrintJob job = windowJob(viewer);
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Rent paid")));

    const db::ConnectionSettings settings = conn().settings();
    conn().close();
    for (const char* end : {"", "-wal", "-shm"})
        QFile::remove(settings.database + QLatin1String(end));
    ASSERT_TRUE(conn().open(settings));
    // The case's own table: made by the schema's owner (the workstations' role makes none).
    owner().execute(QStringLiteral("CREATE TABLE tst_Ledger (AccountTitle TEXT, VDate DATE, VNo "
                                   "INTEGER, Narration TEXT, Debit NUMERIC(19,4), Credit "
                                   "NUMERIC(19,4))"));
    conn().execute(QStringLiteral("INSERT INTO tst_Ledger VALUES ('Cash Account', ?, 1, 'Moved "
                                  "in', 7, 0)"),
                   {QDate(2024, 1, 4)});
    // The case's own table: made by the schema's owner (the workstations' role makes none).
    owner().execute(QStringLiteral("CREATE TABLE tst_Heads (Head TEXT, Amount NUMERIC(19,4))"));
    ASSERT_EQ(RunPrintRoutine(job), PrintResult::Shown);
    EXPECT_TRUE(viewer.rendered().text().contains(QStringLiteral("Moved in")));
    EXPECT_FALSE(viewer.rendered().text().contains(QStringLiteral("Rent paid")));
    EXPECT_TRUE(messages().messages().isEmpty());
}

} // namespace
