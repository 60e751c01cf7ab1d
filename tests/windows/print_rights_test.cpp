// Printing needs the right to print at every door of the real program: every report window that a
// menu item opens shows its report to a user whose rights on it hold no PRINT, but its viewer's
// Print and Save as PDF stay disabled and refuse, no dialog opening.
#include "ProgramFixture.h"

#include "frame/ReportFilterForm.h"
#include "frame/Settings.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Modal.h"
#include "shell/Dispatcher.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>

namespace {

class PrintRights : public testsupport::ProgramTest {};

TEST_F(PrintRights, EveryReportWindowsViewerRefusesToPrintWithoutTheRight) {
    testsupport::addVoucherOfTheDay(conn());
    testsupport::grantRights(conn(), {}, QStringLiteral("ADD NEW, EDIT, DELETE"));
    int dialogs = 0;
    ui::ScopedModalHandler counted([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    int shown = 0;
    for (const QString& name : testsupport::programReportWindows()) {
        // A window no menu item opens is open to every user, printing included.
        if (shell::Dispatcher::RightsKeyOfWindow(name).isEmpty())
            continue;
        SCOPED_TRACE(name.toStdString());
        QWidget* w = main_->ShowChildWindow(name);
        settle();
        if (!w)
            continue;
        if (auto* form = qobject_cast<ReportFilterForm*>(w)) {
            QTest::mouseClick(form->cmd_Show, Qt::LeftButton);
            settle();
        }
        auto* viewer = w->findChild<report::ReportViewer*>();
        if (viewer->pageCount() > 0) {
            ++shown;
            EXPECT_FALSE(viewer->cmd_Print->isEnabled());
            EXPECT_FALSE(viewer->cmd_SaveAsPdf->isEnabled());
            EXPECT_FALSE(viewer->printReport());
            EXPECT_FALSE(viewer->saveAsPdf());
            EXPECT_EQ(dialogs, 0);
        }
        messages().clear();
        ui::closeChildWindow(w);
        settle();
    }
    // The chart of accounts, the day books, the ledgers, the vouchers lists ...
    EXPECT_GE(shown, 5);
}

} // namespace
