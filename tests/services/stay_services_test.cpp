// The stay services windows driven offscreen: the prerequisites, the stays browsed and found by
// number, the locks, Edit on a discharged stay, 2A's entry row storing and deleting lines with
// the stay's totals, the default variant's update rewriting exactly the lines it loaded, and the
// in-grid cell editor.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "services/StayServicesForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>

namespace {

using testsupport::typeInto;

// Fixed dates keep the session checks independent of the machine's clock. The tests whose Load
// counts days or reads orders up to the present use currentDateTime or currentDate instead, so the
// two must not be mixed up when a stay's dates are chosen.
const QDate kToday{2026, 3, 10};
// The first moment a service may carry: 28 February 23:59 is refused and 1 March 00:00 is accepted
// in the entry test.
const QDate kSessionStart{2026, 3, 1};

// Sets up a working day, one patient and two free charge types, then drives the real windows by
// mouse and keyboard. Rows are prepared through owner(), which also plays the other workstation,
// and results are read back through conn(), so a test compares what the window shows with what the
// database holds.
class StayServices : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the inserts below would run against a database that was not set up.
        if (HasFatalFailure())
            return;
        // The session opened here is the one addStay writes into its rows, so it must exist before
        // the first stay is added.
        day_ = testsupport::openWorkingDay(conn(), {.date = kToday, .from = kSessionStart});
        testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService2")},
                                 testsupport::kAllRights);
        // Patient 501 belongs to stay number 1 (500 + 1), and addStay relies on the row being
        // here. Gender 1 is the value the window shows as "Female".
        owner().execute(QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, PhoneNo) "
            "VALUES (501, 'Amina Bibi', '40', 1, '0300')"));
        // An empty CIDString and an id behind the fixed slots make these free charge types, the
        // only two that 2A's entry row offers.
        const QString charge = QStringLiteral(
            "INSERT INTO gen_ChargesInfo (ChargesTitle, Remarks, CIDString, DefaultRate, "
            "Discontinue) VALUES (?, '', '', ?, 0)");
        // Dressing is inserted before Oxygen and so gets the lower ChargesID. The grid and the
        // estimate list by charge type, and the expected row orders depend on this.
        dressing_ = owner().insertReturningId(charge, {QStringLiteral("Dressing"), 250},
                                              QStringLiteral("ChargesID"));
        oxygen_ = owner().insertReturningId(charge, {QStringLiteral("Oxygen"), 400},
                                            QStringLiteral("ChargesID"));
    }
    // Each stay its own patient: a patient has one open stay at a time.
    qint64 addStay(int number, const QDateTime& at, const QString& type = QStringLiteral("ADMIT"),
                   const QVariant& discharged = QVariant(QMetaType(QMetaType::QDateTime)),
                   int readOnly = 0) {
        // The patient follows from the stay number: stay 7 belongs to patient 507. Apart from 1, a
        // number can be used once per test, since a second call would insert the same PatientID
        // again.
        const int patient = 500 + number;
        if (patient != 501)
            owner().execute(
                QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender) "
                               "VALUES (?, ?, '30', 0)"),
                {patient, QStringLiteral("Patient %1").arg(number)});
        // Each stay starts with no discount and an advance of 300, which is where the expected
        // balances come from: charges of 250 leave 250 - 300 = -50. The total columns are not
        // filled here; they get a value when a window stores them.
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, SessionID, "
                "PatientID, "
                "Type, ReadOnly, Discount, AdvanceRec) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 300)"),
            {number, at, discharged, day_.session, patient, type, readOnly},
            QStringLiteral("AdmitID"));
    }
    // Writes the line alone: the stay's stored totals do not follow, and ServiceDateTime stays
    // empty. The remark goes to ReceiptNo, which the grid shows in column 3.
    qint64 addLine(qint64 stay, qint64 charge, double amount, const QString& remark = QString()) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, "
                           "Amount) VALUES (?, ?, ?, ?)"),
            {stay, charge, remark, amount}, QStringLiteral("ChargesDetailID"));
    }
    // The column name is put into the SQL text because a placeholder can stand for a value but not
    // for a column. A NULL column reads as 0.
    double stored(qint64 stay, const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM data_PatientAdmitInfo WHERE AdmitID = ?")
                        .arg(QLatin1String(column)),
                    {stay})
            .toDouble();
    }
    // Adds up what is really stored, including lines whose charge type the window does not list.
    // COALESCE turns the NULL sum of a stay without lines into 0.
    double storedLines(qint64 stay) {
        return conn()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM data_PatientChargesDetail "
                                   "WHERE AdmitID = ?"),
                    {stay})
            .toDouble();
    }
    // The keys tell a line left alone from one deleted and written again with the same content,
    // which a count or a sum cannot show.
    QList<qint64> lineKeys(qint64 stay) {
        QList<qint64> keys;
        db::RecordSet r =
            conn().query(QStringLiteral("SELECT ChargesDetailID FROM data_PatientChargesDetail "
                                        "WHERE AdmitID = ? ORDER BY ChargesDetailID"),
                         {stay});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            keys << r.integer(QStringLiteral("ChargesDetailID"));
        return keys;
    }
    template <typename Window> Window* open() { return openWindow<Window>(); }
    // Edit asks for confirmation, so the Yes is set before the click. The question stays in the
    // recorded messages, which is why tests clear them before they check for silence. The ASSERT
    // leaves only this helper; the calling test runs on.
    void edit(StayServicesForm* f) {
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << messages().lastText().toStdString();
    }
    // Choosing by text fails clearly when the entry is not offered, instead of setting index -1
    // and leaving the combo empty.
    void choose(ui::DataCombo* combo, const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }
    // Enters one service in 2A's entry row and saves it.
    void enter(StayServicesForm* f, const QString& charge, const QString& remark,
               const QString& amount, const QDateTime& at) {
        // The charge has to come first, because choosing it proposes its rate as the amount. Typed
        // earlier, the 250.5 for a Dressing would be replaced by the proposed 250.
        choose(f->dbc_Charges, charge);
        typeInto(f->txt_ReceiptNo, remark);
        typeInto(f->txt_Amount, amount);
        f->dtp_ServiceDateTime->setValue(at);
        QTest::mouseClick(f->Cmd_SaveDetail, Qt::LeftButton);
    }
    // Row 0 is the heading, so the first line is row 1. The tests read column 1 as the charge
    // type's id, 2 as its title, 3 as the remark, 4 as the service time and 5 as the amount.
    static QString cell(StayServicesForm* f, int row, int col) {
        return f->GridChrg->textMatrix(row, col);
    }
    // A double click on a line, as the grid reports it.
    static void doubleClick(StayServicesForm* f, int line) {
        Q_EMIT f->GridChrg->doubleClicked(f->GridChrg->model()->index(line, 2));
    }
    // The point is in viewport coordinates, so a click at it must be sent to GridChrg->viewport()
    // and not to the grid itself.
    static QPoint at(StayServicesForm* f, int line, int col) {
        return f->GridChrg->visualRect(f->GridChrg->model()->index(line, col)).center();
    }

    testsupport::WorkingDay day_;
    qint64 dressing_ = 0, oxygen_ = 0;
};

