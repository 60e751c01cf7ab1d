// The lab result entry window driven offscreen: a booking of the counter opened, its results
// typed and updated (the report time the server's, the booked amount kept, the previous results
// stored), a category loaded with its rate on every line, a category-only line, Go, and the
// back-date lock.
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "lab/frm_PatientsTestDetail.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "search/frm_SearchWindowPatients.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

constexpr qint64 kPatient = 30;
constexpr qint64 kDoctor = 9;
enum : qint64 { kBlood = 1, kSugar = 11, kHb = 12, kTlc = 13, kEsr = 14 };

class ResultEntry : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        day_ = testsupport::openWorkingDay(conn(), {.date = QDate::currentDate()});
        testsupport::grantRights(conn(), {QStringLiteral("mnuPatientTestsDetail")}, testsupport::kAllRights);
        gModifyBackDateVouchers = true;
        conn().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                                      "VALUES (?, 210009, 'Dr. Saleem', 0, 0)"),
                       {kDoctor});
        conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                                      "PhoneNo, Address) VALUES (?, 'Nadia Pervaiz', '34', 1, '', '0321', 'Gulberg')"),
                       {kPatient});
        conn().execute(QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryID, TestCategoryCode, "
                                      "TestCategoryTitle, TestRate, Discontinue) VALUES (?, 1, 'Blood CP', 100, 0)"),
                       {kBlood});
        const QString test = QStringLiteral("INSERT INTO gen_TestsInfo (TestID, TestCode, TestTitle, TestCategoryID, "
                                            "TestRate, NormalValue, Discontinue) VALUES (?, ?, ?, ?, ?, ?, 0)");
        conn().execute(test, {kSugar, 1, QStringLiteral("Sugar"), 0, 150, QStringLiteral("70-110")});
        conn().execute(test, {kHb, 2, QStringLiteral("Hb"), kBlood, 0, QStringLiteral("12-16")});
        conn().execute(test, {kTlc, 3, QStringLiteral("TLC"), kBlood, 20, QStringLiteral("4000-11000")});
        conn().execute(test, {kEsr, 4, QStringLiteral("ESR"), kBlood, 30, QStringLiteral("0-20")});
    }
    // A booking as the counter makes it: lines with default results and no rates.
    qint64 booking(qint64 number, const QDateTime& at, double amount, const QList<qint64>& tests,
                   qint64 session = 0) {
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO data_PatientTestsInfo (PatientTestVNo, PatientTestDate, SampleDate, "
                           "PatientReportDate, SessionID, ShiftID, PatientID, PartyID, Amount, Remarks, RecNo, OPD) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, 'booked', 5, 0)"),
            {number, at, at.addSecs(300), at.addSecs(3900), session ? session : day_.session, kPatient, kDoctor, amount},
            QStringLiteral("PatientTestID"));
        for (qint64 t : tests)
            conn().execute(QStringLiteral("INSERT INTO data_PatientTestsDetail (PatientTestID, TestID, PatientValue) "
                                          "VALUES (?, ?, 'pending')"),
                           {id, t});
        return id;
    }
    static QString status(const DataForm& f) { return f.stb_Message->currentMessage(); }
    db::RecordSet header(qint64 id) {
        return conn().query(QStringLiteral("SELECT * FROM data_PatientTestsInfo WHERE PatientTestID = ?"), {id});
    }

    testsupport::WorkingDay day_;
};

