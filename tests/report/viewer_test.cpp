// The viewer control and the report viewer window.
#include "Keyboard.h"
#include "ReportTestSupport.h"

#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace report;
using reporttest::ReportTest;

namespace {

// Windows closed with delete-on-close are destroyed through a posted DeferredDelete event, which
// processEvents does not deliver when it is called straight from a test body. Sending that event
// type by hand destroys them now, and processEvents then handles whatever the destruction posted.
// A QPointer to a closed window is checked for null after this call, not before it.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The second argument is a width in twips, and 15000 itself still counts as narrow: 14999 and
// 15000 give 1, the value that Zoom shows as "Page Width", while 15001 gives back the percentage
// passed in.
TEST(ViewerZoomRule, PageWidthUpTo15000TwipsOtherwiseTheWindowsPercentage) {
    EXPECT_EQ(viewerZoom(110, 14999), 1);
    EXPECT_EQ(viewerZoom(110, 15000), 1);
    EXPECT_EQ(viewerZoom(110, 15001), 110);
    EXPECT_EQ(viewerZoom(120, 19200), 120);
}

TEST_F(ReportTest, ViewerWindowShowsItsReportAndEscClosesOnlyThatWindow) {
    // The windows delete themselves once closed, so the test holds them by QPointer, which turns
    // null at that moment instead of dangling. Two are opened so that closing one can be seen to
    // leave the other alone.
    QPointer<frm_ReportViewer> first = frm_ReportViewer::showReport(filledLedger(), 110);
    QPointer<frm_ReportViewer> second = frm_ReportViewer::showReport(filledLedger(), 110);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Report Viewer"));
    ReportViewer* viewer = first->findChild<ReportViewer*>(QStringLiteral("CRViewer"));
    // The object name and the public member must lead to the same control, as both are used to
    // reach the viewer.
    ASSERT_EQ(viewer, first->CRViewer);
    EXPECT_EQ(first->Temp.ReportTitle(), QStringLiteral("Account Ledger Report"));
    EXPECT_EQ(viewer->ReportSource().layout(), first->Temp.layout());
    EXPECT_EQ(viewer->pageCount(), 1);
    EXPECT_EQ(viewer->lbl_Page->text(), QStringLiteral("Page 1 of 1"));
    // The expected zoom is worked out by the rule itself, with its default width, because the
    // result may be 1 or 110 depending on that width.
    EXPECT_EQ(viewer->zoom(), viewerZoom(110));
    EXPECT_TRUE(viewer->rendered().text().contains(
        QStringLiteral("Grand Total (5 entries) | 3,800.12 | 1,450.75")));

    // Esc pressed in the page preview reaches the window.
    testsupport::keyClick(viewer->findChild<QScrollArea*>(QStringLiteral("PreviewArea")),
                          Qt::Key_Escape);
    // Esc merely starts the closing; the window object goes when its deferred delete is delivered
    // here.
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    second->close();
    runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
}

TEST_F(ReportTest, InTheMainWindowsAreaTheViewerIsAChildWindow) {
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    // The host is shared state outside the test and its lambda holds the local area by reference,
    // so it has to be cleared again before the area goes out of scope.
    ui::setChildWindowHost([&area](QWidget* form) {
        QMdiSubWindow* frame = area.addSubWindow(form);
        // Closing a subwindow normally just hides it. With this attribute the frame is deleted and
        // takes the form inside it along, which is what empties both the QPointer and the
        // subwindow list below.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
    });
    QPointer<frm_ReportViewer> window = frm_ReportViewer::showReport(filledLedger(), 100);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget(), window.data());
    EXPECT_EQ(window->CRViewer->pageCount(), 1);
    testsupport::keyClick(window.data(), Qt::Key_Escape);
    runDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // An empty function takes the host away, so that later tests get top-level windows and nothing
    // calls into the destroyed area.
    ui::setChildWindowHost({});
}

