// The fixed-field discharge bill window driven offscreen: the totals, the day-rate charges, the
// key rule of the fee boxes, Load with its refusals and the stay's receipts, a saved bill shown
// with its stored figures, the buttons by rights and lock, the estimate's lines, and delete with
// the stay opened again.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "PdfText.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "admissions/StayDocument.h"
#include "bill_fixed/BillFees.h"
#include "bill_fixed/BillLinks.h"
#include "bill_fixed/frm_HospitalServicesB.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testsupport::typeInto;

// The stay's day count is the view's, counted to the present day: the working day is today.
const QDate kBillToday = QDate::currentDate();
// The stays at kAdmitted begin six days after this, inside the session. SaveChecksComeInTheirOrder
// dates a stay two days before it to meet the session check.
const QDate kBillSessionStart = kBillToday.addDays(-9);
// Three days back, so the day rates are charged times three: 300 a day for the room comes to 900.
const QDateTime kAdmitted{kBillToday.addDays(-3), QTime(9, 30)};

// The fixture the window tests share. SetUp gives the session, rights, doctor, receipt type and
// patients; each test adds its own stays, bills and receipts through the helpers, then opens the
// window and drives it by mouse and keys. Results are read both from the boxes and from the
// tables, since the window and the stored rows must agree.
class BillWindow : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before the connection is used.
        if (HasFatalFailure())
            return;
        // The session made here goes into the rows the helpers insert, so it must exist before the
        // first stay, bill or receipt.
        day_ = testsupport::openWorkingDay(conn(), {.date = kBillToday, .from = kBillSessionStart});
        testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService")},
                                 testsupport::kAllRights);
        // The doctor starts without an account number; postingAccounts gives one to the tests that
        // post a bill.
        doctor_ = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyTitle, Discontinue) VALUES ('Dr. Saleem', 0)"),
            {}, QStringLiteral("PartyID"));
        // The title is what Load is expected to show in column 4 of the receipts grid.
        receiptType_ = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle) VALUES ('Advance')"),
            {}, QStringLiteral("ReceiptTypeID"));
        // Patient 603 is left without a stay for the refusal of Load, and the apostrophe in 604's
        // name must come through saving and printing unharmed.
        for (const auto& [id, name] :
             {std::pair{601, "Amina Bibi"}, std::pair{602, "Bashir Khan"},
              std::pair{603, "Nobody Admitted"}, std::pair{604, "O'Brien"}})
            conn().execute(
                QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender) "
                               "VALUES (?, ?, '40', 1)"),
                {id, QString::fromLatin1(name)});
    }
    // Adds a stay that is open unless a discharge time is given: the default is a null of
    // date-time type, which is stored as NULL. The fees are fixed, and over three days Load turns
    // them into charges of 3400, the figure several tests rely on.
    qint64 addStay(qint64 patient, const QDateTime& at,
                   const QVariant& discharged = QVariant(QMetaType(QMetaType::QDateTime)),
                   const QString& type = QStringLiteral("ADMIT")) {
        // Each stay its own room: a room has one open stay at a time.
        room_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, Discontinue) VALUES (?, 0)"),
            {QStringLiteral("Ward %1").arg(++stays_)}, QStringLiteral("RoomID"));
        // The counter was raised just above for the room title, so the first stay gets number 101.
        // room_ keeps the room of the latest stay, and addBill reads it from there.
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, "
                           "SessionID, PatientID, "
                           "PartyID, RoomID, RoomType, Type, SurgeonFee, PackageFee, Others, "
                           "XRays, OtherConsultant, "
                           "RoomCharges, Visits) VALUES (?, ?, ?, ?, ?, ?, ?, 'A/C', ?, 1000, "
                           "5000, 100, 50, 150.5, "
                           "300, 200)"),
            {100 + stays_, at, discharged, day_.session, patient, doctor_, room_, type},
            QStringLiteral("AdmitID"));
    }
    // A saved bill as the save leaves it: the row with its stored totals, its voucher, a line
    // and its links.
    qint64 addBill(qint64 patient, int number, const QDateTime& admitted,
                   const QDateTime& discharged) {
        // The voucher is inserted first because the bill row carries its id. Call addStay for the
        // patient before addBill, so that room_ is the room of the stay being billed.
        const qint64 voucher = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID) VALUES (?, ?, ?)"),
            {QStringLiteral("HS-%1").arg(number), discharged.date(), day_.session},
            QStringLiteral("VoucherID"));
        // One voucher line is enough to show that deleting the bill takes the voucher's details
        // with it.
        conn().execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                           "VALUES (?, 1, 1250, 'Dr')"),
            {voucher});
        // The stored figures agree with each other: 1000 + 300 - 50 = 1250 charges, less 100
        // discount is 1150, less 500 receipts plus 20 expenses is 670. The 5000 package fee is in
        // none of them, and the 20 has no column here: a test that wants it links an expense to
        // the bill.
        const qint64 bill = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, SessionID, "
                "PatientID, PartyID, RoomID, Type, SurgeonFee, Pharmacy, PharmacyRet, PackageFee, "
                "TotalCharges, Discount, TotalAmount, TotalReceipts, Balance, AccountVoucherID) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, 'DISCHARGE', 1000, 300, 50, 5000, 1250, 100, 1150, "
                "500, "
                "670, ?)"),
            {number, admitted, discharged, day_.session, patient, doctor_, room_, voucher},
            QStringLiteral("AdmitID"));
        // The line's amount matches the surgeon fee of 1000 on the bill row.
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
                "VALUES (?, 2, '-----', 1000)"),
            {bill});
        return bill;
    }
    // Adds a receipt that belongs to no bill until link is called. The type decides where Load
    // lists it: REC and Dr go to the receipts grid, Cr to the expenses grid.
    qint64 addReceipt(qint64 patient, const QDate& on, double amount, const QString& type) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, SessionID, PatientID, "
                "ReceiptTypeID, TotalAmount, Remarks, Type) VALUES (?, ?, ?, ?, ?, ?, 'stay', ?)"),
            {++receiptNo_, on, day_.session, patient, receiptType_, amount, type},
            QStringLiteral("ReceiptID"));
    }
    // Ties a receipt to a bill. The link row alone marks the receipt as counted, so a test may
    // link to a bill id that has no row, as with 999, to keep a receipt out of Load.
    void link(qint64 bill, qint64 receipt, const QString& type) {
        conn().execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, "
                                      "Type) VALUES (?, ?, ?)"),
                       {bill, receipt, type});
    }
    // Returns the first value of the query as a whole number. Besides counts, the tests read ids
    // with it; a NULL comes back as 0.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }
    // The accounts a bill posts to: the bill debit account, the doctor's and the fees' income.
    void postingAccounts() {
        // One statement serves both accounts; just the number and the title differ between them.
        const QString account =
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                           "AccountNature, ParentAccount, AccountLevel) "
                           "VALUES (?, ?, 'ASSESTS', 'Detail', 120000, 3)");
        // This number must match the debit account set in the global below, or the posting would
        // look for another account.
        conn().execute(account, {120501, QStringLiteral("Patients Bills Receivable")});
        conn().execute(account, {120007, QStringLiteral("Dr. Saleem")});
        // The doctor's account is found through the party row, so adding the account is not
        // enough: the party has to point to it.
        conn().execute(
            QStringLiteral("UPDATE gen_PartiesInfo SET AccountNo = 120007 WHERE PartyID = ?"),
            {doctor_});
        // The fee lines are posted by charge, and a charge without an account refuses the save.
        // One income account for the whole range is enough, as no test tells the fees apart by
        // account.
        conn().execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = 410001 WHERE "
                                      "ChargesID BETWEEN 2 AND 21 OR ChargesID BETWEEN 31 AND 35"));
        // These are globals, not members of the window. A test that wants the posting refused must
        // zero the debit account after calling this helper, or the value would be set again here.
        gHospitalBillDebitAccount = 120501;
        gMyBusinessUnitID = 1;
    }
    // The text of the report the last print showed, its viewer closed.
    QString shownReport() {
        // Exactly one viewer is expected, so a print that opened none or a second one is reported.
        // The check does not abort because the function returns a value, hence the separate return
        // on an empty list.
        QList<frm_ReportViewer*> viewers = reportViewers();
        EXPECT_EQ(viewers.size(), 1) << messages().lastText().toStdString();
        if (viewers.isEmpty())
            return QString();
        // The directory is removed when this goes out of scope, which is after the text has been
        // read for the return value.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        EXPECT_TRUE(viewers.last()->Temp.exportToPdf(pdf));
        // The viewers are deleted so that the next print in the same test is again the single one
        // found. The PDF has been written by now and no longer needs them.
        qDeleteAll(viewers);
        return testsupport::pdfText(pdf);
    }
    frm_HospitalServicesB* open() { return openWindow<frm_HospitalServicesB>(); }
    // Call this in browse mode: cmd_New is also the button that saves, so during an entry the same
    // click would try to save. The assertion ends this helper alone, not the test that called it.
    void startNew(frm_HospitalServicesB* f) {
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
    }
    // Types the number in place of the one in the box, as a user would, so the window looks the
    // patient up. Passing 0 leaves the window without a patient, which the tests use to start from
    // a clean choice.
    void choosePatient(frm_HospitalServicesB* f, qint64 patient) {
        f->txt_PatientID->setFocus();
        typeInto(f->txt_PatientID, QString::number(patient));
    }
    // Reads from row 1 because row 0 holds the headings; a grid without lines gives an empty list.
    static QStringList column(frame::LineGrid* grid, int col) {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->textMatrix(r, col);
        return out;
    }
    // Finds a box by its object name, which lets the tests name boxes as plain text in their
    // tables. The name is put in the failure message, since a null pointer alone would not tell
    // which box was asked for.
    QLineEdit* box(frm_HospitalServicesB* f, const char* name) {
        QLineEdit* b = f->findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // The session id in here is written to the stays, bills, vouchers and receipts the helpers
    // add.
    testsupport::WorkingDay day_;
    // room_ changes with each addStay, so a test that needs a particular room must use it before
    // adding another stay.
    qint64 doctor_ = 0, room_ = 0, receiptType_ = 0;
    // Raised before use, so receipts are numbered from 1 within a test.
    int receiptNo_ = 0;
    // Counts the stays added; it makes both the room titles and the admission numbers differ.
    int stays_ = 0;
};

