// The counter's lab test booking window driven offscreen: a booking taken from a receipt, an
// order or a panel receipt, its marked groups and tests written as lines with their default
// results, an update that keeps what the laboratory entered, the checks in order, and the
// window's print style and empty state.
#include "Keyboard.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "LabTestsSearch.h"
#include "PdfText.h"
#include "frame/Settings.h"
#include "lab/frm_PatientsTestDetail2.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The patient's key differs from the doctor's and the shift's, so a column filled from the wrong
// field shows up in the header checks.
constexpr qint64 kBookedPatient = 40;
constexpr qint64 kBookingDoctor = 7;
constexpr qint64 kBookingShift = 3;
// Blood CP has a rate, the empty group has a rate but no tests, and the free group has rate 0,
// which keeps it out of the window's list. The fixed underlying type makes the keys 64 bits wide,
// like the key lists they are compared with.
enum : qint64 { kGroupCp = 1, kGroupEmpty = 2, kGroupFree = 3 };
// Sugar belongs to no group; Hb, TLC and ESR belong to Blood CP, and Urea to the free group. Hb
// and Urea have rate 0, so they cannot be marked as single tests.
enum : qint64 { kSingleSugar = 21, kCpHb = 22, kCpTlc = 23, kCpEsr = 24, kFreeUrea = 25 };