TEST_F(StayServices, PrerequisitesAreCountedInOrderAndTheFirstMissingOneClosesTheWindow) {
    struct Case {
        const char* emptied;
        const char* message;
    };
    // The tables stay empty from round to round, and this proves the order of the checks. In the
    // second round Accounts is still empty, yet the accounting date is reported; in the third all
    // are empty and the session is reported. So the session is checked first, then the date, then
    // the accounts.
    for (const Case& c :
         {Case{"Accounts", "No Account No is  Defined. Please First Make At least One Account."},
          Case{"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
          Case{"SessionInfo",
               "No Accounting Session is Strarted. Please First Strart A New Session."}}) {
        owner().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        // A QPointer turns null if the window deletes itself while closing, and the delete at the
        // end of the round then does nothing.
        QPointer<frm_HospitalServices2A> f = new frm_HospitalServices2A();
        f->show();
        // Comparing the whole list also proves that a single message is shown, although several
        // prerequisites are missing in the later rounds.
        EXPECT_EQ(messages().texts(), QStringList{QString::fromLatin1(c.message)}) << c.emptied;
        EXPECT_TRUE(testsupport::closedItself(f)) << c.emptied;
        delete f.data();
    }
}

// Four rows are stored, three of them stays: number 7 is of type DISCHARGE, number 2 is read-only,
// and number 3 is a stay with a discharge date. The type decides whether a row is browsed at all,
// the other two whether it can be edited.
TEST_F(StayServices, StaysAreBrowsedByNumberAndLockedAsTheirRowsAndRightsSay) {
    const qint64 first = addStay(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addStay(7, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QStringLiteral("DISCHARGE"));
    const qint64 locked =
        addStay(2, QDateTime(QDate(2026, 3, 4), QTime(9, 0)), QStringLiteral("ADMIT"),
                QVariant(QMetaType(QMetaType::QDateTime)), 1);
    const qint64 discharged =
        addStay(3, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QStringLiteral("ADMIT"),
                QDateTime(QDate(2026, 3, 8), QTime(12, 0)));
    addLine(first, dressing_, 250);

    auto* f = open<frm_HospitalServices2>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Hospital Services Information"));
    // The window opens on the highest number among the stays, 3. The record count is 3 and not 4
    // because the DISCHARGE row is left out.
    EXPECT_EQ(f->navigation().currentKey, discharged);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:3/3"));
    // A discharged stay: Edit does nothing, silently.
    messages().clear();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_TRUE(messages().texts().isEmpty());
    // Only stays count for Go.
    typeInto(f->txt_VNo, QStringLiteral("7"));
    // Number 7 does exist, but as a DISCHARGE row, so Go answers as for a number never used.
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    typeInto(f->txt_VNo, QStringLiteral("1"));
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    EXPECT_EQ(f->navigation().currentKey, first);
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Amina Bibi"));
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Female"));
    // The total comes from the stay's lines, since addLine left the stored TotalCharges unset. The
    // balance is 250 charges less the 300 advance, -50.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("250"));
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("-50"));
    EXPECT_EQ(cell(f, 1, 2), QStringLiteral("Dressing"));
    // A stay admitted days ago is open to its services.
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    f->ShowKey(locked);
    // The user still holds all rights at this point; the row's ReadOnly mark alone switches Edit
    // off.
    EXPECT_FALSE(f->cmd_Edit->isEnabled());

    // EDIT without ADD NEW: the stay can be edited, but only cancelled.
    testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService2")},
                             QStringLiteral("EDIT"));
    // The rights were changed while the window was open, so it is closed and a new one opened to
    // take them up.
    f->close();
    f = open<frm_HospitalServices2>();
    f->ShowKey(first);
    EXPECT_FALSE(f->cmd_New->isEnabled());
    edit(f);
    // The New button serves as Update during an edit. Without the ADD NEW right it stays disabled
    // in both roles, and that leaves Close as the way out of the edit.
    EXPECT_FALSE(f->cmd_New->isEnabled());
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    // The patient is the stay's.
    EXPECT_FALSE(f->txt_PatientID->isEnabled());
    EXPECT_FALSE(f->dbc_Patient->isEnabled());
    EXPECT_FALSE(f->dtp_Date->isEnabled());
    EXPECT_TRUE(f->txt_Discount->isEnabled());
    // The grid covers the service entry row in every mode: none of it shows while editing
    // (placed in no layout, it would stand at the window's corner over the heading).
    for (QWidget* w : QList<QWidget*>{f->dbc_Charges, f->txt_Amount, f->Cmd_SaveDetail})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(f->GridChrg->isVisible());
    // The default variant asks before it cancels.
    messages().answerNo();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    // The No must leave the window in edit mode with the voucher still open; the same click with
    // Yes goes back to browsing.
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

TEST_F(StayServices, WithoutACurrentSessionEveryStayIsBrowsedAndGoFindsNothing) {
    const qint64 stay = addStay(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // The session's row is kept and just its mark as the current one is cleared. The check for
    // prerequisites therefore still passes and the window stays open.
    owner().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    auto* f = open<frm_HospitalServices2A>();
    EXPECT_FALSE(f->dbc_Session->hasChoice());
    // Browsing does not need a chosen session, but Go does: number 1 is on the screen and is still
    // not found below.
    EXPECT_EQ(f->navigation().currentKey, stay);
    messages().clear();
    typeInto(f->txt_VNo, QStringLiteral("1"));
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
}

// 2A stores each line as it is entered and removes it as it is deleted, with the stay's totals
// written along. The checks after each step therefore read the database at once, without pressing
// Update.
TEST_F(StayServices, EnteredLinesAreStoredAndDeletedWithTheStaysTotals) {
    const qint64 stay = addStay(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    auto* f = open<frm_HospitalServices2A>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Hospital Services Information (2A)"));
    // The entry row shows only while editing.
    EXPECT_FALSE(f->dbc_Charges->isVisible());
    edit(f);
    EXPECT_TRUE(f->dbc_Charges->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Charges);
    // Only the free charge types are offered; a choice proposes its rate.
    EXPECT_EQ(f->dbc_Charges->count(), 2);
    f->dbc_Charges->setFocus();
    choose(f->dbc_Charges, QStringLiteral("Oxygen"));
    EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("400"));

    // Nothing chosen, then a service before the session: refused, nothing stored.
    f->dbc_Charges->clearChoice();
    // The question asked by Edit is still recorded, so the list is emptied before the refusals are
    // checked.
    messages().clear();
    QTest::mouseClick(f->Cmd_SaveDetail, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Services Charges..."));
    // One minute before the session begins, the latest time in whole minutes that must still be
    // refused.
    enter(f, QStringLiteral("Oxygen"), QString(), QStringLiteral("400"),
          QDateTime(kSessionStart.addDays(-1), QTime(23, 59)));
    EXPECT_EQ(messages().lastWords(),
              QStringLiteral("Service Date Can't Less Than Current Session Start Date..."));
    // Checked after both refusals, so neither the missing charge nor the early date may have left
    // a line behind.
    EXPECT_TRUE(lineKeys(stay).isEmpty());

    // The session's first day at midnight, a remark with a quote, and a service with no date.
    messages().clear();
    enter(f, QStringLiteral("Oxygen"), QStringLiteral("Ward's cylinder"), QStringLiteral("400"),
          QDateTime(kSessionStart, QTime(0, 0)));
    // An invalid QDateTime means no date given. It must pass the check against the session start
    // and be stored as NULL, which the query below confirms.
    enter(f, QStringLiteral("Dressing"), QStringLiteral("R-12"), QStringLiteral("250.5"),
          QDateTime());
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    ASSERT_EQ(lineKeys(stay).size(), 2);
    // The heading counts as a row: two lines make three rows. The total is 400 + 250.5 = 650.5.
    EXPECT_EQ(f->GridChrg->rows(), 3);
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("650.5"));
    EXPECT_DOUBLE_EQ(stored(stay, "TotalCharges"), 650.5);
    EXPECT_TRUE(
        conn()
            .scalar(
                QStringLiteral(
                    "SELECT ServiceDateTime FROM data_PatientChargesDetail WHERE ChargesID = ?"),
                {dressing_})
            .isNull());
    // The apostrophe has to come back as it was typed, so the remark must not be able to end a
    // text literal in the SQL.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT ReceiptNo FROM data_PatientChargesDetail WHERE ChargesID = ?"),
                    {oxygen_})
            .toString(),
        QStringLiteral("Ward's cylinder"));

    // A double click deletes the line after the question; No keeps it.
    messages().answerNo();
    doubleClick(f, 0);
    EXPECT_EQ(lineKeys(stay).size(), 2);
    messages().answerYes();
    doubleClick(f, 0);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Hospital Service Record..."));
    ASSERT_EQ(lineKeys(stay).size(), 1);
    // The total follows a deletion as well as an entry: both sides are now 250.5.
    EXPECT_DOUBLE_EQ(stored(stay, "TotalCharges"), storedLines(stay));
    // The grid shows what is stored: it is not typed over here.
    f->GridChrg->setFocus();
    // Column 5 is the amount, a cell that opens for typing in the default variant. The same key
    // must leave the editor closed here.
    f->GridChrg->setCurrentIndex(f->GridChrg->model()->index(0, 5));
    testsupport::keyClick(f->GridChrg, Qt::Key_5);
    EXPECT_FALSE(f->txt_Grid->isOpen());

    // Cancel asks nothing and leaves what was stored; the undated line lists first.
    enter(f, QStringLiteral("Dressing"), QStringLiteral("R-13"), QStringLiteral("100"),
          QDateTime(kToday, QTime(8, 0)));
    messages().clear();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_DOUBLE_EQ(stored(stay, "TotalCharges"), storedLines(stay));
    // The 250.5 left after the deletion plus the 100 just entered. Cancelling takes back neither
    // the entries nor the deletion.
    EXPECT_DOUBLE_EQ(storedLines(stay), 350.5);
    ASSERT_EQ(f->GridChrg->rows(), 3);
    // After the reload the lines stand by service time, with R-12 in front because it has none;
    // its empty column 4 shows the same.
    EXPECT_EQ(cell(f, 1, 3), QStringLiteral("R-12"));
    EXPECT_TRUE(cell(f, 1, 4).isEmpty());
    EXPECT_EQ(cell(f, 2, 3), QStringLiteral("R-13"));
    EXPECT_FALSE(f->dbc_Charges->isVisible());

    // A discharged stay takes no line, and a user without EDIT cannot reach the row at all.
    owner().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = ? WHERE AdmitID = ?"),
        {QDateTime(kToday, QTime(10, 0)), stay});
    // The discharge was written behind the window's back. The stay was open when it was loaded, so
    // Edit has to notice the change at the click.
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