TEST(BillFees, DayRateChargesAreWholeUnitsHalvesToEvenAndTheConsultantRateIsRoundedFirst) {
    // wholeRate asks for the rate to be rounded before it is multiplied, as is done for the
    // consultant's fee.
    struct Case {
        QVariant days, rate;
        bool wholeRate;
        double expected;
    };
    // A null that still has the type of a number, like a fee column that was left empty.
    const QVariant none(QMetaType(QMetaType::Double));
    // 2.5 x 333 is 832.5 and goes down to the even 832, while 1.5 x 333 is 499.5 and goes up to
    // the even 500. With the rate rounded first, 150.5 becomes 150, so two days give 300 and not
    // 301, and 151.5 becomes 152. A null on either side gives 0.
    for (const Case& c :
         {Case{2.5, 333, false, 832}, Case{1.5, 333, false, 500}, Case{3, 150.5, true, 450},
          Case{1, 151.5, true, 152}, Case{2, 150.5, true, 300}, Case{0, 500, false, 0},
          Case{none, 500, false, 0}, Case{3, none, true, 0}})
        EXPECT_EQ(bill_fixed::DayRateCharge(c.days, c.rate, c.wholeRate), c.expected)
            << c.days.toString().toStdString() << " x " << c.rate.toString().toStdString();
}

// Checks the sums the window makes while fees are typed: charges are the fees less the pharmacy
// returns, the net takes off the discount, and the balance takes off the receipts and adds the
// expenses.
TEST_F(BillWindow, TypedFeesKeepTheTotalsWithThePackageFeeInNone) {
    frm_HospitalServicesB* f = open();
    startNew(f);
    // Each case lists boxes and values in typing order, then the three totals expected as text.
    // The order counts: values set without typing must come before a typed one, whose keys bring
    // them into the totals.
    struct Case {
        QList<std::pair<const char*, const char*>> typed;
        const char *charges, *net, *balance;
    };
    // Worked through: 1000 + 300 - 50 = 1250; less the 100 discount, 1150; less 500 receipts plus
    // 20 expenses, 670. In the last case 0.105 + 0.1 is 0.205, which must show as 0.2 and not
    // 0.21.
    for (const Case& c : {
             // The package fee alone leaves the three totals at 0, even though typing it makes the
             // window compute them.
             Case{{{"txt_PackageFee", "5000"}}, "0", "0", "0"},
             Case{{{"txt_SurgeonFee", "1000"},
                   {"txt_MedicineCharges", "300"},
                   {"txt_PharmacyRet", "50"}},
                  "1250",
                  "1250",
                  "1250"},
             Case{{{"txt_SurgeonFee", "1000"},
                   {"txt_MedicineCharges", "300"},
                   {"txt_PharmacyRet", "50"},
                   {"txt_TotalReceipts", "500"},
                   {"txt_NetExpenses", "20"},
                   {"txt_Discount", "100"}},
                  "1250",
                  "1150",
                  "670"},
             Case{{{"txt_ServiceCharges", "0.105"}, {"txt_HService4", "0.1"}}, "0.2", "0.2", "0.2"},
         }) {
        // Empties what the case before left, the totals included, so that a total can be right
        // just by being computed anew. The patient box is left out because a change there is a
        // change of patient.
        for (QLineEdit* b : f->findChildren<QLineEdit*>())
            if (b->objectName().startsWith(QLatin1String("txt_")) && b != f->txt_PatientID)
                b->clear();
        for (const auto& [name, value] : c.typed) {
            QLineEdit* b = box(f, name);
            // The receipt totals are the grids' and never typed: set as Load sets them.
            if (b == f->txt_TotalReceipts || b == f->txt_NetExpenses)
                b->setText(QString::fromLatin1(value));
            else
                typeInto(b, QString::fromLatin1(value));
        }
        EXPECT_EQ(f->txt_TotalCharges->text(), QString::fromLatin1(c.charges)) << c.charges;
        EXPECT_EQ(f->txt_TotalAmount->text(), QString::fromLatin1(c.net)) << c.charges;
        EXPECT_EQ(f->txt_Balance->text(), QString::fromLatin1(c.balance)) << c.charges;
    }
    // A change the window makes does not recompute; typing does, at each accepted key.
    f->feeBox(QStringLiteral("txt_ServiceCharges"))->setText(QStringLiteral("400"));
    // The box now holds 400, yet the total still shows the 0.2 of the last case.
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("0.2"));
    f->feeBox(QStringLiteral("txt_ServiceCharges"))->setFocus();
    f->feeBox(QStringLiteral("txt_ServiceCharges"))->selectAll();
    // With the text selected the 7 replaces the 400, and 7 plus the 0.1 still in the other fee is
    // 7.1.
    testsupport::keyClick(f->feeBox(QStringLiteral("txt_ServiceCharges")), Qt::Key_7);
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("7.1"));
    // The second key makes the fee 75, so the total moves on to 75.1 without leaving the box.
    testsupport::keyClick(f->feeBox(QStringLiteral("txt_ServiceCharges")), Qt::Key_5);
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("75.1"));
}

