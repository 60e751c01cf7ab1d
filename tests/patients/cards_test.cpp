// The birth and death cards driven offscreen: serials per current session (also against another
// workstation), the printed card number, the checks in their order, what is stored, Cancel and
// closing during entry, Go, the rights, and the printed cards.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "UntouchedUpdate.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "patients/PatientCards.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <atomic>

using patients::frm_PatientBirthInfo;
using patients::frm_PatientDeathInfo;
using patients::PatientCardForm;
using testsupport::field;
using testsupport::openShown;
using testsupport::typeInto;

namespace {

// Drives the birth and death card windows through real mouse and key events against a test
// database. The fixture seeds two sessions, a doctor and three patients; a test then opens a
// window, fills a card, clicks, and compares the widgets, the recorded messages and the rows read
// back by SQL. Since cmd_New both begins an entry and saves it, and cmd_Close cancels while an
// entry is open, the form's mode decides what a click does. The answer to a question has to be
// queued before the click that asks it. Print settings and the login are process-wide, so SetUp
// sets them afresh for each test.
constexpr qint64 kOldSession = 1;
// The session of the working day opened in SetUp. The serials the tests expect are counted within
// it, while kOldSession holds cards that must not be counted, browsed or found.
constexpr qint64 kSession = 2;
constexpr qint64 kDoctor = 7;
constexpr qint64 kPatient = 10;
// Stored with a phone of one blank, so its refusal shows that a blank counts as missing.
constexpr qint64 kNoPhone = 11;
// Stored with a null address but with a phone, so the phone check passes and the address check is
// the one that refuses.
constexpr qint64 kNoAddress = 12;

// Fixture for both windows. Tests act on the shared base PatientCardForm where the two cards
// behave alike, and reach boxes that belong to one card by object name through field<>().
class CardTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this return the
        // inserts below would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        // Clears the sessions already there, so that the two added next are the only ones and
        // kSession is the current one.
        owner().execute(QStringLiteral("DELETE FROM SessionInfo"));
        testsupport::addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1),
                                QDate(2025, 12, 31), false, kOldSession);
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 2), .sessionId = kSession});
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                "VALUES (?, 120007, 'Dr. Amna Riaz', 0, 0)"),
            {kDoctor});
        owner().execute(QStringLiteral(
            "INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Morning', 0)"));
        // New proposes a package by itself: startCard picks none, yet the printed birth card is
        // expected to carry "C-Section".
        owner().execute(QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, "
                                       "Discontinue) VALUES (1, 'C-Section', 0)"));
        owner().execute(QStringLiteral(
            "INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, "
            "Discontinue, GID) VALUES (5, 5, 'Acme Textiles', 0, 3)"));
        // Gender 1 is the value the windows show as Female. An unknown MR number shows Male
        // instead, which is how the tests tell a loaded patient from a default.
        const QString patient =
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, "
                           "NICNo, PhoneNo, Address, Type) "
                           "VALUES (?, ?, '27', 1, '35202-1', ?, ?, 0)");
        owner().execute(patient,
                        {kPatient, QStringLiteral("Ayesha Khan"), QStringLiteral("0300-1234567"),
                         QStringLiteral("Street 4, Kavrel")});
        owner().execute(patient, {kNoPhone, QStringLiteral("Bina No Phone"), QStringLiteral(" "),
                                  QStringLiteral("Street 5")});
        owner().execute(patient, {kNoAddress, QStringLiteral("Dua No Address"),
                                  QStringLiteral("0301"), QString()});
        // These globals outlive a test. AutoPrintNeedsThePrintRight leaves gAutoPrint true, and
        // with it a later test's save would print; the company name and the footer are texts
        // expected on the printed cards.
        gModifyBackDateVouchers = false;
        gAutoPrint = false;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        grant(testsupport::kAllRights);
    }
    // Report viewers are top-level windows that a failed test may leave open. They are deleted
    // here because the next test expects viewers() to hold exactly one after Print.
    // topLevelWidgets() returns a copy of the list, so deleting inside the loop does not disturb
    // it.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(w))
                delete w;
        // The login manager is a singleton that outlives the test, so its session is emptied
        // before the base class takes the database down.
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        DatabaseTest::TearDown();
    }

    // The user logged in with these rights words on both card menu items.
    void grant(const QString& words) {
        // One call covers both windows. It can be repeated within a test to change the rights, and
        // the test then opens a new window to see the effect.
        testsupport::grantRights(
            conn(), {QStringLiteral("mnuHospitalBirth"), QStringLiteral("mnuHospitalDeath")},
            words);
    }

    // Inserts a card past the window, without its checks or number lock, as another workstation's
    // finished save would leave it. The remark "stored" marks such a row: a card entered in the
    // window gets a proposed remark naming its serial. The session argument alone decides where
    // the card belongs; the default date in 2026 is also used for cards of the 2025 session. FName
    // is not set, so it shows as empty.
    void addBirth(qint64 session, qint64 serial,
                  const QDateTime& date = QDateTime(QDate(2026, 2, 1), QTime(9, 0))) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_PatientBirthInfo (BirthVNo, BirthDate, SessionID, ShiftID, "
                "PatientID, PartyID, PanelCompanyID, Religion, Sex, Weight, Remarks) "
                "VALUES (?, ?, ?, 0, ?, ?, 0, 'Islam', 'Female', 3, 'stored')"),
            {serial, date, session, kPatient, kDoctor});
    }

    // A new card for the patient and the doctor, every other field as proposed.
    static void startCard(PatientCardForm* f, qint64 patient = kPatient) {
        // The form must be in browse mode here; during an entry this same click would save it.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        choosePatient(f, patient);
        f->dbc_Accountof->setBoundText(QString::number(kDoctor));
    }
    // The MR number typed key by key.
    static void choosePatient(PatientCardForm* f, qint64 patient) {
        f->txt_PatientID->setFocus();
        // Without clearing, the keys would add to the number already there: typing 11 after 10
        // would give 1011, an unknown patient.
        f->txt_PatientID->clear();
        testsupport::keyClicks(f->txt_PatientID, QString::number(patient));
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QString status(const PatientCardForm* f) { return f->stb_Message->currentMessage(); }
    // Newest means the highest BirthID, not the highest serial, so a card saved by the window
    // comes first even when other rows were inserted just before it. Each call queries again and
    // so sees what is stored at that moment.
    db::RecordSet newestBirth() {
        return conn().query(
            QStringLiteral("SELECT * FROM data_PatientBirthInfo ORDER BY BirthID DESC"));
    }
    // Print opens its viewer without handing it back, so the open ones are found among the
    // top-level windows. A test that is done with a viewer deletes it, so that the next count
    // starts from none.
    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }
};

