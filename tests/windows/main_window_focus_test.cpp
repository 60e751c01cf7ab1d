// The keyboard in the real main window with two children open, one hidden behind the other: a
// key goes to the active child, closing a child brings back the one active before it, and the
// focus comes back to the control that opened a search list, a message box, a report viewer or
// a save dialog once it closes.
#include "ProgramFixture.h"

#include "admissions/frm_PatientsAdmitInfo.h"
#include "frame/Settings.h"
#include "patients/frm_PatientsInfo.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "receipts/ReceiptBookForm.h"
#include "WindowDriving.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

class MainWindowFocus : public testsupport::ProgramTest {
protected:
    template <typename Window>
    Window* show(const char* name) {
        auto* w = qobject_cast<Window*>(main_->ShowChildWindow(QLatin1String(name)));
        settle();
        EXPECT_TRUE(w && w->isVisible()) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        return w;
    }
    QMdiSubWindow* activeChild() const { return main_->findChild<QMdiArea*>()->activeSubWindow(); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // A key typed on the keyboard: it goes where the focus is, else to the active window.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = focus() ? focus() : QApplication::activeWindow();
        ASSERT_TRUE(to);
        QTest::keyClick(to, key, modifiers);
        // A button's mnemonic clicks it as a press shown for a moment.
        QTest::qWait(modifiers & Qt::AltModifier ? 200 : 0);
        settle();
    }
    void addPatientAndDoctor() {
        conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                                      "PhoneNo, Address) VALUES (2, 'Bilal Ahmed', '30', 1, '35202', '0300', 'Street')"));
        conn().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                      "ParentAccount, AccountLevel) VALUES (210001, 'Dr. Amina', 'LIABILITIES', "
                                      "'Detail', 210000, 3)"));
        conn().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
                                      "VALUES ('Dr. Amina', 3, 2, 210001)"));
    }
};

TEST_F(MainWindowFocus, AKeyGoesToTheActiveChildNotTheOneBehindIt) {
    auto* admission = show<frm_PatientsAdmitInfo>("frm_PatientsAdmitInfo");
    ASSERT_TRUE(admission);
    admission->txt_VNo->setFocus();
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    ASSERT_TRUE(receipt);
    ASSERT_EQ(ui::childForm(activeChild()), receipt);
    EXPECT_TRUE(receipt->isAncestorOf(focus()));
    type(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(receipt->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(admission->FormMode(), DataForm::ModeBrowse);
    // The same after the admission was clicked into and the receipt book brought back.
    main_->ShowChildWindow(QStringLiteral("frm_PatientsAdmitInfo"));
    settle();
    admission->txt_VNo->setFocus();
    main_->ShowChildWindow(QStringLiteral("frm_ReceiptBookVoucherA"));
    settle();
    EXPECT_TRUE(receipt->isAncestorOf(focus()));
    messages().answerYes();
    type(Qt::Key_C, Qt::AltModifier); // Cancel
    EXPECT_EQ(receipt->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(admission->FormMode(), DataForm::ModeBrowse);
}

TEST_F(MainWindowFocus, ClosingAChildBringsBackTheOneActiveBeforeIt) {
    auto* admission = show<frm_PatientsAdmitInfo>("frm_PatientsAdmitInfo");
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    auto* patients = show<patients::frm_PatientsInfo>("frm_PatientsInfo");
    ASSERT_TRUE(admission && receipt && patients);
    // Made active in the order patients, admission, receipt book: closing the receipt book
    // brings back the admission, the one active before, not the next one made (the patients).
    main_->ShowChildWindow(QStringLiteral("frm_PatientsAdmitInfo"));
    main_->ShowChildWindow(QStringLiteral("frm_ReceiptBookVoucherA"));
    settle();
    ASSERT_EQ(ui::childForm(activeChild()), receipt);
    QPointer<QWidget> closed = receipt;
    type(Qt::Key_Escape);
    ASSERT_TRUE(closed.isNull() || !closed->isVisible());
    ASSERT_TRUE(activeChild());
    EXPECT_EQ(ui::childForm(activeChild()), admission);
    EXPECT_TRUE(admission->isAncestorOf(focus()));
    type(Qt::Key_Escape);
    ASSERT_TRUE(activeChild());
    EXPECT_EQ(ui::childForm(activeChild()), patients);
    EXPECT_TRUE(patients->isAncestorOf(focus()));
}

TEST_F(MainWindowFocus, TheFocusComesBackToTheComboWhoseSearchListClosed) {
    addPatientAndDoctor();
    show<frm_PatientsAdmitInfo>("frm_PatientsAdmitInfo"); // behind
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    ASSERT_TRUE(receipt);
    QTest::mouseClick(receipt->cmd_New, Qt::LeftButton);
    ASSERT_EQ(receipt->FormMode(), DataForm::ModeNew);
    // The real list window, closed by Esc, then by a choice.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "closed with Esc");
        receipt->dbc_Receipt->clearChoice();
        receipt->dbc_Receipt->setFocus();
        settle();
        ui::ScopedModalHandler real([choose](QDialog& list) {
            QTimer::singleShot(100, &list, [&list, choose] {
                if (choose)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &list, Qt::Key_Return);
                else
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &list, Qt::Key_Escape);
            });
            return list.exec();
        });
        type(Qt::Key_F1);
        settle();
        EXPECT_EQ(receipt->dbc_Receipt->hasChoice(), choose);
        EXPECT_EQ(focus(), receipt->dbc_Receipt) << (focus() ? focus()->objectName().toStdString() : "nowhere");
        EXPECT_EQ(ui::childForm(activeChild()), receipt);
    }
    // Typing goes on where it stopped.
    type(Qt::Key_Return);
    EXPECT_EQ(focus(), receipt->txt_Amount);
    type(Qt::Key_5);
    EXPECT_EQ(receipt->txt_Amount->text(), QStringLiteral("5"));
}