TEST_F(ReportTest, ViewerZoomsAndTurnsPages) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    rpt.Database().SetDataSource(manyRows(200));
    ReportViewer v;
    v.resize(900, 700);
    v.show();
    v.SetReportSource(rpt);
    ASSERT_TRUE(v.ViewReport());
    const int pages = v.pageCount();
    // With four pages or more, page 2 is neither the first nor the last, so the next, last and
    // first buttons each lead to a different page.
    ASSERT_GE(pages, 4);

    v.Zoom(1);
    EXPECT_EQ(v.cbo_Zoom->currentText(), QStringLiteral("Page Width"));
    const int viewport =
        v.findChild<QScrollArea*>(QStringLiteral("PreviewArea"))->viewport()->width();
    // The page size is in twips and the scale in pixels per twip, so their product is the page's
    // width on screen. It must fill the viewport less 32 pixels, give or take 2 for rounding.
    EXPECT_NEAR(v.scale() * v.rendered().pageSize().width(), viewport - 32, 2.0);
    for (int percent : {100, 110, 120}) {
        v.Zoom(percent);
        EXPECT_EQ(v.cbo_Zoom->currentText(), QStringLiteral("%1%").arg(percent));
        // An inch has 1440 twips, so at 96 dpi a zoom of 110 gives 1.1 * 96 / 1440, about 0.0733
        // pixels per twip.
        EXPECT_DOUBLE_EQ(v.scale(), percent / 100.0 * v.logicalDpiX() / 1440.0);
    }

    EXPECT_EQ(v.currentPage(), 1);
    EXPECT_FALSE(v.cmd_PreviousPage->isEnabled());
    QTest::mouseClick(v.cmd_NextPage, Qt::LeftButton);
    EXPECT_EQ(v.currentPage(), 2);
    QTest::mouseClick(v.cmd_LastPage, Qt::LeftButton);
    EXPECT_EQ(v.currentPage(), pages);
    EXPECT_EQ(v.lbl_Page->text(), QStringLiteral("Page %1 of %1").arg(pages));
    EXPECT_FALSE(v.cmd_NextPage->isEnabled());
    // The page in view stays in view when the zoom changes.
    v.Zoom(1);
    // The jump from 120% to page width changes the height of the pages, so the scroll position has
    // to be moved along for the last page to remain the current one.
    EXPECT_EQ(v.currentPage(), pages);
    QTest::mouseClick(v.cmd_FirstPage, Qt::LeftButton);
    EXPECT_EQ(v.currentPage(), 1);
}

// "Save as PDF" starts in the user's documents folder, then in the folder last saved to (also
// in a later run of the program), and back in the documents once that folder is gone.
TEST_F(ReportTest, SaveAsPdfOffersTheDocumentsFolderThenTheLastOneUsed) {
    // The variable belongs to the whole test process, so its value is kept here and put back in
    // the last line.
    const QByteArray home = qgetenv("HOME");
    const QDir fresh(tempPath(QStringLiteral("home")));
    ASSERT_TRUE(fresh.mkpath(QStringLiteral("Documents")) &&
                fresh.mkpath(QStringLiteral("reports")));
    // The home folder is moved to an empty one made by the test, so the folders offered do not
    // depend on the account that runs it.
    qputenv("HOME", fresh.path().toLocal8Bit());
    ReportViewer v;
    v.SetReportSource(filledLedger());
    ASSERT_TRUE(v.ViewReport());
    // Saves once to the target and returns what the dialog offered beforehand, as "folder |
    // preselected file". The offer is read before selectFile, which would replace it.
    const auto save = [&v](const QString& target) {
        QString offered;
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            offered = QDir(dialog.directory()).absolutePath() + QStringLiteral(" | ") +
                      dialog.selectedFiles().value(0);
            dialog.selectFile(target);
            return static_cast<int>(QDialog::Accepted);
        });
        EXPECT_TRUE(v.saveAsPdf());
        return offered;
    };
    const QString documents = fresh.filePath(QStringLiteral("Documents"));
    const QString reports = fresh.filePath(QStringLiteral("reports"));
    struct Step {
        QString target;
        QString offeredFolder;
    };
    // The order matters: the first save is offered the documents folder but goes to the reports
    // folder, and that is why the second save is offered the reports folder.
    const Step steps[] = {
        {reports + QStringLiteral("/first.pdf"), documents},
        {reports + QStringLiteral("/second.pdf"), reports},
    };
    for (const Step& s : steps)
        EXPECT_EQ(save(s.target), s.offeredFolder + QStringLiteral(" | ") + s.offeredFolder +
                                      QStringLiteral("/Account Ledger Report.pdf"));
    EXPECT_TRUE(QFileInfo::exists(reports + QStringLiteral("/second.pdf")));
    // The remembered folder is removed after its file has been checked; saveFolder must then fall
    // back to the documents folder rather than return a path that no longer exists.
    ASSERT_TRUE(QDir(reports).removeRecursively());
    EXPECT_EQ(saveFolder(), documents);
    qputenv("HOME", home);
}