TEST(CardNumber, YearMonthWithoutZeroAndTheSerialAfterFourZeros) {
    // The serial follows a fixed "0000" and is not padded to a width: 7 gives 00007, 12 gives
    // 000012 and 12345 gives 000012345. The month is written as 3, not 03. The time of 23:59:59
    // shows that the last second of a day still counts to that day.
    const struct {
        QDate date;
        qint64 serial;
        const char* number;
    } cases[] = {
        {QDate(2005, 3, 5), 7, "KLV/2005/3/00007"},
        {QDate(2026, 11, 30), 12, "KLV/2026/11/000012"},
        {QDate(2026, 1, 1), 12345, "KLV/2026/1/000012345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(patients::CardNumber(QDateTime(c.date, QTime(23, 59, 59)), c.serial),
                  QLatin1String(c.number));
}

TEST_F(CardTest, AnEmptySessionShowsTheClearedCardAndOnlyNewSearchAndClose) {
    addBirth(kOldSession, 9); // another session's card is not browsed
    auto* f = openShown<frm_PatientBirthInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Birth Card Information"));
    // The table holds one row, but of the other session, so the count is 0 of 0.
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    // A cleared card is not blank: it carries proposals. The printing test relies on them, as it
    // expects "NiL", "Cardiac Arrest" and "Brother" without typing them.
    EXPECT_EQ(field<QLineEdit>(f, "txt_Weight")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(field<QLineEdit>(f, "txt_BirthMark")->text(), QStringLiteral("NiL"));
    EXPECT_EQ(f->Cbo_Religion->currentText(), QStringLiteral("Islam"));
    EXPECT_EQ(f->Cbo_Sex->currentText(), QStringLiteral("Male"));
    EXPECT_EQ(f->dbc_Session->BoundText(), QString::number(kSession));
    for (QPushButton* b : {f->cmd_New, f->cmd_Close})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b : {f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_Edit,
                           f->cmd_Delete, f->cmd_Print})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    f->close();

    auto* d = openShown<frm_PatientDeathInfo>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Death Card Information"));
    EXPECT_EQ(field<QLineEdit>(d, "txt_DeathCause")->text(), QStringLiteral("Cardiac Arrest"));
    EXPECT_EQ(field<QLineEdit>(d, "txt_Relation")->text(), QStringLiteral("Brother"));
    d->close();
}

// The serial counts within the current session only; the remark names the serial stored, also
// when another workstation stored the proposed one meanwhile.
TEST_F(CardTest, SerialsPerCurrentSessionAndTheRemarkFollowsTheStoredSerial) {
    // If serials ran over the whole table, the next one would be 41; the window must propose 1.
    addBirth(kOldSession, 40);
    auto* f = openShown<frm_PatientBirthInfo>();
    startCard(f);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_FALSE(f->txt_VNo->isEnabled());
    EXPECT_FALSE(f->dbc_Session->isEnabled());
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient Birth Entry V.No. 1"));
    // The counter already includes the card being entered, although nothing is stored yet.
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    // Added while the window is open with its lists filled. The name can turn up in the patient
    // box after the save only if the lists are read again.
    owner().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (13, 'Zara New', 0)"));
    // The form is in entry mode now, so this second click on the same button saves.
    click(f->cmd_New);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(newestBirth().integer(QStringLiteral("BirthVNo")), 1);
    EXPECT_GE(f->dbc_Patient->findText(QStringLiteral("Zara New")),
              0); // the lists are filled again

    startCard(f);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    addBirth(kSession, 2); // another workstation saves the proposed serial first
    // The window still shows serial 2, which was taken a moment ago. Saving has to number the card
    // afresh: serials 1 and 2 exist, so it stores 3 and rewrites both the remark and the number
    // box to match.
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    const db::RecordSet mine = newestBirth();
    EXPECT_EQ(mine.integer(QStringLiteral("BirthVNo")), 3);
    EXPECT_EQ(mine.integer(QStringLiteral("SessionID")), kSession);
    EXPECT_EQ(mine.text(QStringLiteral("Remarks")), QStringLiteral("Patient Birth Entry V.No. 3"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("3"));
    // Three cards: serial 1 from this window, 2 from the other workstation and 3 from this window.
    // The old session's card 40 is left out by the condition.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM data_PatientBirthInfo WHERE SessionID = ?"),
                          {kSession})
                  .toInt(),
              3);
    f->close();
}

