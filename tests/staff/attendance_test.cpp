// The attendance window driven offscreen: a run of days typed line by line, the refusals of a line
// and of a save in their order, the number over the whole table taken again at Save, Update
// rewriting the lines with their days as dates whatever the locale, Go, Delete, taking a line
// back, and the attendance report's rows, criteria and print.
#include "Keyboard.h"
#include "StaffFixture.h"
#include "WindowDriving.h"

#include "OtherWorkstation.h"
#include "PdfText.h"
#include "ReportDriving.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "staff/frm_AttendanceInfo.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// Seeds two staff groups, two employees and two attendance types before any window opens, since
// the window reads its lists from these tables. Both employees are doctors; the nurses start
// without any, which lets a test see an empty employee list.
class Attendance : public stafftest::StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        doctors_ = insert(
            QStringLiteral(
                "INSERT INTO gen_StaffGroups (StaffGroupTitle, Discontinue, AssociatedAccouunt) "
                "VALUES ('Doctors', 0, 510000)"),
            QStringLiteral("StaffGroupID"));
        nurses_ = insert(
            QStringLiteral(
                "INSERT INTO gen_StaffGroups (StaffGroupTitle, Discontinue, AssociatedAccouunt) "
                "VALUES ('Nurses', 0, 520000)"),
            QStringLiteral("StaffGroupID"));
        // The codes 10 and 2 are chosen because their order as text, 10 before 2, is the opposite
        // of their order as numbers.
        amir_ = employee(10, QStringLiteral("Amir"), doctors_);
        zara_ = employee(2, QStringLiteral("Zara"), doctors_);
        present_ = insert(
            QStringLiteral("INSERT INTO gen_LeaveTypesInfo (LeaveType, LeaveCriteria, Discontinue) "
                           "VALUES ('Present', 0, 0)"),
            QStringLiteral("LeaveTypeID"));
        sick_ = insert(
            QStringLiteral("INSERT INTO gen_LeaveTypesInfo (LeaveType, LeaveCriteria, Discontinue) "
                           "VALUES ('Sick Leave', 1, 0)"),
            QStringLiteral("LeaveTypeID"));
    }
    // For rows whose values stand in the statement itself: no parameters are passed, and the new
    // row's key comes back.
    qint64 insert(const QString& sql, const QString& key) {
        return owner().insertReturningId(sql, {}, key);
    }
    // Everyone starts in business unit 1; the test of the F1 list moves some to unit 2.
    qint64 employee(int code, const QString& name, qint64 group) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, StaffGroupID, "
                           "BusinessUnitID, Discontinue) VALUES (?, ?, ?, 1, 0)"),
            {code, name, group}, QStringLiteral("EmployeeID"));
    }
    // A stored voucher with its lines (day, type), as another workstation would have saved it.
    qint64 storedVoucher(int number, qint64 employeeId, qint64 group,
                         const QList<std::pair<QDate, qint64>>& days) {
        // The lines stored here carry the remark 'stored', which lets a test tell them from lines
        // typed in the window.
        const qint64 id = owner().insertReturningId(
            QStringLiteral("INSERT INTO data_AttendanceInfo (AttendanceRefNo, StaffGroupID, "
                           "EmployeeID) VALUES (?, ?, ?)"),
            {number, group, employeeId}, QStringLiteral("AttendanceID"));
        // The lines go in as given, not sorted, so a test can store a later day before an earlier
        // one.
        for (const auto& [day, type] : days)
            owner().execute(
                QStringLiteral(
                    "INSERT INTO data_AttendanceDetail (AttendanceID, AttendanceDate, LeaveTypeID, "
                    "Remarks) VALUES (?, ?, ?, 'stored')"),
                {id, day, type});
        return id;
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Takes the focus first, as a user would, then chooses by key. A failed ASSERT leaves only
    // this helper, not the test that called it, so the test runs on with nothing chosen.
    static void choose(ui::DataCombo* combo, qint64 key) {
        combo->setFocus();
        combo->setBoundText(QString::number(key));
        ASSERT_TRUE(combo->hasChoice()) << key;
    }
    // One line: the day, the type, the remarks as they stand, Add.
    static void addLine(frm_AttendanceInfo* f, const QDate& day, qint64 type) {
        // A type of 0 leaves the type box as it stands. Since a successful Add empties that box, 0
        // then means a line without a type.
        f->dtp_Date->setDate(day);
        if (type > 0)
            choose(f->dbc_Leave, type);
        click(f->cmd_AddEntry);
    }
    // Row 0 of the grid is its heading, so the lines start at 1; column 1 holds the day as text.
    static QList<QDate> days(const frm_AttendanceInfo* f) {
        QList<QDate> out;
        for (int i = 1; i < f->Grid->rows(); ++i)
            out << QDate::fromString(f->Grid->textMatrix(i, 1), QStringLiteral("dd-MMM-yyyy"));
        return out;
    }
    // Reads the days back sorted, so the result doesn't depend on the order in which Save wrote
    // the lines.
    QList<QDate> storedDays(qint64 voucher) {
        QList<QDate> out;
        db::RecordSet r = conn().query(
            QStringLiteral(
                "SELECT AttendanceDate FROM data_AttendanceDetail WHERE AttendanceID = ? "
                "ORDER BY AttendanceDate"),
            {voucher});
        for (; !r.eof(); r.moveNext())
            out << r.date(QStringLiteral("AttendanceDate"));
        return out;
    }
    static QList<frm_ReportViewer*> viewers() { return testsupport::openViewers(); }
    // viewers() returns a list of its own, so the loop isn't upset by the viewers being deleted
    // while it runs.
    static void closeViewers() {
        for (frm_ReportViewer* v : viewers())
            delete v;
    }

    qint64 doctors_ = 0, nurses_ = 0, amir_ = 0, zara_ = 0, present_ = 0, sick_ = 0;
    const QDate march1_{2026, 3, 1};
};