TEST_F(ReportTest, ViewerSavesAsPdfAndPrintsThroughThePrinterDialog) {
    ReportViewer v;
    v.resize(900, 700);
    v.show();
    v.SetReportSource(filledLedger());
    ASSERT_TRUE(v.ViewReport());

    // The name has no suffix on purpose: the saved file is looked for under this name with ".pdf"
    // added.
    const QString saved = tempPath(QStringLiteral("saved"));
    {
        QString offered;
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& dialog = dynamic_cast<QFileDialog&>(d);
            offered = dialog.selectedFiles().value(0);
            dialog.selectFile(saved);
            return static_cast<int>(QDialog::Accepted);
        });
        QTest::mouseClick(v.cmd_SaveAsPdf, Qt::LeftButton);
        EXPECT_TRUE(offered.endsWith(QStringLiteral("Account Ledger Report.pdf")))
            << offered.toStdString();
    }
    EXPECT_TRUE(
        pdfText(saved + QStringLiteral(".pdf")).contains(QStringLiteral("Account Ledger Report")));

    const QString printed = tempPath(QStringLiteral("printed.pdf"));
    {
        ui::ScopedModalHandler handler([&](QDialog& d) {
            // The dialog's printer is turned into a PDF file writer before the dialog is accepted,
            // so the print button's whole path runs without a real printer and its output can be
            // read back as text.
            QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return static_cast<int>(QDialog::Accepted);
        });
        QTest::mouseClick(v.cmd_Print, Qt::LeftButton);
    }
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Grand Total (5 entries)")));

    // A cancelled dialog prints nothing.
    const QString cancelled = tempPath(QStringLiteral("cancelled.pdf"));
    {
        ui::ScopedModalHandler handler([&](QDialog& d) {
            // The output file is named even though the dialog is rejected, so a print that went
            // ahead regardless would leave a file to be found.
            dynamic_cast<QPrintDialog&>(d).printer()->setOutputFileName(cancelled);
            return static_cast<int>(QDialog::Rejected);
        });
        EXPECT_FALSE(v.printReport());
    }
    EXPECT_FALSE(QFile::exists(cancelled));
    // Checked last, so it covers the save, the print and the cancelled print: none of them may put
    // up a message.
    EXPECT_TRUE(messages().messages().isEmpty());
}

// A clerk types a full path into the real dialog, key by key, on its own event loop: no list of
// the folder's names pops up over the box meanwhile, and every letter stays ("ledger.pdf", not
// "dger.pdf"); the report is saved there.
TEST_F(ReportTest, SaveAsPdfKeepsAFullPathTypedIntoTheDialog) {
    ReportViewer v;
    v.SetReportSource(filledLedger());
    ASSERT_TRUE(v.ViewReport());
    const QDir folder(tempPath(QStringLiteral("typed")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    // Names the completion would offer for the folder's own letters.
    for (const char* name : {"ledger-old.pdf", "letters.pdf"})
        QFile(folder.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    const QString typed = folder.filePath(QStringLiteral("ledger.pdf"));
    QString shown;
    bool popup = false;
    ui::ScopedModalHandler handler([&](QDialog& d) {
        // The keys have to arrive while the dialog runs its own loop, so they are queued before
        // exec and start 50 ms later. The dialog is the timer's context object, so the callback is
        // dropped if the dialog is gone by then.
        QTimer::singleShot(50, &d, [&] {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(box);
            box->setFocus();
            // The box opens with an offered file name; selecting it makes the first key replace it
            // instead of adding to it.
            box->selectAll();
            for (const QChar c : typed) {
                // A key goes to whichever widget has the focus, as it would from a real keyboard.
                // If a popup took the focus halfway, the following letters would miss the box and
                // the text comparison would show it.
                testsupport::keyClicks(
                    QApplication::focusWidget() ? QApplication::focusWidget() : box, QString(c));
                // The short wait lets the event loop run between keys, so a completion list gets
                // its chance to appear before the check. The flag stays set once a popup has been
                // seen, even if it closes again.
                QTest::qWait(2);
                if (box->completer() && box->completer()->popup() &&
                    box->completer()->popup()->isVisible())
                    popup = true;
            }
            // The text is read before Return, which accepts the dialog.
            shown = box->text();
            testsupport::keyClick(box, Qt::Key_Return);
        });
        // This handler runs the dialog for real and passes on its result, where the other handlers
        // answer without opening it.
        return d.exec();
    });
    EXPECT_TRUE(v.saveAsPdf());
    EXPECT_FALSE(popup);
    EXPECT_EQ(shown, typed);
    EXPECT_TRUE(QFileInfo::exists(typed));
}

TEST_F(ReportTest, PrinterDialogPageRangeIsHonoured) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    rpt.Database().SetDataSource(manyRows(150));
    rpt.ParameterFields().Item(3).SetValue(QStringLiteral("Footer"));
    const QString printed = tempPath(QStringLiteral("page2.pdf"));
    ui::ScopedModalHandler handler([&](QDialog& d) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        printer->setPrintRange(QPrinter::PageRange);
        // The range starts and ends at page 2, so the missing pages 1 and 3 prove that both ends
        // of it are kept.
        printer->setFromTo(2, 2);
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(rpt.PrintOut(true));
    const QString text = pdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of")));
    EXPECT_FALSE(text.contains(QStringLiteral("Page 3 of")));
}

TEST_F(ReportTest, AReportThatCannotBeDrawnIsReportedAndLeavesTheViewerEmpty) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    // The query gives two columns and leaves out VDate, which the layout reads, so the drawing
    // fails on a missing column and not on missing rows.
    rpt.Database().SetDataSource(
        conn().query(QStringLiteral("SELECT AccountTitle, VNo FROM tst_Ledger")));
    ReportViewer v;
    v.SetReportSource(rpt);
    EXPECT_FALSE(v.ViewReport());
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("reads the column \"VDate\"")));
    // A failed report leaves no half-drawn pages behind, and with no pages there is nothing to
    // print or save, so both buttons are off.
    EXPECT_EQ(v.pageCount(), 0);
    EXPECT_FALSE(v.cmd_Print->isEnabled());
    EXPECT_FALSE(v.cmd_SaveAsPdf->isEnabled());
}

