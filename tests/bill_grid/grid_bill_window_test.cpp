// The grid discharge bill window driven offscreen: the prerequisites, the bills browsed within
// the session current at the first load, Go, the edit lock, a stored bill shown with its lines,
// links and totals, New / Cancel / Edit, and the charge grid typed over in its cells.
#include "Keyboard.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "bill_grid/BillFeeColumns.h"
#include "bill_grid/frm_HospitalServices.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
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
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {

using testsupport::typeInto;

// The expected dates in the tests are written out as text, such as 10-Mar-2026, so the day is
// fixed here instead of taken from the clock. The receipts addReceipt dates 5 March 2026 fall
// between the session start and this day.
const QDate kBillDay{2026, 3, 10};
const QDate kBillSessionStart{2026, 3, 1};

// The window, with the patient whose stay it holds set as Load sets it, for a case that fills the
// bill's lines itself.
class GridBillWindow : public frm_HospitalServices {
public:
    using StayDocument::setStayLoadedFor;
};

// Base fixture. It opens a working day, grants the window's rights and adds patient 701, then
// leaves each test to insert its own rows through SQL before it opens the window. The two fixtures
// further down derive from it and add what saving and loading need, so a change to a default here
// moves expected figures in them as well.
class GridBill : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on to use a connection that may not be there.
        if (HasFatalFailure())
            return;
        // The session of this day is the current one, and addBill, addReceipt and admit file their
        // rows under it unless told otherwise.
        day_ = testsupport::openWorkingDay(conn(), {.date = kBillDay, .from = kBillSessionStart});
        // Full rights are the starting point. The edit lock test grants again with a narrower list
        // for each of its cases.
        testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService")},
                                 testsupport::kAllRights);
        // This is a global, so it outlives a test. It is set here and again in TearDown, because
        // the edit lock test turns it on and a value left over would unlock bills of other days in
        // a later test.
        gModifyBackDateVouchers = false;
        // The number 701 is written into addReceipt, admit and order, and tests type it into the
        // window. The name and address are compared with what the window and the printed bill
        // show, so they can't be changed on their own.
        conn().execute(QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, PhoneNo, "
            "Address) VALUES (701, 'Amina Bibi', '40', 1, '0300', 'Mall Road')"));
    }
    void TearDown() override {
        gModifyBackDateVouchers = false;
        WindowTest::TearDown();
    }
    // Defaults for addBill. Callers name the fields they change, as in {.number = 4, .session =
    // other}, and C++ wants those names in the order of declaration, so a field moved here can
    // break the calls.
    struct Bill {
        int number = 1;
        QDateTime admitted{kBillDay, QTime(9, 30)};
        int readOnly = 0;
        // 0 stands for "not given": addBill replaces it with the session of day_, which is not
        // known when this default is set.
        qint64 session = 0; // the working day's
        // A test passes 999 here to get a bill whose patient has no record.
        QVariant patient = 701;
    };
    // Stores a bill with no charge lines and no discharge date, and returns its key. The discount
    // of 100, the advance of 1000, the balance received of 50 and AdmitBy 9 are the same for every
    // bill made here, and tests compute from them: with a line of 5000 the amount is 4900 and the
    // remaining balance 3900.
    qint64 addBill(const Bill& b) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, "
                           "SessionID, PatientID, "
                           "Type, ReadOnly, Discount, AdvanceRec, BalanceRec, AdmitBy) "
                           "VALUES (?, ?, NULL, ?, ?, 'DISCHARGE', ?, 100, 1000, 50, 9)"),
            {b.number, b.admitted, b.session ? b.session : day_.session, b.patient, b.readOnly},
            QStringLiteral("AdmitID"));
    }
    // Adds an active charge type and returns the key the database gave it. Tests use that key for
    // their lines and to find the type's row in the grid.
    qint64 addCharge(const QString& title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle, Discontinue) "
                           "VALUES (?, 0)"),
            {title}, QStringLiteral("ChargesID"));
    }
    // The remark goes into the ReceiptNo column, which the charge grid shows in its column 3, and
    // the panel's share goes into AmountP, which is totalled apart in txt_TotalChargesP. The
    // amount is a QVariant so that whole numbers and fractions are bound as they come.
    void addLine(qint64 bill, qint64 charge, const QVariant& amount,
                 const QString& remark = QString(), const QVariant& panel = 0) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount, "
                "AmountP) VALUES (?, ?, ?, ?, ?)"),
            {bill, charge, remark, amount, panel});
    }
    // Returns the key of a receipt of patient 701 with no receipt type. The type text decides
    // where a linked one is shown: the tests find REC in GridGRec and EXP, money paid back, in
    // GridExp.
    qint64 addReceipt(int number, double amount, const QString& type) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                           "PatientID, TotalAmount, "
                           "Remarks, Type) VALUES (?, ?, ?, 701, ?, 'ward', ?)"),
            {QDate(2026, 3, 5), number, day_.session, amount, type}, QStringLiteral("ReceiptID"));
    }
    // The link carries a type of its own beside the receipt's. Tests pass the same one in both
    // places, and nothing here checks that they agree.
    void link(qint64 bill, qint64 receipt, const char* type) {
        conn().execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, "
                                      "Type) VALUES (?, ?, ?)"),
                       {bill, receipt, QString::fromLatin1(type)});
    }
    // Opens the derived window, so that a test can reach setStayLoadedFor. Tests that don't need
    // it treat the result as a plain frm_HospitalServices.
    GridBillWindow* open() { return openWindow<GridBillWindow>(); }
    // The yes is set before the click, so that a question raised during the click already has its
    // answer. The ASSERT leaves this helper but not the calling test, which then goes on in the
    // wrong mode and reports further failures.
    void edit(frm_HospitalServices* f) {
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << messages().lastText().toStdString();
    }
    // Gives the focused widget if it is a line edit, and null otherwise. It may be a line edit
    // other than the cell editor, so the key test below also checks the object name.
    static QLineEdit* cellBox() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Opens the overlay on a charge grid cell (1-based row) as a key press on it does.
    static QLineEdit* openCell(frm_HospitalServices* f, int row, int col) {
        // A box still open on another cell closes once the focus has left it.
        f->GridChrg->setFocus();
        // The focus change has to be handled before the next cell is chosen, otherwise the box of
        // the previous cell could still be open when the key arrives.
        QApplication::processEvents();
        f->GridChrg->setCurrentIndex(f->GridChrg->model()->index(row - 1, col));
        // The letter itself doesn't reach the cell: the key test finds the box holding the old
        // text, selected, right after this.
        testsupport::keyClick(f->GridChrg, Qt::Key_X);
        return cellBox();
    }

    // The window made taller until its charge grid shows `lines` lines whole, and no more.
    static void growForLines(frm_HospitalServices* f, int lines) {
        // Works out the height still missing and adds it to the window. With rows of 20 pixels and
        // a viewport of 200, 14 lines need 280, so the window grows by 80. The maximum with 0
        // keeps it from shrinking.
        const int row = f->GridChrg->verticalHeader()->defaultSectionSize();
        f->resize(f->width(),
                  f->height() + std::max(0, lines * row - f->GridChrg->viewport()->height()));
        QApplication::processEvents();
        // Integer division drops a row that is partly in view, so 295 pixels at 20 a row still
        // count as 14. The check also fails when the grid did not receive the added height, or was
        // too tall from the start.
        ASSERT_EQ(f->GridChrg->viewport()->height() / row, lines);
    }

    // Filled in SetUp; its session is the default for the rows the helpers insert.
    testsupport::WorkingDay day_;
};

