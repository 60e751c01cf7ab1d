// The patient record and both patient windows driven offscreen: the one number sequence of both
// types, the register's and the dependants' entry cycles, the look-up by number, the guarded
// delete, the rights and the patient sheet in both styles.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "Readability.h"
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "patients/PatientRecords.h"
#include "patients/frm_PatientsInfo.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using patients::frm_PatientsInfo;
using patients::frm_PatientsInfo1;
using patients::PatientForm;

namespace {

// A patient of only a name and an age, the other details left empty.
patients::PatientDetails namedPatient(const QString& name, const QString& age) {
    patients::PatientDetails d;
    d.name = name;
    d.age = age;
    return d;
}

// The tests expect kUser back as LoginID on a new record and as ModifyID on a changed one; the
// other two are the keys of the rows SetUp inserts, so that a patient can name them.
constexpr qint64 kUser = 4711;
constexpr qint64 kEmployee = 2;
constexpr qint64 kPanel = 5;

// The fixture gives each test a working day, one employee, one panel company and a user with full
// rights. The insert helpers write through owner(), past the windows' own checks, while count()
// reads through conn().
class PatientTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here; without the check the inserts below would run on a database that may not have been
        // set up.
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // addReceipt writes its rows with this same date and session number, so the two have to be
        // changed together.
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 2), .sessionId = 1});
        owner().execute(
            QStringLiteral(
                "INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, Discontinue) "
                "VALUES (?, 2, 'Bilal Ahmed', 0)"),
            {kEmployee});
        owner().execute(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, "
                "Discontinue, GID) VALUES (?, 5, 'Acme Textiles', 0, 3)"),
            {kPanel});
        // Full rights are the starting point. A test that needs fewer calls grant again before it
        // opens its window.
        grant(testsupport::kAllRights);
        // These two texts are printed on the patient sheet, and the sheet test searches the report
        // for both.
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        // This is a global that outlives a test. The rights test turns it on and leaves it on, so
        // it is set back here for whichever test comes next.
        gAutoPrint = false;
    }
    void TearDown() override {
        // Viewers are found by walking the program's top-level windows, so one left open here
        // would be counted by viewers() in the next test. The list is a copy, which allows
        // deleting while going through it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(w))
                delete w;
        // The login manager is one instance for the whole program, so the session is emptied
        // before the base class takes the test's database down.
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        DatabaseTest::TearDown();
    }

    // The user logged in with these rights words on the patients menu item.
    void grant(const QString& words) {
        testsupport::grantRights(conn(), {QStringLiteral("mnuPatientInfo")}, words, kUser);
    }

    // The type decides the link: 0, a patient of the register, gets the panel company and no
    // employee; 1, a dependant, gets the employee and no panel company. The number is the
    // caller's, yet the sequence takes notice of it: after 57 is added here, the next number
    // proposed is 58.
    void addPatient(qint64 id, const QString& name, int type = 0) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, "
                "Address, Type, PanelCompanyID, EmployeeID) VALUES (?, ?, '30', 1, '', '0300', "
                "'Street 4', ?, ?, ?)"),
            {id, name, type, type == 0 ? QVariant(kPanel) : QVariant(),
             type == 1 ? QVariant(kEmployee) : QVariant()});
    }
    // Returns the new ReceiptID. The concession is 0, so the same amount serves as Amount and
    // TotalAmount; the kind goes into Type, which lets the delete and sheet tests use receipts of
    // several kinds.
    qint64 addReceipt(qint64 patient, const QString& kind, double amount) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                           "PatientID, Amount, "
                           "Concession, TotalAmount, Remarks, Type) VALUES (?, ?, 1, ?, ?, 0, ?, "
                           "'Checkup', ?)"),
            {QDate(2026, 3, 2), ++receiptNo_, patient, amount, amount, kind},
            QStringLiteral("ReceiptID"));
    }

    // Raised before each use, so the first receipt of a test is number 1. GoogleTest makes a new
    // fixture object for each test, which starts it at 0 again.
    int receiptNo_ = 0;

    // Waits until the window is exposed, since the clicks and keys that follow need a shown
    // window. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    template <typename Window> Window* open() {
        auto* w = new Window();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Inserting runs the text through the box's validator as typing would, which setText does not
    // do.
    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
    // The focus is set first so that the box is the one in use when Return arrives. While
    // browsing, Return in the number box starts the look-up; during New it leaves the entry alone.
    static void enter(QWidget* w) {
        w->setFocus();
        testsupport::keyClick(w, Qt::Key_Return);
    }
    static QString status(const PatientForm* f) { return f->stb_Message->currentMessage(); }
    // The 0 is the value given back when the query yields none, so a missing result reads as a
    // count of nothing.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    // The patient windows open a report viewer without handing it back, so the tests find it among
    // the top-level windows.
    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }
};

