// The lab result entry window driven offscreen: a booking of the counter opened, its results
// typed and updated (the report time the server's, the booked amount kept, the previous results
// stored), a category loaded with its rate on every line, a category-only line, Go, and the
// back-date lock.
#include "Keyboard.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "ExpectedText.h"
#include "LabTestsSearch.h"
#include "PdfText.h"
#include "frame/Settings.h"
#include "lab/LabLookups.h"
#include "lab/PrintLabSheet.h"
#include "lab/frm_PatientsTestDetail.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kEntryPatient = 30;
constexpr qint64 kEntryDoctor = 9;
// kBloodCp is a category number; the others are test numbers. Hb, TLC and ESR belong to that
// category and Sugar to none, so loading the category gives three lines.
enum : qint64 { kBloodCp = 1, kSugarTest = 11, kHbTest = 12, kTlcTest = 13, kEsrTest = 14 };

// Each test starts from the same small laboratory: one patient, one doctor, one category and four
// tests, with no bookings. Bookings are written directly into the tables by booking(), as if
// another window had made them, and the window under test then reads them. Results are checked
// both in the widgets and in the stored rows, since a value can be right on screen and wrong in
// the table.
class ResultEntry : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so it has to be
        // asked for here before the connection is used.
        if (HasFatalFailure())
            return;
        day_ = testsupport::openWorkingDay(conn(), {.date = QDate::currentDate()});
        testsupport::grantRights(conn(), {QStringLiteral("mnuPatientTestsDetail")},
                                 testsupport::kAllRights);
        // Setting this global here gives every test the same start, also after a test that
        // switched it off.
        gModifyBackDateVouchers = true;
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                "VALUES (?, 210009, 'Dr. Saleem', 0, 0)"),
            {kEntryDoctor});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address) VALUES (?, 'Nadia Pervaiz', '34', 1, '', '0321', 'Gulberg')"),
            {kEntryPatient});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_TestCategoryInfo (TestCategoryID, TestCategoryCode, "
                "TestCategoryTitle, TestRate, Discontinue) VALUES (?, 1, 'Blood CP', 100, 0)"),
            {kBloodCp});
        // One statement serves all four tests. The bound values are number, code, title, category,
        // rate and normal range, in that order.
        const QString test = QStringLiteral(
            "INSERT INTO gen_TestsInfo (TestID, TestCode, TestTitle, TestCategoryID, "
            "TestRate, NormalValue, Discontinue) VALUES (?, ?, ?, ?, ?, ?, 0)");
        // The rates are chosen so that totals can be told apart: Sugar 150 alone, and Hb 0, TLC 20
        // and ESR 30 in the category, which add up to 50.
        owner().execute(test,
                        {kSugarTest, 1, QStringLiteral("Sugar"), 0, 150, QStringLiteral("70-110")});
        owner().execute(test,
                        {kHbTest, 2, QStringLiteral("Hb"), kBloodCp, 0, QStringLiteral("12-16")});
        owner().execute(
            test, {kTlcTest, 3, QStringLiteral("TLC"), kBloodCp, 20, QStringLiteral("4000-11000")});
        owner().execute(test,
                        {kEsrTest, 4, QStringLiteral("ESR"), kBloodCp, 30, QStringLiteral("0-20")});
    }
    // A booking as the counter makes it: lines with default results and no rates.
    qint64 booking(qint64 number, const QDateTime& at, double amount, const QList<qint64>& tests,
                   qint64 session = 0) {
        // The sample is taken 5 minutes after the booking time and the report is due 65 minutes
        // after it: a booking at 08:30 has its sample at 08:35 and its report at 09:35. Tests that
        // call UpdatePreviousTestResults must pass that sample time, not the booking time. A
        // session of 0 means the session of the working day.
        const qint64 id = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientTestsInfo (PatientTestVNo, PatientTestDate, SampleDate, "
                "PatientReportDate, SessionID, ShiftID, PatientID, PartyID, Amount, Remarks, "
                "RecNo, OPD) "
                "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 'booked', 5, 0)"),
            {number, at, at.addSecs(300), at.addSecs(3900), session ? session : day_.session,
             kEntryPatient, kEntryDoctor, amount},
            QStringLiteral("PatientTestID"));
        // An empty list leaves a booking with a header and no lines, which some tests need in
        // order to add lines of their own.
        for (qint64 t : tests)
            owner().execute(
                QStringLiteral(
                    "INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                    "VALUES (?, ?, 'pending')"),
                {id, t});
        return id;
    }
    static QString status(const DataForm& f) { return f.stb_Message->currentMessage(); }
    int lineRows(qint64 id) {
        return conn()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientTestsDetail WHERE PatientTestID = ?"),
                    {id})
            .toInt();
    }
    // The row is read again at each call, so a header fetched before a save does not show what the
    // save wrote.
    db::RecordSet header(qint64 id) {
        return conn().query(
            QStringLiteral("SELECT * FROM data_PatientTestsInfo WHERE PatientTestID = ?"), {id});
    }

    testsupport::WorkingDay day_;
};

