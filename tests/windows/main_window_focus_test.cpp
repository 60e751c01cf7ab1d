// The keyboard in the real main window with two children open, one hidden behind the other: a
// key goes to the active child, closing a child brings back the one active before it, and the
// focus comes back to the control that opened a search list, a message box, a report viewer or
// a save dialog once it closes.
#include "Keyboard.h"
#include "ProgramFixture.h"

#include "Eventually.h"
#include "WindowDriving.h"
#include "admissions/frm_PatientsAdmitInfo.h"
#include "frame/ReportFilterForm.h"
#include "frame/Settings.h"
#include "patients/frm_PatientsInfo.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "receipts/ReceiptBookForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

class MainWindowFocus : public testsupport::ProgramTest {
protected:
    template <typename Window> Window* show(const char* name) {
        auto* w = qobject_cast<Window*>(main_->ShowChildWindow(QLatin1String(name)));
        settle();
        EXPECT_TRUE(w && w->isVisible())
            << messages().texts().join(QStringLiteral(" | ")).toStdString();
        return w;
    }
    QMdiSubWindow* activeChild() const { return main_->findChild<QMdiArea*>()->activeSubWindow(); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // A key typed on the keyboard: it goes where the focus is, else to the active window.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = focus() ? focus() : QApplication::activeWindow();
        ASSERT_TRUE(to);
        testsupport::keyClick(to, key, modifiers);
        // A button's mnemonic clicks it as a press shown for a moment: it is down until the click.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    for (const QAbstractButton* b : top->findChildren<QAbstractButton*>())
                        if (b->isDown())
                            return false;
                return true;
            },
            5000));
        settle();
    }
    // Patient 7 with a receipt of the day: the patient's sheet has a line to print.
    void addPatientWithAReceipt() {
        conn().execute(QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
            "PhoneNo, Address) VALUES (7, 'Sara', '20', 1, '35202', '0300', 'Street')"));
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
                "Amount, TotalAmount, NetAmount, Type) VALUES (?, 1, ?, 7, 50, 50, 50, 'REC')"),
            {gDailyDate, gCurrentSessionID});
    }
    void addPatientAndDoctor() {
        conn().execute(QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
            "PhoneNo, Address) VALUES (2, 'Bilal Ahmed', '30', 1, '35202', '0300', 'Street')"));
        conn().execute(QStringLiteral(
            "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
            "ParentAccount, AccountLevel) VALUES (210001, 'Dr. Amina', 'LIABILITIES', "
            "'Detail', 210000, 3)"));
        conn().execute(QStringLiteral(
            "INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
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

// A child window that a window opened (its search window) brings that window back when it
// closes, even after the user looked at another window in between; a window of the menu brings
// back the one active before it.
TEST_F(MainWindowFocus, ClosingAChildBringsBackTheWindowThatOpenedIt) {
    auto* admission = show<frm_PatientsAdmitInfo>("frm_PatientsAdmitInfo");
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    ASSERT_TRUE(admission && receipt);
    QTest::mouseClick(receipt->cmd_Search, Qt::LeftButton);
    settle();
    QMdiSubWindow* search = activeChild();
    ASSERT_TRUE(search && ui::childForm(search) != receipt && ui::childForm(search) != admission);
    main_->ShowChildWindow(QStringLiteral("frm_PatientsAdmitInfo"));
    settle();
    main_->findChild<QMdiArea*>()->setActiveSubWindow(search);
    settle();
    ASSERT_EQ(activeChild(), search);
    type(Qt::Key_Escape);
    ASSERT_TRUE(activeChild());
    EXPECT_EQ(ui::childForm(activeChild()), receipt);
    EXPECT_TRUE(receipt->isAncestorOf(focus()));
}

// The exit question of a window holding an entry comes with that window in front and the focus
// on the field being typed, whichever window the user was in.
TEST_F(MainWindowFocus, TheEntryQuestionAtExitShowsTheWindowHoldingTheEntry) {
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    ASSERT_TRUE(receipt);
    QTest::mouseClick(receipt->cmd_New, Qt::LeftButton);
    ASSERT_EQ(receipt->FormMode(), DataForm::ModeNew);
    receipt->txt_Remarks->setFocus();
    type(Qt::Key_A);
    auto* admission = show<frm_PatientsAdmitInfo>("frm_PatientsAdmitInfo");
    ASSERT_TRUE(admission);
    admission->txt_VNo->setFocus();
    ASSERT_EQ(ui::childForm(activeChild()), admission);
    messages().clear();
    EXPECT_FALSE(main_->close());
    settle();
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Current Entry Must be Save or Cancel ? \nThe Entry Is "
                                         "In The Window \"%1\".")
                              .arg(receipt->windowTitle().trimmed())});
    EXPECT_EQ(ui::childForm(activeChild()), receipt);
    EXPECT_EQ(focus(), static_cast<QWidget*>(receipt->txt_Remarks))
        << (focus() ? focus()->objectName().toStdString() : "nowhere");
    EXPECT_EQ(receipt->FormMode(), DataForm::ModeNew);
    // Typing goes on in that field.
    type(Qt::Key_B);
    EXPECT_TRUE(receipt->txt_Remarks->toPlainText().contains(QLatin1Char('b')))
        << receipt->txt_Remarks->toPlainText().toStdString();
}