TEST_F(Attendance, WithoutAnyStaffGroupTheWindowCloses) {
    owner().execute(QStringLiteral("DELETE FROM gen_StaffGroups"));
    // The QPointer becomes null if the window is deleted as it closes, where a plain pointer would
    // dangle. The window is made directly because it is expected not to stay open.
    QPointer<frm_AttendanceInfo> f = new frm_AttendanceInfo();
    f->show();
    EXPECT_TRUE(testsupport::closedItself(f));
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("No Staff Group is Maked. Please First Make atleast Onee New Staff Group."));
}

TEST_F(Attendance, ARunOfDaysIsTypedCheckedAndSaved) {
    // Whether an employee is discontinued is the owner's to write directly.
    owner().execute(QStringLiteral("UPDATE Employees SET Discontinue = 1 WHERE EmployeeID = ?"),
                    {zara_});
    auto* f = open<frm_AttendanceInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Employees Attendance Information"));
    // An empty table: only New, Close and the report's filters.
    for (QPushButton* b : {f->cmd_Edit, f->cmd_Delete, f->cmd_Print, f->cmd_Search, f->cmd_First,
                           f->cmd_Previous, f->cmd_Next, f->cmd_Last})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The employees of every group, discontinued ones too, by code as text: 10 before 2 (the
    // administrator, code 1, is the delivered user; the clerk logged on, 4711, is the last).
    EXPECT_EQ(f->dbc_Employee1->count(), 4);
    EXPECT_EQ(f->dbc_Employee1->itemText(1), QStringLiteral("10 - Amir"));
    EXPECT_EQ(f->dbc_Employee1->itemText(2), QStringLiteral("2 - Zara"));

    // The same button serves twice: it starts a new voucher while browsing and saves while a
    // voucher is being entered. The later clicks on it in this test are therefore saves.
    click(f->cmd_New);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    // The proposed remark is built from the proposed number.
    EXPECT_EQ(f->txt_RemarksDetail->text(), QStringLiteral("Attendance.V.No. 1"));
    EXPECT_EQ(f->dtp_Date->date(), QDate::currentDate());
    // The report's employee filter is locked during entry, and no choice is carried into the new
    // voucher.
    EXPECT_FALSE(f->dbc_Employee1->isEnabled());
    EXPECT_FALSE(f->dbc_Employee1->hasChoice());
    EXPECT_FALSE(f->dbc_Department->hasChoice());

    // The save's refusals in their order.
    const struct {
        // Puts right what the previous refusal complained of, so that the next click gets as far
        // as the next check.
        std::function<void()> before;
        const char* message;
    } refusals[] = {
        {[] {}, "Please Select The Department"},
        {[&] { choose(f->dbc_Department, doctors_); }, "Please Select The Employee Name"},
        {[&] {
             // The number is emptied together with choosing the employee; otherwise the save would
             // pass on to the complaint about the empty detail.
             choose(f->dbc_Employee, amir_);
             type(f->txt_VNo, QString());
         },
         "Invalid or Missing V.No."},
        {[&] { type(f->txt_VNo, QStringLiteral("1")); },
         "Sorry, Empty Detail Of Voucher Not Allowed...."}};
    for (const auto& r : refusals) {
        r.before();
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(r.message));
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Saving Validation"));
        // A refused save leaves the voucher in entry, so the next step can go on from it.
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    }
    // The staff group narrows the employees to its own.
    EXPECT_EQ(f->dbc_Employee->count(), 2);

    // Three lines from 1 March, one day skipped with Clear, the remarks emptied for the last.
    addLine(f, march1_, present_);
    // The day is taken from the box itself, because Add has already moved it on from 1 to 2 March.
    // After this line it stands at 3 March.
    addLine(f, f->dtp_Date->date(), present_);
    EXPECT_EQ(f->dtp_Date->date(), QDate(2026, 3, 3));
    // Add empties the type, so each line needs its own choice.
    EXPECT_TRUE(f->dbc_Leave->currentText().isEmpty());
    // Clear also moves the day on, from 3 to 4 March, without adding a line. That is how a day is
    // skipped.
    click(f->cmd_ClearEntry);
    EXPECT_EQ(f->dtp_Date->date(), QDate(2026, 3, 4));
    // Remarks of blanks only aren't kept as typed: the stored line of 4 March is expected further
    // down with the voucher's own remark.
    type(f->txt_RemarksDetail, QStringLiteral("   "));
    addLine(f, f->dtp_Date->date(), sick_);
    EXPECT_EQ(days(f), (QList<QDate>{march1_, QDate(2026, 3, 2), QDate(2026, 3, 4)}));
    EXPECT_EQ(f->dtp_Date->date(), QDate(2026, 3, 5));
    // Column 1 shows the day with the month's name, column 3 the title of the type rather than its
    // id.
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("01-Mar-2026"));
    EXPECT_EQ(f->Grid->textMatrix(3, 3), QStringLiteral("Sick Leave"));

    // A line refused: no type, then a day the grid holds already, whatever its type.
    messages().clear();
    // The type box is empty after the last Add, and 0 leaves it so.
    addLine(f, QDate(2026, 3, 9), 0);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Attendance Type is Missing"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    // 2 March is held as present; the day alone decides, so trying it as sick is refused too.
    addLine(f, QDate(2026, 3, 2), sick_);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Date Attendance Already has Been Entered..."));
    // The heading and three lines: neither refusal added a row.
    EXPECT_EQ(f->Grid->rows(), 4);

    // Leaving the window while entering and coming back changes nothing typed.
    type(f->txt_RemarksDetail, QStringLiteral("Ali's day"));
    // Coming back to the window could make it read its lists and record again, which would lose an
    // entry in progress.
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(f->txt_RemarksDetail->text(), QStringLiteral("Ali's day"));
    EXPECT_EQ(f->dbc_Employee->boundId(), amir_);
    EXPECT_EQ(f->Grid->rows(), 4);
    // 9 March was refused above only for want of a type, so it goes in now. Its remark has an
    // apostrophe, which must reach the table unharmed.
    addLine(f, QDate(2026, 3, 9), present_);

    messages().clear();
    // This click saves, and the lines held in the grid until now are written.
    click(f->cmd_New);
    // On failure the last message is printed, since it names the check that refused the save.
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet v = conn().query(QStringLiteral("SELECT * FROM data_AttendanceInfo"));
    ASSERT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v.integer(QStringLiteral("AttendanceRefNo")), 1);
    EXPECT_EQ(v.integer(QStringLiteral("StaffGroupID")), doctors_);
    EXPECT_EQ(v.integer(QStringLiteral("EmployeeID")), amir_);
    const qint64 id = v.integer(QStringLiteral("AttendanceID"));
    db::RecordSet lines = conn().query(
        QStringLiteral("SELECT AttendanceDate, LeaveTypeID, Remarks FROM data_AttendanceDetail "
                       "WHERE AttendanceID = ? ORDER BY AttendanceDate"),
        {id});
    // The days as stored, with 3 March missing because it was skipped. The first three lines carry
    // the proposed remark, the last one its own.
    const struct {
        QDate day;
        qint64 type;
        const char* remarks;
    } stored[] = {{march1_, present_, "Attendance.V.No. 1"},
                  {QDate(2026, 3, 2), present_, "Attendance.V.No. 1"},
                  {QDate(2026, 3, 4), sick_, "Attendance.V.No. 1"},
                  {QDate(2026, 3, 9), present_, "Ali's day"}};
    // ASSERT, because the loop below moves through the rows without checking for their end.
    ASSERT_EQ(lines.recordCount(), 4);
    for (const auto& s : stored) {
        EXPECT_EQ(lines.date(QStringLiteral("AttendanceDate")), s.day);
        EXPECT_EQ(lines.integer(QStringLiteral("LeaveTypeID")), s.type);
        EXPECT_EQ(lines.text(QStringLiteral("Remarks")), QString::fromUtf8(s.remarks));
        lines.moveNext();
    }
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:1/1"));
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Search->isEnabled());
}