// The whole way of a result is followed here: an older booking with a known result, a newer one
// opened and edited, one result typed in the grid and one set in the model, then Update. The
// stored header and lines are compared with what the counter had booked.
TEST_F(ResultEntry, ABookedEntryIsOpenedEditedAndUpdatedWithItsPreviousResults) {
    const QDateTime earlier = QDateTime(day_.date.addDays(-20), QTime(9, 0));
    // This booking has to exist before the newer one is saved, because its Sugar result is what
    // the save copies into the newer booking's line.
    const qint64 old = booking(1, earlier, 200, {kSugarTest}, 0);
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientTestsDetail SET PatientValue = '98' WHERE PatientTestID = ?"),
        {old});
    const QDateTime today(day_.date, QTime(8, 30));
    const qint64 id = booking(2, today, 500, {kSugarTest, kHbTest});

    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Tests Detail Information"));
    // With two bookings stored, the window opens on the last one.
    EXPECT_EQ(f->navigation().currentKey, id);
    EXPECT_EQ(status(*f), QStringLiteral("Record:2/2"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Nadia Pervaiz"));
    ASSERT_EQ(f->Grid->rows(), 3);
    // Rate-less lines leave the booked amount.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("500.00"));

    // The answer is set before Edit(), so that it is ready when a question comes up during the
    // call.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Who was booked, for which doctor and on what date is settled by the counter and stays locked
    // while results are entered. The sample date can still be changed.
    EXPECT_FALSE(f->txt_PatientID->isEnabled());
    EXPECT_FALSE(f->dbc_Accountof->isEnabled());
    EXPECT_FALSE(f->dtp_Date->isEnabled());
    EXPECT_TRUE(f->dtp_SampleDate->isEnabled());
    // Results are stored trimmed, at most the column's 50 characters. The first is typed as
    // the lab types it, in the grid's editor: the booked amount stays through it.
    const int value = f->Grid->lineModel()->column(QStringLiteral("PatientValue"));
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value));
    testsupport::keyClick(f->Grid, Qt::Key_5);
    ASSERT_TRUE(f->txt_Grid->isOpen());
    // The box is found through the keyboard focus, which it takes on opening. What is typed
    // replaces the old text: "pending" gives way to " 105 ", stored as 105.
    auto* result = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(result, nullptr);
    testsupport::keyClicks(result, QStringLiteral(" 105 "));
    testsupport::keyClick(result, Qt::Key_Return);
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("500.00"));
    // Going through the model passes by the editor's limit of 50 characters, so the save itself
    // must shorten the text. Two spaces and 60 nines must end as 50 nines: trimming comes first
    // and cutting second. Cut first, the 50 characters would hold the two spaces and only 48 nines
    // would be left.
    f->Grid->lineModel()->setValue(1, QStringLiteral("PatientValue"),
                                   QStringLiteral("  ") + QString(60, u'9'));
    // One button does several jobs: while browsing it starts a new entry, and in an edit or a new
    // entry it saves. A save that succeeds returns the form to browsing, which is why the mode is
    // checked next and the last message is printed if it is wrong.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();

    const db::RecordSet h = header(id);
    // The lines carry no rates, so a total worked out from them would be 0. The 500 agreed at the
    // counter must survive the save.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Amount")).toDouble(), 500);
    EXPECT_EQ(h.value(QStringLiteral("PatientTestVNo")).toInt(), 2);
    EXPECT_EQ(h.value(QStringLiteral("RecNo")).toInt(), 5); // the counter's columns stay
    // The report time is the server's time of the update.
    const QDateTime reported = db::toDateTime(h.value(QStringLiteral("PatientReportDate")));
    // The booking had set the report time to 09:35. Two minutes either way allow for a slow run
    // and for a small difference between the two clocks.
    EXPECT_LE(qAbs(reported.secsTo(QDateTime::currentDateTime())), 120);
    const db::RecordSet sugar = conn().query(
        QStringLiteral(
            "SELECT * FROM data_PatientTestsDetail WHERE PatientTestID = ? AND TestID = ?"),
        {id, kSugarTest});
    EXPECT_EQ(sugar.text(QStringLiteral("PatientValue")), QStringLiteral("105"));
    EXPECT_DOUBLE_EQ(sugar.value(QStringLiteral("TestRate")).toDouble(), 0);
    EXPECT_EQ(sugar.text(QStringLiteral("PatientValue2")), QStringLiteral("98"));
    EXPECT_FALSE(sugar.text(QStringLiteral("Head2")).isEmpty());
    // The older booking held Sugar only. Previous results are matched test by test, so the Hb line
    // keeps NULL here.
    EXPECT_TRUE(
        conn()
            .scalar(QStringLiteral(
                        "SELECT PatientValue2 FROM data_PatientTestsDetail WHERE PatientTestID = ? "
                        "AND TestID = ?"),
                    {id, kHbTest})
            .isNull());
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT PatientValue FROM data_PatientTestsDetail WHERE PatientTestID = ? "
                        "AND TestID = ?"),
                    {id, kHbTest})
            .toString(),
        QString(50, u'9'));
}

// A result typed in the entry row for a test the booking holds goes into the booked line; a test
// it does not hold is a line of its own.
TEST_F(ResultEntry, AResultTypedForABookedTestFillsItsLine) {
    // The two lines start with "pending", which makes it visible which of them a typed result has
    // replaced.
    const qint64 id = booking(2, QDateTime(day_.date, QTime(8, 30)), 0, {kSugarTest, kHbTest});
    auto* f = openWindow<frm_PatientsTestDetail>();
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Fills the entry row as a user does: choose the test, type the result, press Add. Selecting
    // the old text first makes the typed result replace what a former entry may have left in the
    // box.
    const auto enter = [f](qint64 test, const QString& result) {
        f->dbc_Tests->setBoundText(QString::number(test));
        f->txt_PatientValue->selectAll();
        testsupport::keyClicks(f->txt_PatientValue, result);
        QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    };
    enter(kHbTest, QStringLiteral("13.5"));
    // Still two lines and the caption row: the result went into the Hb line and no second Hb line
    // was added.
    ASSERT_EQ(f->Grid->rows(), 3);
    const frame::LineModel* lines = f->Grid->lineModel();
    // The line is looked up by its test number, so the check does not depend on the order in which
    // the lines were loaded. The index must not be negative before it is used.
    const int hb = lines->find(QStringLiteral("TestID"), kHbTest);
    ASSERT_GE(hb, 0);
    EXPECT_EQ(lines->value(hb, QStringLiteral("PatientValue")).toString(), QStringLiteral("13.5"));
    EXPECT_EQ(lines
                  ->value(lines->find(QStringLiteral("TestID"), kSugarTest),
                          QStringLiteral("PatientValue"))
                  .toString(),
              QStringLiteral("pending"));
    // Adding clears the chosen test, so a second press cannot repeat the entry by accident.
    EXPECT_FALSE(f->dbc_Tests->hasChoice());
    enter(kTlcTest, QStringLiteral("5000"));
    EXPECT_EQ(f->Grid->rows(), 4);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const auto stored = [&](qint64 test) {
        return conn()
            .scalar(QStringLiteral("SELECT PatientValue FROM data_PatientTestsDetail WHERE "
                                   "PatientTestID = ? AND TestID = ?"),
                    {id, test})
            .toString();
    };
    EXPECT_EQ(stored(kHbTest), QStringLiteral("13.5"));
    EXPECT_EQ(stored(kTlcTest), QStringLiteral("5000"));
    // Sugar, Hb and the added TLC. More rows would mean that the save had left old lines beside
    // the new ones.
    EXPECT_EQ(lineRows(id), 3);
}