// One line of 1000 and an advance of 300 give round numbers to follow: a discount of 100 is
// accepted, one of 1200 is refused.
TEST_F(StayServices, TheDiscountIsRefusedAboveTheChargesAndTheUpdateWritesOnlyTheTotals) {
    const qint64 stay = addStay(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addLine(stay, dressing_, 1000);
    auto* f = open<frm_HospitalServices2A>();
    edit(f);
    f->txt_Discount->setFocus();
    // The box is emptied first and the digits then sent as key presses, because the totals are
    // expected to follow the typing, before anything is saved.
    typeInto(f->txt_Discount, QString());
    testsupport::keyClicks(f->txt_Discount, QStringLiteral("100"));
    // The charges of 1000 less 100 give 900, and the advance of 300 leaves a balance of 600.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("900"));
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("600"));
    // Typed in so that the update has something to leave out: after the save the box is empty
    // again, as the stay's row holds no remark.
    typeInto(f->txt_Remarks, QStringLiteral("not stored"));
    f->txt_Discount->clear();
    testsupport::keyClicks(f->txt_Discount, QStringLiteral("1200"));
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Discount Can't Be Greater Than Total Charges..."));
    // A refused update keeps the edit open and puts the user back in the box to correct, so the
    // second try can go on from there.
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Discount);
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    f->txt_Discount->clear();
    testsupport::keyClicks(f->txt_Discount, QStringLiteral("100"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_DOUBLE_EQ(stored(stay, "TotalCharges"), 1000);
    EXPECT_DOUBLE_EQ(stored(stay, "Discount"), 100);
    EXPECT_DOUBLE_EQ(stored(stay, "TotalAmount"), 900);
    // The advance is not the window's to change: it must still be the 300 the stay was created
    // with.
    EXPECT_DOUBLE_EQ(stored(stay, "AdvanceRec"), 300);
    EXPECT_TRUE(f->txt_Remarks->text().isEmpty());
    EXPECT_EQ(lineKeys(stay).size(), 1);
}

// The default variant holds its changes in the grid until Update. It must then replace just the
// lines it loaded and changed, leave lines it never showed, and refuse if a loaded line has been
// deleted or altered meanwhile.
TEST_F(StayServices, TheUpdateRewritesExactlyTheLinesItLoadedAndRefusesWhenTheyWereChanged) {
    const qint64 stay = addStay(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // The elements of a braced list are evaluated from left to right, so before[0], before[1] and
    // before[2] are surely the lines a, b and c. The checks of the keys rely on that.
    const QList<qint64> before{addLine(stay, dressing_, 100, QStringLiteral("a")),
                               addLine(stay, oxygen_, 200, QStringLiteral("b")),
                               addLine(stay, dressing_, 300, QStringLiteral("c"))};
    // A line of a charge type no longer known is neither listed nor touched.
    const qint64 unknown = addLine(stay, 9999, 50);
    auto* f = open<frm_HospitalServices2>();
    // The heading and the three known lines. The total of 100 + 200 + 300 = 600 leaves out the 50
    // of the unknown charge type.
    ASSERT_EQ(f->GridChrg->rows(), 4);
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("600"));
    edit(f);

    // The cell editor: a click opens the amount, a negative value is 0, Esc keeps the cell.
    QTest::mouseClick(f->GridChrg->viewport(), Qt::LeftButton, {}, at(f, 0, 5));
    // Lets the event loop run for a moment before the focus is read.
    QTest::qWait(10);
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The cast gives null when the focus is on something other than a line edit, so the test stops
    // here before using the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("txt_Grid"));
    // The old amount is selected when the editor opens, so the first key typed replaces it.
    EXPECT_EQ(box->selectedText(), QStringLiteral("100"));
    // Typed over the amount, "-5" is a number below 0: "0", never the 5 without its sign.
    testsupport::keyClicks(box, QStringLiteral("-5"));
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    testsupport::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(cell(f, 1, 5), QStringLiteral("100"));
    EXPECT_EQ(QApplication::focusWidget(), f->GridChrg);
    // Enter stores and moves on: the amount, then the next row's remarks ... the last amount
    // goes to Update.
    // (The lines list by charge type: a, c, then b.)
    f->GridChrg->setCurrentIndex(f->GridChrg->model()->index(2, 3));
    // A key pressed on a cell opens the editor with the cell's own text: the box holds "b" and the
    // X is not added to it.
    testsupport::keyClick(f->GridChrg, Qt::Key_X);
    box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("b"));
    box->setText(QStringLiteral("b2"));
    testsupport::keyClick(box, Qt::Key_Return);
    // Enter has stored the remark and opened the amount of the same row, so the box is looked up
    // again from the focus.
    box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("250"));
    testsupport::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    EXPECT_EQ(cell(f, 3, 3), QStringLiteral("b2"));
    // The lines in the grid now add up to 100 + 300 + 250.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("650"));

    // Another workstation stores a line meanwhile: it survives the update.
    const qint64 meanwhile = addLine(stay, oxygen_, 75);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const QList<qint64> after = lineKeys(stay);
    // Five lines: a and c untouched, b written anew, the line of the unknown charge type and the
    // one stored meanwhile.
    ASSERT_EQ(after.size(), 5);
    EXPECT_TRUE(after.contains(unknown));
    EXPECT_TRUE(after.contains(meanwhile));
    // The lines left as they were keep their rows and keys; the one typed over is written anew.
    EXPECT_TRUE(after.contains(before[0]));
    EXPECT_FALSE(after.contains(before[1]));
    EXPECT_TRUE(after.contains(before[2]));
    EXPECT_DOUBLE_EQ(storedLines(stay), 100 + 300 + 250 + 50 + 75);
    // The stay gets the total of the lines in the grid, 650. The 50 and the 75 the window never
    // listed are in the sum of the stored lines, 775, but not in this figure.
    EXPECT_DOUBLE_EQ(stored(stay, "TotalCharges"), 650);

    // A second workstation rewrites the stay after this one loaded it: this update is refused.
    edit(f);
    // Removes line a, which this window has loaded. Line b was written anew, so c, the new b, the
    // unknown line and the one stored meanwhile are left: four, the number that must still be
    // there after the refusal.
    owner().execute(
        QStringLiteral(
            "DELETE FROM data_PatientChargesDetail WHERE ChargesID = ? AND Amount = 100"),
        {dressing_});
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, "
                             "So Your Change Was Not Saved. Please Cancel, Look At It Again And "
                             "Enter Your Change Once More."));
    // The edit stays open after the refusal, so the user can still see what was typed before
    // cancelling.
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(lineKeys(stay).size(), 4);

    // One that changes the amount of a line this one read: refused too, nothing written.
    messages().answerYes();
    // The form's own Close() cancels the edit and goes back to browsing; the window stays open and
    // is used again below. The Yes set before answers its question.
    f->Close();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    edit(f);
    // The line keeps its key and changes only its amount from 300 to 333. Comparing keys would not
    // notice this, so the check has to cover the contents of the lines too.
    owner().execute(QStringLiteral("UPDATE data_PatientChargesDetail SET Amount = 333 WHERE "
                                   "ChargesID = ? AND Amount = 300"),
                    {dressing_});
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, "
                             "So Your Change Was Not Saved. Please Cancel, Look At It Again And "
                             "Enter Your Change Once More."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(lineKeys(stay).size(), 4);
    // The 333 from the other workstation is kept, and the refused update has added and removed
    // nothing.
    EXPECT_DOUBLE_EQ(storedLines(stay), 333 + 250 + 50 + 75);
}