TEST_F(Attendance, UpdateRewritesTheLinesAndKeepsTheirDaysUnderADayFirstLocale) {
    // A QLocale made without arguments is the current default; it is kept so that it can be put
    // back after the save.
    const QLocale saved;
    QLocale::setDefault(
        QLocale(QLocale::English, QLocale::UnitedKingdom)); // short date d/M/yyyy-like
    // Both days are 12 or lower, so swapping day and month would still give a valid date: 5 March
    // would silently become 3 May, and 12 March would become 3 December. The later day is stored
    // first to show that the grid keeps the stored order.
    const qint64 id = storedVoucher(7, amir_, doctors_,
                                    {{QDate(2026, 3, 12), present_}, {QDate(2026, 3, 5), sick_}});
    auto* f = open<frm_AttendanceInfo>();
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("7"));
    EXPECT_EQ(f->dbc_Employee->boundId(), amir_);
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("12-Mar-2026"));

    // Set before the click, because Edit asks for confirmation and the answer has to be ready.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // The day box starts from tomorrow here, whereas a new voucher starts from today.
    EXPECT_EQ(f->dtp_Date->date(), QDate::currentDate().addDays(1));
    // An update keeps the voucher's number, so the number can't be typed over.
    EXPECT_FALSE(f->txt_VNo->isEnabled());
    // One line taken back, asked first; No leaves it.
    messages().answerNo();
    // The click goes to the viewport, the child widget that receives an item view's mouse events.
    // The model has no row for the heading, so model row 1 is grid row 2, the line of 5 March.
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                      f->Grid->visualRect(f->Grid->model()->index(1, 1)).center());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Are u Want to put this Entry above again..."));
    EXPECT_EQ(f->Grid->rows(), 3);
    messages().answerYes();
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                      f->Grid->visualRect(f->Grid->model()->index(1, 1)).center());
    // The line has left the grid and its values are back in the entry boxes; it is lost from the
    // voucher unless it is added again.
    EXPECT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(f->dtp_Date->date(), QDate(2026, 3, 5));
    EXPECT_EQ(f->dbc_Leave->boundId(), sick_);
    EXPECT_EQ(f->txt_RemarksDetail->text(), QStringLiteral("stored"));
    // Put back as a present day, and one more.
    choose(f->dbc_Leave, present_);
    // The box still holds the remark 'stored', so the line returns with its old remark and day but
    // a new type.
    click(f->cmd_AddEntry);
    addLine(f, QDate(2026, 3, 20), sick_);
    // Saves the edit. The day-first locale is still in force, so any date passed on as locale text
    // would show up in the checks below.
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    QLocale::setDefault(saved);

    // The voucher was updated in place, not stored a second time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceInfo")), 1);
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT AttendanceRefNo FROM data_AttendanceInfo WHERE AttendanceID = ?"),
                    {id})
                  .toInt(),
              7);
    // The two old days with their day and month unswapped, and the added one.
    EXPECT_EQ(storedDays(id),
              (QList<QDate>{QDate(2026, 3, 5), QDate(2026, 3, 12), QDate(2026, 3, 20)}));
    // Finds the line by its day and its old remark; it was stored as sick and must now be present.
    EXPECT_EQ(value(QStringLiteral("SELECT LeaveTypeID FROM data_AttendanceDetail WHERE "
                                   "AttendanceID = ? AND Remarks = 'stored' "
                                   "AND AttendanceDate = ?"),
                    {id, QDate(2026, 3, 5)})
                  .toLongLong(),
              present_);
}

