// The sessions window and the start-up session window driven offscreen: their checks and
// messages, the rows a start writes, and the window's life after it.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "SessionFixture.h"
#include "WindowDriving.h"

#include "frame/ProgramEnd.h"
#include "frame/SessionHold.h"
#include "ledger/FrmSessionClosing.h"
#include "ledger/Registration.h"
#include "ledger/Sessions.h"
#include "ledger/frm_SessionClosing.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Clearing first makes the new text replace the old one. Unlike setText, insert puts its text
// through the box's validator, as typed text does.
void type(QLineEdit* box, const QString& text) {
    box->clear();
    box->insert(text);
}

// Each test starts with the sessions window open on the two sessions the tests count on: 2023 -
// 2024 and the current 2024 - 2025, whose id is session2.
class SessionsWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the window must
        // not be built on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // Allocated on the heap because the window can delete itself on closing, as it does after
        // a new session is saved.
        window_ = new frm_SessionClosing();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }
    void TearDown() override {
        // A test that closed the window for good leaves the pointer null. Otherwise the
        // delete-on-close attribute goes off first, so that closing on the way cannot ask for a
        // second deletion. The window goes before the base fixture it was built on.
        if (window_) {
            window_->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window_.data();
        }
        SessionTest::TearDown();
    }
    // Reads through window_, so it may be called only while the window exists.
    QString status() const { return window_->stb_Message->currentMessage(); }
    // The click is handled before this returns, including a question the handler asks. The answer
    // has to be set with answerYes or answerNo beforehand.
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Becomes null by itself when the window is deleted, which lets tests check that it is gone
    // and TearDown skip it.
    QPointer<frm_SessionClosing> window_;
};

TEST_F(SessionsWindowTest, ShowsTheNewestSessionAndTheList) {
    frm_SessionClosing& w = *window_;
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Sessions Information"));
    EXPECT_EQ(status(), QStringLiteral("Record(s) : 2/2"));
    EXPECT_EQ(w.txt_SessionTitle->text(), QStringLiteral("2024 - 2025"));
    EXPECT_EQ(w.dtp_DateFrom->date(), QDate(2024, 7, 1));
    EXPECT_TRUE(testsupport::field<QCheckBox>(&w, "Chk_CurrentSession")->isChecked());
    EXPECT_FALSE(testsupport::field<QCheckBox>(&w, "Chk_CurrentSession")->isEnabled());
    EXPECT_FALSE(w.txt_SessionTitle->isEnabled());
    // The grid must also be found by its object name, and be the same object as the member.
    ASSERT_EQ(w.findChild<ui::FlexGrid*>(QStringLiteral("Grid")), w.Grid);
    // The header row plus one row for each of the two sessions. textMatrix counts the header as
    // row 0, so the older session is row 1.
    ASSERT_EQ(w.Grid->rows(), 3);
    EXPECT_EQ(w.Grid->textMatrix(0, 1), QStringLiteral("Session Title"));
    EXPECT_EQ(w.Grid->textMatrix(1, 1), QStringLiteral("2023 - 2024"));
    EXPECT_EQ(w.Grid->textMatrix(1, 2), QStringLiteral("01-Jul-2023"));
    EXPECT_EQ(w.Grid->textMatrix(1, 3), QStringLiteral("30-Jun-2024"));

    // Delete does nothing at all.
    click(w.cmd_Delete);
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), 2);

    // New: the defaults, then cancelled back to the newest session.
    click(w.cmd_New);
    // The unsaved record counts as one more: two stored sessions give 3/3.
    EXPECT_EQ(status(), QStringLiteral("New Record:3/3"));
    EXPECT_EQ(w.cmd_New->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w.cmd_Close->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(w.txt_SessionTitle->text().isEmpty());
    // The defaults start the day after gDailyDate and cover 365 days. With 30-Jun-2025 as the
    // daily date they would run from 01-Jul-2025 to 30-Jun-2026.
    EXPECT_EQ(w.dtp_DateFrom->date(), gDailyDate.addDays(1));
    EXPECT_EQ(w.dtp_DateTo->date(), gDailyDate.addDays(365));
    // While a new record is being entered, no other session can be picked from the list.
    EXPECT_FALSE(w.Grid->isEnabled());
    messages().answerYes();
    // In this mode the same button that closes the window is the Cancel button, and it asks before
    // dropping the entry.
    click(w.cmd_Close);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Do you want to Cancel Current Operation"));
    EXPECT_EQ(w.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(w.txt_SessionTitle->text(), QStringLiteral("2024 - 2025"));
}

TEST_F(SessionsWindowTest, SavingANewSessionStartsItAndClosesTheWindow) {
    frm_SessionClosing& w = *window_;
    click(w.cmd_New);
    struct Refusal {
        QString title;
        QDate from, to;
        QString message;
    };
    // Each row breaks one rule and keeps to the others: a title of blanks counts as empty, the
    // start lies a year and a day after 30-Jun-2025 and so past the end, and a padded title still
    // matches the stored one, so it is trimmed before the comparison.
    const Refusal refusals[] = {
        {QStringLiteral("   "), QDate(2025, 7, 1), QDate(2026, 6, 30),
         QStringLiteral(" Please Enter The Session Title ")},
        {QStringLiteral("2025"), QDate(2026, 7, 1), QDate(2026, 6, 30),
         QStringLiteral("Session Start Date Can't Be After Its End Date.")},
        {QStringLiteral("  2023 - 2024 "), QDate(2025, 7, 1), QDate(2026, 6, 30),
         QStringLiteral("This Session Title Already Exists")},
    };
    // A refusal leaves the window in new mode with its boxes open, so the next row is simply typed
    // over the last one without another click on New.
    for (const Refusal& r : refusals) {
        type(w.txt_SessionTitle, r.title);
        w.dtp_DateFrom->setDate(r.from);
        w.dtp_DateTo->setDate(r.to);
        click(w.cmd_New);
        EXPECT_EQ(messages().lastText(), r.message);
        EXPECT_EQ(w.FormMode(), MasterDataForm::ModeNew);
    }
    // Looks at the message of the last row above, so the repeated title has to stay last in the
    // table.
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), 2);

    // A session that lies before the current one is accepted all the same.
    type(w.txt_SessionTitle, QStringLiteral(" 2022 - 2023 "));
    w.dtp_DateFrom->setDate(QDate(2022, 7, 1));
    w.dtp_DateTo->setDate(QDate(2023, 6, 30));
    click(w.cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral(
                  "Congratulations..., New Accounting Session Has Been Successfully Started..."));
    // Qt deletes a window closed with delete-on-close only when the event loop gets to it, so
    // pending events have to run before the pointer is checked. After this, w refers to a deleted
    // window and must not be used.
    settleWindows();
    EXPECT_TRUE(window_.isNull());
    db::RecordSet rs = conn().query(
        QStringLiteral("SELECT SessionID, SessionTitle FROM SessionInfo WHERE CurrentSession = 1"));
    // Exactly one row may be marked current: the new session takes the mark and 2024 - 2025 loses
    // it. The title is stored without its blanks.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("SessionTitle")), QStringLiteral("2022 - 2023"));
    // The globals follow the new session at once, in contrast to an edit, which leaves them alone
    // until the next load.
    EXPECT_EQ(gCurrentSessionID, rs.integer(QStringLiteral("SessionID")));
    EXPECT_EQ(gSessionFrom, QDate(2022, 7, 1));
}