// The window is expected to give up while loading, so the test builds it directly and follows it
// through a guarded pointer instead of calling open().
TEST_F(GridBill, AnEmptySessionTableShowsOnlyItsMessageAndClosesTheWindow) {
    conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
    conn().execute(QStringLiteral("DELETE FROM DailyBalances"));
    // QPointer turns null if the window deletes itself. The delete at the end then works in both
    // cases, since deleting null does nothing.
    QPointer<frm_HospitalServices> f = new frm_HospitalServices();
    f->show();
    // Comparing the whole list, not the last text, also shows that no second message followed the
    // first.
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral(
                  "No Accounting Session is Strarted. Please First Strart A New Session.")});
    EXPECT_TRUE(testsupport::closedItself(f));
    delete f.data();
}

// Three bills are stored, one of them in another session. The record count of 2, the search for
// number 4 and the starting position together show that the other session's bill is left out of
// browsing and searching alike.
TEST_F(GridBill, BillsAreBrowsedInTheFirstCurrentSessionAndFoundByNumber) {
    const qint64 other = testsupport::addSession(conn(), QStringLiteral("old"), QDate(2025, 1, 1),
                                                 QDate(2025, 12, 31), false);
    addBill({.number = 4, .session = other});
    const qint64 first = addBill({.number = 1});
    // Patient 999 has no record, which is why the age below shows the window's own default of 1
    // and not the 40 of patient 701.
    const qint64 second = addBill({.number = 2, .patient = 999});
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Hospital Services Bill"));
    // The window opens on the last bill of the session, so Next has nowhere to go in the step
    // below.
    EXPECT_EQ(f->navigation().currentKey, second);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:2/2"));
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Hospital B"));
    // The stored defaults: no room type, status or discharge; a patient no one is.
    EXPECT_EQ(f->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    EXPECT_EQ(f->Cbo_Status->currentText(), QStringLiteral("Finalized"));
    // addBill stores no discharge date, and the box then shows the present moment. A minute is
    // allowed for the time between loading the bill and this check.
    EXPECT_LE(qAbs(f->dtp_DischargeDate->dateTime().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    EXPECT_EQ(f->admitBy(), 9);

    // Cleared before the click, so that the text read afterwards can't be one left from loading.
    messages().clear();
    QTest::mouseClick(f->cmd_Next, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("You are at the Last Record..."));
    EXPECT_EQ(f->navigation().currentKey, second);
    // Zero and an empty box are both turned away as invalid, with one message, before it comes to
    // "not found", which is the answer for a valid number without a bill.
    for (const char* invalid : {"0", ""}) {
        messages().clear();
        typeInto(f->txt_VNo, QString::fromLatin1(invalid));
        QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
        EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Invalid Voucher No...")})
            << invalid;
    }
    // The other session's bill is not this session's number 4.
    typeInto(f->txt_VNo, QStringLiteral("4"));
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    typeInto(f->txt_VNo, QStringLiteral("1"));
    // Number 1 belongs to patient 701, so this step also shows the patient's details being
    // replaced when the window moves from a bill without a known patient.
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    EXPECT_EQ(f->navigation().currentKey, first);
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Amina Bibi"));
    EXPECT_EQ(f->txt_Address->text(), QStringLiteral("Mall Road"));
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:1/2"));
}

TEST_F(GridBill, WithoutACurrentSessionTheBillsOfEverySessionAreBrowsed) {
    const qint64 other = testsupport::addSession(conn(), QStringLiteral("old"), QDate(2025, 1, 1),
                                                 QDate(2025, 12, 31), false);
    addBill({.number = 1});
    // This bill has both the higher number and the later key, so it comes last by either of them,
    // although its session is the older one.
    const qint64 older = addBill({.number = 7, .session = other});
    // The sessions stay in the table and merely lose their mark. That differs from the empty table
    // above, where the window closes itself.
    conn().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    auto* f = open();
    EXPECT_FALSE(f->dbc_Session->hasChoice());
    EXPECT_EQ(f->navigation().currentKey, older);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:2/2"));
}

// Each case stores one bill, sets the global and the rights, and opens a new window, so that the
// two buttons are judged from the start under that case's settings.
TEST_F(GridBill, TheEditLockFollowsReadOnlyTheBackDateSettingAndTheRights) {
    struct Case {
        const char* name;
        bool readOnly;
        bool backDates;
        bool onWorkingDay;
        const char* rights;
        bool edit;
        bool remove;
    };
    // The first case has everything else in favour of editing, which shows that read only
    // outweighs the rest. The next three vary the day and the setting: a bill of another day is
    // open to change when back dates are on, one of the working day even when they are off. The
    // last two keep the day open and split the two rights between the two buttons.
    const Case cases[] = {
        {"read only", true, true, true, "EDIT, DELETE", false, false},
        {"another day, back dates off", false, false, false, "EDIT, DELETE", false, false},
        {"working day, back dates off", false, false, true, "EDIT, DELETE", true, true},
        {"another day, back dates on", false, true, false, "EDIT, DELETE", true, true},
        {"EDIT only", false, true, false, "EDIT", true, false},
        {"DELETE only", false, true, false, "DELETE", false, true},
    };
    for (const Case& c : cases) {
        // Earlier cases leave their bill behind. With the table emptied, the bill added next is
        // the one the window opens on.
        conn().execute(QStringLiteral("DELETE FROM data_PatientAdmitInfo"));
        // The bill is dated 10 March or 7 March at 23:15. The late hour makes the case depend on
        // the calendar day and not on how close the moment is to the start of the working day.
        addBill(
            {.admitted = QDateTime(c.onWorkingDay ? kBillDay : kBillDay.addDays(-3), QTime(23, 15)),
             .readOnly = c.readOnly ? 1 : 0});
        gModifyBackDateVouchers = c.backDates;
        // The new list has to replace the rights given before, since SetUp granted everything and
        // the last two cases expect one button to be off.
        testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService")},
                                 QString::fromLatin1(c.rights));
        auto* f = open();
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.edit) << c.name;
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.remove) << c.name;
        // Closed here so that the next round works on a window of its own and not beside this one.
        f->close();
    }
}