TEST_F(Attendance, TheNumberIsTakenAgainWhenAnotherWorkstationSavedMeanwhile) {
    auto* f = open<frm_AttendanceInfo>();
    click(f->cmd_New);
    // Only a proposal: nothing is reserved in the table, so another workstation can still take the
    // number.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    choose(f->dbc_Department, doctors_);
    choose(f->dbc_Employee, zara_);
    addLine(f, march1_, present_);
    // Another workstation stores number 1 after this one proposed it.
    storedVoucher(1, amir_, doctors_, {{march1_, present_}});
    // Save looks for the highest number again and finds 1 taken, so this voucher becomes 2.
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(DISTINCT AttendanceRefNo) FROM data_AttendanceInfo")),
        2);
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT AttendanceRefNo FROM data_AttendanceInfo WHERE EmployeeID = ?"),
                    {zara_})
                  .toInt(),
              2);
    // The line was added while the number was still 1, so its remark has to be rewritten at Save
    // to agree with the number stored.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT Remarks FROM data_AttendanceDetail d JOIN data_AttendanceInfo i "
                        "ON i.AttendanceID = d.AttendanceID WHERE i.EmployeeID = ?"),
                    {zara_})
                  .toString(),
              QStringLiteral("Attendance.V.No. 2"));
    // The box follows the number actually stored.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
}