TEST_F(PatientTest, BothTypesShareOneNumberSequence) {
    // Only the seeded no-patient row: the next number is 2.
    EXPECT_EQ(patients::GetNextPatientID(conn()), 2);
    addPatient(57, QStringLiteral("Asad"));
    auto* f = open<frm_PatientsInfo1>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("58"));
    // The dependants' window proposes a number and lets nobody change it; in the register the same
    // box is open for typing during New.
    EXPECT_FALSE(f->txt_PatientID->isEnabled());
    // Another workstation registers 58 meanwhile: the dependant takes the next number at Save.
    addPatient(58, QStringLiteral("Other desk"));
    f->dbc_Patient->setEditText(QStringLiteral("Sara Bilal"));
    type(f->txt_Age, QStringLiteral("6 months"));
    f->dbc_Employee->setBoundText(QString::number(kEmployee));
    // The button that starts an entry also saves it: the first click puts the window into New, the
    // second stores the record and returns it to browsing.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // An ASSERT, because the checks below read the saved row. A refused save prints the message
    // the window gave.
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet r =
        conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = 59"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("PatientName")), QStringLiteral("Sara Bilal"));
    EXPECT_EQ(r.text(QStringLiteral("Age")), QStringLiteral("6 months"));
    EXPECT_EQ(r.integer(QStringLiteral("Type")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("EmployeeID")), kEmployee);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), kUser);
    EXPECT_FALSE(r.text(QStringLiteral("HostName")).isEmpty());
    // A dependant is tied to an employee, so the panel company has to stay null rather than become
    // 0 or an empty value.
    EXPECT_TRUE(r.value(QStringLiteral("PanelCompanyID")).isNull());
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("59"));
    // Three patients are stored by now, but 57 and 58 are of type 0, so this window counts its one
    // dependant.
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));

    // Deleting the highest never lets its number be given again: the next patient is 60.
    owner().execute(QStringLiteral("DELETE FROM gen_PatientsInfo WHERE PatientID = 59"));
    // With 59 gone the largest number left in the table is 58, so working from the rows would give
    // 59 again. Getting 60 shows that the highest number given is kept apart from them.
    EXPECT_EQ(patients::GetNextPatientID(conn()), 60);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("60"));
    // The answer is laid ready before the click, because Close during an entry asks whether to
    // cancel it.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->close();
}