// A one-line box as an X11 desktop's key scheme makes it: it claims Ctrl+E (the end of the
// line) before any shortcut sees it.
class EmacsKeysBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(e)->keyCombination() ==
                QKeyCombination(Qt::ControlModifier, Qt::Key_E)) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }
};

// The main menu's keys reach the menu from a text box too: Ctrl+E (Chart of Accounts) as Ctrl+B
// (Daily Backup) and Ctrl+D, from a one-line box, the remarks box and a box that claims Ctrl+E
// for itself, as the text boxes of an X11 desktop do.
TEST_F(MainWindowFocus, TheMenusKeysWorkFromATextBox) {
    auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
    ASSERT_TRUE(receipt);
    QTest::mouseClick(receipt->cmd_New, Qt::LeftButton);
    auto* emacs = new EmacsKeysBox(receipt);
    emacs->setObjectName(QStringLiteral("emacs"));
    emacs->show();
    const struct {
        Qt::Key key;
        const char* window;
    } keys[] = {{Qt::Key_E, "frm_HirearichalChartofAccounts"},
                {Qt::Key_B, "frm_BackUpDB"},
                {Qt::Key_D, "frm_rpt_DailyVouchersReport"}};
    for (QWidget* box :
         {static_cast<QWidget*>(receipt->txt_PatientID),
          static_cast<QWidget*>(receipt->txt_Remarks), static_cast<QWidget*>(emacs)}) {
        for (const auto& k : keys) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + k.window);
            main_->ShowChildWindow(QStringLiteral("frm_ReceiptBookVoucherA"));
            settle();
            box->setFocus();
            settle();
            type(k.key, Qt::ControlModifier);
            ASSERT_TRUE(activeChild());
            EXPECT_EQ(ui::childForm(activeChild())->objectName(), QLatin1String(k.window));
            if (ui::childForm(activeChild()) != receipt)
                activeChild()->close();
            settle();
        }
    }
    EXPECT_EQ(receipt->FormMode(), DataForm::ModeNew);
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
                    testsupport::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                      : &list,
                                          Qt::Key_Return);
                else
                    testsupport::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                      : &list,
                                          Qt::Key_Escape);
            });
            return list.exec();
        });
        type(Qt::Key_F1);
        settle();
        EXPECT_EQ(receipt->dbc_Receipt->hasChoice(), choose);
        EXPECT_EQ(focus(), receipt->dbc_Receipt)
            << (focus() ? focus()->objectName().toStdString() : "nowhere");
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
            testsupport::keyClick(box, Qt::Key_Return);
            closer.stop();
        }
    });
    closer.start(50);
    receipt->cmd_New->setFocus();
    type(Qt::Key_S, Qt::AltModifier); // Save: the patient is missing
    ui::setMessageService(&messages());
    EXPECT_EQ(receipt->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(focus(), receipt->txt_PatientID)
        << (focus() ? focus()->objectName().toStdString() : "nowhere");
    EXPECT_EQ(ui::childForm(activeChild()), receipt);
}

TEST_F(MainWindowFocus, TheFocusComesBackToPrintAfterTheReportViewerAndItsSaveDialogClose) {
    auto* patientsWindow = show<patients::frm_PatientsInfo>("frm_PatientsInfo");
    ASSERT_TRUE(patientsWindow);
    addPatientWithAReceipt();
    patientsWindow->ShowKey(7);
    auto* receipt =
        show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA"); // the other child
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
    EXPECT_EQ(focus(), viewer->CRViewer->cmd_SaveAsPdf)
        << (focus() ? focus()->objectName().toStdString() : "nowhere");
    type(Qt::Key_Escape); // closes the viewer
    ASSERT_TRUE(activeChild());
    EXPECT_EQ(ui::childForm(activeChild()), patientsWindow);
    EXPECT_EQ(focus(), patientsWindow->cmd_Print)
        << (focus() ? focus()->objectName().toStdString() : "nowhere");
}

