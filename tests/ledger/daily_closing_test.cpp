// The daily closing and its revert driven offscreen: the refusals, the day opened in advance,
// the inventory documents closed, and a database error taking the closing back.
#include "SessionFixture.h"
#include "WhileAsked.h"

#include "ledger/FrmDailyClosing.h"
#include "ledger/Posting.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateBox.h"

#include <QPointer>

#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Drives the two windows by mouse clicks with a plain widget as the main window. Each window is
// held in a QPointer, which turns null when the window is destroyed; that is how the tests tell a
// window that closed from one that stayed open.
class DailyClosingTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ui::setMainWindow(&main_);
    }
    void TearDown() override {
        // Deleting null does nothing, so a window that has already gone needs no test. Those still
        // open go first, while the main window and the session exist.
        delete closing_.data();
        delete revert_.data();
        // main_ is destroyed with the fixture, so it must not stay registered for the next test.
        ui::setMainWindow(nullptr);
        SessionTest::TearDown();
    }
    // Shows a new window and waits until it is exposed, so that clicks reach it. The assignment
    // deletes nothing: an earlier window must be gone by then. EXPECT is used because ASSERT needs
    // a function returning void.
    FrmDailyClosing& openClosing() {
        closing_ = new FrmDailyClosing();
        closing_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(closing_));
        return *closing_;
    }
    // Writes the day's row straight into the table, in session2, without going through a closing.
    void openDay(const QDate& day, int current = 1) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, ?, ?)"),
            {day, current, session2});
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    int days() { return count(QStringLiteral("SELECT COUNT(*) FROM DailyBalances")); }

    QWidget main_;
    QPointer<FrmDailyClosing> closing_;
    QPointer<FrmDailyClosingRevert> revert_;
};

TEST_F(DailyClosingTest, ClosingOpensTheNextDayAndClosesTheDocuments) {
    openDay(gDailyDate, 1);
    const qint64 open = addSalesDocument(session2);
    const qint64 unset = addSalesDocument(session1);
    // This document differs from the first in its session and in its NULL mark, and is expected to
    // keep the NULL when the first is closed.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET ReadOnly = NULL WHERE SalesID = ?"),
                   {unset});
    // Kept apart from gDailyDate, so that a closing that moved the working date would be noticed
    // below.
    const QDate today = gDailyDate;

    FrmDailyClosing& w = openClosing();
    EXPECT_EQ(w.windowTitle(),
              QString(21, QLatin1Char(' ')) + QStringLiteral("-  Daily Date Closing  -"));
    EXPECT_EQ(w.DTPDateFrom->date(), today);
    EXPECT_EQ(w.DTPDateTo->date(), today.addDays(1));
    EXPECT_FALSE(w.DTPDateTo->isEnabled());

    // A No has to leave the one day as it was and the window open, since the same window is
    // clicked again for the Yes.
    messages().answerNo();
    click(w.CmdOk);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are You Sure to close the Current Working Date."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Date Closing Confirmation"));
    EXPECT_EQ(days(), 1);

    messages().answerYes();
    click(w.CmdOk);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("Congratulations... You have Successfully Close the Current Working Date."));
    settleWindows();
    // From here on w refers to a window that no longer exists; only closing_ may be asked.
    EXPECT_TRUE(closing_.isNull());
    EXPECT_TRUE(main_.isEnabled());
    db::RecordSet rs = conn().query(
        QStringLiteral("SELECT CurrentDate, SessionId FROM DailyBalances WHERE DailyDate = ?"),
        {today.addDays(1)});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("CurrentDate")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("SessionId")), session2);
    // The earlier day keeps its mark; the program still works on the server's date.
    EXPECT_EQ(
        count(QStringLiteral("SELECT CurrentDate FROM DailyBalances WHERE DailyDate = ?"), {today}),
        1);
    EXPECT_EQ(gDailyDate, today);
    EXPECT_EQ(
        count(QStringLiteral("SELECT ReadOnly FROM data_SalesInfo WHERE SalesID = ?"), {open}), 1);
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral("SELECT ReadOnly FROM data_SalesInfo WHERE SalesID = ?"),
                            {unset})
                    .isNull());

    // Closing twice on the same day finds the day it opened.
    FrmDailyClosing& again = openClosing();
    // gDailyDate has not moved, so this window aims at the same next day, whose row the first
    // closing wrote. It refuses, stays open, and the count stays at 2.
    click(again.CmdOk);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry, Same Working Date already exist..."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_FALSE(closing_.isNull());
    EXPECT_EQ(days(), 2);
}