// A save under way at another workstation holds the session: the start waits for it, and when it
// has not ended within the lock wait (2 s here) the start says so and changes nothing; the window
// stays in its new-session mode.
TEST_F(SessionsWindowTest, AStartWaitsForASaveUnderWayAndSaysSoWhenItDoesNotEnd) {
    frm_SessionClosing& w = *window_;
    // Set inside the other workstation's function while the test is polling it, hence atomic.
    std::atomic<bool> held{false};
    testsupport::OtherWorkstation saving(conn().settings(), [&](db::Connection& c) {
        // The transaction lives until the function returns, so the hold taken below lasts through
        // the sleep.
        db::Transaction t(c, db::Transaction::Save);
        frame::HoldCurrentSession(c, gCurrentSessionID, frame::SessionWrite::NewDocument);
        c.sendPending();
        // Raised only after the hold has been requested and sent, so that the test does not press
        // Save before the other side has got that far.
        held = true;
        // Longer than the 2 s lock wait set below, so the start has to give up while the hold is
        // still in place.
        QThread::msleep(3500);
    });
    // done() is watched as well, so the wait also ends if the other side stops before it raises
    // the flag; join() below then shows its error text.
    ASSERT_TRUE(testsupport::awaitUpTo20s([&] { return held || saving.done(); }));
    conn().setLockWait(2);
    click(w.cmd_New);
    type(w.txt_SessionTitle, QStringLiteral("2025 - 2026"));
    w.dtp_DateFrom->setDate(QDate(2025, 7, 1));
    w.dtp_DateTo->setDate(QDate(2026, 6, 30));
    QElapsedTimer took;
    took.start();
    click(w.cmd_New);
    const qint64 waited = took.elapsed();
    // Put back before the checks, so that the queries after it run with the usual wait again.
    conn().setLockWait(db::Connection::kLockWaitSeconds);
    EXPECT_EQ(messages().lastText(), ledger::startWaitText(2));
    // The start must really have waited: 2000 ms less 100 ms of slack for timing. The upper bound
    // is the time the other side sleeps.
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 3500);
    EXPECT_EQ(w.FormMode(), MasterDataForm::ModeNew);
    // Waits for the other side to finish and expects no error from it. The count is taken
    // afterwards, when its transaction is over.
    EXPECT_EQ(saving.join(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), 2);
    EXPECT_EQ(gCurrentSessionID, session2);
}