TEST_F(ResultEntry, ABookedEntryIsOpenedEditedAndUpdatedWithItsPreviousResults) {
    const QDateTime earlier = QDateTime(day_.date.addDays(-20), QTime(9, 0));
    const qint64 old = booking(1, earlier, 200, {kSugar}, 0);
    conn().execute(QStringLiteral("UPDATE data_PatientTestsDetail SET PatientValue = '98' WHERE PatientTestID = ?"), {old});
    const QDateTime today(day_.date, QTime(8, 30));
    const qint64 id = booking(2, today, 500, {kSugar, kHb});

    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Tests Detail Information"));
    EXPECT_EQ(f->navigation().currentKey, id);
    EXPECT_EQ(status(*f), QStringLiteral("Record:2/2"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Nadia Pervaiz"));
    ASSERT_EQ(f->Grid->rows(), 3);
    // Rate-less lines leave the booked amount.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("500.00"));

    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_FALSE(f->txt_PatientID->isEnabled());
    EXPECT_FALSE(f->dbc_Accountof->isEnabled());
    EXPECT_FALSE(f->dtp_Date->isEnabled());
    EXPECT_TRUE(f->dtp_SampleDate->isEnabled());
    f->Grid->lineModel()->setValue(0, QStringLiteral("PatientValue"), QStringLiteral(" 105 "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();

    const db::RecordSet h = header(id);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("Amount")).toDouble(), 500);
    EXPECT_EQ(h.value(QStringLiteral("PatientTestVNo")).toInt(), 2);
    EXPECT_EQ(h.value(QStringLiteral("RecNo")).toInt(), 5); // the counter's columns stay
    // The report time is the server's time of the update.
    const QDateTime reported = db::toDateTime(h.value(QStringLiteral("PatientReportDate")));
    EXPECT_LE(qAbs(reported.secsTo(QDateTime::currentDateTime())), 120);
    const db::RecordSet sugar = conn().query(
        QStringLiteral("SELECT * FROM data_PatientTestsDetail WHERE PatientTestID = ? AND TestID = ?"), {id, kSugar});
    EXPECT_EQ(sugar.text(QStringLiteral("PatientValue")), QStringLiteral("105"));
    EXPECT_DOUBLE_EQ(sugar.value(QStringLiteral("TestRate")).toDouble(), 0);
    EXPECT_EQ(sugar.text(QStringLiteral("PatientValue2")), QStringLiteral("98"));
    EXPECT_FALSE(sugar.text(QStringLiteral("Head2")).isEmpty());
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral("SELECT PatientValue2 FROM data_PatientTestsDetail WHERE PatientTestID = ? "
                                           "AND TestID = ?"),
                            {id, kHb})
                    .isNull());
}

TEST_F(ResultEntry, ALoadedCategoryCarriesItsRateOnEveryLineAndACategoryAloneSaves) {
    booking(4, QDateTime(day_.date, QTime(8, 0)), 0, {kSugar});
    auto* f = openWindow<frm_PatientsTestDetail>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("5"));
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("Patient Lab Test V.No. 5"));
    EXPECT_TRUE(f->txt_PatientID->isEnabled());
    f->txt_PatientID->setFocus();
    QTest::keyClicks(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Nadia Pervaiz"));
    f->dbc_Accountof->setBoundText(QString::number(kDoctor));

    // The category chosen by the user gives its rate; Load adds its three tests.
    f->dbc_TestCategories->setFocus();
    f->dbc_TestCategories->setBoundText(QString::number(kBlood));
    EXPECT_EQ(f->txt_CategoryRate->text(), QStringLiteral("100"));
    QTest::mouseClick(f->Cmd_TestAdd, Qt::LeftButton);
    ASSERT_EQ(f->Grid->rows(), 4);
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("350"));
    // The category alone as a line: its rate once more.
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    EXPECT_EQ(f->Grid->rows(), 5);
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("450"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = f->navigation().currentKey;
    EXPECT_DOUBLE_EQ(header(id).value(QStringLiteral("Amount")).toDouble(), 450);
    EXPECT_EQ(header(id).value(QStringLiteral("LoginID")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsDetail WHERE PatientTestID = ? "
                                           "AND TestID IS NULL AND TestCategoryID = ?"),
                            {id, kBlood})
                  .toInt(),
              1);
}

TEST_F(ResultEntry, GoLooksWithinTheSessionAndYesterdaysBookingIsLocked) {
    const qint64 other = testsupport::addSession(conn(), QStringLiteral("Old"), QDate(2000, 1, 1), QDate(2000, 12, 31), false);
    booking(7, QDateTime(QDate(2000, 5, 1), QTime(9, 0)), 0, {kSugar}, other);
    const qint64 yesterday = booking(3, QDateTime(day_.date.addDays(-1), QTime(9, 0)), 0, {kSugar});
    gModifyBackDateVouchers = false;
    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_EQ(f->navigation().currentKey, yesterday);
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "Invalid Voucher No..."}, {"0", "Invalid Voucher No..."}, {"7", "Sorry.. Voucher No Not Found..."}};
    for (const auto& c : cases) {
        f->txt_VNo->setText(QString::fromLatin1(c.typed));
        messages().clear();
        QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.typed;
    }
}