// Builds a bill with a line whose charge type is gone and a link whose receipt is gone, then
// checks that both still show and that the totals are the ones expected from what is left.
TEST_F(GridBill, AStoredBillShowsItsLinesLinksAndRunningTotals) {
    const qint64 bill = addBill({});
    const qint64 room = addCharge(QStringLiteral("Ward Nursing"));
    const qint64 gone = addCharge(QStringLiteral("Gone"));
    addLine(bill, room, 0.125, QStringLiteral("2 Days Charges @ 1/-Day."), 10);
    addLine(bill, room, 0.125);
    addLine(bill, gone, 7);
    // The type goes after the line was stored, which leaves the line pointing at a key with no
    // record.
    conn().execute(QStringLiteral("DELETE FROM gen_ChargesInfo WHERE ChargesID = ?"), {gone});
    const qint64 receipt = addReceipt(31, 500, QStringLiteral("REC"));
    const qint64 deleted = addReceipt(32, 700, QStringLiteral("REC"));
    link(bill, receipt, "REC");
    link(bill, deleted, "REC");
    link(bill, addReceipt(33, 120.5, QStringLiteral("EXP")), "EXP");
    // The link stays in place while its receipt goes, so the grid has a key to show but no date or
    // amount.
    conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {deleted});
    // What the save stored: the receipts, and the dues less the balance received (-92.76 - 1000
    // advance - 500 received + 120.5 paid back - 50).
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET TotalReceipts = 500, Balance "
                                  "= -1522.26 WHERE AdmitID = ?"),
                   {bill});

    auto* f = open();
    // The caption counts as a row, so three lines make four rows.
    ASSERT_EQ(f->GridChrg->rows(), 4);
    EXPECT_EQ(f->GridChrg->textMatrix(1, 1), QStringLiteral("Ward Nursing"));
    EXPECT_EQ(f->GridChrg->textMatrix(1, 3), QStringLiteral("2 Days Charges @ 1/-Day."));
    // A line whose charge type is gone still shows, its title empty.
    EXPECT_EQ(f->GridChrg->textMatrix(3, 0), QString::number(gone));
    EXPECT_TRUE(f->GridChrg->textMatrix(3, 1).isEmpty());
    // Each partial sum is rounded: 0.125 -> 0.12, + 0.125 -> 0.24, + 7.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("7.24"));
    EXPECT_EQ(f->txt_TotalChargesP->text(), QStringLiteral("10"));
    EXPECT_EQ(f->txt_Discount->text(), QStringLiteral("100"));
    // 7.24 less the discount of 100.
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("-92.76"));
    // The dues as stored, the balance received added back.
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("-1472.26"));
    EXPECT_EQ(f->txt_BalanceRec->text(), QStringLiteral("50"));
    // The link of a deleted receipt shows its key alone and counts 0.
    ASSERT_EQ(f->GridGRec->rows(), 3);
    // The two links may come in either order. gap is the row of the deleted receipt, 1 or 2, and 3
    // - gap is then the other one.
    int gap = f->GridGRec->textMatrix(1, 0) == QString::number(deleted) ? 1 : 2;
    EXPECT_TRUE(f->GridGRec->textMatrix(gap, 2).isEmpty());
    EXPECT_EQ(f->GridGRec->textMatrix(3 - gap, 1), QStringLiteral("05-Mar-2026"));
    // Just the 500 of the receipt still there; the 700 of the deleted one is not in the sum.
    EXPECT_EQ(f->txt_NetGRAmount->text(), QStringLiteral("500"));
    ASSERT_EQ(f->GridExp->rows(), 2);
    EXPECT_EQ(f->txt_NetExpenses->text(), QStringLiteral("120.5"));
    EXPECT_EQ(f->dbc_Charges->isEnabled(), false);
}

// A grid with the room for 15 rows (14 lines under the caption row): past 15 rows, row Rows - 14
// is the first in view. The bill is shown before the window is made taller: the grid placed anew.
TEST_F(GridBill, PastFifteenRowsTheNewestChargeLinesStayInView) {
    struct Case {
        int lines;
        int topRow;
    };
    const qint64 charge = addCharge(QStringLiteral("Visit"));
    // The caption adds one row to the lines: 14 lines give 15 rows and stay at row 1, 15 lines
    // give 16 rows and start at 16 - 14 = 2, and 16 lines start at 3. The cases therefore lie on
    // both sides of the limit.
    for (const Case& c : {Case{14, 1}, Case{15, 2}, Case{16, 3}}) {
        // The lines go first, then the bills, so that the next bill starts with an empty grid and
        // is the one shown on opening.
        conn().execute(QStringLiteral("DELETE FROM data_PatientChargesDetail"));
        conn().execute(QStringLiteral("DELETE FROM data_PatientAdmitInfo"));
        const qint64 bill = addBill({});
        for (int i = 0; i < c.lines; ++i)
            addLine(bill, charge, i);
        auto* f = open();
        EXPECT_EQ(f->GridChrg->rows(), c.lines + 1);
        growForLines(f, 14);
        EXPECT_EQ(f->GridChrg->firstVisibleRow(), c.topRow) << c.lines;
        f->close();
    }
}

// The user's own scrolling stays when the grid is laid out anew.
TEST_F(GridBill, AChargeGridTheUserScrolledStaysWhereTheUserLeftIt) {
    const qint64 bill = addBill({});
    const qint64 charge = addCharge(QStringLiteral("Visit"));
    for (int i = 0; i < 20; ++i)
        addLine(bill, charge, i);
    auto* f = open();
    // A precondition: the grid must have opened scrolled down, or moving it to the top would
    // change nothing and the last check would prove nothing.
    ASSERT_GT(f->GridChrg->firstVisibleRow(), 1);
    // triggerAction reports an action the way a use of the scroll bar does, which a plain setValue
    // would not. If the grid placed itself anew after that, 21 rows would put row 7 on top.
    f->GridChrg->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    growForLines(f, 14);
    EXPECT_EQ(f->GridChrg->firstVisibleRow(), 1);
}

// Walks one window through browsing, New, a cancel refused and then confirmed, Edit, and a second
// cancel. The steps build on each other, so one moved or left out changes the mode the next
// expects.
TEST_F(GridBill, NewCancelAndEditSetTheBillsModesAndDefaults) {
    const qint64 bill = addBill({.number = 5});
    const qint64 charge = addCharge(QStringLiteral("Ward Nursing"));
    // The panel amount of 700 is there so that txt_TotalChargesP holds something New has to clear.
    addLine(bill, charge, 5000, QString(), 700);
    auto* f = open();
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("5000"));
    EXPECT_EQ(f->txt_TotalChargesP->text(), QStringLiteral("700"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    // No figure of the bill shown stays, the panel's total among them; the lines are typed over
    // in the grid, so there is no Add or Clear to press.
    for (QLineEdit* total : std::initializer_list<QLineEdit*>{
             f->txt_TotalCharges, f->txt_TotalChargesP, f->txt_Discount, f->txt_TotalAmount,
             f->txt_Advance, f->txt_RemainingBalance, f->txt_BalanceRec, f->txt_NetGRAmount,
             f->txt_NetExpenses})
        EXPECT_TRUE(total->text().isEmpty()) << total->objectName().toStdString();
    EXPECT_FALSE(f->cmd_AddEntry->isVisible());
    // One button starts a new bill and then saves it, with its caption as the sign. This is why
    // tests click cmd_New twice to store a bill.
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
    // One more than the highest number stored, 5, and the remark is made from the same number.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("6"));
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("Hopital Services V.No. 6"));
    EXPECT_EQ(f->dtp_Date->dateTime(), QDateTime(kBillDay, QTime(0, 0)));
    // The bill being entered already counts as a record: one stored and one new make 2/2.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:2/2"));
    EXPECT_EQ(f->GridChrg->rows(), 1);
    EXPECT_TRUE(f->txt_PatientID->isEnabled());
    EXPECT_TRUE(f->Cmd_Load->isEnabled());
    EXPECT_FALSE(f->dbc_Accountof->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->txt_PatientID);
    // Close in this mode cancels the entry instead of closing the window. The answer is set first
    // to no and then to yes, to see the entry kept and then dropped.
    messages().answerNo();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("5"));
    EXPECT_EQ(f->GridChrg->rows(), 2);

    // An edited bill stays on its patient and its stay.
    edit(f);
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    EXPECT_FALSE(f->txt_PatientID->isEnabled());
    EXPECT_FALSE(f->dbc_Patient->isEnabled());
    EXPECT_FALSE(f->Cmd_Load->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->GridChrg);
    // Discount 100 on 5000 with the advance 1000: 4900 due, 3900 remaining; "-" refused.
    f->txt_Discount->setFocus();
    // Typing an empty text clears the box, so that the keys after it aren't added to the stored
    // 100.
    typeInto(f->txt_Discount, QString());
    // Sent key by key, as the refusal applies to the single minus sign: it is dropped and the
    // digits after it are taken.
    testsupport::keyClicks(f->txt_Discount, QStringLiteral("-100"));
    EXPECT_EQ(f->txt_Discount->text(), QStringLiteral("100"));
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("4900"));
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("3900"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(f->txt_Discount->text(), QStringLiteral("100"));
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("4900"));
}