// Another workstation numbering a card of the session while this one saves: this one waits for
// it and stores the next serial.
TEST_F(CardTest, TwoWorkstationsSavingAtOnceStoreOneAndTwo) {
    auto* f = openShown<frm_PatientDeathInfo>();
    startCard(f);
    // The race means something only if this window has proposed the very serial that the other
    // workstation is about to store.
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& c) {
            // Taking the same number lock as a save, for the same table and session, is what makes
            // the window's save wait. With an insert alone, both sides could work out serial 1.
            LockDocumentNumbers(c, QStringLiteral("data_PatientDeathInfo"), QString(), kSession);
            c.execute(
                QStringLiteral(
                    "INSERT INTO data_PatientDeathInfo (DeathVNo, DeathDate, SessionID, PatientID, "
                    "PartyID) VALUES (1, ?, ?, ?, ?)"),
                {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), kSession, kPatient, kDoctor});
        },
        [&] { click(f->cmd_New); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    // The two counts work together. Cards numbered 1 and 1 would fail the maximum, and cards
    // numbered 2 and 2 would pass it but fail the distinct count.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT MAX(DeathVNo) FROM data_PatientDeathInfo WHERE SessionID = ?"),
                    {kSession})
            .toInt(),
        2);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT COUNT(DISTINCT DeathVNo) FROM data_PatientDeathInfo"))
            .toInt(),
        2);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    f->close();
}