// Keys are judged by the text they would leave, not by the character alone: the same point is
// taken in one place and refused in another.
TEST_F(BillWindow, FeeBoxesTakeOnlyKeysThatLeaveAnUnsignedNumber) {
    frm_HospitalServicesB* f = open();
    startNew(f);
    QLineEdit* fee = box(f, "txt_SurgeonFee");
    fee->setFocus();
    // The point is accepted here because a digit stands before it and there is no other point yet.
    testsupport::keyClicks(fee, QStringLiteral("1.5"));
    EXPECT_EQ(fee->text(), QStringLiteral("1.5"));
    // The point heads the list because 1.5 has one already; the signs, separators and letters
    // would not leave a plain unsigned number.
    for (const char* refused : {".", "-", "+", ",", "$", " ", "a"}) {
        testsupport::keyClicks(fee, QString::fromLatin1(refused));
        EXPECT_EQ(fee->text(), QStringLiteral("1.5")) << refused;
    }
    // Backspace is let through, and the half-typed number 1. that it leaves is allowed to stand.
    testsupport::keyClick(fee, Qt::Key_Backspace);
    EXPECT_EQ(fee->text(), QStringLiteral("1."));
    // The whole text selected: a digit typed replaces it; a point cannot start a number.
    fee->setText(QStringLiteral("2.5"));
    fee->selectAll();
    // The digit is judged against the text without the selection, so it leaves 4 and not 2.54.
    testsupport::keyClick(fee, Qt::Key_4);
    EXPECT_EQ(fee->text(), QStringLiteral("4"));
    fee->selectAll();
    // The point would replace the selected 4 and stand alone, so it is refused, and the refusal
    // must not delete the selection either.
    testsupport::keyClick(fee, Qt::Key_Period);
    EXPECT_EQ(fee->text(), QStringLiteral("4"));
    fee->selectAll();
    // Key by key: the point is refused, 5 replaces the selected 4, the next point gives 5., the
    // one after it is refused, and 2 ends at 5.2.
    testsupport::keyClicks(fee, QStringLiteral(".5..2"));
    EXPECT_EQ(fee->text(), QStringLiteral("5.2"));
}

// Goes through the refusals of Load from the missing number to the stay already discharged, each
// with its message, its title and the place the focus ends.
TEST_F(BillWindow, LoadRefusesInOrderAndFocusesWhereItSays) {
    // The one stay in this test is closed, which sets 602 apart from 603, who has no stay at all.
    addStay(602, kAdmitted, QDateTime(kBillToday.addDays(-2), QTime(10, 0)));
    frm_HospitalServicesB* f = open();
    startNew(f);
    // An empty title means the title is not compared for that case.
    struct Case {
        QString id;
        const char* message;
        const char* title;
        QWidget* focus;
    };
    // An empty number and an unknown one get different messages and send the focus to different
    // boxes: the first to the number, the second to the name.
    for (const Case& c :
         {Case{QString(), "Please Select A Valid Patient ID...", "", f->txt_PatientID},
          Case{QStringLiteral("999"), "Please Select A Valid Patient Name...", "", f->dbc_Patient},
          Case{QStringLiteral("603"), "This Patient currently has no admission record.",
               "Repetation Discouraged", f->txt_PatientID},
          // the room combo is disabled while entering: the focus stays
          Case{QStringLiteral("602"), "This Patient has already been discharged.",
               "Repetation Discouraged", f->Cmd_Load}}) {
        messages().clear();
        // Going through 0 first makes the number that follows a real change of patient and drops
        // what the case before had chosen.
        choosePatient(f, 0);
        typeInto(f->txt_PatientID, c.id);
        // The focus is put on Load beforehand, so its place afterwards shows whether the refusal
        // moved it. For 602 it is expected to stay here.
        f->Cmd_Load->setFocus();
        QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
        // One message exactly: a refusal stops Load before a later check can speak. The assertion
        // is fatal because the title is then read from the last message.
        ASSERT_EQ(messages().texts(), QStringList{QString::fromLatin1(c.message)}) << c.message;
        if (*c.title) {
            EXPECT_EQ(messages().messages().last().title, QString::fromLatin1(c.title))
                << c.message;
        }
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message;
        // A refused Load must not have filled the fees before it gave up.
        EXPECT_EQ(f->feeBox(QStringLiteral("txt_SurgeonFee"))->text(), QString()) << c.message;
    }
}