// The fixture fills the registers once per test and drives the window through its own widgets. A
// test puts in receipts, takes one with startFrom, marks entries, and compares what save wrote
// through lines and header. Rows that the laboratory or another workstation would write go in
// directly through owner().
class BookingWindow : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp leaves that function but not this one, so without this
        // return the inserts below would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        // The day is today's because the update test compares the stored report time with the
        // current clock.
        day_ = testsupport::openWorkingDay(conn(), {.date = QDate::currentDate()});
        testsupport::grantRights(conn(), {QStringLiteral("mnuPatientTestsDetail2")},
                                 testsupport::kAllRights);
        // The flag is a global, so it is set again before each test. The test of the source kinds
        // saves a booking dated the day before.
        gModifyBackDateVouchers = true;
        // Shift 1 is there beside the receipts' shift 3, so a shift taken over from a receipt can
        // be told from one that was merely left chosen.
        owner().execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, "
                                       "Discontinue) VALUES (1, 'Morning', 0)"));
        owner().execute(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, "
                                       "Discontinue) VALUES (?, 'Night', 0)"),
                        {kBookingShift});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                "VALUES (?, 210007, 'Dr. Amjad', 0, 0)"),
            {kBookingDoctor});
        // The phone must not be blank, as the window refuses to save a booking without one.
        patient(kBookedPatient, QStringLiteral("Sana Tariq"), QStringLiteral("0300"));
        const QString category =
            QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryID, TestCategoryCode, "
                           "TestCategoryTitle, TestRate, Discontinue) VALUES (?, ?, ?, ?, ?)");
        owner().execute(category, {kGroupCp, 1, QStringLiteral("Blood CP"), 100,
                                   1}); // discontinued, still listed
        // No test below names this group. Marking it therefore writes no line, and the mark is
        // gone when the booking is shown again.
        owner().execute(category, {kGroupEmpty, 2, QStringLiteral("Allergy Panel"), 50, 0});
        owner().execute(category,
                        {kGroupFree, 3, QStringLiteral("Renal Free"), 0, 0}); // no rate: not listed
        // The values follow as key, code, title, group, rate and default result. Group 0 stands
        // for a test outside the groups.
        const QString test = QStringLiteral(
            "INSERT INTO gen_TestsInfo (TestID, TestCode, TestTitle, TestCategoryID, "
            "TestRate, DefaultValueT, Discontinue) VALUES (?, ?, ?, ?, ?, ?, 0)");
        // The blanks around the default show which way a line was written: a single line keeps
        // them, as "  neg  ", while a group line is trimmed.
        owner().execute(
            test, {kSingleSugar, 1, QStringLiteral("Sugar"), 0, 150, QStringLiteral("  neg  ")});
        owner().execute(test,
                        {kCpHb, 2, QStringLiteral("Hb"), kGroupCp, 0, QStringLiteral(" 12 ")});
        // TLC has a rate and a group, so one booking can hold it twice: as 1:23 with "4000" from
        // the group and as -:23 with " 4000 " from its own mark.
        owner().execute(test,
                        {kCpTlc, 3, QStringLiteral("TLC"), kGroupCp, 20, QStringLiteral(" 4000 ")});
        // A null default must give a line with an empty result instead of no line.
        owner().execute(test, {kCpEsr, 4, QStringLiteral("ESR"), kGroupCp, 30, QVariant()});
        // Neither Urea nor its group is listed, so its lines enter a booking only by a direct
        // insert. The update tests use them to prove that lines the user cannot see survive.
        owner().execute(
            test, {kFreeUrea, 5, QStringLiteral("Urea"), kGroupFree, 0, QStringLiteral("20")});
    }
    // Name and phone vary because the tests look for them; the other details are fixed.
    void patient(qint64 id, const QString& name, const QString& phone) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address) VALUES (?, ?, '28', 1, '', ?, 'Johar Town')"),
            {id, name, phone});
    }
    // The number alone does not identify a receipt: tests repeat it under another type or in
    // another session. The doctor is a variant so that a null one can be stored.
    void receipt(qint64 number, const QString& type, qint64 session, qint64 patientId,
                 const QVariant& doctor, double amount, const QDateTime& at,
                 const QString& remarks) {
        // ReceiptDate gets the date alone and EntryDateTime the full time, so a booking that shows
        // 08:15:30 must have read the entry time.
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, ShiftID, "
                "PatientID, PartyID, TotalAmount, Remarks, Type, EntryDateTime) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {at.date(), number, session, kBookingShift, patientId, doctor, amount, remarks, type,
             at});
    }
    // Marks the entries of these keys in a list.
    static void mark(QListWidget* list, const QList<qint64>& keys, bool on = true) {
        // Entries whose keys are not named keep their state, so marks add up over several calls. A
        // key that is not in the list is passed over silently, which is why tests check the marks
        // or the stored lines afterwards.
        for (int i = 0; i < list->count(); ++i)
            if (keys.contains(list->item(i)->data(Qt::UserRole).toLongLong()))
                list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // The keys come back in the list's order, by title, and not in the order of marking: TLC and
    // Sugar marked in that order read back as Sugar, TLC.
    static QList<qint64> marked(const QListWidget* list) {
        QList<qint64> keys;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                keys << list->item(i)->data(Qt::UserRole).toLongLong();
        return keys;
    }
    // New, then the source of that kind and number taken.
    void startFrom(frm_PatientsTestDetail2* f, int kind, qint64 number) {
        // This click begins a booking only from browse mode. In a booking being entered the same
        // button saves, so a test that is already in new mode calls takeSource instead.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        // An ASSERT in a helper leaves the helper alone: the test is marked failed but runs on
        // with no source taken.
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        takeSource(f, kind, number);
    }
    static void takeSource(frm_PatientsTestDetail2* f, int kind, qint64 number) {
        // The kind selects where the number is looked up: 0 finds REC and EXP receipts, 1 orders,
        // 2 the Dr and Cr panel receipts. Kind and number must both stand before the button is
        // pressed.
        f->Cbo_OPD->setCurrentIndex(kind);
        f->txt_RecNo->setText(QString::number(number));
        QTest::mouseClick(f->Cmd_Recpt, Qt::LeftButton);
    }
    void save(frm_PatientsTestDetail2* f) {
        // Old messages are cleared first, so the text printed with a failure comes from this save.
        messages().clear();
        // In new and edit mode the New button is the save button. A refused save leaves the mode
        // as it was, which the next check catches; tests that expect a refusal press the button
        // themselves.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    }
    // The booking's lines as "category:test=value", in the order written.
    QStringList lines(qint64 id) {
        QStringList out;
        // Ordering by the line's own key makes the result show more than the content: a line kept
        // by an update stays ahead of the new ones, while one deleted and written again would move
        // to the end.
        db::RecordSet r =
            conn().query(QStringLiteral("SELECT TestCategoryID, TestID, PatientValue FROM "
                                        "data_PatientTestsDetail WHERE PatientTestID = ? "
                                        "ORDER BY PatientTestDetailID"),
                         {id});
        // A null category is written as "-", which tells a test marked alone from the same test
        // booked through its group, as in -:23 and 1:23.
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1:%2=[%3]")
                       .arg(r.isNull(QStringLiteral("TestCategoryID"))
                                ? QStringLiteral("-")
                                : r.text(QStringLiteral("TestCategoryID")),
                            r.text(QStringLiteral("TestID")),
                            r.text(QStringLiteral("PatientValue")));
        return out;
    }
    db::RecordSet header(qint64 id) {
        return conn().query(
            QStringLiteral("SELECT * FROM data_PatientTestsInfo WHERE PatientTestID = ?"), {id});
    }

    // Set in SetUp; the tests take the session and the date of their receipts from it, so both
    // fall within the open working day.
    testsupport::WorkingDay day_;
};

TEST_F(BookingWindow, AReceiptsBookingStoresItsHeaderAndOneLinePerMarkedTest) {
    // Seconds other than zero show that the booking takes over the receipt's time in full and not
    // just to the minute.
    const QDateTime at(day_.date, QTime(8, 15, 30));
    receipt(12, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 650, at,
            QStringLiteral("CBC and sugar"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patient Lab Test Booking"));
    // Only categories and tests with a rate are listed, discontinued ones too, by title.
    ASSERT_EQ(f->Lst_Group->count(), 2);
    EXPECT_EQ(f->Lst_Group->item(0)->text(), QStringLiteral("Allergy Panel"));
    EXPECT_EQ(f->Lst_Group->item(1)->text(), QStringLiteral("Blood CP"));
    // Three of the five tests are listed, as Hb and Urea have rate 0. The text joins title and
    // rate, and the key is kept in the item's data.
    ASSERT_EQ(f->Lst_Test->count(), 3);
    EXPECT_EQ(f->Lst_Test->item(0)->text(), QStringLiteral("ESR - 30"));
    EXPECT_EQ(f->Lst_Test->item(1)->text(), QStringLiteral("Sugar - 150"));
    // A source can be taken only while a booking is being entered, so the button is closed until
    // New is pressed.
    EXPECT_FALSE(f->Cmd_Recpt->isEnabled());

    startFrom(f, 0, 12);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kBookedPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Sana Tariq"));
    EXPECT_EQ(f->txt_Phone->text(), QStringLiteral("0300"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), kBookingDoctor);
    // Shift 3 comes from the receipt; the other shift in the register is 1.
    EXPECT_EQ(f->dbc_Shift->boundId(), kBookingShift);
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("CBC and sugar"));
    EXPECT_EQ(f->dtp_Date->dateTime(), at);
    EXPECT_EQ(QApplication::focusWidget(), f->Lst_Group);
    // The element type is spelled out because the pointers are of different widget classes, from
    // which a braced list could not deduce one type.
    for (QWidget* locked :
         std::initializer_list<QWidget*>{f->txt_PatientID, f->dbc_Patient, f->txt_Age, f->txt_Phone,
                                         f->dbc_Accountof, f->txt_TotalAmount, f->dtp_Date})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();

    // A group with its tests, a group without any, and a test of the group marked alone too.
    mark(f->Lst_Group, {kGroupCp, kGroupEmpty});
    // TLC is marked alone although its group is marked too. The save does not merge the two: both
    // lines are expected below.
    mark(f->Lst_Test, {kCpTlc, kSingleSugar});
    save(f);
    // After the save the window stands on the new booking, so its key can be read from the
    // navigation. It has to be read before the next New.
    const qint64 id = f->navigation().currentKey;
    const db::RecordSet h = header(id);
    EXPECT_EQ(h.value(QStringLiteral("PatientTestVNo")).toInt(), 1);
    EXPECT_EQ(h.value(QStringLiteral("SessionID")).toLongLong(), day_.session);
    EXPECT_EQ(h.value(QStringLiteral("ShiftID")).toLongLong(), kBookingShift);
    EXPECT_EQ(h.value(QStringLiteral("PatientID")).toLongLong(), kBookedPatient);
    EXPECT_EQ(h.value(QStringLiteral("PartyID")).toLongLong(), kBookingDoctor);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Amount")).toDouble(), 650);
    EXPECT_EQ(h.value(QStringLiteral("RecNo")).toInt(), 12);
    EXPECT_EQ(h.value(QStringLiteral("OPD")).toInt(), 0);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), QStringLiteral("CBC and sugar"));
    EXPECT_EQ(db::toDateTime(h.value(QStringLiteral("PatientTestDate"))), at);
    // Group lines trimmed, every test of the group whatever its rate; single lines as stored,
    // the list's order (ESR, Sugar, TLC) but for the marks.
    EXPECT_EQ(lines(id), (QStringList{QStringLiteral("1:22=[12]"), QStringLiteral("1:23=[4000]"),
                                      QStringLiteral("1:24=[]"), QStringLiteral("-:21=[  neg  ]"),
                                      QStringLiteral("-:23=[ 4000 ]")}));
    // A booking leaves both rate columns null. The next test fills TestRate as result entry would,
    // and checks that an update leaves it alone.
    EXPECT_TRUE(
        conn()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientTestsDetail WHERE PatientTestID = ? "
                        "AND (TestRate IS NOT NULL OR CategoryRate IS NOT NULL)"),
                    {id})
            .toInt() == 0);
    // Shown again with its marks; the group without tests left no line to mark it.
    EXPECT_EQ(marked(f->Lst_Group), (QList<qint64>{kGroupCp}));
    // Sugar stands before TLC by title. ESR stays unmarked although it was booked through the
    // group, so a group's lines mark the group and not its single tests.
    EXPECT_EQ(marked(f->Lst_Test), (QList<qint64>{kSingleSugar, kCpTlc}));

    // A booking with nothing marked is its header alone.
    startFrom(f, 0, 12);
    // The same receipt may be booked again and gets number 2. The empty lines also prove that New
    // dropped the marks of the booking shown before.
    save(f);
    EXPECT_EQ(header(f->navigation().currentKey).value(QStringLiteral("PatientTestVNo")).toInt(),
              2);
    EXPECT_TRUE(lines(f->navigation().currentKey).isEmpty());
}