TEST_F(CardTest, GoFindsSerialsOfTheShownSessionOnly) {
    addBirth(kOldSession, 5);
    addBirth(kSession, 1);
    addBirth(kSession, 2);
    auto* f = openShown<frm_PatientBirthInfo>();
    // Zero and an empty box are refused as invalid numbers. Serial 5 is a valid number and exists,
    // but only in the old session, so it must be reported as not found.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"0", "Invalid Voucher No..."},
                 {"", "Invalid Voucher No..."},
                 {"5", "Sorry.. Voucher No Not Found..."}};
    for (const auto& c : cases) {
        messages().clear();
        typeInto(f->txt_VNo, QLatin1String(c.typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message)) << c.typed;
    }
    messages().clear();
    typeInto(f->txt_VNo, QStringLiteral("1"));
    click(f->cmd_GO);
    EXPECT_TRUE(messages().texts().isEmpty());
    // Serial 1 is the first of the session's two cards. The old session's card 5 does not raise
    // the total to 3.
    EXPECT_EQ(status(f), QStringLiteral("Record:1/2"));
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kPatient));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("stored"));
    f->close();
}

// The checks run in their order; each refusal keeps the entry and writes nothing. (The session
// and number checks cannot fail here: both boxes are filled by New and closed to entry.)
TEST_F(CardTest, ChecksInOrder) {
    auto* f = openShown<frm_PatientDeathInfo>();
    // Each change breaks one thing on a card that startCard has made complete, so the message
    // shows which check refused it.
    const struct {
        const char* name;
        std::function<void(PatientCardForm*)> change;
        const char* message;
    } cases[] = {
        {"date before the session",
         [](PatientCardForm* w) { w->dtp_Date->setDate(QDate(2025, 12, 31)); },
         "Entry Date Can't Less Than Current Session Start Date..."},
        {"no MR number", [](PatientCardForm* w) { typeInto(w->txt_PatientID, QString()); },
         "Invalid or Missing Patient ID"},
        {"no phone", [](PatientCardForm* w) { choosePatient(w, kNoPhone); },
         "Invalid or Missing Phone No"},
        {"no address", [](PatientCardForm* w) { choosePatient(w, kNoAddress); },
         "Invalid or Missing Address"},
        {"no doctor", [](PatientCardForm* w) { w->dbc_Accountof->clearChoice(); },
         "On Account of ( Doctor Name ) is missing..."},
    };
    for (const auto& c : cases) {
        // A refused save leaves the form in entry mode, where the New click in startCard would try
        // to save again. From the second case on, the entry is therefore cancelled first, with the
        // answer to the cancel question queued.
        if (f->FormMode() != DocumentForm::ModeBrowse) {
            messages().answerYes();
            click(f->cmd_Close);
        }
        startCard(f);
        c.change(f);
        // Drops the cancel question, so that the message compared below can only come from this
        // save.
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastWords(), QLatin1String(c.message)) << c.name;
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew) << c.name;
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientDeathInfo")).toInt(),
              0);

    // An unknown MR number shows age 1 and Male and is refused.
    messages().answerYes();
    click(f->cmd_Close);
    // The number 999 is typed, so the check for a missing MR number passes. No patient is found,
    // the phone stays empty, and the phone check is the one that refuses.
    startCard(f, 999);
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Male"));
    EXPECT_TRUE(f->txt_Phone->text().isEmpty());
    // A name typed into the patient box does not stand in for a known patient: the save is refused
    // all the same.
    f->dbc_Patient->setEditText(QStringLiteral("Typed Name"));
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid or Missing Phone No"));

    // A later date than today is accepted; the time of day plays no part.
    messages().answerYes();
    click(f->cmd_Close);
    startCard(f);
    f->dtp_Date->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1)));
    messages().clear();
    click(f->cmd_New);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    // Reading one value without a condition is enough, because each earlier save was refused and
    // this card is the only row. The stored time keeps its single second.
    EXPECT_EQ(db::toDateTime(
                  conn().scalar(QStringLiteral("SELECT DeathDate FROM data_PatientDeathInfo"))),
              QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1)));
    f->close();
}