// A database of the version before numbers were kept, brought forward: no number its rows still
// name is given again, a patient deleted then included (a receipt, a voucher line, a pharmacy
// sale typed with a leading zero name him).
TEST_F(PatientTest, ADatabaseBroughtForwardGivesNoNumberItsRowsStillName) {
    constexpr int kVersionBefore = 13;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto old = testsupport::openDatabaseOfVersion(kVersionBefore);
    ASSERT_EQ(db::storedSchemaVersion(*old), kVersionBefore);
    testsupport::setBackupDeviceIn(*old, folder);
    old->execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES "
                                "(5, 'Registered')"));
    // Patients 9, 11 and 12 were deleted before; 99 is a customer's name, no number.
    for (const char* insert :
         {"INSERT INTO data_ReceiptsInfo (ReceiptVNo, PatientID, Type) VALUES (1, 9, 'REC')",
          "INSERT INTO VoucherDetails (AccountNo, Amount, DrOrCr, PatientID) VALUES (110001, 5, "
          "'Dr', 11)",
          "INSERT INTO data_SalesInfo (SalesVNo, Type, CustomerName) VALUES (1, 'SALES', ' 012')",
          "INSERT INTO data_SalesInfo (SalesVNo, Type, CustomerName) VALUES (2, 'SALES', "
          "'Walk-in 99')"})
        old->execute(QLatin1String(insert));
    const db::SchemaForward forward = db::bringSchemaForward(*old, testsupport::databaseDir());
    ASSERT_EQ(forward.refusal, QString());
    EXPECT_EQ(forward.from, kVersionBefore);
    // The rows name 5, 9, 11 and 12, the last as ' 012' with a blank and a leading zero, so 12 is
    // the highest. The 99 inside 'Walk-in 99' must not count, or the next number would jump to
    // 100.
    EXPECT_EQ(
        old->scalar(QStringLiteral("SELECT HighestPatientID FROM gen_PatientNumbers")).toInt(), 12);
    EXPECT_EQ(patients::GetNextPatientID(*old), 13);
    testsupport::dropDatabase(std::move(old));
}

TEST_F(PatientTest, TwoWorkstationsSavingAtOnceTakeDifferentNumbers) {
    qint64 mine = 0;
    qint64 theirs = 0;
    {
        // The number is taken and the patient inserted inside one transaction, which stays open
        // while the second workstation tries the same. That is what makes the other one wait
        // instead of reading the same highest number.
        db::Transaction tx(conn());
        mine = patients::TakeNextPatientID(conn());
        patients::PatientDetails d;
        d.name = QStringLiteral("Mine");
        d.age = QStringLiteral("40");
        d.type = 1;
        d.employeeId = kEmployee;
        patients::InsertPatient(conn(), mine, d);
        // The second save works on a connection of its own, with its own transaction, and runs
        // while this test goes on.
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            db::Transaction t(c);
            theirs = patients::TakeNextPatientID(c);
            patients::InsertPatient(c, theirs,
                                    namedPatient(QStringLiteral("Theirs"), QStringLiteral("41")));
            t.commit();
        });
        // Gives the other save time to reach the point where it has to wait; checked at once, it
        // might merely not have started.
        QTest::qWait(300);
        EXPECT_FALSE(other.done()); // it waits for this save's transaction
        tx.commit();
        // The commit above lets the other save go on. An empty string from join means it ended
        // without an error.
        EXPECT_EQ(other.join(), QString());
    }
    // The seeded row holds 1, so this save gets 2 and the waiting one 3. Had the second not
    // waited, both would have worked from 1 and taken 2.
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 3);
    // The seeded no-patient row and the two patients saved here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo")), 3);
}

// A patient shown while browsing: every field that takes no typing reads clearly, apart from
// the boxes open for typing after New.
TEST_F(PatientTest, FieldsShownOnlyReadClearlyAndApartFromAnEditableBox) {
    addPatient(2, QStringLiteral("Ayesha Khan"));
    auto* f = open<frm_PatientsInfo>();
    ASSERT_EQ(status(f), QStringLiteral("Record:1/1"));
    // A box open for typing, for comparison: the number box of a new entry in a second window.
    auto* entering = open<frm_PatientsInfo>();
    QTest::mouseClick(entering->cmd_New, Qt::LeftButton);
    ASSERT_TRUE(entering->txt_PatientID->isEnabled());
    int measured = 0;
    const QStringList problems = shownOnlyFieldProblems(f, entering->txt_PatientID, &measured);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
    // An empty list of problems would also come from measuring nothing, so a least number of
    // measured fields is required.
    EXPECT_GE(measured, 5);
    // The second window still holds an unsaved entry, so an answer is ready before the windows are
    // deleted.
    messages().answerYes();
    delete entering;
    delete f;
}