TEST_F(ResultEntry, TheGridEditorStoresMovesAndRefusesANegativeNumber) {
    booking(2, QDateTime(day_.date, QTime(8, 30)), 0, {kSugar, kHb});
    auto* f = openWindow<frm_PatientsTestDetail>();
    const int value = f->Grid->lineModel()->column(QStringLiteral("PatientValue"));
    const auto editor = [f]() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    // Browsing: no editor.
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value));
    QTest::keyClick(f->Grid, Qt::Key_5);
    EXPECT_FALSE(f->txt_Grid->isOpen());

    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Another column opens nothing; a key on the result opens its box, the key not typed.
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value + 1));
    QTest::keyClick(f->Grid, Qt::Key_5);
    EXPECT_FALSE(f->txt_Grid->isOpen());
    f->Grid->setCurrentIndex(f->Grid->model()->index(0, value));
    QTest::keyClick(f->Grid, Qt::Key_5);
    ASSERT_TRUE(f->txt_Grid->isOpen());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->objectName(), QStringLiteral("txt_Grid"));
    EXPECT_EQ(editor()->text(), QStringLiteral("pending"));
    EXPECT_EQ(editor()->maxLength(), 50);
    // Esc keeps the old value.
    QTest::keyClicks(editor(), QStringLiteral("77"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(f->txt_Grid->isOpen());
    EXPECT_EQ(f->Grid->lineModel()->value(0, QStringLiteral("PatientValue")).toString(), QStringLiteral("pending"));
    // A negative number becomes 0; a text that begins with no number stays; Enter stores and
    // opens the next line.
    ASSERT_TRUE(f->txt_Grid->openAt(f->Grid->model()->index(0, value)));
    QTest::keyClicks(editor(), QStringLiteral("-5"));
    EXPECT_EQ(editor()->text(), QStringLiteral("0"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(f->Grid->lineModel()->value(0, QStringLiteral("PatientValue")).toString(), QStringLiteral("0"));
    EXPECT_EQ(f->Grid->currentIndex().row(), 1);
    ASSERT_TRUE(f->txt_Grid->isOpen());
    QTest::keyClicks(editor(), QStringLiteral("nil-5"));
    EXPECT_EQ(editor()->text(), QStringLiteral("nil-5"));
    // Up goes back to the first line; Up there hands the focus to Update.
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(f->Grid->lineModel()->value(1, QStringLiteral("PatientValue")).toString(), QStringLiteral("nil-5"));
    ASSERT_TRUE(f->txt_Grid->isOpen());
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    // Down on the last line stores it and hands the focus to Update.
    ASSERT_TRUE(f->txt_Grid->openAt(f->Grid->model()->index(1, value)));
    QTest::keyClicks(editor(), QStringLiteral("13.5"));
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(f->Grid->lineModel()->value(1, QStringLiteral("PatientValue")).toString(), QStringLiteral("13.5"));
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT PatientValue FROM data_PatientTestsDetail WHERE TestID = ?"), {kHb})
                  .toString(),
              QStringLiteral("13.5"));
}

TEST_F(ResultEntry, CancelShowsTheStoredLinesAndAnEditRightAloneCannotUpdate) {
    booking(2, QDateTime(day_.date, QTime(8, 30)), 0, {kSugar});
    testsupport::grantRights(conn(), {QStringLiteral("mnuPatientTestsDetail")}, QStringLiteral("EDIT"));
    auto* f = openWindow<frm_PatientsTestDetail>();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_FALSE(f->cmd_New->isEnabled()); // Update needs ADD NEW as well
    f->dbc_Tests->setBoundText(QString::number(kHb));
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    EXPECT_EQ(f->Grid->rows(), 3);
    messages().answerYes();
    f->Close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    ASSERT_EQ(f->Grid->rows(), 2);
    EXPECT_EQ(f->Grid->lineModel()->value(0, QStringLiteral("PatientValue")).toString(), QStringLiteral("pending"));
    // Browsing, the line buttons add nothing.
    EXPECT_FALSE(f->cmd_AddEntry->isEnabled());
    EXPECT_FALSE(f->Cmd_TestAdd->isEnabled());
}

TEST_F(ResultEntry, TheChecksOfANewEntryStopInTheirOrder) {
    constexpr qint64 kNoPhone = 31;
    conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, PhoneNo, "
                                  "Address) VALUES (?, 'Bilal Khan', '50', 0, '', ' ', 'Model Town')"),
                   {kNoPhone});
    auto* f = openWindow<frm_PatientsTestDetail>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    // Enter in the MR # box: to the name while nobody is chosen, else to the doctor.
    f->txt_PatientID->setFocus();
    QTest::keyClicks(f->txt_PatientID, QStringLiteral("99"));
    QTest::keyClick(f->txt_PatientID, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Patient);
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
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
        {kPatient, false, true, "On Account of ( Doctor Name ) is missing...", f->dbc_Accountof},
        {kPatient, true, false, "Sorry, Patient Test Report Detai is missing....", f->dbc_TestCategories},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f->txt_PatientID->setFocus();
        f->txt_PatientID->selectAll();
        QTest::keyClicks(f->txt_PatientID, c.patient ? QString::number(c.patient) : QStringLiteral(" "));
        if (c.patient == kPatient) {
            QTest::keyClick(f->txt_PatientID, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f->dbc_Accountof);
        }
        if (c.doctor)
            f->dbc_Accountof->setBoundText(QString::number(kDoctor));
        else
            f->dbc_Accountof->clearChoice();
        f->Grid->lineModel()->clear();
        if (c.line) {
            f->dbc_Tests->setBoundText(QString::number(kSugar));
            QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
        }
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        }
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo")).toInt(), 0);
}