TEST_F(BookingWindow, AnUpdateKeepsWhatResultEntryStoredAndDropsOnlyWhatIsUnmarked) {
    receipt(3, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 300,
            QDateTime(day_.date, QTime(9, 0)), QStringLiteral("two tests"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    startFrom(f, 0, 3);
    // Two single lines result, -:21 and -:23, and both must outlive the updates until their own
    // mark is taken away.
    mark(f->Lst_Test, {kSingleSugar, kCpTlc});
    save(f);
    const qint64 id = f->navigation().currentKey;
    // The laboratory enters Sugar's result with its rate and history; a line of a test without a
    // rate (the lists cannot show it) is there too.
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientTestsDetail SET PatientValue = '105', TestRate = 150, "
            "PatientValue2 = '98', Head2 = 'earlier' WHERE PatientTestID = ? AND TestID = ?"),
        {id, kSingleSugar});
    // This line gets the highest key so far and therefore stands third, after Sugar and TLC.
    owner().execute(
        QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                       "VALUES (?, ?, 'kept')"),
        {id, kFreeUrea});

    // The Yes is set up before the call, since a question raised inside Edit could not be answered
    // from here afterwards. It is given again before each later edit.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Edit puts the focus on the tests, whereas taking a source puts it on the groups.
    EXPECT_EQ(QApplication::focusWidget(), f->Lst_Test);
    // Sugar and TLC need no marking here: the booking is shown with its marks, and the update
    // works on marks old and new together.
    mark(f->Lst_Test, {kCpEsr});
    save(f);
    // The row is read in full because lines() shows neither the rate nor the earlier result.
    const db::RecordSet sugar = conn().query(
        QStringLiteral(
            "SELECT * FROM data_PatientTestsDetail WHERE PatientTestID = ? AND TestID = ?"),
        {id, kSingleSugar});
    // Had the update rewritten the line, the default "  neg  " would stand here instead of 105.
    EXPECT_EQ(sugar.text(QStringLiteral("PatientValue")), QStringLiteral("105"));
    EXPECT_DOUBLE_EQ(sugar.number(QStringLiteral("TestRate")), 150);
    EXPECT_EQ(sugar.text(QStringLiteral("PatientValue2")), QStringLiteral("98"));
    // The three lines already there keep their places and ESR follows as the one new line, with an
    // empty result from its null default.
    EXPECT_EQ(lines(id), (QStringList{QStringLiteral("-:21=[105]"), QStringLiteral("-:23=[ 4000 ]"),
                                      QStringLiteral("-:25=[kept]"), QStringLiteral("-:24=[]")}));
    // The report time is the server's time of the update.
    EXPECT_LE(qAbs(db::toDateTime(header(id).value(QStringLiteral("PatientReportDate")))
                       .secsTo(QDateTime::currentDateTime())),
              120);

    // Unmarking a test removes its line alone; marking its group adds the group's lines.
    messages().answerYes();
    f->Edit();
    mark(f->Lst_Test, {kCpTlc}, false);
    mark(f->Lst_Group, {kGroupCp});
    save(f);
    // Single TLC is gone, and the group brings its own TLC line with the trimmed default. ESR now
    // stands twice, as -:24 and 1:24, because a line is identified by group and test together.
    EXPECT_EQ(lines(id), (QStringList{QStringLiteral("-:21=[105]"), QStringLiteral("-:25=[kept]"),
                                      QStringLiteral("-:24=[]"), QStringLiteral("1:22=[12]"),
                                      QStringLiteral("1:23=[4000]"), QStringLiteral("1:24=[]")}));
    // And unmarking the group drops its lines and keeps the single ESR.
    messages().answerYes();
    f->Edit();
    mark(f->Lst_Group, {kGroupCp}, false);
    save(f);
    // Dropping the group removes 1:22, 1:23 and 1:24. The single -:24 has the same test but no
    // group, so it stays.
    EXPECT_EQ(lines(id), (QStringList{QStringLiteral("-:21=[105]"), QStringLiteral("-:25=[kept]"),
                                      QStringLiteral("-:24=[]")}));
}