// Surrounds the stay with receipts that must and must not be taken, so that a wrong limit shows up
// in the grids and in the sums.
TEST_F(BillWindow, LoadTakesTheStayAndItsUnbilledReceiptsOfItsDays) {
    const qint64 stay = addStay(601, kAdmitted);
    // Changed from the helper's A/C so that the room type expected below can come from this stay
    // alone.
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET RoomType = 'Heater' WHERE AdmitID = ?"),
        {stay});
    // Dated on the day of admission: the first day of the stay counts.
    const qint64 onAdmission = addReceipt(601, kAdmitted.date(), 500, QStringLiteral("REC"));
    // A Dr entry is listed among the receipts and adds its 200 to their total.
    const qint64 journal = addReceipt(601, kBillToday.addDays(-1), 200, QStringLiteral("Dr"));
    // Dated on the day of discharge: the last day counts too.
    const qint64 onDischarge = addReceipt(601, kBillToday, 100, QStringLiteral("REC"));
    // This one and the next fall a day after the discharge and a day before the admission. Either
    // would lift the receipts of 800 to 1700.
    addReceipt(601, kBillToday.addDays(1), 900, QStringLiteral("REC"));
    addReceipt(601, kAdmitted.date().addDays(-1), 900, QStringLiteral("REC"));
    // A Cr entry goes to the other grid and is added back to the balance.
    const qint64 refund = addReceipt(601, kBillToday.addDays(-2), 20, QStringLiteral("Cr"));
    // counted by another bill already
    const qint64 counted = addReceipt(601, kBillToday.addDays(-2), 700, QStringLiteral("REC"));
    // No bill 999 is stored; the link row is all that keeps the 700 out.
    link(999, counted, QStringLiteral("REC"));
    // Within the days of the stay but paid by another patient, so the patient must be part of the
    // choice.
    addReceipt(602, kBillToday.addDays(-2), 50, QStringLiteral("REC"));

    frm_HospitalServicesB* f = open();
    startNew(f);
    choosePatient(f, 601);
    // The discharge date has to be set before Load, as it ends the days whose receipts are taken.
    f->dtp_DischargeDate->setDateTime(QDateTime(kBillToday, QTime(12, 0)));
    f->Cmd_Load->setFocus();
    // Load is pressed by the keyboard here, so the focus moves on from the button as it would for
    // a user who works without a mouse.
    testsupport::keyClick(f->Cmd_Load, Qt::Key_Space);
    ASSERT_EQ(messages().texts(), QStringList()) << messages().lastText().toStdString();
    // Load, beside the name, moves on past the details and the stay's fields it filled.
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Remarks);
    // The date box takes the time of admission, not the day of the bill.
    EXPECT_EQ(f->dtp_Date->dateTime(), kAdmitted);
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor_);
    EXPECT_EQ(f->dbc_Room->boundId(), room_);
    EXPECT_EQ(f->Cbo_RoomType->currentText(), QStringLiteral("Heater"));
    // Three days: the day rates times three, the consultant's rate rounded first.
    EXPECT_EQ(f->txt_PackageFee->text(), QStringLiteral("5000"));
    // The surgeon fee, like the package fee, is taken as it stands and not times the days.
    EXPECT_EQ(box(f, "txt_SurgeonFee")->text(), QStringLiteral("1000"));
    // Comes from the stay's Others, 100 a day over three days.
    EXPECT_EQ(f->feeBox(QStringLiteral("txt_AcHeater"))->text(), QStringLiteral("300"));
    // Comes from the stay's XRays column, 50 a day over three days.
    EXPECT_EQ(f->feeBox(QStringLiteral("txt_ServiceCharges"))->text(), QStringLiteral("150"));
    // 150.5 is rounded to 150 before it is multiplied; multiplied first it would be 451.5.
    EXPECT_EQ(f->feeBox(QStringLiteral("txt_OtherConsultant"))->text(), QStringLiteral("450"));
    // 300 a day for three days.
    EXPECT_EQ(box(f, "txt_RoomCharges")->text(), QStringLiteral("900"));
    EXPECT_EQ(box(f, "txt_Visits")->text(), QStringLiteral("600"));
    // The stay has no medicine to charge, and the box shows 0 where it could have been left empty.
    EXPECT_EQ(f->feeBox(QStringLiteral("txt_MedicineCharges"))->text(), QStringLiteral("0"));
    // The list is compared in order, so this checks the sequence of the rows as well as the choice
    // of them.
    EXPECT_EQ(column(f->GridGRec, 0),
              (QStringList{QString::number(onAdmission), QString::number(journal),
                           QString::number(onDischarge)}));
    EXPECT_EQ(column(f->GridGRec, 4), (QStringList{"Advance", "Advance", "Advance"}));
    EXPECT_EQ(column(f->GridExp, 0), QStringList{QString::number(refund)});
    // 500 + 200 + 100, the three receipts listed above.
    EXPECT_EQ(f->txt_TotalReceipts->text(), QStringLiteral("800"));
    EXPECT_EQ(f->txt_NetExpenses->text(), QStringLiteral("20"));
    // 1000 + 300 + 150 + 450 + 900 + 600
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("3400"));
    // 3400 charges, less 800 receipts, plus the 20 paid back.
    EXPECT_EQ(f->txt_Balance->text(), QStringLiteral("2620"));
}

// The patient's number typed again after Load: the same patient keeps the stay loaded, its
// receipts and totals; a 0 typed and taken back shows another patient meanwhile, so the receipts
// go with the totals they gave, and the save waits for Load. Saved, the bill holds the totals and
// the links Load showed; a receipt listed whose amount another workstation changes before the save
// refuses it.
TEST_F(BillWindow, ThePatientTypedAgainKeepsTheStayLoadedOrEmptiesItWithItsTotals) {
    // This test goes as far as a saved bill, which cannot be posted without the accounts.
    postingAccounts();
    addStay(604, kAdmitted);
    const qint64 receipt = addReceipt(604, kAdmitted.date(), 400, QStringLiteral("REC"));
    frm_HospitalServicesB* f = open();
    startNew(f);
    choosePatient(f, 604);
    f->dtp_DischargeDate->setDateTime(QDateTime(kBillToday, QTime(12, 0)));
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    ASSERT_EQ(messages().texts(), QStringList());
    // The state after Load, checked three times: 3400 charges less the one receipt of 400 leaves
    // 3000.
    const auto expectLoaded = [&] {
        EXPECT_EQ(column(f->GridGRec, 0), QStringList{QString::number(receipt)});
        EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("3400"));
        EXPECT_EQ(f->txt_TotalReceipts->text(), QStringLiteral("400"));
        EXPECT_EQ(f->txt_Balance->text(), QStringLiteral("3000"));
    };
    expectLoaded();
    // The same number typed over itself ends on the same patient, so nothing may be lost.
    choosePatient(f, 604);
    expectLoaded();

    // The box entered selects its number: End, then a digit typed and taken back.
    testsupport::keyClick(f->txt_PatientID, Qt::Key_End);
    // For one key the box reads 6040, which is not this patient. That moment is enough to drop the
    // receipts, although the Backspace brings 604 back.
    testsupport::keyClick(f->txt_PatientID, Qt::Key_0);
    testsupport::keyClick(f->txt_PatientID, Qt::Key_Backspace);
    ASSERT_EQ(f->txt_PatientID->text(), QStringLiteral("604"));
    // The number is right again, but the receipts do not come back by themselves: Load has to be
    // pressed.
    EXPECT_EQ(column(f->GridGRec, 0), QStringList());
    EXPECT_EQ(f->txt_TotalReceipts->value(), 0);
    EXPECT_EQ(f->txt_Balance->text(), QStringLiteral("3400")) << "the charges, no receipt";
    messages().clear();
    // In an entry this button saves. The save must notice that the stay is not loaded, and the
    // focus then goes to the button that puts it right.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{admissions::kStayNotLoaded});
    EXPECT_EQ(QApplication::focusWidget(), f->Cmd_Load);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              0);

    // Loaded again; meanwhile the receipt's amount is changed at another workstation.
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    expectLoaded();
    // The change is made and committed over a connection of its own, so the window, which still
    // lists 400, hears nothing of it.
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        db::Transaction t(c);
        c.execute(QStringLiteral("UPDATE data_ReceiptsInfo SET TotalAmount = 450 WHERE "
                                 "ReceiptID = ?"),
                  {receipt});
        t.commit();
    });
    // Waits for the other workstation to finish and shows that it met no error; without this the
    // save could run before the change.
    ASSERT_EQ(other.join(), QString());
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The save compares the receipts listed with those stored, so 400 against 450 refuses it and
    // no bill is written.
    EXPECT_EQ(messages().texts(), QStringList{bill_fixed::kLinkedDocumentChanged});
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              0);
    // With the amount back at 400, the same entry is saved without another Load, which shows that
    // the refusal kept the entry intact.
    conn().execute(
        QStringLiteral("UPDATE data_ReceiptsInfo SET TotalAmount = 400 WHERE ReceiptID = ?"),
        {receipt});
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Read from the table and not from the boxes, to see that what was stored is what Load showed.
    const db::RecordSet bill =
        conn().query(QStringLiteral("SELECT AdmitID, TotalCharges, TotalReceipts, Balance FROM "
                                    "data_PatientAdmitInfo WHERE Type = 'DISCHARGE'"));
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_EQ(bill.number(QStringLiteral("TotalCharges")), 3400);
    EXPECT_EQ(bill.number(QStringLiteral("TotalReceipts")), 400);
    EXPECT_EQ(bill.number(QStringLiteral("Balance")), 3000);
    // The bill must also hold its receipt by a link; that link keeps the receipt out of a later
    // bill.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID "
                                   "= ? AND ReceiptID = ? AND Type = 'REC'"),
                    {bill.integer(QStringLiteral("AdmitID")), receipt}),
              1);
}