TEST_F(SessionsWindowTest, EditingChangesTitleAndDatesOnly) {
    frm_SessionClosing& w = *window_;
    // Edit asks first, and No must leave the window browsing.
    messages().answerNo();
    click(w.cmd_Edit);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Edit this Record..."));
    EXPECT_EQ(w.FormMode(), MasterDataForm::ModeBrowse);
    messages().answerYes();
    click(w.cmd_Edit);
    EXPECT_EQ(w.cmd_New->text(), QStringLiteral("&Update"));
    // The leading blank does not hide the repeat: trimmed, this is the title of the older session.
    type(w.txt_SessionTitle, QStringLiteral(" 2023 - 2024"));
    click(w.cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Session Title Already Exists"));
    // Its own title is no repeat.
    type(w.txt_SessionTitle, QStringLiteral("2024 - 2025 "));
    w.dtp_DateTo->setDate(QDate(2025, 12, 31));
    // The number of messages is noted because a successful update shows none; comparing the last
    // text alone could not tell silence from a repeated message.
    const int shown = messages().messages().size();
    click(w.cmd_New);
    EXPECT_EQ(messages().messages().size(), shown);
    EXPECT_EQ(w.FormMode(), MasterDataForm::ModeBrowse);
    db::RecordSet rs = conn().query(
        QStringLiteral("SELECT SessionTitle, SessionTo, CurrentSession FROM SessionInfo "
                       "WHERE SessionID = ?"),
        {session2});
    EXPECT_EQ(rs.text(QStringLiteral("SessionTitle")), QStringLiteral("2024 - 2025"));
    EXPECT_EQ(rs.date(QStringLiteral("SessionTo")), QDate(2025, 12, 31));
    // Editing must not touch the current mark.
    EXPECT_EQ(rs.integer(QStringLiteral("CurrentSession")), 1);
    EXPECT_EQ(gSessionTo, QDate(2025, 6, 30)); // reaches the settings at their next load
}

// Cancel returns to the newest session, not to the one chosen before, ready for New.
TEST_F(SessionsWindowTest, CancelReturnsToTheNewestSession) {
    frm_SessionClosing& w = *window_;
    // The focus check at the end needs an active window, since QApplication::focusWidget is null
    // when no window of the program has the focus.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Rows here count from the first session, without the header: cell (0, 1) is what textMatrix
    // calls (1, 1).
    w.Grid->setCurrentCell(0, 1); // the older session
    ASSERT_EQ(w.txt_SessionTitle->text(), QStringLiteral("2023 - 2024"));
    EXPECT_EQ(status(), QStringLiteral("Record(s) : 1/2"));
    messages().answerYes();
    click(w.cmd_Edit);
    ASSERT_EQ(w.FormMode(), MasterDataForm::ModeEdit);
    // No keeps the edit open, so the same Cancel can be pressed again with Yes.
    messages().answerNo();
    click(w.cmd_Close);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Do you want to Cancel Current Operation"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Cancel Confirmation"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(w.FormMode(), MasterDataForm::ModeEdit);
    messages().answerYes();
    click(w.cmd_Close);
    EXPECT_EQ(w.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(w.txt_SessionTitle->text(), QStringLiteral("2024 - 2025"));
    EXPECT_EQ(QApplication::focusWidget(), w.cmd_New);
}

// Without any session the window shows the new-session defaults and offers only New.
TEST_F(SessionsWindowTest, NoSessionShowsTheDefaults) {
    // The window from SetUp was built while both sessions existed. It is removed before the table
    // is emptied, and a new one is built on the empty table; TearDown then deletes that one
    // through the same pointer.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window_.data();
    conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
    window_ = new frm_SessionClosing();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    frm_SessionClosing& w = *window_;
    EXPECT_EQ(status(), QStringLiteral("Record(s) : 0/0"));
    EXPECT_TRUE(w.txt_SessionTitle->text().isEmpty());
    EXPECT_EQ(w.dtp_DateFrom->date(), gDailyDate.addDays(1));
    EXPECT_EQ(w.dtp_DateTo->date(), gDailyDate.addDays(365));
    EXPECT_FALSE(w.cmd_Edit->isEnabled());
    EXPECT_FALSE(w.cmd_Delete->isEnabled());
    EXPECT_TRUE(w.cmd_New->isEnabled());
    // Only the header row is left.
    EXPECT_EQ(w.Grid->rows(), 1);
    EXPECT_TRUE(messages().texts().isEmpty());
}

// ---------------------------------------------------------------------------------------------

class SessionStartupTest : public testsupport::DatabaseTest {
protected:
    // These tests need a database without any session, the state in which the start-up window is
    // used. The main window and the program-end handler are set before the window is built, so
    // both are there from its first moment.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")).toInt(), 0);
        ASSERT_TRUE(LoadApplicationSettings());
        // A plain widget stands in as main window; the tests only look at whether it is enabled.
        ui::setMainWindow(&main_);
        // Counts the requests to end the program instead of letting the test process end.
        frame::SetProgramEndHandler([this] { ++ended_; });
        window_ = new FrmSessionClosing();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }
    void TearDown() override {
        // Deleting a null pointer does nothing, so this also fits tests in which the window has
        // closed itself.
        delete window_.data();
        ui::setMainWindow(nullptr);
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        // The ended state is reset too, or it could carry over into the next test.
        frame::SetProgramEndHandler({});
        frame::ResetProgramEnded();
        DatabaseTest::TearDown();
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Sets the session's first and last date and the first working date, which has to lie between
    // the two, both ends included.
    void dates(const QDate& from, const QDate& to, const QDate& start) {
        window_->dtp_DateFrom->setDate(from);
        window_->dtp_DateTo->setDate(to);
        window_->dtp_StartDate->setDate(start);
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toInt();
    }

    QWidget main_;
    QPointer<FrmSessionClosing> window_;
    // How often the program was asked to end.
    int ended_ = 0;
};

TEST_F(SessionStartupTest, FirstStartOnAnEmptySessionTable) {
    FrmSessionClosing& w = *window_;
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w.isWindow());
    // The main window is blocked from the moment the start-up window opens and is freed only by a
    // successful start.
    EXPECT_FALSE(main_.isEnabled());
    EXPECT_EQ(w.dtp_DateFrom->date(), QDate::currentDate());
    EXPECT_EQ(w.dtp_DateTo->date(), QDate::currentDate().addDays(365));
    EXPECT_EQ(w.dtp_StartDate->date(), QDate::currentDate());
    EXPECT_EQ(w.windowTitle(),
              QString(24, QLatin1Char(' ')) + QStringLiteral("-  Session Closing  -"));
    EXPECT_EQ(w.dbc_Session->count(), 0);

    struct Refusal {
        QString title;
        QDate from, to, start;
        QString message;
        ui::MessageIcon icon;
    };
    const QDate from(2025, 1, 1), to(2025, 12, 31);
    // Each row breaks one rule. The last two miss the session by a single day: a start on
    // 31-Dec-2024 is too early and one on 01-Jan-2026 too late for a session covering the year
    // 2025.
    const Refusal refusals[] = {
        {QStringLiteral("  "), from, to, from,
         QStringLiteral("Please Enter a Valid Session Title....."), ui::MessageIcon::Information},
        {QStringLiteral("2025"), to, from, from,
         QStringLiteral("Session Start Date Can't Be After Its End Date."),
         ui::MessageIcon::Information},
        {QStringLiteral("2025"), from, to, from.addDays(-1),
         QStringLiteral("Start Working Date can not less then Session Start Date..."),
         ui::MessageIcon::Information},
        {QStringLiteral("2025"), from, to, to.addDays(1),
         QStringLiteral("Start Working Date can not greater then Session End Date..."),
         ui::MessageIcon::Information},
    };
    for (const Refusal& r : refusals) {
        w.dbc_Session->setEditText(r.title);
        dates(r.from, r.to, r.start);
        click(w.CmdOk);
        EXPECT_EQ(messages().lastText(), r.message);
        EXPECT_EQ(messages().messages().last().icon, r.icon);
    }
    // No at the confirmation leaves everything as it was.
    w.dbc_Session->setEditText(QStringLiteral(" 2025 "));
    dates(from, to, to); // the session's last date is a valid start
    messages().answerNo();
    click(w.CmdOk);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Are You Sure to close the Current Session."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), 0);

    // Enter on the focused Ok presses it.
    messages().answerYes();
    // The window has to be active for the button to get the focus, and the key is meant for the
    // focused button.
    QApplication::setActiveWindow(&w);
    w.CmdOk->setFocus();
    testsupport::keyClick(w.CmdOk, Qt::Key_Return);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Congratulations, you have successfully close the Current Session"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Confirmed Message"));
    EXPECT_TRUE(main_.isEnabled());
    settleWindows();
    EXPECT_TRUE(window_.isNull());
    // A successful start closes the window without ending the program; only Cancel does that.
    EXPECT_EQ(ended_, 0);

    db::RecordSet s = conn().query(
        QStringLiteral("SELECT SessionID, SessionTitle, SessionFrom, SessionTo FROM SessionInfo "
                       "WHERE CurrentSession = 1"));
    ASSERT_EQ(s.recordCount(), 1);
    const qint64 id = s.integer(QStringLiteral("SessionID"));
    EXPECT_EQ(s.text(QStringLiteral("SessionTitle")), QStringLiteral("2025"));
    EXPECT_EQ(gCurrentSessionID, id);
    EXPECT_EQ(gSessionTo, to);
    db::RecordSet d =
        conn().query(QStringLiteral("SELECT DailyDate, CurrentDate, SessionId FROM DailyBalances"));
    // The start also opens the first working day: one row, dated with the chosen start date and
    // marked current. That date is 31-Dec-2025 here, which tells it apart from the session's first
    // date.
    ASSERT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.date(QStringLiteral("DailyDate")), to);
    EXPECT_EQ(d.integer(QStringLiteral("CurrentDate")), 1);
    EXPECT_EQ(d.integer(QStringLiteral("SessionId")), id);
    // The balance look-ups need every Detail account's opening row in the first session.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ?"), {id}),
        count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'")));
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ?"), {id}), 0);
}