// Unlike the test before, where the other voucher was complete before the save began, here the two
// writes overlap.
TEST_F(Attendance, TwoWorkstationsSavingAtOnceStoreTwoNumbers) {
    auto* f = open<frm_AttendanceInfo>();
    click(f->cmd_New);
    choose(f->dbc_Department, doctors_);
    choose(f->dbc_Employee, zara_);
    addLine(f, march1_, present_);
    // The other workstation writes number 1 and commits while this one saves.
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& c) {
            // Only the voucher's head is written; that is enough to take the number.
            c.execute(
                QStringLiteral(
                    "INSERT INTO data_AttendanceInfo (AttendanceRefNo, StaffGroupID, EmployeeID) "
                    "VALUES (1, ?, ?)"),
                {doctors_, amir_});
        },
        [&] { click(f->cmd_New); });
    // Any error of the other workstation comes back as text, so a test that went through only
    // because the other write failed is ruled out.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Had the save read the highest number without waiting for the other's commit, it would also
    // have stored 1.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT AttendanceRefNo FROM data_AttendanceInfo WHERE EmployeeID = ?"),
                    {zara_})
                  .toInt(),
              2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(DISTINCT AttendanceRefNo) FROM data_AttendanceInfo")),
        2);
}

TEST_F(Attendance, GoFindsAVoucherAndDeleteShowsThePreviousOne) {
    storedVoucher(1, amir_, doctors_, {{march1_, present_}});
    const qint64 second = storedVoucher(2, zara_, doctors_, {{march1_, sick_}});
    storedVoucher(3, amir_, doctors_, {{QDate(2026, 3, 2), present_}});
    auto* f = open<frm_AttendanceInfo>();
    // The window opens on the highest number.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("3"));
    // Empty and 0 are refused as numbers, while 9 is a proper number that no voucher has, hence
    // the different message.
    for (const auto& [typed, message] :
         {std::pair{"", "Invalid Voucher No..."}, std::pair{"0", "Invalid Voucher No..."},
          std::pair{"9", "Sorry.. Voucher No Not Found..."}}) {
        messages().clear();
        type(f->txt_VNo, QString::fromLatin1(typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(message)) << typed;
    }
    // The report's employee stays chosen from one voucher to the next.
    choose(f->dbc_Employee1, amir_);
    // The voucher shown belongs to Zara, but the report's filter keeps Amir: the two employee
    // boxes are independent of each other.
    type(f->txt_VNo, QStringLiteral("2"));
    click(f->cmd_GO);
    EXPECT_EQ(f->dbc_Employee->boundId(), zara_);
    EXPECT_EQ(f->dbc_Employee1->boundId(), amir_);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:2/3"));

    // Go asked nothing, but Delete does, so the answer is set just before it.
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Record..."));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceInfo WHERE AttendanceID = ?"),
              {second}),
        0);
    // The lines go with their voucher; none may be left without a head.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceDetail WHERE AttendanceID = ?"),
              {second}),
        0);
    // With 1 and 3 left, the window shows the one before the deleted voucher, not the one after.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    // One line each for vouchers 1 and 3.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceDetail")), 2);
}