// Opens cells in turn and checks which keys move where, then what a typed amount does to the grid
// and the total, and last that Esc drops the text. The three lines have different amounts and
// remarks, so a box opened on the wrong cell shows.
TEST_F(GridBill, TheChargeCellsAreTypedOverWithTheKeysOfTheOverlay) {
    const qint64 bill = addBill({});
    const qint64 charge = addCharge(QStringLiteral("Ward Nursing"));
    for (int amount : {100, 200, 300})
        addLine(bill, charge, amount, QStringLiteral("r%1").arg(amount));
    // Opened before edit() on purpose: the first attempt on a cell happens while browsing and must
    // give no editor.
    auto* f = open();
    // Browsing: no editor.
    EXPECT_EQ(openCell(f, 1, 2), nullptr);
    EXPECT_FALSE(f->txt_Grid->isOpen());
    edit(f);
    // Columns 0, 1 and 4 open none.
    EXPECT_EQ(openCell(f, 1, 1), nullptr);

    // A start cell, a key and the cell expected next, with rows counted from 1 as in textMatrix.
    // That leaves 0 free to mean that the focus leaves the grid.
    struct Move {
        int row, col;
        Qt::Key key;
        int toRow, toCol; // 0: the Update button
    };
    // Return and Right run through the two editable columns and on to the next line, so (1,3)
    // leads to (2,2), and Left runs the same way back. Up and Down keep the column. A move past
    // the first or last cell ends on the button that saves.
    const Move moves[] = {
        {1, 2, Qt::Key_Return, 1, 3}, {1, 3, Qt::Key_Right, 2, 2}, {2, 2, Qt::Key_Left, 1, 3},
        {1, 3, Qt::Key_Left, 1, 2},   {2, 3, Qt::Key_Up, 1, 3},    {1, 2, Qt::Key_Down, 2, 2},
        {3, 3, Qt::Key_Return, 0, 0}, {1, 2, Qt::Key_Up, 0, 0},    {1, 2, Qt::Key_Left, 0, 0},
        {3, 2, Qt::Key_Down, 0, 0},
    };
    // Each move opens its own start cell, so a failing row of the table doesn't shift the ones
    // after it.
    for (const Move& m : moves) {
        QLineEdit* box = openCell(f, m.row, m.col);
        ASSERT_NE(box, nullptr) << m.row << "," << m.col;
        EXPECT_EQ(box->objectName(), QStringLiteral("txt_Grid"));
        // The old text comes up selected, so the first key typed replaces it.
        EXPECT_EQ(box->selectedText(), f->GridChrg->textMatrix(m.row, m.col));
        testsupport::keyClick(box, m.key);
        if (m.toRow == 0) {
            EXPECT_EQ(QApplication::focusWidget(), f->cmd_New)
                << m.row << "," << m.col << " " << m.key;
        } else {
            EXPECT_TRUE(f->txt_Grid->isOpen());
            EXPECT_EQ(f->GridChrg->currentIndex().row() + 1, m.toRow)
                << m.row << "," << m.col << " " << m.key;
            EXPECT_EQ(f->GridChrg->currentIndex().column(), m.toCol)
                << m.row << "," << m.col << " " << m.key;
        }
    }

    // What is typed is stored as typed and totalled; a text below 0 turns into "0".
    QLineEdit* box = openCell(f, 2, 2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maxLength(), 8);
    EXPECT_TRUE(box->alignment() & Qt::AlignRight);
    // The minus replaces the selected 200. With the 5 the text would be -5, which is below 0 and
    // becomes "0".
    testsupport::keyClicks(box, QStringLiteral("-"));
    testsupport::keyClicks(box, QStringLiteral("5"));
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    box->selectAll();
    // Seven characters, within the limit of 8, and deliberately not a clean number. The cell keeps
    // the text as it is while the total counts its leading 250.5: 100 + 250.5 + 300 = 650.5.
    testsupport::keyClicks(box, QStringLiteral("250.5 x"));
    testsupport::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(f->GridChrg->textMatrix(2, 2), QStringLiteral("250.5 x"));
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("650.5"));
    // Return has moved the editor on to the remark of the same line, so the focused box is looked
    // up again. Length and alignment now follow the remark column.
    box = cellBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maxLength(), 150);
    EXPECT_TRUE(box->alignment() & Qt::AlignLeft);
    // Esc leaves the cell as it was and the focus on the grid.
    testsupport::keyClicks(box, QStringLiteral("dropped"));
    testsupport::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(f->GridChrg->textMatrix(2, 3), QStringLiteral("r200"));
    EXPECT_EQ(QApplication::focusWidget(), f->GridChrg);
    EXPECT_FALSE(f->txt_Grid->isOpen());
}

// ---- save, update and delete
// ---------------------------------------------------------------------

class GridBillSave : public GridBill {
protected:
    // Adds a doctor, a room and a charge type on top of the base rows. Their keys are kept,
    // because a bill names them by key and the database hands the keys out.
    void SetUp() override {
        GridBill::SetUp();
        if (HasFatalFailure())
            return;
        doctor_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, Discontinue) "
                           "VALUES ('Dr. Saleem', 0)"),
            {}, QStringLiteral("PartyID"));
        room_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, Discontinue) "
                           "VALUES ('Ward 3', 0)"),
            {}, QStringLiteral("RoomID"));
        charge_ = addCharge(QStringLiteral("Ward Nursing"));
    }
    // Stores an admission and returns its key. Admissions and bills share one table and differ by
    // Type, ADMIT against DISCHARGE, which is why counts of bills filter on it. Without a second
    // argument the stay is open, its discharge date bound as a typed null. AdmitBy is 4 here and 9
    // in addBill, so a test can tell where the value came from.
    qint64 admit(const QDateTime& at,
                 const QVariant& discharged = QVariant(QMetaType(QMetaType::QDateTime))) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, SessionID, "
                "PatientID, "
                "PartyID, RoomID, Type, AdmitBy) VALUES (?, ?, ?, ?, 701, ?, ?, 'ADMIT', 4)"),
            {++admissions_, at, discharged, day_.session, doctor_, room_},
            QStringLiteral("AdmitID"));
    }
    // The group goes into GID. The tests use group 2, for which saving a bill raises a row in
    // data_Panelinfo.
    qint64 company(const QString& name, int group) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO PanelCompany (PanelCompanyName, Discontinue, GID) "
                           "VALUES (?, 0, ?)"),
            {name, group}, QStringLiteral("PanelCompanyID"));
    }
    // A new bill for the stay admitted at `at`, its fields as Load leaves them.
    void fillNew(GridBillWindow* f, const QDateTime& at, qint64 panel = 0) {
        // Puts the window into New and then sets by hand what Load would bring. The patient number
        // comes before the lines, because a change of patient empties the charges and receipts
        // already there.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        f->txt_PatientID->setFocus();
        typeInto(f->txt_PatientID, QStringLiteral("701"));
        f->dtp_Date->setDateTime(at);
        f->dtp_DischargeDate->setDateTime(QDateTime(kBillDay, QTime(12, 0)));
        f->dbc_Accountof->setBoundText(QString::number(doctor_));
        f->dbc_Room->setBoundText(QString::number(room_));
        if (panel)
            f->dbc_PanelCompany->setBoundText(QString::number(panel));
        // One line with an amount and one with 0. Both are expected to be stored, and the bill
        // still totals 1500.
        f->AddChargeRow(charge_, QStringLiteral("Ward Nursing"), 1500, QStringLiteral("2 Days"),
                        QVariant());
        f->AddChargeRow(charge_, QStringLiteral("Ward Nursing"), 0, QString(), QVariant());
        // The lines were added by code and not typed into cells, so the totals are asked for
        // explicitly before anything reads them.
        f->CalculateBillTotals();
        // Marks the lines as belonging to patient 701, as Load would. It has to name the patient
        // typed above.
        f->setStayLoadedFor(701);
    }
    // A null result means that the stay is open. Tests use this to see a bill close its stay and a
    // delete open it again.
    QVariant discharge(qint64 admission) {
        return conn().scalar(
            QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
            {admission});
    }
    // Falls back to 0 when the query gives no value.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    qint64 doctor_ = 0, room_ = 0, charge_ = 0;
    int admissions_ = 0;
};