// The report viewer owns Ctrl+P and Ctrl+S: they print and save the report shown (the print and
// save dialogs are asked for), and the main menu's items of those keys (Patients Information,
// Patient Hospital Services) open nothing over it. Its buttons carry Alt keys too.
TEST_F(MainWindowFocus, TheReportViewersCtrlPAndCtrlSPrintAndSaveItsReportNotTheMenusItems) {
    auto* patientsWindow = show<patients::frm_PatientsInfo>("frm_PatientsInfo");
    ASSERT_TRUE(patientsWindow);
    addPatientWithAReceipt();
    patientsWindow->ShowKey(7);
    ASSERT_TRUE(patientsWindow->cmd_Print->isEnabled());
    patientsWindow->cmd_Print->click();
    settle();
    auto* viewer = qobject_cast<frm_ReportViewer*>(ui::childForm(activeChild()));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->CRViewer->cmd_Print->text(), QStringLiteral("&Print"));
    EXPECT_EQ(viewer->CRViewer->cmd_SaveAsPdf->text(), QStringLiteral("&Save as PDF"));
    QStringList asked;
    ui::ScopedModalHandler answer([&asked](QDialog& d) {
        asked << QLatin1String(d.metaObject()->className()) + QLatin1Char(':') + d.objectName();
        return int(QDialog::Rejected);
    });
    const QMdiSubWindow* frame = activeChild();
    const int children = int(main_->findChild<QMdiArea*>()->subWindowList().size());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* dialog;
    } keys[] = {{Qt::Key_P, Qt::ControlModifier, "QPrintDialog:"},
                {Qt::Key_S, Qt::ControlModifier, "QFileDialog:SaveAsPdfDialog"},
                {Qt::Key_P, Qt::AltModifier, "QPrintDialog:"},
                {Qt::Key_S, Qt::AltModifier, "QFileDialog:SaveAsPdfDialog"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.dialog);
        asked.clear();
        viewer->CRViewer->cbo_Zoom->setFocus();
        type(k.key, k.modifiers);
        EXPECT_EQ(asked, QStringList{QLatin1String(k.dialog)});
        EXPECT_EQ(activeChild(), frame);
        EXPECT_EQ(int(main_->findChild<QMdiArea*>()->subWindowList().size()), children);
        EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
    }
    // Without the viewer in front the key is the menu's again: Patients Information comes back.
    main_->ShowChildWindow(QStringLiteral("frm_PatientsInfo"));
    settle();
    QWidget* patientsFrame = activeChild();
    viewer->CRViewer->cmd_Print->setFocus();
    settle();
    ASSERT_EQ(ui::childForm(activeChild()), viewer);
    type(Qt::Key_Escape);
    ASSERT_NE(ui::childForm(activeChild()), viewer);
    main_->ShowChildWindow(QStringLiteral("frm_ReceiptBookVoucherA"));
    settle();
    asked.clear();
    type(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(activeChild(), patientsFrame);
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
}

// In a report window (the Trial Balance, the Cash Book) Ctrl+P and Ctrl+S are the report's from
// any of its controls: before Show they do nothing (no menu item opens over the window), once the
// report is shown they print it and save it as PDF.
TEST_F(MainWindowFocus, AReportWindowsCtrlPAndCtrlSAreItsOwnBeforeAndAfterShow) {
    QStringList asked;
    ui::ScopedModalHandler answer([&asked](QDialog& d) {
        asked << QLatin1String(d.metaObject()->className()) + QLatin1Char(':') + d.objectName();
        return int(QDialog::Rejected);
    });
    const int children = int(main_->findChild<QMdiArea*>()->subWindowList().size());
    for (const char* name : {"frm_rpt_TrialBalanceReport", "frm_rpt_DayBookReport"}) {
        SCOPED_TRACE(name);
        auto* report = show<ReportFilterForm>(name);
        ASSERT_TRUE(report);
        const QMdiSubWindow* frame = activeChild();
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(shown ? "shown" : "before Show");
            if (shown) {
                report->cmd_Show->click();
                ASSERT_EVENTUALLY(report->CRViewer->pageCount() > 0);
                settle();
            }
            const struct {
                Qt::Key key;
                const char* dialog;
            } keys[] = {{Qt::Key_P, "QPrintDialog:"}, {Qt::Key_S, "QFileDialog:SaveAsPdfDialog"}};
            for (const auto& k : keys) {
                asked.clear();
                report->cmd_Show->setFocus();
                type(k.key, Qt::ControlModifier);
                EXPECT_EQ(asked, shown ? QStringList{QLatin1String(k.dialog)} : QStringList());
                EXPECT_EQ(activeChild(), frame);
                EXPECT_EQ(int(main_->findChild<QMdiArea*>()->subWindowList().size()), children + 1);
            }
        }
        activeChild()->close();
        settle();
    }
}