TEST_F(Attendance,
       CancelShowsTheVoucherHeldBeforeClosingDuringEntryIsRefusedAndDeleteMovesOnToTheLast) {
    storedVoucher(1, amir_, doctors_, {{march1_, present_}});
    storedVoucher(2, zara_, doctors_, {{march1_, sick_}});
    auto* f = open<frm_AttendanceInfo>();
    // Goes back to voucher 1, since the window opens on 2. Otherwise the voucher shown after
    // Cancel could be either the one held before or simply the last.
    type(f->txt_VNo, QStringLiteral("1"));
    click(f->cmd_GO);
    ASSERT_EQ(f->dbc_Employee->boundId(), amir_);

    click(f->cmd_New);
    choose(f->dbc_Department, doctors_);
    // Adding the line also empties the type box, which the check of F1 below relies on.
    addLine(f, march1_, present_);
    // The type list has no search list: F1 there opens nothing and chooses nothing.
    bool listed = false;
    {
        // Stands in for the user should a dialog open: it records the fact and closes the dialog,
        // so a failure shows as a failed check and not as a test that hangs.
        ui::ScopedModalHandler handler([&](QDialog&) {
            listed = true;
            return static_cast<int>(QDialog::Rejected);
        });
        f->dbc_Leave->setFocus();
        testsupport::keyClick(f->dbc_Leave, Qt::Key_F1);
    }
    EXPECT_FALSE(listed);
    EXPECT_FALSE(f->dbc_Leave->hasChoice());

    messages().clear();
    // Closing the window itself is refused outright during entry, with no question whether to
    // discard.
    f->close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    // No title of its own: the application's.
    EXPECT_EQ(messages().messages().last().title, ui::productName());
    EXPECT_TRUE(f->isVisible());
    messages().answerNo();
    // During entry the Close button cancels the voucher instead of closing the window. It asks
    // first, and No keeps both the mode and the line already added.
    click(f->cmd_Close);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Voucher Cancellation"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(f->Grid->rows(), 2);
    messages().answerYes();
    click(f->cmd_Close);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->dbc_Employee->boundId(), amir_);
    // The cancelled voucher never reached the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceInfo")), 2);

    // The lowest voucher deleted shows the next; the only one left deleted leaves none.
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    // Nothing comes before voucher 1, so the next one takes its place.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->dbc_Employee->boundId(), zara_);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_TRUE(f->txt_VNo->text().isEmpty());
    // Only the heading row is left.
    EXPECT_EQ(f->Grid->rows(), 1);
    for (QPushButton* b : {f->cmd_Edit, f->cmd_Delete, f->cmd_Print, f->cmd_First, f->cmd_Last})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceDetail")), 0);
}