TEST_F(ResultEntry, ALoadedCategoryCarriesItsRateOnEveryLineAndACategoryAloneSaves) {
    // Number 4 is taken, so the new entry is offered 5, and the default remarks are built from
    // that number.
    booking(4, QDateTime(day_.date, QTime(8, 0)), 0, {kSugarTest});
    auto* f = openWindow<frm_PatientsTestDetail>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("5"));
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("Patient Lab Test V.No. 5"));
    EXPECT_TRUE(f->txt_PatientID->isEnabled());
    f->txt_PatientID->setFocus();
    // The number is typed key by key and the patient's name follows without Enter being pressed.
    testsupport::keyClicks(f->txt_PatientID, QString::number(kEntryPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Nadia Pervaiz"));
    f->dbc_Accountof->setBoundText(QString::number(kEntryDoctor));

    // The category chosen by the user gives its rate; Load adds its three tests.
    f->dbc_TestCategories->setFocus();
    f->dbc_TestCategories->setBoundText(QString::number(kBloodCp));
    EXPECT_EQ(f->txt_CategoryRate->text(), QStringLiteral("100"));
    QTest::mouseClick(f->Cmd_TestAdd, Qt::LeftButton);
    ASSERT_EQ(f->Grid->rows(), 4);
    // The category rate counts on each of its lines: 3 x 100 for the category and 0 + 20 + 30 for
    // the tests make 350.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("350"));
    // The category alone as a line: its rate once more.
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    EXPECT_EQ(f->Grid->rows(), 5);
    // The category chosen above is still in the entry row with no test beside it. It becomes a
    // line with its rate of 100, and 350 becomes 450.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("450"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // After the save the window stands on the new booking, so its key can be taken from the
    // navigation.
    const qint64 id = f->navigation().currentKey;
    EXPECT_DOUBLE_EQ(header(id).value(QStringLiteral("Amount")).toDouble(), 450);
    EXPECT_EQ(header(id).value(QStringLiteral("LoginID")).toInt(), 1);
    // A line for a category alone is stored with NULL as its test, not with 0. Queries that look
    // for such lines depend on that.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientTestsDetail WHERE PatientTestID = ? "
                        "AND TestID IS NULL AND TestCategoryID = ?"),
                    {id, kBloodCp})
            .toInt(),
        1);
}

// Two limits are tested together: the number typed for Go is searched in the current session only,
// and a booking dated before today cannot be changed when back-dated vouchers are not allowed.
TEST_F(ResultEntry, GoLooksWithinTheSessionAndYesterdaysBookingIsLocked) {
    const qint64 other = testsupport::addSession(conn(), QStringLiteral("Old"), QDate(2000, 1, 1),
                                                 QDate(2000, 12, 31), false);
    booking(7, QDateTime(QDate(2000, 5, 1), QTime(9, 0)), 0, {kSugarTest}, other);
    const qint64 yesterday =
        booking(3, QDateTime(day_.date.addDays(-1), QTime(9, 0)), 0, {kSugarTest});
    // Switched off before the window opens, so the first booking shown already has its Edit and
    // Delete buttons judged by it.
    gModifyBackDateVouchers = false;
    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_EQ(f->navigation().currentKey, yesterday);
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // An empty box and 0 are refused as numbers. Number 7 is a proper number and is in the table,
    // but it belongs to the session of the year 2000, so it counts as not found.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "Invalid Voucher No..."},
                 {"0", "Invalid Voucher No..."},
                 {"7", "Sorry.. Voucher No Not Found..."}};
    for (const auto& c : cases) {
        f->txt_VNo->setText(QString::fromLatin1(c.typed));
        // Without this, a click that shows nothing would pass on the message left by the case
        // before.
        messages().clear();
        QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.typed;
    }
}

// The in-grid result box is taken through its life: when it may open, what it starts with, how
// Esc, Enter, Up and Down leave it, and what happens at the first and the last line. The steps
// build on each other, since each leaves the grid where the next one starts.
TEST_F(ResultEntry, TheGridEditorStoresMovesAndRefusesANegativeNumber) {
    booking(2, QDateTime(day_.date, QTime(8, 30)), 0, {kSugarTest, kHbTest});
    auto* f = openWindow<frm_PatientsTestDetail>();
    const int value = f->Grid->lineModel()->column(QStringLiteral("PatientValue"));
    // Asked for anew at each use, because the focus moves between the box, the grid and the
    // buttons. It gives null when something other than a line edit has the focus.
    const auto editor = [f]() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    // Browsing: no editor.
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value));
    testsupport::keyClick(f->Grid, Qt::Key_5);
    // The same key on the same cell opens the box once the form is in edit mode, so the mode alone
    // decides here.
    EXPECT_FALSE(f->txt_Grid->isOpen());

    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Another column opens nothing; a key on the result opens its box, the key not typed.
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value + 1));
    testsupport::keyClick(f->Grid, Qt::Key_5);
    EXPECT_FALSE(f->txt_Grid->isOpen());
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value));
    testsupport::keyClick(f->Grid, Qt::Key_5);
    ASSERT_TRUE(f->txt_Grid->isOpen());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->objectName(), QStringLiteral("txt_Grid"));
    // The old result is shown whole: the 5 that opened the box has not been added to it.
    EXPECT_EQ(editor()->text(), QStringLiteral("pending"));
    EXPECT_EQ(editor()->maxLength(), 50);
    // Esc keeps the old value.
    testsupport::keyClicks(editor(), QStringLiteral("77"));
    testsupport::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(f->txt_Grid->isOpen());
    EXPECT_EQ(f->Grid->lineModel()->value(0, QStringLiteral("PatientValue")).toString(),
              QStringLiteral("pending"));
    // A negative number becomes 0; a text that begins with no number stays; Enter stores and
    // opens the next line.
    ASSERT_TRUE(f->txt_Grid->openAt(f->Grid->model()->index(0, value)));
    testsupport::keyClicks(editor(), QStringLiteral("-5"));
    // The change to 0 happens in the box while typing, before Enter stores anything.
    EXPECT_EQ(editor()->text(), QStringLiteral("0"));
    testsupport::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(f->Grid->lineModel()->value(0, QStringLiteral("PatientValue")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(f->Grid->currentIndex().row(), 1);
    ASSERT_TRUE(f->txt_Grid->isOpen());
    testsupport::keyClicks(editor(), QStringLiteral("nil-5"));
    EXPECT_EQ(editor()->text(), QStringLiteral("nil-5"));
    // Up goes back to the first line; Up there hands the focus to Update.
    testsupport::keyClick(editor(), Qt::Key_Up);
    // Up stores the line it leaves just as Enter does. Only Esc gives the typed text up.
    EXPECT_EQ(f->Grid->lineModel()->value(1, QStringLiteral("PatientValue")).toString(),
              QStringLiteral("nil-5"));
    ASSERT_TRUE(f->txt_Grid->isOpen());
    testsupport::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    // Down on the last line stores it and hands the focus to Update.
    ASSERT_TRUE(f->txt_Grid->openAt(f->Grid->model()->index(1, value)));
    // Typed over "nil-5", which Up had stored in this line a moment ago.
    testsupport::keyClicks(editor(), QStringLiteral("13.5"));
    testsupport::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(f->Grid->lineModel()->value(1, QStringLiteral("PatientValue")).toString(),
              QStringLiteral("13.5"));
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The test number is enough to find the row, as this test makes a single booking.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                              "SELECT PatientValue FROM data_PatientTestsDetail WHERE TestID = ?"),
                          {kHbTest})
                  .toString(),
              QStringLiteral("13.5"));
}