TEST_F(ReportTest, AFiveThousandRowReportOpensInTheViewerWithinTwoSeconds) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    rpt.Database().SetDataSource(manyRows(5000));
    rpt.ParameterFields().Item(1).SetValue(QStringLiteral("City Hospital"));
    QElapsedTimer timer;
    // The clock starts after the rows have been asked for and the parameter is set, so it measures
    // opening, layout and first painting.
    timer.start();
    QPointer<frm_ReportViewer> window = frm_ReportViewer::showReport(rpt, 100);
    QCoreApplication::processEvents();
    (void)window->CRViewer->grab(); // the first page drawn on the screen
    // Read before the checks below, because pageCount waits for the full layout and would add that
    // to the time.
    const qint64 ms = timer.elapsed();
    RecordProperty("milliseconds", static_cast<int>(ms));
    EXPECT_LT(ms, 2000);
    EXPECT_GT(window->CRViewer->pageCount(), 50);
    // The line breaks on both sides make sure the total is a line of its own. Its amount is 5000
    // rows at 10.00 on average.
    EXPECT_TRUE(window->CRViewer->rendered().text().contains(
        QStringLiteral("\nGrand Total (5000 entries) | 50,000.00\n")));
    window->close();
    runDeferredDeletes();
}

// A listing of 100,000 rows: its first page shows while the rest is still being laid out, the
// page label says so, and the whole report comes after, every row in it.
TEST_F(ReportTest, TheFirstPageOfALargeListingShowsBeforeTheRestIsLaidOut) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    rpt.Database().SetDataSource(manyRows(100000));
    rpt.ParameterFields().Item(1).SetValue(QStringLiteral("City Hospital"));
    ReportViewer v;
    v.resize(800, 600);
    v.show();
    v.SetReportSource(rpt);
    ASSERT_TRUE(v.ViewReport());
    // These checks have to come before pageCount, which blocks until the layout is complete: at
    // this point there is a first page, a progress below 1.0 and a percent sign in the label.
    EXPECT_GE(v.rendered().pagesReady(), 1);
    EXPECT_FALSE(v.rendered().isComplete());
    EXPECT_TRUE(v.lbl_Page->text().startsWith(QStringLiteral("Page 1 of ")))
        << v.lbl_Page->text().toStdString();
    EXPECT_TRUE(v.lbl_Page->text().contains(QLatin1Char('%')));
    EXPECT_LT(v.rendered().progress(), 1.0);
    (void)v.grab(); // the first page drawn while the layout goes on

    const int pages = v.pageCount(); // waits for the whole layout
    EXPECT_GT(pages, 1000);
    EXPECT_TRUE(v.rendered().isComplete());
    EXPECT_TRUE(v.rendered().error().isEmpty());
    // Pages are counted from 0 here, so the last one is pages - 1; the grand total stands there
    // when no row was lost.
    const QStringList last = v.rendered().pageLines(pages - 1);
    EXPECT_TRUE(last.join(u'\n').contains(QStringLiteral("Grand Total (100000 entries)")));
    // The viewer follows: once the layout is done the label counts every page.
    const QString counted = QStringLiteral("Page 1 of %1").arg(pages);
    (void)QTest::qWaitFor([&] { return v.lbl_Page->text() == counted; }, 5000);
    // The label is updated through the event loop, so the wait above lets events run for up to
    // five seconds, and this comparison shows the actual text if it never matched.
    EXPECT_EQ(v.lbl_Page->text(), counted);
}

// A viewer closed while its report is still being laid out stops the layout.
TEST_F(ReportTest, ClosingTheViewerStopsALayoutUnderWay) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    rpt.Database().SetDataSource(manyRows(100000));
    QElapsedTimer timer;
    timer.start();
    {
        ReportViewer v;
        v.SetReportSource(rpt);
        ASSERT_TRUE(v.ViewReport());
        // Without this the test would prove nothing: the layout has to be unfinished when the
        // viewer goes out of scope.
        EXPECT_FALSE(v.rendered().isComplete());
    }
    // The viewer's destructor has run by now, so the time includes whatever it waited for.
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