// Three attempts in one window: a bill without lines is refused, a complete one is saved and
// checked in the tables, and a second bill for the same stay is refused because the first has
// closed it.
TEST_F(GridBillSave, ANewBillIsRefusedWithoutItsStayAndSavedWithItsLinesClosingIt) {
    const QDateTime at(kBillDay.addDays(-2), QTime(9, 15, 20));
    const qint64 stay = admit(at);
    auto* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("701"));
    f->dtp_Date->setDateTime(at);
    f->dbc_Accountof->setBoundText(QString::number(doctor_));
    f->dbc_Room->setBoundText(QString::number(room_));
    // No charge line: refused on the first page.
    f->SSTab1->setCurrentIndex(2);
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."));
    // The window was on another page; the refusal brings the user back to the one with the charge
    // grid, and stays in New so that nothing entered is lost.
    EXPECT_EQ(f->SSTab1->currentIndex(), 0);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);

    fillNew(f, at);
    const qint64 receipt = addReceipt(40, 300, QStringLiteral("REC"));
    // This puts the receipt into the grid and nothing more. The link in
    // data_PatientReceiptsDetail, counted below, comes from the save.
    f->AddReceiptRow(receipt, QStringLiteral("05-Mar-2026"), 40, 300, QVariant(), QVariant());
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 bill = f->navigation().currentKey;
    // Two lines, so the one with amount 0 was stored too.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail WHERE AdmitID = ?"),
              {bill}),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID "
                                   "= ? AND Type = 'REC'"),
                    {bill}),
              1);
    // The stay has 4 here, but that value reaches the window through Load, which this test doesn't
    // use. The bill is stored with 0.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT AdmitBy FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {bill})
            .toInt(),
        0);
    // toInt also turns a null into 0, so this accepts either way of storing "no company". The
    // package below has to be a real null.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                              "SELECT PanelCompanyID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                          {bill})
                  .toInt(),
              0);
    EXPECT_TRUE(
        conn()
            .scalar(QStringLiteral("SELECT PackageID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {bill})
            .isNull());
    // Saving the bill wrote its discharge moment, noon of the working day, into the admission row.
    // That is what closes the stay.
    EXPECT_EQ(db::toDateTime(discharge(stay)), QDateTime(kBillDay, QTime(12, 0)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo")), 0);
    EXPECT_EQ(f->GridChrg->rows(), 3);

    // The stay is closed now: another bill for it is refused.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("701"));
    f->dbc_Accountof->setBoundText(QString::number(doctor_));
    f->dbc_Room->setBoundText(QString::number(room_));
    f->AddChargeRow(charge_, QStringLiteral("Ward Nursing"), 10, QString(), QVariant());
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Patient has already been discharged."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
}

TEST_F(GridBillSave,
       AGroupTwoCompanyRaisesOnePanelRowWhichTheUpdateAloneChangesAndAnUnpostedDeleteRemoves) {
    const QDateTime at(kBillDay, QTime(8, 0));
    const qint64 stay = admit(at);
    // The apostrophe is deliberate: a statement built by pasting the name in would break on it.
    const qint64 panel = company(QStringLiteral("O'Brien Textiles"), 2);
    // Another session's indoor row with the same bill number stays as it is.
    const qint64 old = testsupport::addSession(conn(), QStringLiteral("old"), QDate(2025, 1, 1),
                                               QDate(2025, 12, 31), false);
    // This row agrees with the new bill in bill number, patient and OPD, and differs in its
    // session. A search for the panel row that leaves the session out would change or remove it.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_Panelinfo (PanelVNo, BillNo, SessionID, PatientID, OPD, TotalBill) "
            "VALUES (9, 1, ?, 701, 1, 77)"),
        {old});
    auto* f = open();
    fillNew(f, at, panel);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet row = conn().query(
        QStringLiteral(
            "SELECT PanelVNo, BillNo, OPD, TotalBill, EmpName, PanelCompanyID FROM data_Panelinfo "
            "WHERE SessionID = ?"),
        {day_.session});
    ASSERT_FALSE(row.isEmpty());
    // Panel numbers run within a session: the other session has reached 9, and this one starts at
    // 1.
    EXPECT_EQ(row.integer(QStringLiteral("PanelVNo")), 1);
    EXPECT_EQ(row.integer(QStringLiteral("BillNo")), 1);
    EXPECT_EQ(row.integer(QStringLiteral("OPD")), 1);
    EXPECT_DOUBLE_EQ(row.number(QStringLiteral("TotalBill")), 1500);
    EXPECT_EQ(row.text(QStringLiteral("EmpName")), QStringLiteral("."));

    edit(f);
    f->txt_Discount->setFocus();
    typeInto(f->txt_Discount, QString());
    // A discount of 500 on 1500 leaves 1000, the amount the panel row has to follow.
    testsupport::keyClicks(f->txt_Discount, QStringLiteral("500"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT TotalBill FROM data_Panelinfo WHERE SessionID = ?"),
                    {day_.session})
            .toDouble(),
        1000);
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT TotalBill FROM data_Panelinfo WHERE SessionID = ?"),
                    {old})
            .toDouble(),
        77);

    // Posted, the panel row keeps its bill; unposted, it goes with it and the stay opens again.
    conn().execute(QStringLiteral("UPDATE data_Panelinfo SET BRID = 5 WHERE SessionID = ?"),
                   {day_.session});
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral(
            "The Panel Bill Of This Bill Is Posted. Delete It In The Panel Bill Window First."));
    conn().execute(QStringLiteral("UPDATE data_Panelinfo SET BRID = NULL WHERE SessionID = ?"),
                   {day_.session});
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              0);
    // The row left is the one of the other session.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo")), 1);
    // Deleting the bill has taken the discharge date back out of the admission, so the patient
    // counts as admitted again.
    EXPECT_TRUE(discharge(stay).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail")), 0);
}