TEST_F(CardTest, StoredValuesAsTypedWithNullPackageAndZeroPanelAndShift) {
    auto* f = openShown<frm_PatientBirthInfo>();
    startCard(f);
    // New fills these boxes with proposals, so they are emptied to see what an absent choice
    // stores: NULL for the package, but 0 for the panel company and the shift.
    field<ui::DataCombo>(f, "dbc_Package")->clearChoice();
    field<ui::DataCombo>(f, "dbc_PanelCompany")->clearChoice();
    f->dbc_Shift->clearChoice();
    // The outer blanks must survive, as names are stored untrimmed, and the apostrophe must not
    // end the SQL text.
    typeInto(field<QLineEdit>(f, "txt_FName"), QStringLiteral("  O'Brien "));
    typeInto(field<QLineEdit>(f, "txt_MName"), QStringLiteral("D'Souza"));
    f->Cbo_Sex->setCurrentText(QStringLiteral("Female"));
    // The weight box takes "2.5" key by key and refuses a second point, a minus and a blank.
    field<QLineEdit>(f, "txt_Weight")->clear();
    field<QLineEdit>(f, "txt_Weight")->setFocus();
    // Traced key by key: "2", "." and "5" go in; the second point, the minus and the blank are
    // dropped; the last "5" is added, which leaves 2.55.
    testsupport::keyClicks(field<QLineEdit>(f, "txt_Weight"), QStringLiteral("2.5.- 5"));
    EXPECT_EQ(field<QLineEdit>(f, "txt_Weight")->text(), QStringLiteral("2.55"));
    f->dtp_Date->setDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    click(f->cmd_New);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    const db::RecordSet r = newestBirth();
    EXPECT_TRUE(r.value(QStringLiteral("PackageID")).isNull());
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), 0);
    // Checked apart from the 0 above, so that a NULL read as 0 cannot pass for a stored 0.
    EXPECT_FALSE(r.value(QStringLiteral("PanelCompanyID")).isNull());
    EXPECT_EQ(r.integer(QStringLiteral("ShiftID")), 0);
    EXPECT_EQ(r.text(QStringLiteral("FName")), QStringLiteral("  O'Brien "));
    EXPECT_EQ(r.text(QStringLiteral("MName")), QStringLiteral("D'Souza"));
    EXPECT_EQ(r.text(QStringLiteral("Sex")), QStringLiteral("Female"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Weight")).toDouble(), 2.55);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kPatient);
    EXPECT_EQ(r.integer(QStringLiteral("PartyID")), kDoctor);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), 1);
    EXPECT_EQ(db::toDateTime(r.value(QStringLiteral("BirthDate"))),
              QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    // Shown back as stored.
    EXPECT_EQ(field<QLineEdit>(f, "txt_FName")->text(), QStringLiteral("  O'Brien "));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(f->txt_Address->text(), QStringLiteral("Street 4, Kavrel"));
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Female"));
    f->close();
}