TEST_F(ResultEntry, TheNumberIsTakenAtSaveAndABookingDeletedElsewhereIsNotWrittenAgain) {
    booking(4, QDateTime(day_.date, QTime(8, 0)), 0, {kSugar});
    auto* f = openWindow<frm_PatientsTestDetail>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("5"));
    f->txt_PatientID->setFocus();
    QTest::keyClicks(f->txt_PatientID, QString::number(kPatient));
    f->dbc_Accountof->setBoundText(QString::number(kDoctor));
    f->dbc_Tests->setBoundText(QString::number(kHb));
    QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    // The counter books number 5 meanwhile: this entry becomes 6, its remarks with it.
    booking(5, QDateTime(day_.date, QTime(8, 10)), 0, {kSugar});
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = f->navigation().currentKey;
    EXPECT_EQ(header(id).value(QStringLiteral("PatientTestVNo")).toInt(), 6);
    EXPECT_EQ(header(id).text(QStringLiteral("Remarks")), QStringLiteral("Patient Lab Test V.No. 6"));

    // Deleted at another workstation while being edited: nothing is written again.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    conn().execute(QStringLiteral("DELETE FROM data_PatientTestsDetail WHERE PatientTestID = ?"), {id});
    conn().execute(QStringLiteral("DELETE FROM data_PatientTestsInfo WHERE PatientTestID = ?"), {id});
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Record No Longer Exists."));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo WHERE PatientTestID = ?"), {id})
                  .toInt(),
              0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsDetail WHERE PatientTestID = ?"), {id})
                  .toInt(),
              0);
}

TEST_F(ResultEntry, SearchListsTheBookingsAndTheChoiceIsShownAtTheNextActivation) {
    const qint64 first = booking(1, QDateTime(day_.date, QTime(8, 0)), 0, {kSugar});
    booking(2, QDateTime(day_.date, QTime(9, 0)), 0, {kHb});
    auto* f = openWindow<frm_PatientsTestDetail>();
    // The captions stand in a row 1.3 times the usual height and wrap their words.
    QHeaderView* captions = f->Grid->horizontalHeader();
    EXPECT_NEAR(captions->height(), captions->sizeHint().height() * 1.3, 1);
    EXPECT_TRUE(captions->defaultAlignment() & Qt::TextWordWrap);

    QTest::mouseClick(f->cmd_Search, Qt::LeftButton);
    search::frm_SearchWindowPatients* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<search::frm_SearchWindowPatients*>(top); s && s->isVisible())
            w = s;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Lab Tests"));
    EXPECT_FALSE(f->isEnabled());
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmd_Show")), Qt::LeftButton);
    auto* list = w->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
    ASSERT_EQ(list->rows(), 3);
    EXPECT_EQ(list->textMatrix(2, 1), QStringLiteral("1")); // the newest first
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 2)).center());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f->isEnabled());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->navigation().currentKey, first);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
}

TEST_F(ResultEntry, TheWindowClosesWithoutASessionOrAParty) {
    conn().execute(QStringLiteral("DELETE FROM gen_PartiesInfo"));
    QPointer<frm_PatientsTestDetail> f = new frm_PatientsTestDetail();
    f->show();
    QTest::qWait(20);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Account No is  Defined. Please First Make At least One Account."));
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    delete f.data();
    conn().execute(QStringLiteral("DELETE FROM DailyBalances"));
    conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
    messages().clear();
    f = new frm_PatientsTestDetail();
    f->show();
    QTest::qWait(20);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session."));
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    delete f.data();
}

} // namespace