// Each slot touched below stands for one rule of Load: a daily rate (13), no filter stored (2),
// discontinued (5), a package (9) and the room rate (14). The slots left as they were cover the
// empty filter and the plain line.
TEST_F(StayServices, LoadBringsInOneLinePerFixedSlotOfTheStayShown) {
    const qint64 pkg = owner().insertReturningId(
        QStringLiteral("INSERT INTO Packages (PackageCode, PackageName, Remarks, Discontinue) "
                       "VALUES (1, 'Delivery', '', 0)"),
        {}, QStringLiteral("PackageID"));
    owner().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET DefaultRate = 500 WHERE ChargesID = 13"));
    // NULL and an empty text differ here: slot 2 without a stored filter still gets a line of 0,
    // while slot 3 with an empty one gets none.
    owner().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET CIDString = NULL WHERE ChargesID = 2"));
    owner().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET Discontinue = 1 WHERE ChargesID = 5"));
    // Slot 9 names its package by the id in CIDString. The stay gets the same id below; only that
    // match makes Load charge the 9000.
    owner().execute(
        QStringLiteral(
            "UPDATE gen_ChargesInfo SET CIDString = ?, DefaultRate = 9000, Remarks = 'Package' "
            "WHERE ChargesID = 9"),
        {QString::number(pkg)});
    // Counted back from the real clock because Load prices up to the present moment and not to
    // kToday. Thirty hours make 1.5 days.
    const QDateTime admitted = QDateTime::currentDateTime().addSecs(-30 * 3600);
    const qint64 stay = addStay(1, admitted);
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientAdmitInfo SET RoomCharges = 1200, PackageID = ? WHERE AdmitID = ?"),
        {pkg, stay});
    // Present before Load so that the update can show it replaced: the final sum has no trace of
    // this 100.
    addLine(stay, dressing_, 100);
    auto* f = open<frm_HospitalServices2>();
    edit(f);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    // The question asked by Edit may still be recorded; Load itself must say nothing.
    EXPECT_TRUE(messages().texts().isEmpty() ||
                messages().lastText() ==
                    QStringLiteral("Are you sure you want to Edit this Record..."))
        << messages().lastText().toStdString();
    // Row by slot: its remark and amount as shown.
    QHash<QString, std::pair<QString, QString>> shown;
    QStringList ids;
    for (int r = 1; r < f->GridChrg->rows(); ++r) {
        ids << cell(f, r, 1);
        shown.insert(cell(f, r, 1), {cell(f, r, 3), cell(f, r, 5)});
    }
    EXPECT_FALSE(ids.contains(QStringLiteral("5"))); // discontinued: its gap stays
    EXPECT_FALSE(ids.contains(QStringLiteral("3"))); // an empty filter: no line
    EXPECT_TRUE(ids.contains(QStringLiteral("2")));  // no filter at all reads as item 0
    EXPECT_EQ(shown.value(QStringLiteral("2")).second, QStringLiteral("0"));
    // Dressing and Oxygen must not move into the place slot 5 has left: this variant loads the
    // fixed slots alone.
    for (const QString& id : ids)
        EXPECT_LE(id.toInt(), 30) << id.toStdString();
    // 1.5 days at 500 make 750; slot 14 takes the stay's room charge instead, and 1.5 days at 1200
    // make 1800.
    EXPECT_EQ(shown.value(QStringLiteral("13")),
              std::pair(QStringLiteral("1.5 Days Charges @ 500/-Day."), QStringLiteral("750")));
    EXPECT_EQ(shown.value(QStringLiteral("14")).first,
              QStringLiteral("1.5 Days Charges @ 1200/-Day."));
    EXPECT_EQ(shown.value(QStringLiteral("9")),
              std::pair(QStringLiteral("Package"), QStringLiteral("9000")));
    EXPECT_EQ(shown.value(QStringLiteral("19")),
              std::pair(QStringLiteral("-----"), QStringLiteral("-")));
    // The remark is given even though this patient has no X-ray orders at all.
    EXPECT_EQ(shown.value(QStringLiteral("17")).first, QStringLiteral("Total X-Ray Charges "));

    // The update stores the slots in place of the lines loaded before.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Each row of the grid becomes a stored line, also those that show "-" as their amount; they
    // add nothing to the sum below.
    EXPECT_EQ(lineKeys(stay).size(), ids.size());
    EXPECT_DOUBLE_EQ(storedLines(stay), 9000 + 750 + 1800);
}