// A group whose rate is 0 is not listed, so its booked lines cannot be marked or unmarked: an
// update keeps them with their results beside the lines it writes for the marks.
TEST_F(BookingWindow, AnUpdateKeepsTheLinesOfAGroupNoLongerListed) {
    receipt(3, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 300,
            QDateTime(day_.date, QTime(9, 0)), QStringLiteral("renal"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    f->chk_AutoPrint->setChecked(false);
    startFrom(f, 0, 3);
    mark(f->Lst_Group, {kGroupCp});
    save(f);
    const qint64 id = f->navigation().currentKey;
    // The window cannot book this group, so the line is put in directly, as the fourth after Blood
    // CP's three.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID, TestID, "
            "PatientValue) VALUES (?, ?, ?, '31')"),
        {id, kGroupFree, kFreeUrea});

    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    mark(f->Lst_Group, {kGroupCp}, false);
    mark(f->Lst_Test, {kSingleSugar});
    save(f);
    // The three lines of Blood CP go with its mark. 3:25 keeps its place and its result 31
    // although its group has no mark either: being unlisted must not count as being unmarked.
    EXPECT_EQ(lines(id),
              (QStringList{QStringLiteral("3:25=[31]"), QStringLiteral("-:21=[  neg  ]")}));
}

// The user leaves the window for another and comes back: the marks of the booking being edited,
// of a new one and of the one shown stay, and the update keeps every line still marked with the
// result the laboratory stored in it.
TEST_F(BookingWindow, LeavingTheWindowAndComingBackKeepsTheMarksAndTheUpdateKeepsTheResults) {
    receipt(3, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 300,
            QDateTime(day_.date, QTime(9, 0)), QStringLiteral("three tests"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    f->chk_AutoPrint->setChecked(false);
    startFrom(f, 0, 3);
    mark(f->Lst_Group, {kGroupCp});
    mark(f->Lst_Test, {kSingleSugar});
    // Nothing is stored yet at this point, so marks lost on the return could not be read back from
    // the database.
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(marked(f->Lst_Group), (QList<qint64>{kGroupCp}));
    EXPECT_EQ(marked(f->Lst_Test), (QList<qint64>{kSingleSugar}));
    save(f);
    const qint64 id = f->navigation().currentKey;
    const QStringList booked{QStringLiteral("1:22=[12]"), QStringLiteral("1:23=[4000]"),
                             QStringLiteral("1:24=[]"), QStringLiteral("-:21=[  neg  ]")};
    // A fatal check, as the rest of the test edits exactly these lines.
    ASSERT_EQ(lines(id), booked);
    // Shown, the booking keeps its marks too.
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(marked(f->Lst_Group), (QList<qint64>{kGroupCp}));
    EXPECT_EQ(marked(f->Lst_Test), (QList<qint64>{kSingleSugar}));

    // The laboratory enters the results; the counter edits the booking, leaves and comes back.
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientTestsDetail SET PatientValue = 'R' || CAST(TestID AS VARCHAR(10)) "
            "WHERE PatientTestID = ?"),
        {id});
    // Each line now holds a result of its own, such as R22 for test 22, so a line that was
    // rewritten or mixed up with another shows in the last check.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // This mark exists only in the window. If the return reloaded the booking from its stored
    // lines, ESR would lose it.
    mark(f->Lst_Test, {kCpEsr});
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_EQ(marked(f->Lst_Group), (QList<qint64>{kGroupCp}));
    EXPECT_EQ(marked(f->Lst_Test), (QList<qint64>{kCpEsr, kSingleSugar}));
    save(f);
    // The group's ESR keeps R24 while the newly marked single ESR starts empty: a result is not
    // carried from one to the other.
    EXPECT_EQ(lines(id), (QStringList{QStringLiteral("1:22=[R22]"), QStringLiteral("1:23=[R23]"),
                                      QStringLiteral("1:24=[R24]"), QStringLiteral("-:21=[R21]"),
                                      QStringLiteral("-:24=[]")}));
}