TEST_F(SessionStartupTest, ExistingSessionsRefuseTheStart) {
    // Another workstation started a session while this window was open.
    conn().execute(
        QStringLiteral(
            "INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, CurrentSession) "
            "VALUES ('Other', ?, ?, 1)"),
        {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    // The window was opened on an empty table, so it has to look at the table again when Ok is
    // pressed.
    FrmSessionClosing& w = *window_;
    struct Case {
        QDate to;
        QString message;
    };
    // The stored session runs from 01-Jan-2026 to 31-Dec-2026. An end date on its first day is
    // refused as the same date, one a day earlier as a back date, and one a year past its end gets
    // through both checks and is refused later.
    const Case cases[] = {
        {QDate(2026, 1, 1), QStringLiteral("Sorry, same working Date Session already exist ...")},
        {QDate(2025, 12, 31), QStringLiteral("Sorry, back date Session Closing not allowed ...")},
        // Neither check fires, but the session that is current now refuses it.
        {QDate(2027, 12, 31), QStringLiteral("Sorry, same working Date Session already exist ...")},
    };
    w.dbc_Session->setEditText(QStringLiteral("Mine"));
    messages().answerYes(); // only the last case gets as far as the confirmation
    for (const Case& c : cases) {
        dates(QDate(2025, 1, 1), c.to, QDate(2025, 1, 1));
        click(w.CmdOk);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1 AND "
                                   "SessionTitle = 'Other'")),
              1);
    // The last refusal comes after the confirmation, so it must leave nothing half written: no
    // second session and no working day.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DailyBalances")), 0);
    EXPECT_FALSE(main_.isEnabled());
    EXPECT_FALSE(window_.isNull());
    // The first two cases must be refused without asking anything, and the third uses the answer
    // given above.
    EXPECT_EQ(messages().unansweredQuestions(), 0);

    // Cancel ends the program at once.
    click(w.CmdCancel);
    EXPECT_EQ(ended_, 1);
}

// The main window shows the start-up window as a window of its own, outside its area, and
// stays disabled behind it.
TEST_F(SessionStartupTest, MainWindowShowsItOnItsOwn) {
    // The fixture's own window and main window make way for the real main window, which opens the
    // start-up window itself.
    delete window_.data();
    ui::setMainWindow(nullptr);
    // ShowChildWindow is given only a name, so the windows have to be registered before it is
    // called.
    ledger::registerWindows();
    frm_Main main;
    QPointer<QWidget> w = main.ShowChildWindow(QStringLiteral("FrmSessionClosing"));
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    // Qt disables the children of a disabled widget unless they are windows, so being a window of
    // its own is what keeps this one usable.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(main.isEnabled());
    // Deleted while main still exists; the fixture's own pointer is already null, so TearDown has
    // no window left to delete.
    delete w.data();
}

} // namespace