// Balance received is cash, which the receipt book takes and posts: refused in words, nothing
// written; then, the bill saved, another patient in its room keeps it from being deleted.
TEST_F(GridBillSave, CashIsTakenThroughTheReceiptBookAndAGivenRoomKeepsTheBill) {
    const QDateTime at(kBillDay, QTime(8, 0));
    const qint64 stay = admit(at);
    auto* f = open();
    fillNew(f, at);
    // The rest of the bill is complete, so the amount typed here is the one thing that can stop
    // the save.
    f->txt_BalanceRec->setFocus();
    typeInto(f->txt_BalanceRec, QString());
    testsupport::keyClicks(f->txt_BalanceRec, QStringLiteral("500"));
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{bill_grid::kCashThroughReceiptBook});
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              0);
    // Clearing the box is enough for the same entry to be saved, which shows that the refusal left
    // the other fields alone.
    typeInto(f->txt_BalanceRec, QString());
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 bill = f->navigation().currentKey;

    // Patient 999 enters the room at 13:00, after the discharge at noon, and has no discharge
    // date. Undoing the bill would put patient 701 back into a room now in use.
    conn().execute(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, "
                                  "SessionID, PatientID, RoomID, Type) VALUES (50, ?, ?, 999, ?, "
                                  "'ADMIT')"),
                   {QDateTime(kBillDay, QTime(13, 0)), day_.session, room_});
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{admissions::kBillRoomTaken});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {bill}),
              1);
    // The refused delete must not have opened the stay again.
    EXPECT_FALSE(discharge(stay).isNull());
}

TEST_F(GridBillSave, ADeleteIsRefusedWhileThePatientIsAdmittedAgain) {
    const QDateTime at(kBillDay, QTime(8, 0));
    admit(at);
    auto* f = open();
    fillNew(f, at);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Added after the save, since the first stay has to be the one the bill closes. Deleting the
    // bill now would leave the patient with two open stays.
    admit(QDateTime(kBillDay, QTime(13, 0)));
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Patient Has Been Admitted Again. The Bill Can't Be Deleted."));
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              1);
}

// ---- Load
// ----------------------------------------------------------------------------------------

class GridBillLoad : public GridBillSave {
protected:
    // Prepares the charge types for Load, which makes the grid's lines from the active ones. They
    // are all switched off after the base fixture has run, so the type it added is off as well.
    void SetUp() override {
        GridBillSave::SetUp();
        if (HasFatalFailure())
            return;
        // Only the slots a case names are active.
        conn().execute(QStringLiteral("UPDATE gen_ChargesInfo SET Discontinue = 1"));
    }
    // Switches on one of the charge types already in the table and sets the two fields that steer
    // its line: the rate and, in CIDString, the filter for items or categories. Both are QVariants
    // because null and a given value lead to different lines.
    void slot(int id, const QVariant& rate, const QVariant& filter) {
        conn().execute(
            QStringLiteral(
                "UPDATE gen_ChargesInfo SET Discontinue = 0, DefaultRate = ?, CIDString = ? "
                "WHERE ChargesID = ?"),
            {rate, filter, id});
    }
    // The order's date and its entry time get the same moment. The quantity may be a fraction, and
    // the X-ray line adds up quantities.
    void order(const char* number, int item, double qty, const QDateTime& at) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO Orders (OrderNo, OrderDate, PatientID, ItemID, QTY, EntryDateTime) "
                "VALUES (?, ?, 701, ?, ?, ?)"),
            {QString::fromLatin1(number), at, item, qty, at});
    }
    // New, the patient, the discharge moment, Load.
    void load(frm_HospitalServices* f, const QDateTime& discharge) {
        // The discharge moment has to be set before the click, because the day charges are counted
        // up to it. Messages are cleared just before Load, so what a test reads afterwards comes
        // from Load.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        f->txt_PatientID->setFocus();
        typeInto(f->txt_PatientID, QStringLiteral("701"));
        f->dtp_DischargeDate->setDateTime(discharge);
        messages().clear();
        QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    }
    // The grid row of a charge type; 0 when it has none.
    static int rowOf(frm_HospitalServices* f, int id) {
        // Starts at 1 to pass over the caption. Returning 0 for "no row" is unambiguous for that
        // reason, but reading a cell with it would read the caption, so tests assert a row above 0
        // where it could be absent.
        for (int r = 1; r < f->GridChrg->rows(); ++r)
            if (f->GridChrg->textMatrix(r, 0) == QString::number(id))
                return r;
        return 0;
    }
};

// Each step mends what the previous message complained about and runs into the next check: no
// patient, a number without a record, a patient never admitted, and one whose admission is closed.
TEST_F(GridBillLoad, TheChecksRefuseInOrder) {
    auto* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select A Valid Patient ID..."));
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("999"));
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select A Valid Patient Name..."));
    typeInto(f->txt_PatientID, QStringLiteral("701"));
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Patient currently has no admission record."));
    admit(QDateTime(kBillDay, QTime(8, 0)), QDateTime(kBillDay, QTime(9, 0)));
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Patient has already been discharged."));
}