TEST_F(ResultEntry, CancelShowsTheStoredLinesAndAnEditRightAloneCannotUpdate) {
    booking(2, QDateTime(day_.date, QTime(8, 30)), 0, {kSugarTest});
    // SetUp has granted all rights on this menu item. They are narrowed to EDIT before the window
    // is opened, so it starts with the smaller set.
    testsupport::grantRights(conn(), {QStringLiteral("mnuPatientTestsDetail")},
                             QStringLiteral("EDIT"));
    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_FALSE(f->cmd_New->isEnabled()); // Update needs ADD NEW as well
    // A line can be added on screen even though this user cannot save it. It gives the Cancel
    // below something to discard.
    f->dbc_Tests->setBoundText(QString::number(kHbTest));
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    EXPECT_EQ(f->Grid->rows(), 3);
    messages().answerYes();
    // During an edit, Close() cancels the entry after a question and leaves the window open.
    f->Close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    // The caption row and the one stored line: the Hb line added above is gone.
    ASSERT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(f->Grid->lineModel()->value(0, QStringLiteral("PatientValue")).toString(),
              QStringLiteral("pending"));
    // Browsing, the line buttons add nothing.
    EXPECT_FALSE(f->cmd_AddEntry->isEnabled());
    EXPECT_FALSE(f->Cmd_TestAdd->isEnabled());
}

// The category chosen stays chosen past a Cancel and into the next entry, without its rate: Load
// then adds its tests with an empty category rate. While browsing the grid takes the entry row's
// place.
TEST_F(ResultEntry, TheCategoryStaysChosenIntoTheNextEntryWithoutItsRate) {
    booking(4, QDateTime(day_.date, QTime(8, 0)), 0, {kSugarTest});
    auto* f = openWindow<frm_PatientsTestDetail>();
    // The layout settles only when the pending events have run. Positions measured before that
    // would be the old ones.
    QCoreApplication::processEvents();
    // Measured against the window, not the grid's own parent, so that it can be compared with the
    // position of the category box, whatever containers lie between.
    const int browsingTop = f->Grid->mapTo(f, QPoint()).y();
    EXPECT_FALSE(f->dbc_TestCategories->isVisible());
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    QCoreApplication::processEvents();
    // In a new entry the category box stands where the top of the grid was, or lower: the entry
    // row uses space that the grid gives back.
    EXPECT_GE(f->dbc_TestCategories->mapTo(f, QPoint()).y(), browsingTop);
    f->dbc_TestCategories->setFocus();
    f->dbc_TestCategories->setBoundText(QString::number(kBloodCp));
    ASSERT_EQ(f->txt_CategoryRate->text(), QStringLiteral("100"));
    messages().answerYes();
    f->Close();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    QCoreApplication::processEvents();
    // After the Cancel the grid has moved up again to exactly where it was.
    EXPECT_EQ(f->Grid->mapTo(f, QPoint()).y(), browsingTop);

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->dbc_TestCategories->currentText(), QStringLiteral("Blood CP"));
    // Emptied so that the next check sees only what Load itself reports, which must be nothing,
    // even with the category rate empty.
    messages().clear();
    QTest::mouseClick(f->Cmd_TestAdd, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    ASSERT_EQ(f->Grid->rows(), 4);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(f->Grid->lineModel()->value(line, QStringLiteral("CategoryRate")).toDouble(), 0);
    // The category adds 0 to each line, leaving the tests' own rates: 0 + 20 + 30 = 50, where the
    // same load with the rate of 100 would give 350.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("50"));
}

TEST_F(ResultEntry, TheChecksOfANewEntryStopInTheirOrder) {
    // This patient exists but has a single space as phone number. The check must treat that as no
    // number at all.
    constexpr qint64 kNoPhone = 31;
    owner().execute(
        QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, "
            "Address) VALUES (?, 'Bilal Khan', '50', 0, '', ' ', 'Model Town')"),
        {kNoPhone});
    auto* f = openWindow<frm_PatientsTestDetail>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    // Enter in the MR # box: to the name while nobody is chosen, else to the doctor.
    f->txt_PatientID->setFocus();
    // No patient has number 99, so no name is found and Enter leads to the name box. The age box
    // then shows 1.
    testsupport::keyClicks(f->txt_PatientID, QStringLiteral("99"));
    testsupport::keyClick(f->txt_PatientID, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Patient);
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    // Each row has one fault and is right in all that is checked before it. The rows stand in the
    // order of the checks: patient number, name, phone, doctor, lines. A null focus means that the
    // place of the cursor after that message is not tested.
    const struct {
        qint64 patient;
        bool doctor;
        bool line;
        const char* message;
        QWidget* focus;
    } cases[] = {
        {0, true, true, "Invalid or Missing Patient ID", f->txt_PatientID},
        {99, true, true, "Patient Name is missing...", f->dbc_Patient},
        {kNoPhone, true, true, "Invalid or Missing Phone No", nullptr},
        {kEntryPatient, false, true, "On Account of ( Doctor Name ) is missing...",
         f->dbc_Accountof},
        {kEntryPatient, true, false, "Sorry, Patient Test Report Detai is missing....",
         f->dbc_TestCategories},
    };
    // All cases run in one window that stays in the same new entry, so each case must set the
    // patient, the doctor and the lines itself instead of relying on an empty form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f->txt_PatientID->setFocus();
        f->txt_PatientID->selectAll();
        testsupport::keyClicks(f->txt_PatientID,
                               c.patient ? QString::number(c.patient) : QStringLiteral(" "));
        if (c.patient == kEntryPatient) {
            testsupport::keyClick(f->txt_PatientID, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f->dbc_Accountof);
        }
        if (c.doctor)
            f->dbc_Accountof->setBoundText(QString::number(kEntryDoctor));
        else
            f->dbc_Accountof->clearChoice();
        // Removes the line added by the case before; otherwise the last case would find one and
        // the missing lines would go unnoticed.
        f->Grid->lineModel()->clear();
        if (c.line) {
            f->dbc_Tests->setBoundText(QString::number(kSugarTest));
            QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
        }
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message));
        // A refused save leaves the form in the new entry, so the user can correct it and press
        // the button again.
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        }
    }
    // None of the five refusals may leave a header behind.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo")).toInt(),
              0);
}