// Update keeps serial and session, stamps the change, and refuses a patient removed meanwhile;
// Cancel after New and after Edit shows the card as stored; closing during entry is refused.
// Two workstations at one card: an Update with nothing changed writes nothing (no modify stamp),
// so the other workstation's edit open meanwhile goes through with its change and stamp.
TEST_F(CardTest, AnUntouchedUpdateWritesNothingSoTheOtherWorkstationsUpdateGoesThrough) {
    addBirth(kSession, 4);
    // The helper gets a way to open the window, a way to change a field, and the table and key of
    // the row to watch. The card has to be stored before this call, because its key is read while
    // the arguments are built.
    testsupport::expectAnUntouchedUpdateWritesNothing(
        conn(), messages(),
        {.open = [] { return static_cast<DataForm*>(openShown<frm_PatientBirthInfo>()); },
         .change =
             [](DataForm* w) {
                 typeInto(field<QLineEdit>(w, "txt_FName"), QStringLiteral("Seen"));
             },
         .table = QStringLiteral("data_PatientBirthInfo"),
         .keyColumn = QStringLiteral("BirthID"),
         .key = newestBirth().integer(QStringLiteral("BirthID"))});
    // The stamp comes from the other workstation's update, the one that did change something.
    EXPECT_EQ(newestBirth().integer(QStringLiteral("ModifyID")), 1);
    // The windows were opened inside the helper and no pointer to them is kept here, so they are
    // found by type and closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frm_PatientBirthInfo*>(w))
            w->close();
}

TEST_F(CardTest, UpdateCancelAndClosing) {
    addBirth(kSession, 4);
    auto* f = openShown<frm_PatientBirthInfo>();
    // Delete stays off under kAllRights and with a card shown; it is checked again during the edit
    // and after a cancel.
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeEdit);
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    typeInto(field<QLineEdit>(f, "txt_FName"), QStringLiteral("Changed"));
    // Closing the window and clicking cmd_Close differ during an entry: this call is refused and
    // the window stays, while the button offers to cancel the entry.
    f->close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    EXPECT_TRUE(f->isVisible());
    messages().answerYes();
    click(f->cmd_Close);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_TRUE(field<QLineEdit>(f, "txt_FName")->text().isEmpty()); // as stored
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("stored"));

    startCard(f);
    messages().answerYes();
    click(f->cmd_Close);
    // Cancelling a new card goes back to the stored card 4 and drops the proposed serial and
    // remark.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("4"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("stored"));
    EXPECT_FALSE(f->cmd_Delete->isEnabled());

    messages().answerYes();
    click(f->cmd_Edit);
    // Moves the card from February to November. The serial stays 4, so only the year and month in
    // the printed number may change.
    f->dtp_Date->setDateTime(QDateTime(QDate(2026, 11, 20), QTime(8, 30, 0)));
    typeInto(field<QLineEdit>(f, "txt_FName"), QStringLiteral("Updated"));
    click(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    const db::RecordSet r = newestBirth();
    EXPECT_EQ(r.integer(QStringLiteral("BirthVNo")), 4);
    EXPECT_EQ(r.integer(QStringLiteral("SessionID")), kSession);
    EXPECT_EQ(r.text(QStringLiteral("FName")), QStringLiteral("Updated"));
    EXPECT_EQ(r.integer(QStringLiteral("ModifyID")), 1);
    EXPECT_FALSE(r.value(QStringLiteral("ModifyDateTime")).isNull());

    // The printed number follows the new date.
    click(f->cmd_Print);
    // Must be fatal, because first() on an empty list is undefined.
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_TRUE(viewers().first()->Temp.text().contains(QStringLiteral("KLV/2026/11/00004")));
    delete viewers().first();

    // Takes away the patient the stored card points to, so the next update has to find out at
    // saving time that the patient no longer exists.
    owner().execute(QStringLiteral("DELETE FROM gen_PatientsInfo WHERE PatientID = ?"), {kPatient});
    messages().answerYes();
    click(f->cmd_Edit);
    typeInto(field<QLineEdit>(f, "txt_FName"), QStringLiteral("Gone"));
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Patient ID..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // The earlier value is still there, so the refused update wrote nothing.
    EXPECT_EQ(newestBirth().text(QStringLiteral("FName")), QStringLiteral("Updated"));
    // The refusal left the edit open, and a window in entry refuses to close, so the entry is
    // cancelled first.
    messages().answerYes();
    click(f->cmd_Close);
    f->close();
}