// With no stay to take from, Load does not refuse: it takes the present time, leaves the stay's
// fees empty and still lists the patient's receipts.
TEST_F(BillWindow, LoadWithoutTheStayInTheViewTakesNowAndEmptyFees) {
    // The patient's only open row is no admission: nothing of a stay to load.
    addStay(601, kAdmitted, QVariant(QMetaType(QMetaType::QDateTime)), QStringLiteral("DISCHARGE"));
    addReceipt(601, kBillToday, 75, QStringLiteral("REC"));
    frm_HospitalServicesB* f = open();
    startNew(f);
    choosePatient(f, 601);
    // Taken before the click, so the time that Load sets cannot be earlier.
    const QDateTime before = ui::DateTimeBox::now();
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    ASSERT_EQ(messages().texts(), QStringList());
    EXPECT_GE(f->dtp_Date->dateTime(), before);
    EXPECT_FALSE(f->dbc_Room->hasChoice());
    // These boxes are left empty, while the group below shows 0; the test holds the two apart.
    for (const char* emptied :
         {"txt_PackageFee", "txt_SurgeonFee", "txt_RoomCharges", "txt_Visits"})
        EXPECT_EQ(box(f, emptied)->text(), QString()) << emptied;
    for (const char* zero :
         {"txt_MedicineCharges", "txt_PharmacyRet", "txt_AcHeater", "txt_HService4"})
        EXPECT_EQ(box(f, zero)->text(), QStringLiteral("0")) << zero;
    // The receipt of 75 is listed although there is no stay.
    EXPECT_EQ(f->txt_TotalReceipts->text(), QStringLiteral("75"));
}

// A saved bill must show what was stored with it even when a linked receipt has since gone, so the
// totals are not added up again from the receipts that are left.
TEST_F(BillWindow, ASavedBillShowsItsStoredFiguresAndTheLinksThatRemain) {
    addStay(601, kAdmitted, QDateTime(kBillToday, QTime(11, 0)));
    // addBill stores 500 as receipts, which is the 300 and the 200 linked below.
    const qint64 bill = addBill(601, 1, kAdmitted, QDateTime(kBillToday, QTime(11, 0)));
    const qint64 kept = addReceipt(601, kAdmitted.date(), 300, QStringLiteral("REC"));
    const qint64 gone = addReceipt(601, kAdmitted.date(), 200, QStringLiteral("REC"));
    // The link type EXP puts this one on the expenses side, like the refunds that Load finds.
    const qint64 refund = addReceipt(601, kAdmitted.date(), 20, QStringLiteral("EXP"));
    link(bill, kept, QStringLiteral("REC"));
    link(bill, gone, QStringLiteral("REC"));
    link(bill, refund, QStringLiteral("EXP"));
    // The receipt removed elsewhere: its link still gives a row with its id alone.
    conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {gone});

    frm_HospitalServicesB* f = open();
    // The window opens on the stored bill by itself, without a search or a button.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:1/1"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("601"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Amina Bibi"));
    // The box for medicine charges shows the bill's Pharmacy column.
    EXPECT_EQ(f->feeBox(QStringLiteral("txt_MedicineCharges"))->text(), QStringLiteral("300"));
    EXPECT_EQ(f->txt_PackageFee->text(), QStringLiteral("5000"));
    EXPECT_EQ(f->txt_TotalCharges->text(), QStringLiteral("1250"));
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("1150"));
    // Still 500, although one of the two receipts behind it is deleted: added up anew it would be
    // 300.
    EXPECT_EQ(f->txt_TotalReceipts->text(), QStringLiteral("500"));
    EXPECT_EQ(f->txt_Balance->text(), QStringLiteral("670"));
    // addBill puts no expenses on the bill row, so this 20 is the linked expense.
    EXPECT_EQ(f->txt_NetExpenses->text(), QStringLiteral("20"));
    EXPECT_EQ(f->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    // Both lists are sorted as text, so the order of the rows in the grid does not matter here.
    QStringList ids = column(f->GridGRec, 0);
    ids.sort();
    QStringList expected{QString::number(kept), QString::number(gone)};
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(f->lbl_PtBalance->text(), QStringLiteral("Total Medicine Bill = 0"));
}