// Two clashes with another workstation are played through: a voucher number taken while the entry
// is being typed, and a booking deleted while it is being edited. The other workstation is played
// by direct writes to the tables, which the open window is not told about.
TEST_F(ResultEntry, TheNumberIsTakenAtSaveAndABookingDeletedElsewhereIsNotWrittenAgain) {
    booking(4, QDateTime(day_.date, QTime(8, 0)), 0, {kSugarTest});
    auto* f = openWindow<frm_PatientsTestDetail>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("5"));
    f->txt_PatientID->setFocus();
    testsupport::keyClicks(f->txt_PatientID, QString::number(kEntryPatient));
    f->dbc_Accountof->setBoundText(QString::number(kEntryDoctor));
    f->dbc_Tests->setBoundText(QString::number(kHbTest));
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    // The counter books number 5 meanwhile: this entry becomes 6, its remarks with it.
    booking(5, QDateTime(day_.date, QTime(8, 10)), 0, {kSugarTest});
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = f->navigation().currentKey;
    // The 5 shown on screen was only a proposal. At the save the highest stored number is 5, so
    // the entry gets 6.
    EXPECT_EQ(header(id).value(QStringLiteral("PatientTestVNo")).toInt(), 6);
    EXPECT_EQ(header(id).text(QStringLiteral("Remarks")),
              QStringLiteral("Patient Lab Test V.No. 6"));

    // Deleted at another workstation while being edited: nothing is written again.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // The lines go before their header, so there is no moment at which lines refer to a booking
    // that is gone.
    owner().execute(QStringLiteral("DELETE FROM data_PatientTestsDetail WHERE PatientTestID = ?"),
                    {id});
    owner().execute(QStringLiteral("DELETE FROM data_PatientTestsInfo WHERE PatientTestID = ?"),
                    {id});
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    // The save may not fall back to inserting: the header has to stay deleted, and the lines still
    // on screen may not be stored without it.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM data_PatientTestsInfo WHERE PatientTestID = ?"),
                          {id})
                  .toInt(),
              0);
    EXPECT_EQ(lineRows(id), 0);
}

TEST_F(ResultEntry, SearchListsTheBookingsAndTheChoiceIsShownAtTheNextActivation) {
    const qint64 first = booking(1, QDateTime(day_.date, QTime(8, 0)), 0, {kSugarTest});
    booking(2, QDateTime(day_.date, QTime(9, 0)), 0, {kHbTest});
    auto* f = openWindow<frm_PatientsTestDetail>();
    // The captions stand in a row 1.3 times the usual height and wrap their words.
    QHeaderView* captions = f->Grid->horizontalHeader();
    // The height is a whole number of pixels while 1.3 times the hint need not be, hence the
    // tolerance of 1.
    EXPECT_NEAR(captions->height(), captions->sizeHint().height() * 1.3, 1);
    EXPECT_TRUE(captions->defaultAlignment() & Qt::TextWordWrap);

    search::frm_SearchWindowPatients* w = openLabTestsList(f->cmd_Search);
    ASSERT_NE(w, nullptr);
    // The entry window is disabled while the list is open, and is enabled again once a choice has
    // been made.
    EXPECT_FALSE(f->isEnabled());
    auto* list = w->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
    ASSERT_EQ(list->rows(), 3);
    // textMatrix() counts the caption row as 0, so row 2 is the second booking listed. item()
    // below counts from the first booking, so its row 1 is that same booking. Using one count for
    // both would click the wrong line.
    EXPECT_EQ(list->textMatrix(2, 1), QStringLiteral("1")); // the newest first
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1, 2)).center());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f->isEnabled());
    // The choice is not loaded at the click itself but when the window becomes active again. The
    // key is therefore compared only after this step.
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(f->navigation().currentKey, first);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
}

TEST_F(ResultEntry, TheWindowClosesWithoutASessionOrAParty) {
    owner().execute(QStringLiteral("DELETE FROM gen_PartiesInfo"));
    // A guarded pointer turns null if the window is destroyed while closing. The later delete is
    // right in both cases, since deleting null does nothing. The window is made directly here
    // because it is expected to close by itself instead of staying open.
    QPointer<frm_PatientsTestDetail> f = new frm_PatientsTestDetail();
    f->show();
    EXPECT_TRUE(testsupport::closedItself(f));
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No Account No is  Defined. Please First Make At least One Account."));
    delete f.data();
    // The parties deleted above are still gone, yet the second window complains about the session:
    // the session is checked before the parties.
    owner().execute(QStringLiteral("DELETE FROM DailyBalances"));
    owner().execute(QStringLiteral("DELETE FROM SessionInfo"));
    messages().clear();
    f = new frm_PatientsTestDetail();
    f->show();
    EXPECT_TRUE(testsupport::closedItself(f));
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session."));
    delete f.data();
}

// ---- the lab sheet
// ---------------------------------------------------------------------------------