TEST_F(MainWindowFocus, TheFocusComesBackToTheFieldAMessageBoxNamed) {
    show<frm_PatientsAdmitInfo>("frm_PatientsAdmitInfo"); // behind
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    ASSERT_TRUE(receipt);
    QTest::mouseClick(receipt->cmd_New, Qt::LeftButton);
    // A real message box, closed by Enter: the refusal's field has the focus afterwards.
    ui::setMessageService(nullptr);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
            closer.stop();
        }
    });
    closer.start(50);
    receipt->cmd_New->setFocus();
    type(Qt::Key_S, Qt::AltModifier); // Save: the patient is missing
    ui::setMessageService(&messages());
    EXPECT_EQ(receipt->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(focus(), receipt->txt_PatientID) << (focus() ? focus()->objectName().toStdString() : "nowhere");
    EXPECT_EQ(ui::childForm(activeChild()), receipt);
}

TEST_F(MainWindowFocus, TheFocusComesBackToPrintAfterTheReportViewerAndItsSaveDialogClose) {
    auto* patientsWindow = show<patients::frm_PatientsInfo>("frm_PatientsInfo");
    ASSERT_TRUE(patientsWindow);
    conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                                  "PhoneNo, Address) VALUES (7, 'Sara', '20', 1, '35202', '0300', 'Street')"));
    conn().execute(QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
                                  "Amount, TotalAmount, NetAmount, Type) VALUES (?, 1, ?, 7, 50, 50, 50, 'REC')"),
                   {gDailyDate, gCurrentSessionID});
    patientsWindow->ShowKey(7);
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA"); // the other child
    ASSERT_TRUE(receipt);
    main_->ShowChildWindow(QStringLiteral("frm_PatientsInfo"));
    settle();
    ASSERT_TRUE(patientsWindow->cmd_Print->isEnabled());
    patientsWindow->cmd_Print->setFocus();
    type(Qt::Key_Space); // Print: the sheet is shown in a viewer of its own
    auto* viewer = qobject_cast<frm_ReportViewer*>(ui::childForm(activeChild()));
    ASSERT_TRUE(viewer);
    // The viewer's save dialog, closed with Esc: the focus is back on its save button.
    viewer->CRViewer->cmd_SaveAsPdf->setFocus();
    {
        ui::ScopedModalHandler real([](QDialog& dialog) {
            QTimer::singleShot(100, &dialog, [&dialog] { dialog.reject(); });
            return dialog.exec();
        });
        type(Qt::Key_Space);
    }
    EXPECT_EQ(focus(), viewer->CRViewer->cmd_SaveAsPdf) << (focus() ? focus()->objectName().toStdString() : "nowhere");
    type(Qt::Key_Escape); // closes the viewer
    ASSERT_TRUE(activeChild());
    EXPECT_EQ(ui::childForm(activeChild()), patientsWindow);
    EXPECT_EQ(focus(), patientsWindow->cmd_Print) << (focus() ? focus()->objectName().toStdString() : "nowhere");
}

} // namespace