TEST_F(Attendance, TheReportPrintsTheLinesOfEveryVoucherUnderThePresentGroup) {
    // Both globals are printed on the report. They are kept here and put back at the end, since
    // later tests in the same process see them too.
    const QString savedCompany = gCompanyName;
    const QString savedTitle = gSessionTitle;
    gCompanyName = QStringLiteral("St. Mary's Hospital");
    gSessionTitle = QStringLiteral("Year's 2026");
    // The later day is stored first, so the order by day checked below has to come from the
    // report's own sorting.
    storedVoucher(1, amir_, doctors_, {{QDate(2026, 3, 3), present_}, {march1_, sick_}});
    storedVoucher(2, zara_, doctors_, {{QDate(2026, 3, 2), present_}});
    storedVoucher(3, amir_, doctors_, {{QDate(2026, 3, 2), present_}});
    auto* f = open<frm_AttendanceInfo>();
    // The report's range starts as the last 30 days up to today.
    EXPECT_EQ(f->dtp_From->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(f->dtp_To->date(), QDate::currentDate());

    // To before From: nothing passes.
    f->dtp_From->setDate(QDate(2026, 3, 5));
    f->dtp_To->setDate(QDate(2026, 3, 1));
    messages().clear();
    // An empty range isn't checked as such: it simply finds no rows, and then no viewer opens.
    click(f->cmd_Print);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(viewers().isEmpty());

    // One day.
    f->dtp_From->setDate(QDate(2026, 3, 2));
    f->dtp_To->setDate(QDate(2026, 3, 2));
    // The department comes from the voucher shown, number 3. A range of a single day is written as
    // one date instead of From and To.
    EXPECT_EQ(f->AttendanceCriteria(), QStringLiteral("Dept: Doctors, Dated: 02-Mar-2026"));
    db::Statement s = f->AttendanceReportStatement();
    // Zara's line and the one of Amir's second voucher.
    EXPECT_EQ(conn().query(s.sql, s.params).recordCount(), 2);

    // Amir's two vouchers together, by day; Amir moved to the nurses prints only under them.
    f->dtp_From->setDate(march1_);
    f->dtp_To->setDate(QDate(2026, 3, 31));
    // Narrows the report to one employee, whose lines are spread over vouchers 1 and 3.
    choose(f->dbc_Employee1, amir_);
    EXPECT_EQ(
        f->AttendanceCriteria(),
        QStringLiteral("Dept: Doctors, Employee: 10 - Amir,  From: 01-Mar-2026 To 31-Mar-2026"));
    // The statement carries the filters as they were when it was built, so it is taken anew after
    // every change.
    s = f->AttendanceReportStatement();
    db::RecordSet rows = conn().query(s.sql, s.params);
    QList<QDate> printed;
    for (; !rows.eof(); rows.moveNext())
        printed << rows.date(QStringLiteral("AttendanceDate"));
    // Days 1 and 3 come from one voucher and day 2 from the other, so the rows are sorted across
    // vouchers and not within each.
    EXPECT_EQ(printed, (QList<QDate>{march1_, QDate(2026, 3, 2), QDate(2026, 3, 3)}));
    // The vouchers still name the doctors as their group, but the report goes by the group the
    // employee is in now: no rows under the doctors, all three under the nurses.
    owner().execute(QStringLiteral("UPDATE Employees SET StaffGroupID = ? WHERE EmployeeID = ?"),
                    {nurses_, amir_});
    s = f->AttendanceReportStatement();
    EXPECT_EQ(conn().query(s.sql, s.params).recordCount(), 0);
    choose(f->dbc_Department, nurses_);
    s = f->AttendanceReportStatement();
    rows = conn().query(s.sql, s.params);
    // ASSERT, because the texts below are read from the first row.
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.text(QStringLiteral("StaffGroupTitle")), QStringLiteral("Nurses"));
    EXPECT_EQ(rows.text(QStringLiteral("BUTITLE")), QStringLiteral("St. Mary's Hospital"));

    messages().clear();
    click(f->cmd_Print);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    // first() below needs the viewer to be there.
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_TRUE(f->cmd_Print->isEnabled());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("attendance.pdf"));
    ASSERT_TRUE(viewers().first()->Temp.exportToPdf(pdf));
    // When the variable is set, the PDF is copied to the path it holds before the temporary folder
    // goes. QFile::copy doesn't overwrite, so an older copy at that path stays as it is.
    if (qEnvironmentVariableIsSet("MEDIVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("MEDIVANE_KEEP_PDF"));
    const QString text = testsupport::pdfText(pdf);
    // The texts cover the page heading, the criteria line and the rows, including both
    // apostrophes.
    for (const char* shown :
         {"St. Mary's Hospital", "Session: Year's 2026", "Employees Attendance Report",
          "Dept: Nurses, Employee: 10 - Amir", "10 - Amir", "Nurses", "01-Mar-2026", "Sick Leave",
          "Present", "stored"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // Zara is kept out by the employee filter and by her group.
    EXPECT_FALSE(text.contains(QStringLiteral("Zara")));
    closeViewers();

    // Neither a group nor an employee: every group's lines, the range alone after its blank.
    f->dbc_Department->clearChoice();
    // With both boxes cleared neither filter applies, although a voucher of the doctors is still
    // the current one.
    f->dbc_Employee1->clearChoice();
    EXPECT_EQ(f->AttendanceCriteria(), QStringLiteral(" From: 01-Mar-2026 To 31-Mar-2026"));
    s = f->AttendanceReportStatement();
    // Two lines of voucher 1 and one each of vouchers 2 and 3.
    EXPECT_EQ(conn().query(s.sql, s.params).recordCount(), 4);
    gCompanyName = savedCompany;
    gSessionTitle = savedTitle;
}

TEST_F(Attendance, F1ListsTheEmployeesOfThisWorkstationsUnitAndTheChosenGroup) {
    // The unit is a global of the workstation, so it is put back at the end.
    const qint64 savedUnit = gMyBusinessUnitID;
    gMyBusinessUnitID = 2;
    owner().execute(QStringLiteral("UPDATE Employees SET BusinessUnitID = 2 WHERE EmployeeID = ?"),
                    {zara_});
    // Nora is in the right unit but the wrong group, and Amir in the right group but the wrong
    // unit. Only Zara meets both conditions, so dropping either one would show in the list.
    const qint64 nora = employee(3, QStringLiteral("Nora"), nurses_);
    owner().execute(QStringLiteral("UPDATE Employees SET BusinessUnitID = 2 WHERE EmployeeID = ?"),
                    {nora});
    auto* f = open<frm_AttendanceInfo>();
    click(f->cmd_New);
    choose(f->dbc_Department, doctors_);
    QStringList listed;
    {
        // Plays the user's part: it notes each listed employee, chooses the first row and accepts.
        // The cast to a reference throws if some other dialog opens.
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int r = 0; r < list.visibleRows(); ++r)
                listed << list.fieldValue(r, QStringLiteral("EmployeeID")).toString();
            list.chooseRow(0);
            return static_cast<int>(QDialog::Accepted);
        });
        f->dbc_Employee->setFocus();
        testsupport::keyClick(f->dbc_Employee, Qt::Key_F1);
    }
    EXPECT_EQ(listed, QStringList{QString::number(zara_)});
    // The row chosen in the list becomes the choice of the box.
    EXPECT_EQ(f->dbc_Employee->boundId(), zara_);
    gMyBusinessUnitID = savedUnit;
}