TEST_F(ResultEntry, TheStyleTablesOfBothWindows) {
    // These globals are the source of the texts on the sheet. The first four come back as its
    // parameters, and the prefix goes into the composite numbers.
    gCompanyName = QStringLiteral("City Hospital");
    gLetterHeadFooter = QStringLiteral("Main Road");
    gReportValid = QStringLiteral("Not valid for court");
    gReportSign = QStringLiteral("Pathologist");
    gCompanyPrefix = QStringLiteral("KLV");
    using V = PrintLabSheet::Variant;
    // The order is fixed: company, validity note, footer, signature. Hide Heading blanks the
    // company and the footer, the parts a printed letterhead already has, and leaves the other
    // two.
    const QVariantList heading{"City Hospital", "Not valid for court", "Main Road", "Pathologist"};
    const QVariantList hidden{"", "Not valid for court", "", "Pathologist"};
    const QVariantList cleared{"", "", "", ""};
    const QVariantList clearedSigned{"", "", "", "Pathologist"};
    // A position means different sheets in the two windows: position 2 is TestMainReportB for
    // result entry and LabReportC for booking. LabReportE serves two styles in each window, told
    // apart by a fourth parameter of 0 or 1, which moves the signature to fifth place. Inserting a
    // style in the middle shifts every position after it.
    const struct {
        V variant;
        int position;
        const char* item;
        const char* layout;
        bool composite;
        QVariantList fields;       // Hide Heading off
        QVariantList fieldsHidden; // Hide Heading on
    } cases[] = {
        {V::ResultEntry, 0, "Report A", "LabReportA", false, heading, hidden},
        {V::ResultEntry, 1, "Report B", "LabReportB", false, heading, hidden},
        {V::ResultEntry, 2, "Report C", "TestMainReportB", true, cleared, cleared},
        {V::ResultEntry, 3, "Report D", "TestMainReportB1", true, clearedSigned, clearedSigned},
        {V::ResultEntry, 4, "Report E", "TestMainReportB2", true, clearedSigned, clearedSigned},
        {V::ResultEntry, 5, "Report F", "LabReportC", false, heading, hidden},
        {V::ResultEntry, 6, "Report G", "LabReportD", false, heading, hidden},
        {V::ResultEntry,
         7,
         "Report H",
         "LabReportE",
         false,
         {"City Hospital", "Not valid for court", "Main Road", 0, "Pathologist"},
         {"", "Not valid for court", "", 0, "Pathologist"}},
        {V::ResultEntry,
         8,
         "Report I",
         "LabReportE",
         false,
         {"City Hospital", "Not valid for court", "Main Road", 1, "Pathologist"},
         {"", "Not valid for court", "", 1, "Pathologist"}},
        {V::Booking, 0, "Report A", "LabReportA", false, heading, hidden},
        {V::Booking, 1, "Report B", "LabReportB", false, heading, hidden},
        {V::Booking, 2, "Report C", "LabReportC", true, cleared, cleared},
        {V::Booking, 3, "Report D", "LabReportC", true, heading, hidden},
        {V::Booking, 4, "Report E", "LabReportD", false, heading, hidden},
        {V::Booking,
         5,
         "Report F",
         "LabReportE",
         false,
         {"City Hospital", "Not valid for court", "Main Road", 0, "Pathologist"},
         {"", "Not valid for court", "", 0, "Pathologist"}},
        {V::Booking,
         6,
         "Report G",
         "LabReportE",
         false,
         {"City Hospital", "Not valid for court", "Main Road", 1, "Pathologist"},
         {"", "Not valid for court", "", 1, "Pathologist"}},
    };
    // The table above has 9 and 7 rows for the two windows. A style added to the program without a
    // row here makes these counts differ.
    EXPECT_EQ(PrintLabSheet::styles(V::ResultEntry).size(), 9);
    EXPECT_EQ(PrintLabSheet::styles(V::Booking).size(), 7);
    const qint64 id = booking(125, QDateTime(day_.date, QTime(8, 0)), 0, {kSugarTest});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant == V::Booking ? "booking " : "result entry ") + c.item);
        const PrintLabSheet::Style s = PrintLabSheet::styles(c.variant).at(c.position);
        EXPECT_EQ(s.item, QString::fromLatin1(c.item));
        EXPECT_EQ(s.layout, QString::fromLatin1(c.layout));
        // Styles with cleared fields must give the same parameters both times; for the others the
        // switch empties the company and the footer.
        for (bool hide : {false, true}) {
            const report::PrintJob job =
                PrintLabSheet(c.variant, {.patientTestID = id,
                                          .style = c.position,
                                          .reportDate = QDateTime(QDate(2024, 3, 1), QTime(10, 0)),
                                          .hideHeading = hide})
                    .job();
            EXPECT_EQ(job.parameters, hide ? c.fieldsHidden : c.fields);
            EXPECT_EQ(job.title, QStringLiteral("Patient Lab Test Report"));
            const db::RecordSet rows = conn().query(job.sql, job.params);
            ASSERT_FALSE(rows.eof());
            // The year in a composite number comes from the report date of the request. The
            // booking is of today, yet the number reads 125-KLV-2024 because the request says 1
            // March 2024.
            EXPECT_EQ(rows.text(QStringLiteral("VNo")),
                      c.composite ? QStringLiteral("125-KLV-2024") : QStringLiteral("125"));
            EXPECT_EQ(rows.text(QStringLiteral("PTID")),
                      c.composite ? QStringLiteral("30-KLV-2024") : QString::number(kEntryPatient));
        }
    }
}