TEST_F(DailyClosingTest, LaterWorkingDateRefusesABackDateClosing) {
    // The table already holds a day later than the one this closing would open.
    openDay(gDailyDate.addDays(3));
    FrmDailyClosing& w = openClosing();
    click(w.CmdOk);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry, Back Date Closing not allowed ..."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(days(), 1);
    // No answer was set in this test, so a question asked before the refusal would be counted
    // here.
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

TEST_F(DailyClosingTest, DatabaseErrorTakesTheClosingBack) {
    const qint64 open = addSalesDocument(session2);
    // The settings load inside the closing fails.
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("DROP TABLE CompanyInfo"));
    FrmDailyClosing& w = openClosing();
    messages().answerYes();
    click(w.CmdOk);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    // The test opens no day itself, so a count of 1 would be the next day's row left behind by the
    // failed closing.
    EXPECT_EQ(days(), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT ReadOnly FROM data_SalesInfo WHERE SalesID = ?"), {open}), 0);
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_TRUE(w.CmdOk->isEnabled());
    EXPECT_TRUE(w.CmdCancel->isEnabled());
    // A transaction left open would take in whatever this connection writes next.
    EXPECT_FALSE(conn().inTransaction());
    settleWindows();
    EXPECT_FALSE(closing_.isNull());
}

// Another workstation opens the same day while this workstation's user reads the confirmation:
// the database refuses the repeated date and the user hears the usual refusal.
TEST_F(DailyClosingTest, DayOpenedMeanwhileElsewhereIsRefusedAsExisting) {
    const qint64 open = addSalesDocument(session2);
    testsupport::WhileAsked racing;
    // The row is written while the question is on screen, so it is there by the time the Yes leads
    // to the insert. The test's own connection plays the other workstation.
    racing.whileAsked = [&] { openDay(gDailyDate.addDays(1)); };
    ui::setMessageService(&racing);
    FrmDailyClosing& w = openClosing();
    click(w.CmdOk);
    // Set back before the first ASSERT, which may leave the test: racing is a local object and
    // must not stay registered once it is destroyed.
    ui::setMessageService(&messages());
    // The confirmation, then the refusal.
    ASSERT_EQ(racing.texts.size(), 2);
    EXPECT_EQ(racing.texts.last(), QStringLiteral("Sorry, Same Working Date already exist..."));
    // The one day is the other workstation's; the refused closing added none.
    EXPECT_EQ(days(), 1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT ReadOnly FROM data_SalesInfo WHERE SalesID = ?"), {open}), 0);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(DailyClosingTest, RevertTakesBackTheLastOpenedDayAndKeepsThePostings) {
    const QDate today = gDailyDate;
    openDay(today.addDays(-1), 0);
    // Today starts without the mark, so the 1 found on it at the end can only come from the
    // revert.
    openDay(today, 0);
    openDay(today.addDays(1), 1); // opened by today's closing
    const qint64 voucher = addVoucher(QStringLiteral("SV-1"), session2, today);
    ledger::AddVoucherDetail(conn(), voucher, 110001, -10, QStringLiteral("dr"), 0);
    ledger::AddVoucherDetail(conn(), voucher, 410001, 10, QStringLiteral("cr"), 0);

    revert_ = new FrmDailyClosingRevert();
    revert_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(revert_));
    FrmDailyClosingRevert& w = *revert_;
    EXPECT_EQ(w.windowTitle(),
              QString(19, QLatin1Char(' ')) + QStringLiteral("-  Revert Daily Closing  -"));
    // The dates run backwards here: from the last opened day to the one before it, which becomes
    // current again.
    EXPECT_EQ(w.DTPDateFrom->date(), today.addDays(1));
    EXPECT_EQ(w.DTPDateTo->date(), today);

    messages().answerYes();
    click(w.CmdOk);
    EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral(
                  "Congratulations... You have Successfully Revert the Current Working Date."));
    settleWindows();
    EXPECT_TRUE(revert_.isNull());
    // Three days less the one taken back.
    EXPECT_EQ(days(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DailyBalances WHERE DailyDate = ?"),
                    {today.addDays(1)}),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT CurrentDate FROM DailyBalances WHERE DailyDate = ?"), {today}),
        1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        2);
}

TEST_F(DailyClosingTest, RevertClosesItselfWithoutSessionOrWorkingDate) {
    const QString noDate =
        QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.");
    const QString noSession =
        QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.");
    for (const QString& expected : {noDate, noSession}) {
        // In this pass both the day and the session are missing and the session's message is
        // expected, so the session has to be looked for before the date.
        if (expected == noSession)
            conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        revert_ = new FrmDailyClosingRevert();
        revert_->show();
        settleWindows();
        EXPECT_EQ(messages().lastText(), expected);
        EXPECT_TRUE(revert_.isNull());
    }
    // One message from each window, none of them repeated.
    EXPECT_EQ(messages().messages().size(), 2);
}

} // namespace