// A window manager that makes the main window active again only a while after a modal window
// closed (as a real one may, busy or slow): meanwhile another window of the desktop holds the
// activation. With a pause of 0 the main window comes back at once.
class SlowWindowManager {
public:
    explicit SlowWindowManager(QWidget* main) : main_(main) {
        desk_.setObjectName(QStringLiteral("Desktop"));
        // The program asks for its window back at once; until the pause is over the desktop keeps
        // the activation.
        QObject::connect(&keep_, &QTimer::timeout, &desk_, [this] {
            if (QApplication::activeWindow() != &desk_)
                desk_.activateWindow();
        });
    }
    void setPause(int ms) { pause_ = ms; }
    // Right after a modal window closed.
    void modalClosed() {
        if (pause_ <= 0)
            return;
        holding_ = true;
        desk_.show();
        desk_.activateWindow();
        keep_.start(5);
        QTimer::singleShot(pause_, &desk_, [this] {
            keep_.stop();
            holding_ = false;
            desk_.hide();
            main_->activateWindow();
        });
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != &desk_ && t.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    }
    bool holding() const { return holding_; }

private:
    QWidget* main_;
    QWidget desk_;
    QTimer keep_;
    int pause_ = 0;
    bool holding_ = false;
};

// A clerk's keys, each played on the real event loop (from within a modal list's own loop too)
// as soon as the screen is ready for it, as a clerk types on what the screen shows: the active
// window is the program's (the window manager gave it back), a list opened is the active window,
// the focus is in the active window, and no button pressed by its Alt key is still down. Nothing
// waits for a time: readiness is looked at again after every focus, activation, show and hide
// and every button timer, and a key goes only once the program has handled all it posted since
// the screen last changed. The focus each key met is noted.
struct PlayedKeys {
    QStringList focusBefore;
    int played = 0;
};

class KeyPlayer : public QObject {
public:
    using Keys = QList<QPair<Qt::Key, Qt::KeyboardModifiers>>;
    KeyPlayer(const Keys& keys, const SlowWindowManager& wm, std::function<bool()> done)
        : keys_(keys), wm_(wm), done_(std::move(done)) {}