TEST_F(ResultEntry, TheSheetsRecordSources) {
    const qint64 old = booking(1, QDateTime(day_.date.addDays(-3), QTime(9, 0)), 0, {kSugarTest});
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientTestsDetail SET PatientValue = '98' WHERE PatientTestID = ?"),
        {old});
    owner().execute(
        QStringLiteral(
            "UPDATE gen_TestsInfo SET Notes = 'Fasting', InUnits = 'mg/dl' WHERE TestID = ?"),
        {kSugarTest});
    owner().execute(
        QStringLiteral(
            "UPDATE gen_TestCategoryInfo SET Remarks = 'HAEMATOLOGY' WHERE TestCategoryID = ?"),
        {kBloodCp});
    // Made without lines, since booking() can give a line neither a category nor rates. Both kinds
    // are needed here: Hb as part of Blood CP, and Sugar on its own.
    const qint64 id = booking(2, QDateTime(day_.date, QTime(8, 0)), 0, {});
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID, CategoryRate, "
            "TestID, "
            "TestRate, PatientValue) VALUES (?, ?, 100, ?, 0, '13'), (?, NULL, 0, ?, 150, '101')"),
        {id, kBloodCp, kHbTest, id, kSugarTest});
    // The time is the booking's sample time, 08:00 plus 5 minutes. The window does this step when
    // it saves; here it must be done by hand, or the sheet would have no previous results to show
    // or hide.
    UpdatePreviousTestResults(id, kEntryPatient, QDateTime(day_.date, QTime(8, 5)));
    using V = PrintLabSheet::Variant;
    const QDateTime reported(QDate(2025, 1, 2), QTime(14, 30));
    // The switch for previous results and the room are changed together, so two runs cover both.
    // The quotes in the room's name must come through the query unharmed.
    for (bool hidePrevious : {false, true}) {
        SCOPED_TRACE(hidePrevious);
        const PrintLabSheet::Request request{.patientTestID = id,
                                             .style = 0,
                                             .reportDate = reported,
                                             .room = hidePrevious ? QStringLiteral("Ward 'B'")
                                                                  : QString(),
                                             .hidePrevious = hidePrevious};
        const report::PrintJob main = PrintLabSheet(V::ResultEntry, request).job();
        db::RecordSet rows = conn().query(main.sql, main.params);
        ASSERT_EQ(rows.recordCount(), 2);
        EXPECT_EQ(rows.fieldCount(), 35);
        // The single test first: no category of the line, its own category's heading.
        EXPECT_EQ(rows.text(QStringLiteral("TestTitle")), QStringLiteral("Sugar"));
        // Stored as NULL and read as 0, which is how the sheet tells a single test from one
        // printed under a category.
        EXPECT_EQ(rows.value(QStringLiteral("TestCategoryID")).toInt(), 0);
        EXPECT_EQ(rows.text(QStringLiteral("DetailRemarks")), QStringLiteral("Fasting"));
        EXPECT_EQ(rows.text(QStringLiteral("PatientValue2")),
                  hidePrevious ? QString() : QStringLiteral("98"));
        EXPECT_EQ(rows.text(QStringLiteral("Head2")).isEmpty(), hidePrevious);
        // The first heading is taken from the report date of the request, not from the time stored
        // with the booking.
        EXPECT_EQ(rows.text(QStringLiteral("Head1")), QStringLiteral("02-Jan-2025 02:30 PM"));
        EXPECT_EQ(rows.text(QStringLiteral("Address")), hidePrevious
                                                            ? QStringLiteral("Gulberg # [Ward 'B']")
                                                            : QStringLiteral("Gulberg"));
        // The patient has a phone number on file, but the result entry sheet returns this field
        // empty.
        EXPECT_EQ(rows.text(QStringLiteral("PhoneNo")), QString());
        rows.moveNext();
        EXPECT_EQ(rows.text(QStringLiteral("GroupHeading")), QStringLiteral("HAEMATOLOGY"));
        EXPECT_EQ(rows.text(QStringLiteral("CategoryTitle")), QStringLiteral("Blood CP"));
        // Hb has no notes, and a single dot takes their place.
        EXPECT_EQ(rows.text(QStringLiteral("DetailRemarks")), QStringLiteral("."));
        EXPECT_EQ(rows.value(QStringLiteral("TestCategoryID")).toInt(), kBloodCp);
        // The main query and the subreport each return the two lines, with different columns.
        // Hiding the previous results has to work in both.
        ASSERT_EQ(main.subreports.size(), 1);
        EXPECT_EQ(main.subreports[0].name, QStringLiteral("rpt_TestA.rpt"));
        db::RecordSet lines = conn().query(main.subreports[0].sql, main.subreports[0].params);
        EXPECT_EQ(lines.recordCount(), 2);
        EXPECT_EQ(lines.fieldCount(), 15);
        EXPECT_EQ(lines.text(QStringLiteral("PatientValue2")),
                  hidePrevious ? QString() : QStringLiteral("98"));

        // The booking window builds its sheet the other way round: one row for the booking, with
        // the lines coming from the subreport alone.
        const report::PrintJob counter = PrintLabSheet(V::Booking, request).job();
        rows = conn().query(counter.sql, counter.params);
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.fieldCount(), 20);
        lines = conn().query(counter.subreports[0].sql, counter.subreports[0].params);
        EXPECT_EQ(lines.recordCount(), 2);
        EXPECT_EQ(lines.fieldCount(), 14);
        EXPECT_EQ(lines.text(QStringLiteral("Head2")).isEmpty(), hidePrevious);
    }
    // Without a company row, and with two, the booking prints once per line.
    owner().execute(QStringLiteral("DELETE FROM CompanyInfo"));
    const report::PrintJob bare =
        PrintLabSheet(V::ResultEntry, {.patientTestID = id, .reportDate = reported}).job();
    EXPECT_EQ(conn().query(bare.sql, bare.params).recordCount(), 2);
    owner().execute(QStringLiteral("INSERT INTO CompanyInfo (CompanyName) VALUES ('A'), ('B')"));
    // The same job is run again after the company rows have changed. Two companies must not double
    // the two lines.
    EXPECT_EQ(conn().query(bare.sql, bare.params).recordCount(), 2);
    // A booking without lines: no row for result entry, its header for the booking window; a
    // missing patient and doctor still give the booking window its row.
    const qint64 empty = booking(3, QDateTime(day_.date, QTime(9, 0)), 0, {});
    // Number 999 exists neither as a patient nor as a party, so a join that demands a match would
    // lose the row checked at the end.
    owner().execute(
        QStringLiteral("UPDATE data_PatientTestsInfo SET PatientID = 999, PartyID = 999 "
                       "WHERE PatientTestID = ?"),
        {empty});
    const report::PrintJob none =
        PrintLabSheet(V::ResultEntry, {.patientTestID = empty, .reportDate = reported}).job();
    EXPECT_TRUE(conn().query(none.sql, none.params).eof());
    const report::PrintJob header =
        PrintLabSheet(V::Booking, {.patientTestID = empty, .reportDate = reported}).job();
    EXPECT_EQ(conn().query(header.sql, header.params).recordCount(), 1);
}