// The print style and Auto Print are open in every mode: a booking entered may be given its
// sheet's style and printed at once by its save.
TEST_F(BookingWindow, ThePrintStyleAndAutoPrintStayOpenWhileABookingIsEntered) {
    receipt(3, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 300,
            QDateTime(day_.date, QTime(9, 0)), QStringLiteral("style"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    f->chk_AutoPrint->setChecked(false);
    startFrom(f, 0, 3);
    EXPECT_TRUE(f->Cbo_PrintStyle->isEnabled());
    EXPECT_TRUE(f->chk_AutoPrint->isEnabled());
    // The check is repeated after the save and again in edit mode, so new, browse and edit are
    // each covered.
    save(f);
    EXPECT_TRUE(f->Cbo_PrintStyle->isEnabled());
    EXPECT_TRUE(f->chk_AutoPrint->isEnabled());
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_TRUE(f->Cbo_PrintStyle->isEnabled());
    EXPECT_TRUE(f->chk_AutoPrint->isEnabled());
}

// One window takes the sources one after another, so each case must also overwrite or clear what
// the case before it left in the header.
TEST_F(BookingWindow, TheSourceDocumentFillsTheHeaderByItsKind) {
    // This session ends the day before the current one begins, so receipts 7 and 8 in it belong to
    // an earlier period.
    const qint64 older = testsupport::addSession(
        conn(), QStringLiteral("Older"), day_.from.addYears(-1), day_.from.addDays(-1), false);
    constexpr qint64 kOtherPatient = 41;
    patient(kOtherPatient, QStringLiteral("Kamran Ali"), QStringLiteral("0333"));
    // Yesterday's time differs from the date put into the window before each case, so a match
    // proves that it came from the source.
    const QDateTime earlier(day_.date.addDays(-1), QTime(17, 45, 10));
    receipt(5, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 500, earlier,
            QStringLiteral("rec"));
    receipt(6, QStringLiteral("EXP"), day_.session, kOtherPatient, kBookingDoctor, 80, earlier,
            QStringLiteral("exp"));
    // Number 5 exists as REC and as Dr, with different patients and amounts, so only the kind
    // decides which is found.
    receipt(5, QStringLiteral("Dr"), day_.session, kOtherPatient, kBookingDoctor, 1200, earlier,
            QStringLiteral("panel dr"));
    // A panel receipt without a doctor must clear the doctor left by the case before it.
    receipt(9, QStringLiteral("Cr"), day_.session, kBookedPatient, QVariant(), 900, earlier,
            QStringLiteral("panel cr"));
    // The same receipt number in an older session, for another patient.
    receipt(7, QStringLiteral("REC"), older, kOtherPatient, kBookingDoctor, 10, earlier,
            QStringLiteral("old"));
    receipt(7, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 70, earlier,
            QStringLiteral("new"));
    receipt(8, QStringLiteral("REC"), older, kOtherPatient, kBookingDoctor, 10, earlier,
            QStringLiteral("old only"));
    // The order is found by 44, the number within LT-44. It brings patient, doctor, time and
    // remarks but no amount or shift.
    owner().execute(
        QStringLiteral(
            "INSERT INTO Orders (OrderNo, OrderDate, PatientID, DoctorID, EntryDateTime, Remarks) "
            "VALUES ('LT-44', ?, ?, ?, ?, 'ward order')"),
        {earlier.date(), kOtherPatient, kBookingDoctor, earlier});

    auto* f = openWindow<frm_PatientsTestDetail2>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(QApplication::focusWidget(), f->txt_RecNo);
    // New proposes a remark with the booking's number, and the source's own remark replaces it.
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("Patient Lab Test V.No. 1"));
    mark(f->Lst_Test, {kSingleSugar});
    const struct {
        int kind;
        qint64 number;
        qint64 patient;
        double amount;
        const char* remarks;
        qint64 shift;
        bool doctor;
    } cases[] = {
        {0, 5, kBookedPatient, 500, "rec", kBookingShift, true},
        {0, 6, kOtherPatient, 80, "exp", kBookingShift, true},
        {2, 5, kOtherPatient, 1200, "panel dr", kBookingShift, true},
        {2, 9, kBookedPatient, 900, "panel cr", kBookingShift, false},
        {0, 7, kBookedPatient, 70, "new", kBookingShift, true},
        {1, 44, kOtherPatient, 0, "ward order", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remarks);
        // The order keeps the shift chosen: the first one.
        f->dbc_Shift->setBoundText(QStringLiteral("1"));
        // Setting the date back to today keeps the value left by the previous case from passing
        // the check.
        f->dtp_Date->setDateTime(QDateTime(day_.date, QTime(6, 0)));
        takeSource(f, c.kind, c.number);
        EXPECT_EQ(f->txt_PatientID->text(), QString::number(c.patient));
        // For the order this is 0, although the case before left 70 in the field.
        EXPECT_EQ(f->txt_TotalAmount->text().toDouble(), c.amount);
        EXPECT_EQ(f->txt_Remarks->text(), QString::fromLatin1(c.remarks));
        // The session stays the current one throughout. Receipt 7 exists in both sessions, and the
        // current one's patient and remark must win.
        EXPECT_EQ(f->dbc_Session->boundId(), day_.session);
        EXPECT_EQ(f->dbc_Shift->boundId(), c.shift);
        EXPECT_EQ(f->dbc_Accountof->hasChoice(), c.doctor);
        EXPECT_EQ(f->dtp_Date->dateTime(), earlier);
        // The marks, the number and the kind stay.
        EXPECT_EQ(marked(f->Lst_Test), (QList<qint64>{kSingleSugar}));
        EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
        EXPECT_EQ(f->Cbo_OPD->currentIndex(), c.kind);
    }
    // A number found only in an older session, or nowhere, changes nothing.
    for (const qint64 number : {qint64(8), qint64(404)}) {
        // The header still shows the order, the last source found. The kind is now 0 and the
        // number field holds what was typed, which matters for the save below.
        takeSource(f, 0, number);
        EXPECT_EQ(f->txt_PatientID->text(), QString::number(kOtherPatient));
        EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("ward order"));
    }
    // The booking stores the order's amount 0, the kind and the number as they stand.
    f->Cbo_OPD->setCurrentIndex(1);
    save(f);
    const db::RecordSet h = header(f->navigation().currentKey);
    EXPECT_DOUBLE_EQ(h.number(QStringLiteral("Amount")), 0);
    EXPECT_EQ(h.value(QStringLiteral("OPD")).toInt(), 1);
    // The number is stored as it stands in the field: 404 from the failed search, although the
    // header was filled from order 44.
    EXPECT_EQ(h.value(QStringLiteral("RecNo")).toInt(), 404);
    EXPECT_EQ(h.value(QStringLiteral("PatientID")).toInt(), kOtherPatient);
    // Shift 1 was chosen by hand in the loop and the order left it alone.
    EXPECT_EQ(h.value(QStringLiteral("ShiftID")).toInt(), 1);
}