// Opens the window under different rights and with no bill, a bill of today and a bill of
// yesterday, because these three things together decide which buttons are open.
TEST_F(BillWindow, ButtonsFollowTheRightsTheBillsAndTheDischargeDay) {
    {
        frm_HospitalServicesB* f = open();
        // With no bill stored there is nothing to move to, edit, delete or print, whatever the
        // rights; New is what remains.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_Edit,
                 f->cmd_Delete, f->cmd_Print, f->cmd_Search, f->chk_AutoPrint})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f->cmd_New->isEnabled());
        EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&New"));
        EXPECT_TRUE(f->cmd_Close->isEnabled());
        EXPECT_EQ(f->lbl_PtBalance2->text(), QStringLiteral("Total Medicine Bal.= 0"));
        testsupport::deleteWindows(opened);
    }
    addStay(601, kAdmitted, QDateTime(kBillToday, QTime(11, 0)));
    // Discharged today though admitted three days ago, so the day of the bill does not lock it in
    // the cases that follow.
    const qint64 today = addBill(601, 1, kAdmitted, QDateTime(kBillToday, QTime(11, 0)));
    struct Case {
        const char* rights;
        bool edit, del, print, add;
    };
    // The last two cases leave out ADD NEW, so New must be disabled although the window does open.
    for (const Case& c : {Case{"ADD NEW, EDIT, DELETE, PRINT", true, true, true, true},
                          Case{"EDIT", true, false, false, false},
                          Case{"DELETE, PRINT", false, true, true, false}}) {
        // The rights are changed before a new window is opened, so each case starts with its own.
        testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService")},
                                 QString::fromLatin1(c.rights));
        frm_HospitalServicesB* f = open();
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.edit) << c.rights;
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.del) << c.rights;
        EXPECT_EQ(f->cmd_Print->isEnabled(), c.print) << c.rights;
        // The estimate follows the PRINT right, the same as the bill.
        EXPECT_EQ(f->Cmd_PrintEst->isEnabled(), c.print) << c.rights;
        EXPECT_EQ(f->cmd_New->isEnabled(), c.add) << c.rights;
        // Moving between bills needs none of the rights in the table; it is open in all three
        // cases.
        EXPECT_TRUE(f->cmd_First->isEnabled()) << c.rights;
        EXPECT_FALSE(f->cmd_Search->isEnabled()) << c.rights;
        if (c.edit) {
            // EDIT without ADD NEW: the edit opens, but Update stays disabled.
            messages().answerYes();
            // The answer is set before the click because the question comes up within it.
            QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
            ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
            EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
            // In an edit this button reads Update but still follows the ADD NEW right, so with
            // EDIT alone it stays closed.
            EXPECT_EQ(f->cmd_New->isEnabled(), c.add) << c.rights;
            EXPECT_EQ(f->cmd_Close->text(), QStringLiteral("&Cancel"));
            EXPECT_FALSE(f->cmd_First->isEnabled());
            EXPECT_FALSE(f->chk_AutoPrint->isEnabled());
            // Closing with the entry open is refused.
            messages().clear();
            // The window refuses to close, says why and stays visible; the entry is then left
            // through Cancel, which the Yes below allows.
            f->close();
            EXPECT_EQ(messages().texts(),
                      QStringList{QStringLiteral("Current Entry Must be Save or Cancel ? ")});
            EXPECT_TRUE(f->isVisible());
            messages().answerYes();
            QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
            EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
        }
        // The window is removed before the rights change, so the next case finds no window with
        // the old ones.
        testsupport::deleteWindows(opened);
    }
    // The lock follows the bill's discharge day, whatever day the stay began.
    testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalService")},
                             testsupport::kAllRights);
    // Just the discharge date moves, to yesterday. The admission date is the same as in the cases
    // above where the edit was open, so the discharge must be what locks the bill.
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = ? WHERE AdmitID = ?"),
        {QDateTime(kBillToday.addDays(-1), QTime(11, 0)), today});
    frm_HospitalServicesB* f = open();
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // The lock closes changes to the bill, not printing it.
    EXPECT_TRUE(f->cmd_Print->isEnabled());
}

// Checks what a new entry starts with: its number, date, remarks, focus and the boxes closed to
// typing.
TEST_F(BillWindow, NewProposesTheSessionsNextNumberAndItsRemarks) {
    const qint64 other = testsupport::addSession(conn(), QStringLiteral("old"), QDate(2025, 1, 1),
                                                 QDate(2025, 12, 31), false);
    // Number 7 belongs to another session. If the numbers ran across sessions, the proposal below
    // would be 8 and not 1.
    conn().execute(
        QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, SessionID, PatientID, Type) "
                       "VALUES (7, ?, 601, 'DISCHARGE')"),
        {other});
    frm_HospitalServicesB* f = open();
    startNew(f);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("Hopital Services V.No. 1"));
    // New starts from midnight of the working day; the time of admission comes with Load.
    EXPECT_EQ(f->dtp_Date->dateTime(), QDateTime(kBillToday, QTime(0, 0)));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_PatientID);
    EXPECT_TRUE(f->Cmd_Load->isEnabled());
    // The room and its type come from the stay through Load and the total from the fees, so none
    // of them is open to the user.
    EXPECT_FALSE(f->dbc_Room->isEnabled());
    EXPECT_FALSE(f->Cbo_RoomType->isEnabled());
    EXPECT_FALSE(f->txt_TotalCharges->isEnabled());
    // Enter in the remarks goes to the package fee.
    f->txt_Remarks->setFocus();
    testsupport::keyClick(f->txt_Remarks, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txt_PackageFee);
}

// Leaves several things wrong at once and expects just the first message, which fixes the order of
// the checks before a save.
TEST_F(BillWindow, SaveChecksComeInTheirOrder) {
    // Begins two days before the session; Load brings that date into the entry, where the save
    // refuses it.
    addStay(601, kBillSessionStart.startOfDay().addDays(-2));
    // Discharged already, for the case that shows which of two complaints comes first.
    addStay(602, kAdmitted, QDateTime(kBillToday, QTime(8, 0)));
    addStay(604, kAdmitted);
    frm_HospitalServicesB* f = open();
    startNew(f);
    struct Case {
        qint64 patient;
        bool load;
        const char* discount;
        const char* message;
    };
    // Patient 604 without Load has no consultant; loaded, a discount of 999999 is more than the
    // 3400 charges. Patient 602 is both discharged and without a consultant, and the consultant is
    // asked for first.
    for (const Case& c :
         {Case{0, false, "", "Patient Title is Missing..."},
          Case{601, true, "", "Entry Date Can't Less Than Current Session Start Date..."},
          Case{604, false, "", "Surgeon / Consultant Title is Missing..."},
          Case{604, true, "999999", "Discount Can't Be Greater Than Total Charges..."},
          Case{602, false, "", "Surgeon / Consultant Title is Missing..."}}) {
        messages().clear();
        choosePatient(f, c.patient);
        // Clears what an earlier Load filled in. Without this a consultant left from the case
        // before would let the entry past the check that is meant to stop it.
        f->dbc_Accountof->clearChoice();
        f->dbc_Room->clearChoice();
        // Puts a valid date back, since the early one loaded for 601 would otherwise refuse the
        // cases after it as well.
        f->dtp_Date->setDateTime(QDateTime(kBillToday, QTime(0, 0)));
        if (c.load)
            QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
        // Typed after Load, so the discount is the last thing entered before the save.
        typeInto(f->txt_Discount, QString::fromLatin1(c.discount));
        // Drops whatever was said up to here; what is compared next comes from the save alone.
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().firstLines(), QStringList{QString::fromLatin1(c.message)})
            << c.message;
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << c.message;
    }
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              0);
}