TEST_F(GridBillLoad, TheOpenStayLoadsItsSlotsReceiptsAndAdvance) {
    // An open older stay and a closed newer one: the open one loads.
    const QDateTime at(kBillDay.addDays(-2), QTime(9, 0));
    admit(at);
    // Has no WHERE, so it must run while the open stay is the only row. After the next line it
    // would change the closed one too.
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET RoomCharges = 800, RoomType = NULL"));
    admit(QDateTime(kBillDay, QTime(7, 0)), QDateTime(kBillDay, QTime(7, 30)));
    // Slot 13 multiplies its own rate: 2.5 days at 1500 make 3750.
    slot(13, 1500, QStringLiteral(""));
    // Slot 14 has a rate of 0 and takes the 800 stored with the stay: 2.5 days make 2000.
    slot(14, 0, QStringLiteral(""));
    // A rate of null gives a line with an empty amount, not one with 0.
    slot(12, QVariant(QMetaType(QMetaType::Double)), QStringLiteral(""));
    slot(2, 0, QStringLiteral(""));                      // a service slot without items: no row
    slot(3, 0, QVariant(QMetaType(QMetaType::QString))); // NULL items: the list '0'
    slot(16, 0, QStringLiteral(""));                     // the lab slot without a category: no row
    slot(17, 0, QStringLiteral("")); // X-ray without a category: every X-ray order
    // The rate of 700 does not become the amount: the line is expected to show 0.
    slot(19, 700, QStringLiteral(""));
    // A charge type past the fixed slots is read while a slot is discontinued: amount 0.
    const qint64 free = addCharge(QStringLiteral("Oxygen"));
    // The orders test the limits by calendar day. The first comes before the admission at 9:00 but
    // on its date, the second after the discharge at 14:30 but on that day, and both count: 2 +
    // 1.5 = 3.5. The third falls on midnight of the next day and is left out.
    order("XR-1", 5, 2, QDateTime(at.date(), QTime(0, 5)));
    order("XR-2", 6, 1.5, QDateTime(kBillDay, QTime(23, 59)));
    order("XR-3", 6, 9, QDateTime(kBillDay.addDays(1), QTime(0, 0)));
    // Type 9 is the advance and the next one is an ordinary receipt. Both amounts are 1000, so a
    // receipt counted twice or missed would show in the 2000 expected.
    const qint64 advance = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                       "PatientID, ReceiptTypeID, "
                       "TotalAmount, Type) VALUES (?, 1, ?, 701, 9, 1000, 'REC')"),
        {at.date(), day_.session}, QStringLiteral("ReceiptID"));
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
            "ReceiptTypeID, TotalAmount, Type) VALUES (?, 2, ?, 701, 3, 1000, 'REC')"),
        {kBillDay, day_.session});
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
            "TotalAmount, Type) VALUES (?, 3, ?, 701, 250, 'EXP')"),
        {kBillDay, day_.session});

    auto* f = open();
    // 2 days and 5 hours: 2.5 days.
    load(f, QDateTime(kBillDay, QTime(14, 30)));
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(f->dtp_Date->dateTime(), at);
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor_);
    EXPECT_EQ(f->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    // The value of the admission row, carried over by Load.
    EXPECT_EQ(f->admitBy(), 4);
    EXPECT_EQ(rowOf(f, 2), 0);
    EXPECT_EQ(rowOf(f, 16), 0);
    ASSERT_GT(rowOf(f, 3), 0);
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, 3), 2), QStringLiteral("0"));
    ASSERT_GT(rowOf(f, 12), 0);
    EXPECT_TRUE(f->GridChrg->textMatrix(rowOf(f, 12), 2).isEmpty());
    const int daily = rowOf(f, 13);
    ASSERT_GT(daily, 0);
    EXPECT_EQ(f->GridChrg->textMatrix(daily, 2), QStringLiteral("3750"));
    EXPECT_EQ(f->GridChrg->textMatrix(daily, 3), QStringLiteral("2.5 Days Charges @ 1500/-Day."));
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, 14), 2), QStringLiteral("2000"));
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, 14), 3),
              QStringLiteral("2.5 Days Charges @ 800/-Day."));
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, 17), 2), QStringLiteral("3.5"));
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, 17), 3), QStringLiteral("Total X-Ray Charges "));
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, 19), 2), QStringLiteral("0"));
    ASSERT_GT(rowOf(f, free), 0);
    EXPECT_EQ(f->GridChrg->textMatrix(rowOf(f, free), 2), QStringLiteral("0"));
    EXPECT_TRUE(f->GridChrg->textMatrix(rowOf(f, free), 3).isEmpty());
    EXPECT_EQ(f->txt_TotalChargesP->text(), QStringLiteral("0"));
    // 3750 + 2000 + 3.5; the other lines add nothing.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("5753.5"));
    ASSERT_EQ(f->GridGRec->rows(), 3);
    EXPECT_EQ(f->GridGRec->textMatrix(1, 0), QString::number(advance));
    EXPECT_EQ(f->txt_NetGRAmount->text(), QStringLiteral("2000"));
    // The advance receipt counts among the receipts, not again in the advance, which holds
    // only what no receipt holds (none typed at this admission).
    EXPECT_TRUE(f->txt_Advance->text().isEmpty());
    EXPECT_EQ(f->GridExp->rows(), 2);
    // 5753.5 less the 2000 received, plus the 250 paid back.
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("4003.5"));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Remarks);
}

// The patient's number typed again after Load: the same patient keeps the charges, receipts and
// advance loaded; a 0 typed and taken back shows another patient meanwhile, so they go with the
// totals they gave, and the save waits for Load. Saved, the bill holds the lines, the links and
// the totals Load showed.
TEST_F(GridBillLoad, ThePatientTypedAgainKeepsTheStayLoadedOrEmptiesItWithItsTotals) {
    const QDateTime at(kBillDay.addDays(-2), QTime(9, 0));
    admit(at);
    slot(13, 1500, QStringLiteral(""));
    // Type 9 makes this an advance, so the checks also show that its 400 stays among the receipts
    // and is not entered in the advance box as well.
    const qint64 advance = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                       "PatientID, ReceiptTypeID, TotalAmount, Type) VALUES (?, 1, ?, 701, 9, "
                       "400, 'REC')"),
        {at.date(), day_.session}, QStringLiteral("ReceiptID"));
    auto* f = open();
    // Exactly two days at 1500 give 3000, and the 400 received leave 2600.
    load(f, QDateTime(kBillDay, QTime(9, 0)));
    ASSERT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    // Used three times: after Load, after the same number is typed again, and after the second
    // Load. An ASSERT in here ends the lambda and not the test.
    const auto expectLoaded = [&] {
        ASSERT_EQ(f->GridChrg->rows(), 2);
        EXPECT_EQ(f->GridChrg->textMatrix(1, 2), QStringLiteral("3000"));
        ASSERT_EQ(f->GridGRec->rows(), 2);
        EXPECT_EQ(f->GridGRec->textMatrix(1, 0), QString::number(advance));
        EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("3000"));
        EXPECT_EQ(f->txt_NetGRAmount->text(), QStringLiteral("400"));
        EXPECT_TRUE(f->txt_Advance->text().isEmpty());
        EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("2600"));
    };
    expectLoaded();
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("701"));
    expectLoaded();

    // The box entered selects its number: End, then a digit typed and taken back.
    testsupport::keyClick(f->txt_PatientID, Qt::Key_End);
    testsupport::keyClick(f->txt_PatientID, Qt::Key_0);
    testsupport::keyClick(f->txt_PatientID, Qt::Key_Backspace);
    ASSERT_EQ(f->txt_PatientID->text(), QStringLiteral("701"));
    EXPECT_EQ(f->GridChrg->rows(), 1);
    EXPECT_EQ(f->GridGRec->rows(), 1);
    for (ui::AmountBox* total : {f->txt_TotalCharges, f->txt_TotalAmount, f->txt_Advance,
                                 f->txt_RemainingBalance, f->txt_NetGRAmount})
        EXPECT_EQ(total->value(), 0) << total->objectName().toStdString();
    // Refused for its lines, which Load alone brings.
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed....")});
    // Still in New, so pressing Load again can bring the stay back without starting over.
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);

    messages().clear();
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    expectLoaded();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 bill = f->navigation().currentKey;
    const db::RecordSet row = conn().query(
        QStringLiteral("SELECT TotalCharges, TotalAmount, AdvanceRec, TotalReceipts, Balance "
                       "FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {bill});
    EXPECT_EQ(row.number(QStringLiteral("TotalCharges")), 3000);
    EXPECT_EQ(row.number(QStringLiteral("TotalAmount")), 3000);
    // The advance is stored as 0 because its receipt is already in TotalReceipts. Counting it in
    // both would lower the balance by 400 twice.
    EXPECT_EQ(row.number(QStringLiteral("AdvanceRec")), 0);
    EXPECT_EQ(row.number(QStringLiteral("TotalReceipts")), 400);
    EXPECT_EQ(row.number(QStringLiteral("Balance")), 2600);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID "
                                   "= ? AND ReceiptID = ?"),
                    {bill, advance}),
              1);
}

