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

#include <memory>

namespace {

class PrintRights : public testsupport::ProgramTest {};

TEST_F(PrintRights, EveryReportWindowsViewerRefusesToPrintWithoutTheRight) {
    // Something to show: a voucher of the day.
    const qint64 voucher =
        conn().insertReturningId(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, "
                                                "SessionID, BusinessUnitID, Remarks, ReadOnly) "
                                                "VALUES (?, 'JV-1', ?, 1, 'shown', 0)"),
                                 {gDailyDate, gCurrentSessionID}, QStringLiteral("VoucherID"));
    for (const auto& [account, side] : {std::pair{110001, "Dr"}, std::pair{410001, "Cr"}})
        conn().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, "
                "PatientID) VALUES (?, ?, 250, ?, 'line', 1)"),
            {voucher, account, QString::fromLatin1(side)});
    testsupport::grantRights(conn(), {}, QStringLiteral("ADD NEW, EDIT, DELETE"));
    int dialogs = 0;
    ui::ScopedModalHandler counted([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    int shown = 0;
    for (const std::string& window : testsupport::programWindows()) {
        const QString name = QString::fromStdString(window);
        const bool isReport = [&] {
            const std::unique_ptr<QWidget> made(frame::CreateRegisteredWindow(name));
            return made && made->findChild<report::ReportViewer*>() != nullptr;
        }();
        // A window no menu item opens is open to every user, printing included.
        if (!isReport || shell::Dispatcher::RightsKeyOfWindow(name).isEmpty())
            continue;
        SCOPED_TRACE(window);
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