TEST_F(CardTest, BothCardsPrintTheirNumberPatientAndDate) {
    auto* b = openShown<frm_PatientBirthInfo>();
    startCard(b);
    b->dtp_Date->setDateTime(QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)));
    click(b->cmd_New);
    auto* d = openShown<frm_PatientDeathInfo>();
    startCard(d);
    d->dtp_Date->setDateTime(QDateTime(QDate(2026, 11, 9), QTime(22, 15, 0)));
    typeInto(field<QLineEdit>(d, "txt_PName"), QStringLiteral("Omar Khan"));
    click(d->cmd_New);
    // A refused save would otherwise show up later as a confusing difference in the printed text.
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();

    // The expected texts mix seeded data, proposals and typed values. Both cards carry serial
    // 00001, since births and deaths are numbered in separate tables. The month in the number has
    // no leading zero while the date line reads 05-Mar-2026.
    const struct {
        PatientCardForm* form;
        const char* layout;
        QStringList expected;
    } cases[] = {
        {b,
         "rpt_BirthCard",
         {"City Hospital", "BIRTH CARD INFORMATION", "As On Date : 05-Mar-2026", "KLV/2026/3/00001",
          "Ayesha Khan", "0300-1234567", "Street 4, Kavrel", "Female", "Dr. Amna Riaz", "C-Section",
          "NiL", "Main Road, Kavrel"}},
        {d,
         "rpt_DeathCard",
         {"City Hospital", "DEATH CARD INFORMATION", "As On Date : 09-Nov-2026",
          "KLV/2026/11/00001", "Ayesha Khan", "35202-1", "Cardiac Arrest", "Omar Khan", "Brother",
          "Dr. Amna Riaz", "Main Road, Kavrel"}},
    };
    for (const auto& c : cases) {
        click(c.form->cmd_Print);
        const QList<frm_ReportViewer*> open = viewers();
        ASSERT_EQ(open.size(), 1) << c.layout;
        EXPECT_EQ(open.first()->Temp.layoutName(), QLatin1String(c.layout));
        const QString text = open.first()->Temp.text();
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << c.layout << ": " << e.toStdString() << "\n"
                                          << text.toStdString();
        // Deleted before the next form prints, so that the count of one holds on each pass.
        delete open.first();
    }
    b->close();
    d->close();
}

// Auto print prints a saved card at once with the print right; without it nothing is printed and
// Print stays disabled.
TEST_F(CardTest, AutoPrintNeedsThePrintRight) {
    // Set before the window opens, since its check box is expected to be ticked from the start.
    gAutoPrint = true;
    bool printed = false;
    // Stands in for choosing a printer while in scope: the assignment records that one was asked
    // for, and its value, true, is the answer returned.
    report::ScopedPrinterChooser printer([&](QPrinter&) { return printed = true; });
    auto* f = openShown<frm_PatientDeathInfo>();
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    startCard(f);
    click(f->cmd_New);
    EXPECT_TRUE(printed);
    // Auto print goes straight to the printer and opens no preview.
    EXPECT_TRUE(viewers().isEmpty());
    f->close();

    // The auto print setting stays on, so a missing print right is the only reason left for the
    // save not to print.
    grant(QStringLiteral("ADD NEW, EDIT, DELETE"));
    printed = false;
    f = openShown<frm_PatientDeathInfo>();
    EXPECT_FALSE(f->cmd_Print->isEnabled());
    startCard(f);
    click(f->cmd_New);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(viewers().isEmpty());
    f->close();

    grant(QStringLiteral("EDIT, DELETE, PRINT")); // no ADD NEW
    f = openShown<frm_PatientDeathInfo>();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    f->close();
}

} // namespace
