// The keys of every window that shows a report or a document, pressed as a clerk presses them
// once it shows: wherever the window's opening left the focus, Ctrl+P prints and Ctrl+S saves the
// report as PDF (their dialogs are asked for), no item of the main menu (Patients Information,
// Patient Hospital Services) opens over it, and Esc closes it.
#include "Keyboard.h"
#include "ProgramFixture.h"

#include "Eventually.h"
#include "frame/ReportFilterForm.h"
#include "frame/Settings.h"
#include "patients/frm_PatientsInfo.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

class ViewerKeys : public testsupport::ProgramTest {
protected:
    QMdiArea* area() const { return main_->findChild<QMdiArea*>(); }
    QMdiSubWindow* activeChild() const { return area()->activeSubWindow(); }
    // A key pressed on the keyboard: it goes to the control with the focus, else to the active
    // window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget()
                                                  : QApplication::activeWindow();
        ASSERT_TRUE(to);
        testsupport::keyClick(to, key, modifiers);
        settle();
    }
    static std::string focusName() {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->metaObject()->className() + std::string(" ") + f->objectName().toStdString()
                 : std::string("nowhere");
    }

    // The window `form` shows its report in, in front: Ctrl+P and Ctrl+S ask for the print and
    // the save dialogs and nothing else opens, then Esc closes it.
    void expectTheViewersKeys(QWidget* form) {
        const QMdiSubWindow* frame = activeChild();
        ASSERT_TRUE(frame);
        ASSERT_EQ(ui::childForm(frame), form);
        const int children = int(area()->subWindowList().size());
        QStringList asked;
        {
            ui::ScopedModalHandler answer([&asked](QDialog& d) {
                asked << QLatin1String(d.metaObject()->className()) + QLatin1Char(':') +
                             d.objectName();
                return int(QDialog::Rejected);
            });
            const struct {
                Qt::Key key;
                const char* dialog;
            } keys[] = {{Qt::Key_P, "QPrintDialog:"}, {Qt::Key_S, "QFileDialog:SaveAsPdfDialog"}};
            for (const auto& k : keys) {
                SCOPED_TRACE(k.dialog);
                asked.clear();
                const std::string before = focusName();
                press(k.key, Qt::ControlModifier);
                EXPECT_EQ(asked, QStringList{QLatin1String(k.dialog)}) << "the focus at " << before;
                EXPECT_EQ(activeChild(), frame) << "the focus at " << before;
                EXPECT_EQ(int(area()->subWindowList().size()), children);
            }
        }
        EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
        const QPointer<QWidget> closing = form;
        const std::string before = focusName();
        press(Qt::Key_Escape);
        EXPECT_TRUE(closing.isNull() || !closing->isVisible()) << "Esc, the focus at " << before;
        EXPECT_EQ(int(area()->subWindowList().size()), children - 1);
        if (closing && closing->isVisible())
            ui::closeChildWindow(closing);
        settle();
    }
};

// The document viewer, as a window's Print shows it: the patient's sheet.
TEST_F(ViewerKeys, TheDocumentViewersKeysAreItsOwn) {
    auto* patients =
        qobject_cast<patients::frm_PatientsInfo*>(main_->ShowChildWindow("frm_PatientsInfo"));
    settle();
    ASSERT_TRUE(patients);
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, "
        "Address) VALUES (7, 'Sara', '20', 1, '35202', '0300', 'Street')"));
    conn().execute(
        QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                       "PatientID, Amount, TotalAmount, NetAmount, Type) "
                       "VALUES (?, 1, ?, 7, 50, 50, 50, 'REC')"),
        {gDailyDate, gCurrentSessionID});
    patients->ShowKey(7);
    ASSERT_TRUE(patients->cmd_Print->isEnabled());
    testsupport::keyClick(patients->cmd_Print, Qt::Key_Space);
    settle();
    auto* viewer = qobject_cast<frm_ReportViewer*>(ui::childForm(activeChild()));
    ASSERT_TRUE(viewer);
    ASSERT_EVENTUALLY(viewer->CRViewer->pageCount() > 0);
    expectTheViewersKeys(viewer);
    EXPECT_EQ(ui::childForm(activeChild()), patients);
}

// The focus on no control at all (the main window holds it, as after a click on the area's
// background): the keys are the report's in front.
TEST_F(ViewerKeys, WithTheFocusOnNoControlTheKeysAreTheReportsInFront) {
    QWidget* chart = main_->ShowChildWindow(QStringLiteral("frm_rpt_COA"));
    settle();
    ASSERT_TRUE(chart);
    auto* viewer = chart->findChild<report::ReportViewer*>();
    ASSERT_TRUE(viewer && viewer->pageCount() > 0);
    QStringList asked;
    ui::ScopedModalHandler answer([&asked](QDialog& d) {
        asked << QLatin1String(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    const int children = int(area()->subWindowList().size());
    main_->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), main_);
    for (const Qt::Key key : {Qt::Key_P, Qt::Key_S}) {
        asked.clear();
        testsupport::keyClick(main_, key, Qt::ControlModifier);
        settle();
        EXPECT_EQ(asked, QStringList{key == Qt::Key_P ? QStringLiteral("QPrintDialog")
                                                      : QStringLiteral("QFileDialog")});
        EXPECT_EQ(ui::childForm(activeChild()), chart);
        EXPECT_EQ(int(area()->subWindowList().size()), children);
    }
}

// Every report window the program registers (the chart of accounts, the books, the ledgers, the
// lists ...), its report shown as the clerk shows it: Show pressed from the keyboard.
TEST_F(ViewerKeys, EveryReportWindowsKeysAreItsReports) {
    testsupport::addVoucherOfTheDay(conn());
    int shown = 0;
    for (const QString& name : testsupport::programReportWindows()) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = main_->ShowChildWindow(name);
        settle();
        if (!w || !w->isVisible()) {
            messages().clear();
            continue;
        }
        if (auto* form = qobject_cast<ReportFilterForm*>(w)) {
            testsupport::keyClick(form->cmd_Show, Qt::Key_Space);
            settle();
        }
        auto* viewer = w->findChild<report::ReportViewer*>();
        if (viewer->pageCount() == 0) {
            // Nothing to show for the day (a message said so): the window closes as it is.
            messages().clear();
            ui::closeChildWindow(w);
            settle();
            continue;
        }
        ++shown;
        messages().clear();
        expectTheViewersKeys(w);
    }
    // The chart of accounts, the day books, the ledgers, the vouchers lists ...
    EXPECT_GE(shown, 5);
}

} // namespace