TEST_F(Attendance, SixteenLinesScrollToTheLastFifteen) {
    QList<std::pair<QDate, qint64>> run;
    for (int i = 0; i < 16; ++i)
        run << std::pair{march1_.addDays(i), present_};
    // The same run cut to its first fifteen days, for comparison.
    storedVoucher(1, amir_, doctors_, run.mid(0, 15));
    storedVoucher(2, amir_, doctors_, run);
    auto* f = open<frm_AttendanceInfo>();
    EXPECT_EQ(f->Grid->rows(), 17);
    // Grid rows 2 to 16 are the last fifteen lines, so the first line has scrolled out of sight.
    EXPECT_EQ(f->Grid->firstVisibleRow(), 2);
    click(f->cmd_Previous);
    EXPECT_EQ(f->Grid->rows(), 16);
    // Fifteen lines fit, so the grid starts at its first line again, and the scroll position of
    // the longer voucher isn't carried over.
    EXPECT_EQ(f->Grid->firstVisibleRow(), 1);
}

TEST_F(Attendance, AnotherGroupAsksForTheEmployeeAgainAndTheOnlyLineTakenBackLeavesNoDetail) {
    storedVoucher(1, amir_, doctors_, {{march1_, present_}});
    auto* f = open<frm_AttendanceInfo>();
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    f->dbc_Department->setFocus();
    const int nurses = f->dbc_Department->findText(QStringLiteral("Nurses"));
    f->dbc_Department->setCurrentIndex(nurses);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // sent by hand to set off what the window does on a user's choice.
    Q_EMIT f->dbc_Department->activated(nurses);
    EXPECT_FALSE(f->dbc_Employee->hasChoice());
    // No employee belongs to the nurses, and the previous choice must not outlive the change of
    // group.
    EXPECT_EQ(f->dbc_Employee->count(), 0);
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Employee Name"));

    // Back to a complete head, so that the next refusal can come only from the missing lines.
    choose(f->dbc_Department, doctors_);
    choose(f->dbc_Employee, zara_);
    messages().answerYes();
    // Model row 0 is the first line, as the heading isn't part of the model.
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                      f->Grid->visualRect(f->Grid->model()->index(0, 1)).center());
    EXPECT_EQ(f->Grid->rows(), 1);
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    // The line was taken out of the grid only; the refused save left the stored one in place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_AttendanceDetail")), 1);
}

} // namespace