// A stay of 40 minutes makes 0 days, yet the line still appears with its rate in the remark. The
// advance box is then followed through two loads: first with nothing held by the stay, then with
// 350.
TEST_F(GridBillLoad, AShortStayCountsNoDayAndTheAdvanceStaysAsTypedWithoutReceipts) {
    admit(QDateTime(kBillDay, QTime(8, 0)));
    slot(13, 1500, QStringLiteral(""));
    auto* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Typed before Load, to see that Load leaves it alone when the stay has neither a receipt nor
    // an advance of its own.
    f->txt_Advance->setText(QStringLiteral("200"));
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("701"));
    f->dtp_DischargeDate->setDateTime(QDateTime(kBillDay, QTime(8, 40)));
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    ASSERT_EQ(f->GridChrg->rows(), 2);
    EXPECT_EQ(f->GridChrg->textMatrix(1, 2), QStringLiteral("0"));
    EXPECT_EQ(f->GridChrg->textMatrix(1, 3), QStringLiteral("0 Days Charges @ 1500/-Day."));
    EXPECT_EQ(f->txt_Advance->text(), QStringLiteral("200"));
    // An advance the stay holds that no receipt holds (stored with it before advances went
    // through the receipt book) is the stay's advance, counted in the dues.
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET AdvanceRec = 350 WHERE Type = "
                                  "'ADMIT' AND PatientID = 701"));
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    EXPECT_EQ(f->txt_Advance->text(), QStringLiteral("350"));
    // No charges and an advance of 350: 0 - 350.
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("-350"));
}

// Slot 17 counts orders, and its view is dropped before the window opens. Slot 13 and the receipt
// don't need the view, so their absence from the grids shows that a failed Load leaves no part of
// the stay behind.
TEST_F(GridBillLoad, AFailingQueryIsReportedAndLeavesTheGridsEmpty) {
    admit(QDateTime(kBillDay, QTime(8, 0)));
    slot(13, 1500, QStringLiteral(""));
    slot(17, 0, QStringLiteral(""));
    addReceipt(1, 100, QStringLiteral("REC"));
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("DROP VIEW vw_Order"));
    auto* f = open();
    load(f, QDateTime(kBillDay, QTime(20, 0)));
    EXPECT_EQ(messages().texts().size(), 1);
    EXPECT_EQ(f->GridChrg->rows(), 1);
    EXPECT_EQ(f->GridGRec->rows(), 1);
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("0"));
}

// ---- printing
// ------------------------------------------------------------------------------------

TEST_F(GridBillSave, TheFourStylesPrintTheirAmountsAndTheAddressNamesThePanelCompany) {
    // Prints one bill in all four styles and searches the text of the report. Each line has an
    // amount on one side and 0 on the other, so its remark shows whether a style prints that side.
    const qint64 bill = addBill({});
    const qint64 panel = company(QStringLiteral("O'Brien Textiles"), 2);
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET PanelCompanyID = ? WHERE AdmitID = ?"),
        {panel, bill});
    const qint64 xray = addCharge(QStringLiteral("X-Ray Chest"));
    addLine(bill, charge_, 900, QStringLiteral("hospital line"), 0);
    addLine(bill, xray, 0, QStringLiteral("panel line"), 450);
    auto* f = open();
    struct Case {
        int style;
        bool hospitalLine, panelLine;
    };
    // Styles 0 and 2 print both lines, style 1 the hospital's alone and style 3 the panel's alone.
    for (const Case& c :
         {Case{0, true, true}, Case{1, true, false}, Case{2, true, true}, Case{3, false, true}}) {
        f->Cbo_PrintStyle->setCurrentIndex(c.style);
        QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
        const QList<frm_ReportViewer*> shown = reportViewers();
        ASSERT_EQ(shown.size(), 1) << c.style << " " << messages().lastText().toStdString();
        const QString text = shown.first()->Temp.text();
        EXPECT_EQ(text.contains(QStringLiteral("hospital line")), c.hospitalLine) << c.style;
        EXPECT_EQ(text.contains(QStringLiteral("panel line")), c.panelLine) << c.style;
        EXPECT_TRUE(text.contains(QStringLiteral("Hospital Services Bill"))) << c.style;
        EXPECT_TRUE(text.contains(QStringLiteral("As On Date : 10-Mar-2026"))) << c.style;
        EXPECT_TRUE(text.contains(QStringLiteral("Mall Road # [O'Brien Textiles]")))
            << text.toStdString();
        // Removed before the next round, which expects to find exactly one viewer open.
        delete shown.first();
    }
    // No address: the whole address column is empty, the company's name too.
    conn().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET Address = NULL WHERE PatientID = 701"));
    // The style is still 3 from the last round of the loop.
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    const QList<frm_ReportViewer*> shown = reportViewers();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first()->Temp.text().contains(QStringLiteral("O'Brien")));
    delete shown.first();
}

// The slip labels every amount as the window does, and shows the remaining dues it shows: a bill
// of 2,000 with nothing paid owes 2,000, whatever the balance received at discharge.
TEST_F(GridBillSave, TheSlipLabelsItsAmountsAsTheWindowAndShowsTheRemainingDues) {
    const qint64 bill = addBill({});
    // The stored balance agrees with the figures around it: 2000 - 100 - 300 + 50 = 1650. The
    // receipt and the refund linked below supply the 300 and the 50.
    conn().execute(
        QStringLiteral(
            "UPDATE data_PatientAdmitInfo SET Discount = 0, TotalAmount = 2000, AdvanceRec = 100, "
            "BalanceRec = 0, TotalReceipts = 300, Balance = 1650 WHERE AdmitID = ?"),
        {bill});
    addLine(bill, charge_, 2000, QStringLiteral("ward"), 0);
    // Its receipt of 300 and a refund of 50 paid back.
    link(bill, addReceipt(1, 300, QStringLiteral("REC")), "REC");
    link(bill, addReceipt(2, 50, QStringLiteral("EXP")), "EXP");
    auto* f = open();
    ASSERT_EQ(f->navigation().currentKey, bill);
    EXPECT_EQ(f->txt_RemainingBalance->text(), QStringLiteral("1650"));
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    const QList<frm_ReportViewer*> shown = reportViewers();
    ASSERT_EQ(shown.size(), 1) << messages().lastText().toStdString();
    // simplified() turns each run of white space into one blank, so that a label and its amount
    // can be searched as one text whatever the spacing between them.
    const QString text = shown.first()->Temp.text().simplified();
    delete shown.first();
    // The slip's advance is 400: the 100 held by the bill and the 300 of its receipt. The
    // remaining dues are the same 1650 the window shows.
    for (const char* line :
         {"Total Charges | 2,000.00", "Discount | 0.00", "Total Bill Amount | 2,000.00",
          "Advance | 400.00", "Remaining Dues | 1,650.00", "Balance Received | 0.00"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // "Balance Received | " doesn't contain this text, because the bar has to follow the word
    // directly. In the same way "Total Bill Amount" doesn't match the search below.
    EXPECT_FALSE(text.contains(QStringLiteral("Balance | "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Total Amount"))) << text.toStdString();
}

// Saves the same bill twice with the box checked, once as new and once as an update, and counts
// how often a printer is asked for.
TEST_F(GridBillSave, AutoPrintPrintsANewBillOnceAndAnUpdateNever) {
    const QDateTime at(kBillDay, QTime(8, 0));
    admit(at);
    int printed = 0;
    // Stands in for the choice of a printer: it counts the call and returns true. It is declared
    // after the counter it refers to, so it is destroyed first, and it stays in force until the
    // test ends.
    report::ScopedPrinterChooser printer([&](QPrinter&) { return ++printed > 0; });
    auto* f = open();
    f->chk_AutoPrint->setChecked(true);
    fillNew(f, at);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(printed, 1);
    edit(f);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(printed, 1);
    // Auto print goes to the printer without opening a viewer.
    EXPECT_TRUE(reportViewers().isEmpty());
}

} // namespace