// A stay row without its admission time loads as a patient not yet admitted: now, no days.
TEST_F(StayServices, AStayWithoutAnAdmissionTimeLoadsNoDays) {
    owner().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET DefaultRate = 500 WHERE ChargesID = 13"));
    // Fifty hours would count as 2.5 days. The time is then set to NULL, so a result of 0 days can
    // only come from the missing admission.
    const qint64 stay = addStay(1, QDateTime::currentDateTime().addSecs(-50 * 3600));
    owner().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET AdmitDate = NULL WHERE AdmitID = ?"),
        {stay});
    auto* f = open<frm_HospitalServices2>();
    edit(f);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    bool found = false;
    for (int r = 1; r < f->GridChrg->rows(); ++r) {
        if (cell(f, r, 1) != QLatin1String("13"))
            continue;
        found = true;
        EXPECT_EQ(cell(f, r, 3), QStringLiteral("0 Days Charges @ 500/-Day."));
        EXPECT_EQ(cell(f, r, 5), QStringLiteral("0"));
    }
    // Without this the test would also pass if slot 13 had no row and the checks in the loop never
    // ran.
    EXPECT_TRUE(found);
}

// An order row in the grid must not be mistaken for a stored line. An order is given the same
// number as a line of another patient's stay, so a deletion by that number alone would hit the
// wrong stay.
TEST_F(StayServices, TwoAsLoadListsThePatientsOrdersAndAnOrderRowDeletesNothingStored) {
    const qint64 other = addStay(2, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    const qint64 otherLine = addLine(other, dressing_, 70);
    const qint64 stay = addStay(1, QDateTime(kToday.addDays(-1), QTime(9, 0)));
    const QString order =
        QStringLiteral("INSERT INTO Orders (OrderDetailID, OrderNo, OrderDate, PatientID, ItemID, "
                       "ChargesTitle, ChargesRemarks, Notes, QTY, EntryDateTime) "
                       "VALUES (?, ?, ?, 501, ?, ?, ?, ?, ?, ?)");
    // The last half minute of the real day, normally later than the moment the test runs. Load
    // must therefore take in orders up to the day's end and not just up to now.
    const QDateTime today(QDate::currentDate(), QTime(23, 59, 30));
    // An order numbered as the other stay's line, a lab test, a medicine, and one before the stay.
    owner().execute(order,
                    {otherLine, QStringLiteral("HS-1"), today, oxygen_, QStringLiteral("Oxygen"),
                     QStringLiteral("2 cylinders"), QString(), 2, today});
    // An order without a charge title: its note, CBC, must appear both as the title and as the
    // remark.
    owner().execute(order, {otherLine + 100, QStringLiteral("LT-4"), today, 77, QString(),
                            QString(), QStringLiteral("CBC"), 1, today.addSecs(-3600)});
    // A medicine order in the stay's time, which must be left out of the services.
    owner().execute(order, {otherLine + 101, QStringLiteral("MO-9"), today, 78,
                            QStringLiteral("Tabs"), QString(), QString(), 10, today.addSecs(-60)});
    // Entered on 7 March, while the stay began on the 9th. Its OrderDate is today's, so the entry
    // time has to be what decides.
    owner().execute(order, {otherLine + 102, QStringLiteral("HS-2"), today, oxygen_,
                            QStringLiteral("Oxygen"), QString(), QString(), 1,
                            QDateTime(kToday.addDays(-3), QTime(12, 0))});
    auto* f = open<frm_HospitalServices2A>();
    // The window opens on the highest number, stay 2, so the stay under test has to be shown
    // first.
    f->ShowKey(stay);
    edit(f);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    // The heading and two orders. The lab test stands first because it was entered an hour before
    // the Oxygen.
    ASSERT_EQ(f->GridChrg->rows(), 3);
    EXPECT_EQ(cell(f, 1, 2), QStringLiteral("CBC"));
    EXPECT_EQ(cell(f, 1, 3), QStringLiteral("CBC"));
    EXPECT_EQ(cell(f, 2, 2), QStringLiteral("Oxygen"));
    EXPECT_EQ(cell(f, 2, 3), QStringLiteral("2 cylinders"));
    // The amount column holds quantities after this Load: 1 test and 2 cylinders make 3.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txt_NetGRAmount->text(), QStringLiteral("0"));

    messages().answerYes();
    doubleClick(f, 1);
    EXPECT_EQ(f->GridChrg->rows(), 2);
    EXPECT_EQ(lineKeys(other), QList<qint64>{otherLine});
}

// 2A's Load shows the patient's orders (their quantities), not the stay's lines: its Update
// stores the totals of the lines the stay holds, whatever the grid shows.
TEST_F(StayServices, TwoAsUpdateStoresTheTotalsOfItsStoredLines) {
    const qint64 stay = addStay(1, QDateTime(kToday.addDays(-1), QTime(9, 0)));
    // Stored without touching the stay's totals, so the 250 expected at the end must have been
    // written by the update.
    addLine(stay, dressing_, 250);
    const QDateTime today(QDate::currentDate(), QTime(8, 0));
    // The ward's order entry writes the orders, from outside the program.
    owner().execute(
        QStringLiteral("INSERT INTO Orders (OrderDetailID, OrderNo, OrderDate, PatientID, ItemID, "
                       "ChargesTitle, ChargesRemarks, Notes, QTY, EntryDateTime) VALUES (9001, "
                       "'HS-7', ?, 501, ?, 'Oxygen', '', '', 2, ?)"),
        {today, oxygen_, today});
    auto* f = open<frm_HospitalServices2A>();
    f->ShowKey(stay);
    edit(f);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    // The quantity of the one order, which now stands in place of the 250 the stay's line is
    // worth.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("2"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_DOUBLE_EQ(stored(stay, "TotalCharges"), 250);
    EXPECT_DOUBLE_EQ(stored(stay, "TotalAmount"), 250);
    // After the update the window shows the stay's own lines again, and the quantity of 2 is gone.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("250"));
}

// ---- print -------------------------------------------------------------------------------------

class StayPrint : public StayServices {
protected:
    // Print pressed: the one viewer it opened, its report's text and layout.
    QString printed(StayServicesForm* f) {
        // Viewers left from an earlier print are removed first, so that the count below covers
        // this press alone.
        for (frm_ReportViewer* v : reportViewers())
            delete v;
        messages().clear();
        QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
        EXPECT_TRUE(messages().texts().isEmpty())
            << messages().texts().join(QLatin1Char('|')).toStdString();
        const QList<frm_ReportViewer*> open = reportViewers();
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // by hand. The empty text returned keeps first() from being called on an empty list.
        if (open.size() != 1) {
            ADD_FAILURE() << open.size() << " viewers";
            return {};
        }
        EXPECT_EQ(open.first()->Temp.layoutName(), QStringLiteral("rpt_HospitalServicesBill"));
        // The text is copied out before the viewer that holds the report is deleted.
        const QString text = open.first()->Temp.text();
        delete open.first();
        return text;
    }
    // Each part is searched from the end of the one before, so a part listed twice must occur
    // twice: the second "Dressing" cannot be satisfied by the first. A missing part leaves the
    // position where it was, and the remaining parts are still checked.
    static void expectInOrder(const QString& text, const QStringList& parts) {
        qsizetype from = 0;
        for (const QString& p : parts) {
            const qsizetype at = text.indexOf(p, from);
            EXPECT_GE(at, 0) << p.toStdString() << " after " << from << " in\n"
                             << text.toStdString();
            if (at >= 0)
                from = at + p.size();
        }
    }
};

// The estimate: every line in charge order, its marks, and the panel company after the address,
// whatever print style is chosen.
TEST_F(StayPrint, TheEstimateListsTheLinesInChargeOrderWithItsMarks) {
    // The Oxygen line is stored first on purpose. Its place after both Dressings shows that the
    // report sorts by charge and not by entry; the total is 250 + 100.50 + 400 = 750.50.
    const qint64 stay = addStay(1, QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    addLine(stay, oxygen_, 400, QStringLiteral("O-1"));
    addLine(stay, dressing_, 250, QStringLiteral("D-1"));
    addLine(stay, dressing_, 100.5, QStringLiteral("D-2"));
    auto* f = open<frm_HospitalServices2>();
    ASSERT_TRUE(f->cmd_Print->isEnabled());
    // The print style must make no difference to the estimate, so both are held against the same
    // text.
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        f->Cbo_PrintStyle->setCurrentIndex(style);
        const QString text = printed(f);
        expectInOrder(text,
                      {"ESTIMATED BILL", "*** SERVICES ESTIMATION ***", "***",
                       "MR # 501  Amina Bibi", "Address:", "Dressing", "D-1", "250.00", "Dressing",
                       "D-2", "100.50", "Oxygen", "O-1", "400.00", "Total Charges", "750.50",
                       "Advance", "300.00", "*** NOT VALID FOR PAYMENTS ***"});
        EXPECT_FALSE(text.contains(QLatin1String("Balance"))) << text.toStdString();
        // Neither an address nor a panel company: no empty brackets.
        EXPECT_FALSE(text.contains(QLatin1String("[]"))) << text.toStdString();
    }
    // With an address and a panel company: both, the company in brackets.
    owner().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET Address = 'Mall Road' WHERE PatientID = 501"));
    // The company is only chosen in the window and written nowhere, while the address went to the
    // database after the stay was shown. The print has to bring both together, and the apostrophe
    // must come through.
    f->dbc_PanelCompany->addItem(QStringLiteral("Acme's Textiles"));
    f->dbc_PanelCompany->setCurrentIndex(f->dbc_PanelCompany->count() - 1);
    EXPECT_TRUE(printed(f).contains(QLatin1String("Address: Mall Road # [Acme's Textiles]")));
}

// 2A's bill: summarised, one row per charge title with its times and sum; line by line, undated
// lines first and each dated one with its time.
TEST_F(StayPrint, TheBillSummarisesByChargeOrListsTheLinesByTheirTime) {
    const qint64 stay = addStay(1, QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    const qint64 empty = addStay(2, QDateTime(QDate(2026, 3, 9), QTime(11, 0)));
    // Four lines under one title, summed to 300.25. The two equal amounts of 100 must both count:
    // taken as one, they would give 3 times and 200.25.
    for (double amount : {100.0, 100.0, 50.0, 50.25})
        addLine(stay, dressing_, amount, QStringLiteral("D"));
    const qint64 dated = addLine(stay, oxygen_, 400, QStringLiteral("O-1"));
    // addLine stores no service time, so it is set afterwards; the seconds are there to show up in
    // the bill's list.
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientChargesDetail SET ServiceDateTime = ? WHERE ChargesDetailID = ?"),
        {QDateTime(QDate(2026, 3, 9), QTime(21, 5, 7)), dated});
    gCompanyName = QStringLiteral("City Care Hospital");
    gLetterHeadFooter = QStringLiteral("Main Road");
    auto* f = open<frm_HospitalServices2A>();
    // Stay 2 has the higher number and is shown on opening, so stay 1 is fetched by Go.
    typeInto(f->txt_VNo, QStringLiteral("1"));
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    ASSERT_EQ(f->navigation().currentKey, stay);
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Summarize Bill"));
    QString text = printed(f);
    // The date is 9 March, although the working day is the 10th. The total is 300.25 + 400 =
    // 700.25.
    expectInOrder(text, {"City Care Hospital", "Hospital Services Bill", "As On Date : 09-Mar-2026",
                         "V.No. # 1", "Dressing", "4 - Times", "300.25", "Oxygen", "1 - Times",
                         "400.00", "Total Charges", "700.25", "Main Road"});
    EXPECT_FALSE(text.contains(QLatin1String("Balance"))) << text.toStdString();

    // Line by line, the undated Dressings print their bare remark, while the Oxygen line has its
    // date and time added after "O-1".
    f->Cbo_PrintStyle->setCurrentIndex(1);
    text = printed(f);
    expectInOrder(text, {"Dressing", "D", "100.00", "Dressing", "D", "50.25", "Oxygen",
                         "O-1 09-Mar-2026 21:05:07", "400.00"});

    // A stay without lines: one row, no charge given.
    typeInto(f->txt_VNo, QStringLiteral("2"));
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    ASSERT_EQ(f->navigation().currentKey, empty);
    f->Cbo_PrintStyle->setCurrentIndex(0);
    // Grouping no lines must still give a row, so that the bill of an empty stay prints with 0
    // times and its total line.
    expectInOrder(printed(f), {"V.No. # 2", "0 - Times", "Total Charges"});
}

} // namespace