    PlayedKeys play() {
        qApp->installEventFilter(this);
        // A safety stop only: a path that hangs fails instead of blocking the suite.
        QTimer::singleShot(60000, &loop_, [this] { loop_.quit(); });
        look();
        loop_.exec();
        qApp->removeEventFilter(this);
        return out_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Show:
        case QEvent::Hide:
            changed();
            break;
        case QEvent::Timer: // an Alt key's button released by its own timer
            if (qobject_cast<QAbstractButton*>(watched))
                changed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void changed() {
        settled_ = false;
        look();
    }
    // Looked at once the events posted before it are handled.
    void look() {
        if (looking_)
            return;
        looking_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                looking_ = false;
                next();
            },
            Qt::QueuedConnection);
    }
    bool ready() const {
        QWidget* active = QApplication::activeWindow();
        if (wm_.holding() || !active || !active->isVisible() ||
            active->objectName() == QLatin1String("Desktop"))
            return false;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && active != modal)
            return false;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() != active)
            return false;
        const auto buttons = active->findChildren<QAbstractButton*>();
        return std::none_of(buttons.begin(), buttons.end(),
                            [](const QAbstractButton* b) { return b->isDown(); });
    }
    void next() {
        if (out_.played >= keys_.size() || done_()) {
            loop_.quit();
            return;
        }
        // A key being delivered is not interrupted (the window's events run while it is) unless
        // it opened a modal window: the next keys are then typed into that one.
        if (delivering_ ||
            (!inFlight_.isEmpty() &&
             QApplication::activeModalWidget() == inFlight_.last().data()) ||
            !ready())
            return;
        if (!settled_) {
            // Ready: one more turn, so whatever the last change posted is handled first.
            settled_ = true;
            look();
            return;
        }
        QWidget* active = QApplication::activeWindow();
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : active;
        out_.focusBefore << (to == active ? QStringLiteral("(window)") : to->objectName());
        const auto [key, modifiers] = keys_.at(out_.played++);
        settled_ = false;
        delivering_ = true;
        // Played from a call of its own: a key that opens a modal list runs the list's loop
        // inside it, where the next keys are played.
        QMetaObject::invokeMethod(
            to,
            [this, to = QPointer<QWidget>(to), key, modifiers] {
                delivering_ = false;
                look();
                inFlight_ << QPointer<QWidget>(QApplication::activeModalWidget());
                if (to)
                    testsupport::keyClick(to, key, modifiers);
                inFlight_.removeLast();
                look();
            },
            Qt::QueuedConnection);
    }

    Keys keys_;
    const SlowWindowManager& wm_;
    std::function<bool()> done_;
    QEventLoop loop_;
    PlayedKeys out_;
    bool looking_ = false;
    bool settled_ = false;
    bool delivering_ = false;
    // The modal window each key in delivery was typed under.
    QList<QPointer<QWidget>> inFlight_;
};

TEST_F(MainWindowFocus, AReceiptByKeysAloneTakesTheSameFocusPathEveryTime) {
    addPatientAndDoctor();
    SlowWindowManager wm(main_);
    // The search lists are real windows, closed by the keys typed into them.
    ui::ScopedModalHandler real([&wm](QDialog& list) {
        const int result = list.exec();
        wm.modalClosed();
        return result;
    });
    using K = QPair<Qt::Key, Qt::KeyboardModifiers>;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // New; the MR number; to the doctor, "D" and its list, chosen; the type, "E" and its list on
    // the entry the box suggested, chosen; the amount; on by Enter to Save, which Space presses.
    const QList<K> keys{{Qt::Key_N, Qt::AltModifier},
                        {Qt::Key_2, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_D, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_E, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_5, none},
                        {Qt::Key_0, none},
                        {Qt::Key_0, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_Return, none},
                        {Qt::Key_Space, none}};
    QStringList firstPath;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        wm.setPause((run % 4) * 70);
        auto* receipt = show<receipts::frm_ReceiptBookVoucherA>("frm_ReceiptBookVoucherA");
        ASSERT_TRUE(receipt);
        const int before =
            conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo"), {}, 0).toInt();
        bool started = false;
        const PlayedKeys played = KeyPlayer(keys, wm, [&] {
                                      started = started || receipt->FormMode() == DataForm::ModeNew;
                                      return started && receipt->FormMode() == DataForm::ModeBrowse;
                                  }).play();
        settle();
        ASSERT_EQ(receipt->FormMode(), DataForm::ModeBrowse)
            << "not saved; the focus went "
            << played.focusBefore.join(QStringLiteral(" > ")).toStdString()
            << "; messages: " << messages().texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_LE(played.played, 20);
        const db::RecordSet saved =
            conn().query(QStringLiteral("SELECT PatientID, ReceiptTypeID, Amount FROM "
                                        "data_ReceiptsInfo ORDER BY ReceiptID DESC"));
        ASSERT_EQ(
            conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo"), {}, 0).toInt(),
            before + 1);
        EXPECT_EQ(saved.value(QStringLiteral("PatientID")).toInt(), 2);
        EXPECT_EQ(saved.value(QStringLiteral("ReceiptTypeID")).toInt(),
                  3); // ECG / Treatment, as the box suggested
        EXPECT_DOUBLE_EQ(saved.value(QStringLiteral("Amount")).toDouble(), 500.0);
        if (run == 0)
            firstPath = played.focusBefore;
        else
            EXPECT_EQ(played.focusBefore.join(QStringLiteral(" > ")).toStdString(),
                      firstPath.join(QStringLiteral(" > ")).toStdString());
        ui::closeChildWindow(receipt);
        settle();
        // Each run opens the window as the first did: a receipt shown would leave its type
        // chosen for the next one (New keeps it), and the same keys would meet another window.
        conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo"));
    }
}

} // namespace