TEST_F(ResultEntry, PrintShowsEachBookingInItsOwnViewerAndABookingWithoutLinesIsRefused) {
    gLabReportTopMargin = 0;
    gCompanyPrefix = QStringLiteral("KLV");
    const qint64 first = booking(1, QDateTime(day_.date, QTime(8, 0)), 0, {kSugarTest});
    booking(2, QDateTime(day_.date, QTime(9, 0)), 0, {kHbTest});
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientTestsDetail SET PatientValue = '7.5' WHERE PatientTestID = ?"),
        {first});
    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_EQ(f->Cbo_PrintStyle->count(), 9);
    // Report C prints the composite number, which the text check further down uses to recognise
    // the booking.
    f->Cbo_PrintStyle->setCurrentIndex(2); // Report C
    f->chk_AutoPrint->setChecked(false);
    // The window has opened on booking 2, which is printed first. Then it moves to booking 1 and
    // prints that, with the first viewer still open.
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    QTest::mouseClick(f->cmd_First, Qt::LeftButton);
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    const QList<frm_ReportViewer*> viewers = reportViewers();
    ASSERT_EQ(viewers.size(), 2) << messages().texts().join('|').toStdString()
                                 << f->navigation().currentKey;
    EXPECT_TRUE(f->cmd_Print->isEnabled());
    EXPECT_TRUE(f->chk_AutoPrint->isEnabled());
    QStringList texts;
    for (frm_ReportViewer* v : viewers)
        texts << testsupport::shownPdfText(v->CRViewer);
    // The order in which the viewers are listed is not relied on. The one that shows Hb is booking
    // 2, and 1 - second is then the index of the other.
    const int second = texts[0].contains(QStringLiteral("Hb")) ? 0 : 1;
    EXPECT_TRUE(texts[second].contains(QStringLiteral("2-KLV-"))) << texts[second].toStdString();
    EXPECT_FALSE(texts[second].contains(QStringLiteral("Sugar")));
    EXPECT_TRUE(texts[1 - second].contains(QStringLiteral("Sugar")));
    EXPECT_TRUE(texts[1 - second].contains(QStringLiteral("7.5")));
    EXPECT_FALSE(texts[1 - second].contains(QStringLiteral("Hb ")));
    // The viewers are removed here so that the later check for an empty list can only be about the
    // refused print.
    for (frm_ReportViewer* v : viewers)
        delete v;

    // The window still stands on booking 1, whose lines now disappear underneath it. Print must
    // read the tables again to notice that there is nothing to show.
    owner().execute(QStringLiteral("DELETE FROM data_PatientTestsDetail WHERE PatientTestID = ?"),
                    {first});
    messages().clear();
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    ASSERT_FALSE(messages().messages().isEmpty());
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(reportViewers().isEmpty());
    EXPECT_TRUE(f->cmd_Print->isEnabled());
}

// Each of the nine result entry styles is filled and written as a PDF, and the text of that PDF is
// searched. Queries and parameters are tested above; this test shows that the layouts really print
// what they are given.
TEST_F(ResultEntry, EveryLabSheetLayoutPrintsTheBookingInGroups) {
    gCompanyName = QStringLiteral("City Hospital");
    gCompanyPrefix = QStringLiteral("KLV");
    gReportSign = QStringLiteral("Pathologist");
    owner().execute(
        QStringLiteral(
            "UPDATE gen_TestCategoryInfo SET Remarks = 'HAEMATOLOGY' WHERE TestCategoryID = ?"),
        {kBloodCp});
    const qint64 old = booking(1, QDateTime(day_.date.addDays(-3), QTime(9, 0)), 0, {kHbTest});
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientTestsDetail SET PatientValue = '11.2' WHERE PatientTestID = ?"),
        {old});
    const qint64 id = booking(2, QDateTime(day_.date, QTime(8, 0)), 0, {});
    // Two tests under Blood CP and one without a category, so that each layout has to print a
    // group heading as well as a single test.
    owner().execute(
        QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID, "
                       "TestID, PatientValue) "
                       "VALUES (?, ?, ?, '13.1'), (?, ?, ?, '5200'), (?, NULL, ?, '101')"),
        {id, kBloodCp, kHbTest, id, kBloodCp, kTlcTest, id, kSugarTest});
    UpdatePreviousTestResults(id, kEntryPatient, QDateTime(day_.date, QTime(8, 5)));
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // The PDFs go to a temporary folder that is removed at the end of the test. Setting
    // LAB_SHEETS_KEEP to a folder writes them there instead, where they can be looked at
    // afterwards.
    const QString folder = qEnvironmentVariable("LAB_SHEETS_KEEP", temporary.path());
    for (int style = 0; style < 9; ++style) {
        const PrintLabSheet::Style s =
            PrintLabSheet::styles(PrintLabSheet::Variant::ResultEntry).at(style);
        SCOPED_TRACE(s.item.toStdString());
        const report::PrintJob job =
            PrintLabSheet(PrintLabSheet::Variant::ResultEntry,
                          {.patientTestID = id,
                           .style = style,
                           .reportDate = QDateTime(day_.date, QTime(10, 0))})
                .job();
        report::ReportObject r = job.layout();
        // The layout must be filled with the rows and the job before it is exported.
        report::FillReport(r, conn().query(job.sql, job.params), job);
        // The style number is part of the name because styles 7 and 8 both use LabReportE; without
        // it the second would overwrite the first.
        const QString pdf = folder + QStringLiteral("/") + s.layout + QString::number(style) +
                            QStringLiteral(".pdf");
        ASSERT_TRUE(r.exportToPdf(pdf));
        const QString text = testsupport::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Nadia Pervaiz"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("HAEMATOLOGY")));
        for (const char* shown : {"Hb", "TLC", "Sugar", "13.1", "5200", "101", "12-16"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
        // The previous result where the sheet prints it.
        const bool previous = s.layout == "LabReportA" || s.layout == "LabReportC" ||
                              s.layout == "TestMainReportB" || s.layout == "TestMainReportB1" ||
                              (s.layout == "LabReportE" && style == 8);
        EXPECT_EQ(text.contains(QStringLiteral("11.2")), previous);
        EXPECT_EQ(text.contains(QStringLiteral("City Hospital")),
                  s.fields == PrintLabSheet::Fields::Heading);
        // Style 2 is Report C, the one result entry style whose signature is cleared together with
        // its heading.
        EXPECT_EQ(text.contains(QStringLiteral("Pathologist")), style != 2);
    }
}

} // namespace