// Each receipt fails at a different check and all three use one booking in entry, as a refused
// save leaves the window in new mode.
TEST_F(BookingWindow, TheChecksStopAtThePatientTheDoctorAndThePhone) {
    constexpr qint64 kNoPhone = 42;
    patient(kNoPhone, QStringLiteral("Asad Iqbal"), QStringLiteral(" "));
    const QDateTime at(day_.date, QTime(8, 0));
    // Patient 99 is not in the register. The booking would have no phone either, so the message
    // shows that the patient is checked before the phone.
    receipt(1, QStringLiteral("REC"), day_.session, 99, kBookingDoctor, 100, at,
            QStringLiteral("unregistered"));
    receipt(2, QStringLiteral("REC"), day_.session, kBookedPatient, QVariant(), 100, at,
            QStringLiteral("no doctor"));
    // This patient's phone is a single blank, which must count as missing.
    receipt(3, QStringLiteral("REC"), day_.session, kNoPhone, kBookingDoctor, 100, at,
            QStringLiteral("no phone"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    const struct {
        qint64 number;
        const char* message;
    } cases[] = {{1, "Patient Name is missing..."},
                 {2, "On Account of ( Doctor Name ) is missing..."},
                 {3, "Invalid or Missing Phone No"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        takeSource(f, 0, c.number);
        // Cleared after the source is taken, so the text compared comes from this attempt to save.
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo")).toInt(),
              0);
}

TEST_F(BookingWindow,
       ASettingPastTheStylesChoosesTheLastAndDeletingTheOnlyBookingEmptiesTheWindow) {
    // The rollback puts the global back when the test ends, even if an ASSERT leaves it early. It
    // must be set before the window opens, as the style is checked right after that.
    const QScopedValueRollback<decltype(gDefaultLabPrintStyle)> style(gDefaultLabPrintStyle, 8);
    receipt(1, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 100,
            QDateTime(day_.date, QTime(8, 0)), QStringLiteral("one"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    // With seven styles the setting 8 lies past the end, and Report G, the last, is chosen instead
    // of none.
    ASSERT_EQ(f->Cbo_PrintStyle->count(), 7);
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Report G"));
    startFrom(f, 0, 1);
    mark(f->Lst_Test, {kSingleSugar});
    f->chk_AutoPrint->setChecked(false);
    save(f);
    const qint64 id = f->navigation().currentKey;
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo")).toInt(),
              0);
    // The booking's lines must go with its header. The key was read before the delete because the
    // window then has no booking to ask.
    EXPECT_TRUE(lines(id).isEmpty());
    EXPECT_TRUE(f->txt_PatientID->text().isEmpty());
    EXPECT_TRUE(marked(f->Lst_Test).isEmpty());
    // With no booking left, what stays open is what needs none: starting one, searching and
    // closing.
    for (QPushButton* on : {f->cmd_New, f->cmd_Search, f->cmd_Close})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    for (QPushButton* off : {f->cmd_Edit, f->cmd_Delete, f->cmd_Print, f->cmd_First, f->cmd_Next})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
}

TEST_F(BookingWindow, EnterLeadsThroughTheSourceAndAutoPrintPrintsTheSavedBooking) {
    receipt(4, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 150,
            QDateTime(day_.date, QTime(8, 0)), QStringLiteral("sugar"));
    QTemporaryDir pdfDir;
    QStringList printed;
    // The chooser sends each print to a PDF file of its own. The name uses the count before the
    // path is added, so the first file is booking-0.pdf, and the length of the list tells how
    // often something was printed.
    report::ScopedPrinterChooser printer([&](QPrinter& p) {
        printed << pdfDir.filePath(QStringLiteral("booking-%1.pdf").arg(printed.size()));
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed.last());
        return true;
    });
    auto* f = openWindow<frm_PatientsTestDetail2>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->txt_RecNo);
    // The field takes digits alone, so of "4x-" just the 4 remains.
    testsupport::keyClicks(f->txt_RecNo, QStringLiteral("4x-"));
    EXPECT_EQ(f->txt_RecNo->text(), QStringLiteral("4"));
    testsupport::keyClick(f->txt_RecNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Cbo_OPD);
    testsupport::keyClick(f->Cbo_OPD, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Cmd_Recpt);
    // Space is the key that presses a focused push button in Qt; the Enter before it did no more
    // than move the focus there.
    testsupport::keyClick(f->Cmd_Recpt, Qt::Key_Space);
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kBookedPatient));
    EXPECT_EQ(QApplication::focusWidget(), f->Lst_Group);
    // Remarks lead on to the tests, while the source button led to the groups, so the two lists
    // are reached by different ways.
    f->txt_Remarks->setFocus();
    testsupport::keyClick(f->txt_Remarks, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Lst_Test);
    mark(f->Lst_Test, {kSingleSugar});
    f->chk_AutoPrint->setChecked(true);
    save(f);
    // Auto Print prints the booking's lab sheet at once.
    ASSERT_EQ(printed.size(), 1) << messages().texts().join('|').toStdString();
    // The size check above is fatal, which keeps last() from being called on an empty list.
    const QString text = testsupport::pdfText(printed.last());
    EXPECT_TRUE(text.contains(QStringLiteral("Sana Tariq"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sugar"))) << text.toStdString();
}

TEST_F(BookingWindow, APatientRemovedMeanwhileRefusesTheSaveAndTheRegisterKeepsItsChanges) {
    receipt(4, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 150,
            QDateTime(day_.date, QTime(8, 0)), QStringLiteral("sugar"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    f->chk_AutoPrint->setChecked(false);
    // The window now shows the phone 0300 as read here, which is the old value once the register
    // changes.
    startFrom(f, 0, 4);
    // The register changes the phone meanwhile: the booking, which shows but never takes the
    // details, does not put the old one back.
    owner().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET PhoneNo = '0311' WHERE PatientID = ?"),
        {kBookedPatient});
    save(f);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT PhoneNo FROM gen_PatientsInfo WHERE PatientID = ?"),
                    {kBookedPatient})
            .toString(),
        QStringLiteral("0311"));
    // Removed at another workstation before the save: nothing is written.
    startFrom(f, 0, 4);
    // The patient was found when the source was taken, so the save itself has to look into the
    // register again.
    owner().execute(QStringLiteral("DELETE FROM gen_PatientsInfo WHERE PatientID = ?"),
                    {kBookedPatient});
    messages().clear();
    // The button is pressed directly because save() would fail on a window that rightly stays in
    // new mode.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("The patient Sana Tariq was deleted at another "
                                                    "workstation. Choose another patient."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The one row is the first booking of this test; the refused one added none.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo")).toInt(),
              1);
}

TEST_F(BookingWindow, SearchListsTheBookingsAndShowsTheOneChosen) {
    const QDateTime at(day_.date, QTime(8, 0));
    receipt(1, QStringLiteral("REC"), day_.session, kBookedPatient, kBookingDoctor, 100, at,
            QStringLiteral("one"));
    auto* f = openWindow<frm_PatientsTestDetail2>();
    f->chk_AutoPrint->setChecked(false);
    // Both bookings come from the same receipt, so they differ by their numbers, 1 and 2.
    for (int i = 0; i < 2; ++i) {
        startFrom(f, 0, 1);
        save(f);
    }
    const qint64 newest = f->navigation().currentKey;
    // The number alone is enough to find the row, as all bookings here are in one session, where a
    // number occurs once.
    const qint64 first =
        conn()
            .scalar(QStringLiteral("SELECT PatientTestID FROM data_PatientTestsInfo "
                                   "WHERE PatientTestVNo = 1"))
            .toLongLong();
    search::frm_SearchWindowPatients* w = openLabTestsList(f->cmd_Search);
    ASSERT_NE(w, nullptr);
    auto* list = w->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
    // Three rows are the heading and two bookings.
    ASSERT_EQ(list->rows(), 3);
    EXPECT_EQ(list->textMatrix(2, 1), QStringLiteral("1")); // the newest first
    // textMatrix counts the heading as row 0 but item does not, so item row 1 is the matrix row 2
    // checked above, booking 1. The click goes to the viewport because visualItemRect gives its
    // coordinates there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1, 2)).center());
    // A single click on a row chooses it and closes the search window. What was chosen is checked
    // after the return to the booking window.
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(testsupport::comeBackTo(f));
    // The window stood on the newest booking before the search. If both keys were the same, the
    // next check would pass without the search having moved anything.
    ASSERT_NE(first, newest);
    EXPECT_EQ(f->navigation().currentKey, first);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
}

} // namespace