// The estimate is built from the boxes of an unsaved entry, so it is tested here through its rows,
// without a report.
TEST_F(BillWindow, TheEstimateHasLineOneAndTheLinesAboveNought) {
    frm_HospitalServicesB* f = open();
    startNew(f);
    db::RecordSet rows = f->EstimateRecordSource();
    // With the boxes empty there is still one row, the surgeon fee at 0; without it the report
    // would have no row to take its headings from.
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text(QStringLiteral("CTitle")), QStringLiteral("Surgeon Fee"));
    EXPECT_EQ(rows.number(QStringLiteral("Amount")), 0);
    EXPECT_EQ(rows.fieldCount(), 20);

    typeInto(box(f, "txt_AnesthesiaFee"), QStringLiteral("250.5"));
    typeInto(box(f, "txt_RoomCharges"), QStringLiteral("900"));
    // Set without typing, because the key rule would refuse both a minus and letters. Neither
    // value is above nought, so neither may give a line.
    box(f, "txt_ECG")->setText(QStringLiteral("-40"));
    box(f, "txt_Refill")->setText(QStringLiteral("abc"));
    typeInto(f->txt_Remarks, QStringLiteral("it's Ali's"));
    rows = f->EstimateRecordSource();
    QList<qint64> lines;
    // The walk ends past the last row, so the set must be moved to the first row again before
    // values are read.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        lines << rows.integer(QStringLiteral("AdmitID"));
    EXPECT_EQ(lines, (QList<qint64>{1, 3, 6}));
    rows.moveFirst();
    rows.moveNext();
    EXPECT_EQ(rows.text(QStringLiteral("CTitle")), QStringLiteral("Anesthesia Fee"));
    EXPECT_EQ(rows.number(QStringLiteral("Amount")), 250.5);
    // Both apostrophes must arrive as typed, which they would not if the text broke a quoted
    // statement.
    EXPECT_EQ(rows.text(QStringLiteral("Remarks")), QStringLiteral("it's Ali's"));
    // 250.5 + 900. The -40 was put in without typing and is not part of it.
    EXPECT_EQ(rows.number(QStringLiteral("TotalCharges")), 1150.5);
    EXPECT_EQ(rows.text(QStringLiteral("RNo")), QStringLiteral("-----"));
    // An estimate has no discharge yet, so the date is null and not some day filled in.
    EXPECT_TRUE(rows.value(QStringLiteral("DischargeDate")).isNull());
}

// Re-opening the stay would put the patient back into a room another patient holds: refused in
// the window's words before its question, nothing changed.
TEST_F(BillWindow, ADeleteIsRefusedWhileTheBillsRoomIsAnotherPatients) {
    const QDateTime discharged(kBillToday, QTime(11, 0));
    // The stay and its bill share a room: addBill takes the room that this call leaves in room_.
    const qint64 stay = addStay(601, kAdmitted, discharged);
    const qint64 bill = addBill(601, 1, kAdmitted, discharged);
    // Inserted directly because addStay would make a new room, and this patient has to be in the
    // very room of the bill. The stay starts at noon, an hour after that room was left.
    conn().execute(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, "
                                  "SessionID, PatientID, RoomID, Type) VALUES (50, ?, ?, 602, ?, "
                                  "'ADMIT')"),
                   {QDateTime(kBillToday, QTime(12, 0)), day_.session, room_});
    frm_HospitalServicesB* f = open();
    // Emptied so that the single message below also proves that the question was not asked.
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{admissions::kBillRoomTaken});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {bill}),
              1);
    // The stay must still be closed: a refusal that came too late would have opened it.
    EXPECT_FALSE(
        conn()
            .scalar(
                QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                {stay})
            .isNull());
}

// Deletes one bill completely and is refused the other, so both outcomes run from the same window.
TEST_F(BillWindow, DeleteTakesEverythingOfTheBillAndOpensTheStayAgain) {
    const QDateTime discharged(kBillToday, QTime(11, 0));
    const qint64 stay = addStay(601, kAdmitted, discharged);
    // Each bill is added right after its own stay, because addBill uses the room of the latest
    // one.
    const qint64 first = addBill(601, 1, kAdmitted, discharged);
    addStay(602, kAdmitted, discharged);
    const qint64 second = addBill(602, 2, kAdmitted, discharged);
    const qint64 receipt = addReceipt(602, kAdmitted.date(), 300, QStringLiteral("REC"));
    link(second, receipt, QStringLiteral("REC"));
    // The first bill's patient is in again: that bill stays.
    addStay(601, QDateTime(kBillToday, QTime(9, 0)));

    frm_HospitalServicesB* f = open();
    // The window opens on the last bill, so the first delete is about bill 2.
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    // Read before the delete: afterwards the bill row that holds the voucher's id is gone.
    const qint64 voucher = count(
        QStringLiteral("SELECT AccountVoucherID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {second});
    // Answered No first, to see that the question really holds the delete back.
    messages().answerNo();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {second}),
              1);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {second}),
              0);
    // The rows that depend on the bill are checked table by table, as one left behind would point
    // to a bill that no longer exists.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail WHERE AdmitID = ?"),
              {second}),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE AdmitID = ?"),
              {second}),
        0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {voucher}),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        0);
    // The receipt itself stays; with its link gone it can be counted by a later bill.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                    {receipt}),
              1);
    // The patient's stay has no discharge date again, just as before the bill.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = 602 AND "
                             "Type = 'ADMIT' AND DischargeDate IS NULL")),
        1);
    // The neighbour below is shown.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));

    messages().clear();
    // Now bill 1 is shown, whose patient came in again at nine. Opening the old stay would give
    // that patient two open stays, so the delete is refused.
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral(
                                      "This Patient is Admitted Again. Bill Can't be Deleted...")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {first}),
              1);
    EXPECT_FALSE(
        conn()
            .scalar(
                QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                {stay})
            .isNull());
}