TEST_F(PatientTest, RegisterEntryCycle) {
    // This dependant tests two things at once: the register must not show or count him, but his
    // number 3 is used up, so the first new patient is proposed 4.
    addPatient(3, QStringLiteral("Dependant"), 1);
    auto* f = open<frm_PatientsInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Entry Information"));
    // Only the no-patient row and a dependant: an empty register with its starting values.
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    EXPECT_EQ(f->txt_NICNo->text(), QStringLiteral("71953"));
    EXPECT_EQ(f->txt_Phone->text(), QStringLiteral("03"));
    EXPECT_EQ(f->txt_Address->text(), QStringLiteral("Kavrel"));
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style-1"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Print->isEnabled());
    EXPECT_TRUE(f->cmd_Search->isEnabled());
    EXPECT_EQ(f->dbc_Patient->count(), 0);

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("4"));
    EXPECT_TRUE(f->txt_PatientID->isEnabled());
    // The entry being made already counts as a record, although nothing is stored yet.
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    // The checks in their order, with no title.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Patient Name is missing..."));
    EXPECT_EQ(messages().messages().last().title,
              QStringLiteral("Medivane")); // no title of its own
    // The apostrophe is there on purpose: it would break a statement that pasted the name into its
    // SQL text.
    f->dbc_Patient->setEditText(QStringLiteral("Ali O'Brien"));
    // Blanks alone count as a missing age.
    type(f->txt_Age, QStringLiteral("  "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid or Missing Age"));
    type(f->txt_Age, QStringLiteral("35"));
    f->dbc_PanelCompany->setBoundText(QString::number(kPanel));
    // Enter in the number box during New moves on: the entry stays.
    enter(f->txt_PatientID);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ali O'Brien"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet r =
        conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = 4"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("PatientName")), QStringLiteral("Ali O'Brien"));
    // The number box for the NIC was not touched, so its starting value is what gets stored.
    EXPECT_EQ(r.text(QStringLiteral("NICNo")), QStringLiteral("71953"));
    EXPECT_EQ(r.integer(QStringLiteral("Type")), 0);
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), kPanel);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), kUser);
    EXPECT_TRUE(r.value(QStringLiteral("ModifyID")).isNull());
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    // The list of names was empty when the window opened; the saved patient has to be added to it
    // without opening the window again.
    EXPECT_EQ(f->dbc_Patient->count(), 1);

    // Edit, with the box changed to another patient's number: the shown patient is updated.
    addPatient(9, QStringLiteral("Zainab"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(messages().messages().last().title,
              QStringLiteral("Medivane")); // no title of its own
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    // No patient has the number 77, so the update is refused and the window stays in Edit for the
    // next try.
    type(f->txt_PatientID, QStringLiteral("77"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Patient ID..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // Number 9 does exist, so it passes the check that refused 77. The update must still go to
    // patient 4, the one shown when Edit was clicked.
    type(f->txt_PatientID, QStringLiteral("9"));
    type(f->txt_Age, QStringLiteral("36"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Both rows are read, in the order of their numbers: the first must carry the new age and the
    // user who changed it, the second must be as it was.
    r = conn().query(QStringLiteral(
        "SELECT PatientID, Age, ModifyID, ModifyDateTime, ModifyHostName FROM gen_PatientsInfo "
        "WHERE PatientID IN (4, 9) ORDER BY PatientID"));
    EXPECT_EQ(r.text(QStringLiteral("Age")), QStringLiteral("36"));
    EXPECT_EQ(r.integer(QStringLiteral("ModifyID")), kUser);
    EXPECT_FALSE(r.value(QStringLiteral("ModifyDateTime")).isNull());
    EXPECT_FALSE(r.text(QStringLiteral("ModifyHostName")).isEmpty());
    r.moveNext();
    // The age addPatient gave Zainab; 36 here would mean that the typed number had chosen the row
    // to update.
    EXPECT_EQ(r.text(QStringLiteral("Age")), QStringLiteral("30"));
    EXPECT_TRUE(r.value(QStringLiteral("ModifyID")).isNull());
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("4"));

    // Cancel goes back to the record shown before New.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("4"));
    f->close();
}

TEST_F(PatientTest, TheRegisterTakesTheNumberTypedOrTheNextOne) {
    addPatient(20, QStringLiteral("Highest"));
    addPatient(12, QStringLiteral("Taken"));
    auto* f = open<frm_PatientsInfo>();
    // Makes one whole entry and tries to save it. A null number leaves the proposed one in the
    // box, whereas an empty one would be typed over it. Old messages are cleared first so that
    // lastText belongs to this attempt.
    const auto saveWith = [&](const QString& number, const QString& name) {
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        if (!number.isNull())
            type(f->txt_PatientID, number);
        f->dbc_Patient->setEditText(name);
        type(f->txt_Age, QStringLiteral("50"));
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    };
    struct Case {
        const char* typed;
        const char* message; // empty: saved
        qint64 stored;
    };
    // The order matters. Text without a leading number is refused, 12 is taken, and "15abc" is
    // read as 15. Saving 15 must not pull the sequence back: the highest is still 20, so the last
    // case gets 21.
    const Case cases[] = {
        {"abc", "Invalid or Missing Patient ID", 0},
        {"12", "This Patient ID Already Exists...", 0},
        {"15abc", "", 15}, // below the highest: saved and shown
        {nullptr, "", 21}, // the proposal: the next number
    };
    for (const Case& c : cases) {
        saveWith(c.typed ? QString::fromLatin1(c.typed) : QString(), QStringLiteral("Case"));
        if (*c.message) {
            EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.typed;
            // A refused save keeps the entry open with what was typed, so the user can correct it,
            // and leaves no transaction behind that could hold up other workstations.
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << c.typed;
            EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Case"));
            EXPECT_FALSE(conn().inTransaction());
            // The refused entry is cancelled, so that the next case starts from browsing and its
            // first click means New again.
            messages().answerYes();
            QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
            continue;
        }
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(f->txt_PatientID->text(), QString::number(c.stored));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo WHERE PatientID = ? "
                                       "AND PatientName = 'Case'"),
                        {c.stored}),
                  1);
    }
    f->close();
}

TEST_F(PatientTest, LookUpByNumberFindsOnlyThePatientsOfTheWindow) {
    addPatient(5, QStringLiteral("General"));
    addPatient(6, QStringLiteral("Dependant"), 1);
    auto* f = open<frm_PatientsInfo>();
    auto* d = open<frm_PatientsInfo1>();
    struct Case {
        PatientForm* window;
        const char* typed;
        const char* message; // empty: found
    };
    // Each window finds patients of its own type: 6 is a dependant and unknown to the register, 5
    // the other way round. Number 1 is the seeded no-patient row, which is not to be shown either.
    // Unlike a number typed for saving, "12x" is not cut down to its digits here.
    const Case cases[] = {
        {f, "", "Invalid or Missing Patient ID..."},
        {f, "6", "Sorry... No Data Not Found Against This PatientID..."},
        {f, "1", "Sorry... No Data Not Found Against This PatientID..."},
        {f, "5", ""},
        {d, "12x", "Invalid or Missing Patient ID..."},
        {d, "5", "Sorry... No Data Not Found Against This PatientID..."},
        {d, "6", ""},
    };
    for (const Case& c : cases) {
        messages().clear();
        // Two windows are open, and the keyboard focus belongs to the active one, so the window of
        // the case is brought forward before Return is sent.
        c.window->activateWindow();
        type(c.window->txt_PatientID, QString::fromLatin1(c.typed));
        enter(c.window->txt_PatientID);
        if (*c.message) {
            EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.typed;
        } else {
            EXPECT_TRUE(messages().messages().isEmpty()) << c.typed;
            EXPECT_EQ(c.window->dbc_Patient->currentText(),
                      c.window == f ? QStringLiteral("General") : QStringLiteral("Dependant"));
        }
    }
    // The last case left the dependants' window on patient 6, whose employee is shown by name.
    EXPECT_EQ(d->dbc_Employee->currentText(), QStringLiteral("Bilal Ahmed"));
    // New keeps the dependant's employee, contact numbers and address.
    QTest::mouseClick(d->cmd_New, Qt::LeftButton);
    EXPECT_EQ(d->dbc_Employee->currentText(), QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(d->txt_Phone->text(), QStringLiteral("0300"));
    EXPECT_EQ(d->txt_Address->text(), QStringLiteral("Street 4"));
    EXPECT_EQ(d->txt_NICNo->text(), QString());
    // The name and the age are filled in below, so the missing employee is the one thing left for
    // the save to refuse.
    d->dbc_Employee->clearChoice();
    d->dbc_Patient->setEditText(QStringLiteral("Child"));
    type(d->txt_Age, QStringLiteral("4"));
    QTest::mouseClick(d->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Select The Employee Name "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    messages().answerYes();
    QTest::mouseClick(d->cmd_Close, Qt::LeftButton);
    f->close();
    d->close();
}

TEST_F(PatientTest, DeleteIsRefusedWhileAnythingNamesThePatient) {
    addPatient(5, QStringLiteral("Refused"));
    auto* f = open<frm_PatientsInfo>();
    struct Case {
        const char* what;
        const char* message;
    };
    // The first two cases are receipts of the kinds EXP and Dr, the third a line of an accounts
    // voucher, which has a message of its own.
    const Case cases[] = {{"EXP", "This Patient ID is used in Hospital Vouchers..."},
                          {"Dr", "This Patient ID is used in Hospital Vouchers..."},
                          {"line", "\r\nThis Patient ID is used in Accounts Vouchers..."}};
    for (const Case& c : cases) {
        // Both tables are emptied before each case, so that each refusal has a single cause and no
        // row of the case before can bring it about.
        owner().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo"));
        owner().execute(QStringLiteral("DELETE FROM VoucherDetails"));
        if (QLatin1String(c.what) == QLatin1String("line"))
            owner().execute(QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, PatientID) "
                "VALUES (1, 1, 10, 'Dr', 5)"));
        else
            addReceipt(5, QString::fromLatin1(c.what), 10);
        messages().clear();
        // Delete asks first; the answer is yes, so what keeps the patient is the check on his
        // vouchers and not the question.
        messages().answerYes();
        QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo WHERE PatientID = 5")), 1)
            << c.what;
        EXPECT_FALSE(conn().inTransaction()) << c.what;
    }
    // The last case had already emptied the receipts, so with this voucher line gone nothing names
    // the patient and the same click now deletes him.
    owner().execute(QStringLiteral("DELETE FROM VoucherDetails"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo WHERE PatientID = 5")),
              0);
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    f->close();
}

TEST_F(PatientTest, EditWithoutAddNewCanUpdateAndAutoPrintNeedsThePrintRight) {
    addPatient(5, QStringLiteral("Rights"));
    grant(QStringLiteral("EDIT, DELETE, PRINT"));
    auto* f = open<frm_PatientsInfo>();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    // The button is off while browsing, for want of the right to add, but in Edit it is the Update
    // button and has to work for a user who may edit.
    EXPECT_TRUE(f->cmd_New->isEnabled());
    type(f->txt_Age, QStringLiteral("31"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT Age FROM gen_PatientsInfo WHERE PatientID = 5"))
                  .toString(),
              QStringLiteral("31"));
    f->close();

    grant(QStringLiteral("ADD NEW, EDIT, DELETE")); // no print
    // The sheet needs a receipt to show; without one the window would say that there is no data
    // and open no viewer, and the checks below would prove nothing.
    addReceipt(5, QStringLiteral("REC"), 100);
    // Set before the window is opened, which takes its auto-print box from it.
    gAutoPrint = true;
    bool printed = false;
    // Stands in for the choice of a printer while it is in scope. The assignment both notes that
    // printing was attempted and returns true, so a print that got this far would be let through
    // and noticed.
    report::ScopedPrinterChooser printer([&](QPrinter&) { return printed = true; });
    f = open<frm_PatientsInfo>();
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    EXPECT_FALSE(f->cmd_Print->isEnabled());
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    // Saving the unchanged record is enough to set off the automatic sheet.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_FALSE(printed);
    ASSERT_EQ(viewers().size(), 1); // shown instead of printed, and not printable from there
    EXPECT_FALSE(viewers().first()->CRViewer->cmd_Print->isEnabled());
    EXPECT_FALSE(viewers().first()->CRViewer->cmd_SaveAsPdf->isEnabled());
    // Called directly, past the disabled button, to show that the viewer itself refuses and not
    // just its button.
    EXPECT_FALSE(viewers().first()->CRViewer->printReport());
    EXPECT_FALSE(printed);
    // Nor does Print without its button.
    qDeleteAll(viewers());
    // The method is called directly because a click on the disabled button would do nothing and so
    // test nothing.
    f->Print();
    EXPECT_TRUE(viewers().isEmpty());
    f->close();
}

TEST_F(PatientTest, TheSheetShowsTheLatestReceiptInEitherStyle) {
    addPatient(5, QStringLiteral("Sheet Patient"));
    addPatient(6, QStringLiteral("No Receipts"));
    addReceipt(5, QStringLiteral("REC"), 250);
    addReceipt(5, QStringLiteral("EXP"), 900); // the highest ReceiptID, of any kind
    auto* f = open<frm_PatientsInfo>();
    // The window opens on the patient with the highest number. He has no receipt, which makes him
    // the case without data; Previous then leads to patient 5.
    ASSERT_EQ(f->txt_PatientID->text(), QStringLiteral("6"));
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(viewers().isEmpty());

    QTest::mouseClick(f->cmd_Previous, Qt::LeftButton);
    ASSERT_EQ(f->txt_PatientID->text(), QStringLiteral("5"));
    for (const char* style : {"Style-1", "Style-2"}) {
        f->Cbo_PrintStyle->setCurrentText(QString::fromLatin1(style));
        QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
        // This local list hides the fixture's open() inside the loop.
        const QList<frm_ReportViewer*> open = viewers();
        ASSERT_EQ(open.size(), 1) << style;
        frm_ReportViewer* v = open.first();
        // The character at index 6 is the digit after "Style-": 1 stands for the layout
        // rpt_ReceiptSlipC and 2 for rpt_ReceiptSlipB.
        EXPECT_EQ(v->Temp.layoutName(),
                  QLatin1String(style[6] == '1' ? "rpt_ReceiptSlipC" : "rpt_ReceiptSlipB"));
        EXPECT_EQ(v->CRViewer->zoom(), report::viewerZoom(120));
        const QString text = v->Temp.text();
        for (const char* expected : {"City Hospital", "Patient Personal Information",
                                     "Sheet Patient", "900.00", "Main Road, Kavrel"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected)))
                << style << " " << expected << "\n"
                << text.toStdString();
        // The older receipt of 250 must not appear beside the latest one of 900.
        EXPECT_FALSE(text.contains(QStringLiteral("250.00"))) << style;
        // The viewer is deleted before the next style, whose own check expects to find exactly one
        // open.
        delete v;
    }
    f->close();
}

} // namespace