// Follows one bill through its life: loaded, saved, edited, refused a second time for the same
// stay and printed in both styles.
TEST_F(BillWindow, ALoadedStayIsSavedShownEditedAndPrinted) {
    postingAccounts();
    const qint64 stay = addStay(604, kAdmitted);
    const qint64 receipt = addReceipt(604, kAdmitted.date(), 500, QStringLiteral("REC"));
    frm_HospitalServicesB* f = open();
    startNew(f);
    choosePatient(f, 604);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    ASSERT_EQ(messages().texts(), QStringList());
    typeInto(f->txt_Discount, QStringLiteral("100"));
    // Kept from the entry, to compare with what the window shows once it has read the saved bill.
    const QString charges = f->txt_TotalCharges->text();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Reads the id of the one bill there is; the check after it is fatal because without a row
    // this gives 0.
    const qint64 bill =
        count(QStringLiteral("SELECT AdmitID FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'"));
    ASSERT_GT(bill, 0);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_TotalCharges->text(), charges);
    EXPECT_EQ(f->txt_TotalReceipts->text(), QStringLiteral("500"));
    EXPECT_EQ(column(f->GridGRec, 0), QStringList{QString::number(receipt)});
    // Saving the bill is also what discharges the patient: the stay row gets its date.
    EXPECT_FALSE(
        conn()
            .scalar(
                QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                {stay})
            .isNull());
    // The voucher takes its number from the bill's, 1 here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = 'HS-1'")), 1);

    // Edited: the stay is discharged by this very bill, so the patient check lets it through.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // In an edit the patient is fixed, so the entry starts at the first fee.
    EXPECT_EQ(QApplication::focusWidget(), f->txt_PackageFee);
    typeInto(f->feeBox(QStringLiteral("txt_SurgeonFee")), QStringLiteral("1500"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Read under the same id as before, so the bill was changed in place and not stored a second
    // time.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                              "SELECT SurgeonFee FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                          {bill})
                  .toDouble(),
              1500);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));

    // A new bill for the discharged patient is refused.
    startNew(f);
    choosePatient(f, 604);
    // The consultant and the room are set by hand because Load would refuse this patient. Without
    // them the save would stop at the missing consultant and not reach the check on the discharge.
    f->dbc_Accountof->setBoundText(QString::number(doctor_));
    f->dbc_Room->setBoundText(QString::number(room_));
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("This Patient has already been discharged.")});
    // Leaving the open entry asks a question, and printing needs the window back in browse mode.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);

    // The bill as printed, every line, then without the lines of 0.
    f->Cbo_PrintStyle->setCurrentIndex(0);
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    QString text = shownReport();
    EXPECT_TRUE(text.contains(QStringLiteral("Hospital Services Bill"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien"))) << text.toStdString();
    // Either way of writing the amount is accepted; what matters is that the edited fee is printed
    // and not the first one.
    EXPECT_TRUE(text.contains(QStringLiteral("1,500.00")) || text.contains(QStringLiteral("1500")))
        << text.toStdString();
    // With the bill's lines at 0, the second print style has none left to show, and the patient's
    // name goes with them.
    conn().execute(
        QStringLiteral("UPDATE data_PatientChargesDetail SET Amount = 0 WHERE AdmitID = ?"),
        {bill});
    f->Cbo_PrintStyle->setCurrentIndex(1);
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    text = shownReport();
    EXPECT_FALSE(text.contains(QStringLiteral("O'Brien"))) << text.toStdString();
}

// A bill stays on its own stay: while it is edited the patient and Load are closed, and the
// update refuses the stay of a patient admitted again since, or another patient's, with nothing
// changed.
TEST_F(BillWindow, AnEditedBillStaysOnItsOwnStay) {
    postingAccounts();
    const qint64 stay = addStay(604, kAdmitted);
    frm_HospitalServicesB* f = open();
    f->chk_AutoPrint->setChecked(false);
    startNew(f);
    choosePatient(f, 604);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The window knows the id of the bill it has just saved and now shows.
    const qint64 bill = f->navigation().currentKey;
    // The patient is admitted again meanwhile.
    const QDateTime readmitted(kBillToday, QTime(8, 0));
    // A second stay for the same patient, still open and in another room; an update that looked
    // for the patient's open stay would wrongly find this one.
    const qint64 again = addStay(604, readmitted);
    // The column name is put into the text because a column cannot be a bound parameter; the key
    // is bound.
    const auto stored = [&](qint64 key, const char* column) {
        return conn().scalar(
            QStringLiteral("SELECT %1 FROM data_PatientAdmitInfo WHERE AdmitID = ?")
                .arg(QLatin1String(column)),
            {key});
    };
    // Saving the bill must have closed the first stay, or the rest of the test would show nothing.
    const QVariant closedAt = stored(stay, "DischargeDate");
    ASSERT_FALSE(closedAt.isNull());

    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    for (QWidget* closed :
         std::initializer_list<QWidget*>{f->txt_PatientID, f->dbc_Patient, f->Cmd_Load})
        EXPECT_FALSE(closed->isEnabled()) << closed->objectName().toStdString();
    // Load is refused in an edit even when asked for without its button.
    f->Load();
    // Still the first admission: a Load that had run would have brought in the stay of eight
    // o'clock.
    EXPECT_EQ(f->dtp_Date->dateTime(), kAdmitted);
    typeInto(f->feeBox(QStringLiteral("txt_SurgeonFee")), QStringLiteral("1500"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The update leaves the bill on its first stay and the new one open.
    EXPECT_EQ(db::toDateTime(stored(bill, "AdmitDate")), kAdmitted);
    EXPECT_TRUE(stored(again, "DischargeDate").isNull());

    // The record service refuses another stay of the patient and another patient's stay.
    bill_fixed::BillValues moved = bill_fixed::StoredBillValues(conn(), bill);
    // Same patient, but the admission time of the second stay: the time is what tells one stay of
    // a patient from another.
    moved.admitDate = readmitted;
    bill_fixed::BillValues otherPatient = bill_fixed::StoredBillValues(conn(), bill);
    otherPatient.patientId = 601;
    addStay(601, kAdmitted.addSecs(60));
    // A minute later than the bill's own stay, and matching the one just added for 601. The stay
    // asked for does exist, so the refusal is about changing stays and not about a missing one.
    otherPatient.admitDate = kAdmitted.addSecs(60);
    // Both go straight to the record service, since the window has closed the ways to ask for
    // this.
    for (const bill_fixed::BillValues& v : {moved, otherPatient}) {
        const bill_fixed::BillSaveResult r = bill_fixed::UpdateBill(conn(), bill, v);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.refusal, bill_fixed::kBillStayChanged);
    }
    EXPECT_EQ(stored(bill, "PatientID").toLongLong(), 604);
    EXPECT_EQ(db::toDateTime(stored(bill, "AdmitDate")), kAdmitted);
    // The first stay and the bill must still carry the same discharge time.
    EXPECT_EQ(stored(stay, "DischargeDate"), stored(bill, "DischargeDate"));
    EXPECT_TRUE(stored(again, "DischargeDate").isNull());
    // The other patient's stay must not have been closed by the refused update.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = 601 AND "
                             "DischargeDate IS NOT NULL")),
        0);
}

// Prints in the middle of an entry, with a patient who has no stay: an estimate needs neither a
// saved bill nor an admission.
TEST_F(BillWindow, TheEstimatePrintsWhatTheBoxesHold) {
    frm_HospitalServicesB* f = open();
    startNew(f);
    choosePatient(f, 604);
    typeInto(box(f, "txt_AnesthesiaFee"), QStringLiteral("250.5"));
    typeInto(f->txt_Remarks, QStringLiteral("Ali's estimate"));
    QTest::mouseClick(f->Cmd_PrintEst, Qt::LeftButton);
    // Printing the estimate leaves the entry open and does not save it.
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    const QString text = shownReport();
    EXPECT_TRUE(text.contains(QStringLiteral("Hospital Services Bill *** ESTIMATE ***")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Surgeon Fee"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Anesthesia Fee"))) << text.toStdString();
    // The room charges are empty and get no line, while the surgeon fee is printed even without an
    // amount.
    EXPECT_FALSE(text.contains(QStringLiteral("Room Charges"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien"))) << text.toStdString();
}

// The posting fails after the entry has passed its checks, so this shows that bill, voucher and
// discharge are written together or not at all.
TEST_F(BillWindow, ARefusedPostingWritesNothingAndKeepsTheEntry) {
    postingAccounts();
    // Comes after postingAccounts, which would set the account again. The other accounts are in
    // place, so this is the one that is wanting.
    gHospitalBillDebitAccount = 0;
    const qint64 stay = addStay(604, kAdmitted);
    frm_HospitalServicesB* f = open();
    startNew(f);
    choosePatient(f, 604);
    QTest::mouseClick(f->Cmd_Load, Qt::LeftButton);
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_FALSE(messages().messages().isEmpty());
    // Just the start is compared; the message goes on to name what has no account.
    EXPECT_TRUE(
        messages().lastText().startsWith(QStringLiteral("Posting Account Is Not Defined For: ")))
        << messages().lastText().toStdString();
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The fees are still in the boxes, so the user can save again once the account is set.
    EXPECT_EQ(f->feeBox(QStringLiteral("txt_SurgeonFee"))->text(), QStringLiteral("1000"));
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    // The patient is still admitted: the discharge must not remain when the bill does not.
    EXPECT_TRUE(
        conn()
            .scalar(
                QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                {stay})
            .isNull());
}

} // namespace
