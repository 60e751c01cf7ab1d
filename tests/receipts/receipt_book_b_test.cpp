// Receipt book B driven offscreen: the patient registered with the receipt or the registered one
// updated, the numbers a new patient takes, the percent rules of a doctor and of a receipt type,
// the refused posting, the workstation's business unit, the edit and the delete. The whole
// ledger is checked after every write.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "ReceiptBookFixture.h"

#include "frame/DocumentPosting.h"
#include "patients/PatientRecords.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "receipts/ReceiptRecords.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

#include <atomic>

using receipts::frm_ReceiptBookVoucherB;
using testsupport::typeInto;

namespace {

// A patient of only a name and an age, the other details left empty.
patients::PatientDetails namedPatient(const QString& name, const QString& age) {
    patients::PatientDetails d;
    d.name = name;
    d.age = age;
    return d;
}

constexpr qint64 kBranchCashB = 110002;

class ReceiptBookBTest : public ReceiptBookFixture {
protected:
    void SetUp() override {
        ReceiptBookFixture::SetUp();
        if (HasFatalFailure())
            return;
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, 'Branch Cash', 'ASSESTS', 'Detail', "
                "110000, 3)"),
            {kBranchCashB});
        branch = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, CashAccount) "
                           "VALUES ('City Branch', ?)"),
            {kBranchCashB}, QStringLiteral("BusinessUnitID"));
        gMyBusinessUnitID = branch;
        gDefaultReceivePrintStyle = 0;
    }

    frm_ReceiptBookVoucherB* open() { return openWindow<frm_ReceiptBookVoucherB>(); }
    // New with a new patient typed, the doctor and the share type chosen, the amount typed.
    void enterNewPatient(frm_ReceiptBookVoucherB* f, const QString& name, const QString& amount) {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        ASSERT_TRUE(f->Chk_NewEntry->isChecked());
        f->dbc_Patient->setEditText(name);
        typeInto(f->txt_Age, QStringLiteral("6 months"));
        f->Cbo_Gender->setCurrentIndex(1);
        typeInto(f->txt_Phone, QStringLiteral("0301"));
        typeInto(f->txt_Address, QStringLiteral("Canal\r\nRoad"));
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(shareType));
        typeInto(f->txt_Amount, amount);
    }
    // New for the registered patient kPatient, New Entry unticked.
    void enterRegistered(frm_ReceiptBookVoucherB* f, qint64 patient = kPatient) {
        click(f->cmd_New);
        f->Chk_NewEntry->setChecked(false);
        f->txt_PatientID->setFocus();
        typeInto(f->txt_PatientID, QString::number(patient));
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(kPlainType));
        typeInto(f->txt_Amount, QStringLiteral("250"));
    }
    db::RecordSet patient(qint64 id) {
        return conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = ?"),
                            {id});
    }
    void cancel(frm_ReceiptBookVoucherB* f) {
        messages().answerYes();
        click(f->cmd_Close);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
    qint64 patientCount() { return count(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo")); }

    qint64 branch = 0;
};

TEST_F(ReceiptBookBTest, TheWindowAsItOpens) {
    gDefaultReceivePrintStyle = 8; // names no entry of this book's list
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Receipt Book Voucher - B"));
    EXPECT_EQ(f->dbc_BusinessUnit, nullptr);
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("dbc_BusinessUnit")), nullptr);
    bool labelled = false;
    for (const QLabel* l : f->findChildren<QLabel*>())
        labelled |= l->text() == QStringLiteral("ID - Patient Name :");
    EXPECT_TRUE(labelled);
    EXPECT_EQ(f->Cbo_PrintStyle->count(), 8);
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style A"));
    EXPECT_EQ(f->Cbo_PrintStyle->itemText(7), QStringLiteral("Customer - Record Copy"));
    // Every party a doctor, also one of a sector not shown in receipts.
    const qint64 outsider = owner().insertReturningId(
        QStringLiteral(
            "INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) VALUES "
            "('Supplier Co', 1, 1, ?)"),
        {kDoctorAccount}, QStringLiteral("PartyID"));
    ui::closeChildWindow(f);
    gDefaultReceivePrintStyle = 3;
    f = open();
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Customer Copy"));
    f->dbc_Accountof->setBoundText(QString::number(outsider));
    EXPECT_TRUE(f->dbc_Accountof->hasChoice());

    // The tab order Enter follows through the fields.
    const QStringList order =
        QStringLiteral("dbc_Session dbc_Shift dtp_Date txt_VNo cmd_GO Chk_NewEntry txt_PatientID "
                       "dbc_Patient Cbo_Gender txt_Age "
                       "txt_NICNo txt_Phone txt_Address dbc_Accountof dbc_Receipt txt_Amount "
                       "txt_Concession txt_TotalAmount "
                       "txt_DrPercent txt_DrAmount txt_NetAmount txt_Remarks Chk_Paid "
                       "chk_AutoPrint Cbo_PrintStyle cmd_First "
                       "cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit cmd_Delete cmd_Search "
                       "cmd_Print cmd_Close")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::tabOrder(f->dbc_Session, order).join(QLatin1Char(' ')).toStdString(),
              order.join(QLatin1Char(' ')).toStdString());

    // Enter on New Entry: to the name when ticked, to the number when not.
    click(f->cmd_New);
    f->activateWindow();
    for (bool ticked : {true, false}) {
        f->Chk_NewEntry->setChecked(ticked);
        f->Chk_NewEntry->setFocus();
        testsupport::keyClick(f->Chk_NewEntry, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(),
                  ticked ? static_cast<QWidget*>(f->dbc_Patient) : f->txt_PatientID);
    }
}

TEST_F(ReceiptBookBTest, NewProposesTheNextPatientAndTheSaveTakesItAgain) {
    owner().execute(QStringLiteral("DELETE FROM gen_PatientsInfo WHERE PatientID = ?"), {kPatient});
    auto* f = open();
    click(f->cmd_New);
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("2")); // only the no-patient row
    EXPECT_TRUE(f->Chk_NewEntry->isChecked());
    EXPECT_TRUE(f->Chk_NewEntry->isEnabled());
    EXPECT_TRUE(f->txt_Age->isEnabled());
    cancel(f);
    owner().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (57, 'Zara')"));

    enterNewPatient(f, QStringLiteral("Hamza\r\nQureshi"), QStringLiteral("500"));
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("58"));
    // Another workstation saves a new patient at the same moment: it took 58 first and holds
    // the numbers until it commits; this save waits and takes 59.
    std::atomic<bool> taken = false;
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        db::Transaction t(c);
        const qint64 id = patients::TakeNextPatientID(c);
        patients::InsertPatient(c, id,
                                namedPatient(QStringLiteral("Theirs"), QStringLiteral("41")));
        const qint64 number = receipts::TakeNextReceiptVNo(c, 1, receipts::ReceiptSeries::Receipts);
        c.execute(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, SessionID, PatientID, Type) "
                           "VALUES (?, 1, ?, 'EXP')"),
            {number, id});
        taken = true;
        QThread::msleep(300);
        t.commit();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.load(); }, 5000));
    const qint64 id = save(f);
    EXPECT_EQ(other.join(), QString());

    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), 59);
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("59"));
    EXPECT_EQ(count(QStringLiteral("SELECT PatientID FROM data_ReceiptsInfo WHERE Type = 'EXP'")),
              58);
    db::RecordSet p = patient(59);
    EXPECT_EQ(p.text(QStringLiteral("PatientName")), QStringLiteral("HamzaQureshi"));
    EXPECT_EQ(p.text(QStringLiteral("Age")), QStringLiteral("6 months"));
    EXPECT_EQ(p.integer(QStringLiteral("Gender")), 1);
    EXPECT_EQ(p.text(QStringLiteral("Address")), QStringLiteral("CanalRoad"));
    EXPECT_EQ(p.integer(QStringLiteral("LoginID")), kUser);
    EXPECT_EQ(patient(58).text(QStringLiteral("PatientName")), QStringLiteral("Theirs"));
    // The receipt shown: New Entry unticked, the patient as registered.
    EXPECT_FALSE(f->Chk_NewEntry->isChecked());
    EXPECT_FALSE(f->Chk_NewEntry->isEnabled());
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("HamzaQureshi"));
    EXPECT_EQ(logActions(id), QList<int>{0});
}

// The share is the doctor's own percent where the type calculates one, whichever list changed
// last; her earlier receipts' percents count for nothing.
TEST_F(ReceiptBookBTest, TheShareIsTheDoctorsOwnPercentWhereTheTypeCalculatesOne) {
    const qint64 forty = addDoctor(QStringLiteral("Dr. Nadia Rauf"), 40);
    const qint64 labType = owner().insertReturningId(
        QStringLiteral(
            "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, RDType, "
            "CalculateDrPercent) VALUES ('Pathology', ?, 1, 1)"),
        {kTypeAccount}, QStringLiteral("ReceiptTypeID"));
    // Her earlier receipts of the type at 10 % and 25 %, another doctor's later one at 70 %.
    const auto stored = [&](qint64 party, double percent, qint64 session, const char* type) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptVNo, SessionID, PartyID, ReceiptTypeID, "
                "DrPercent, Type) VALUES (?, ?, ?, ?, ?, ?)"),
            {count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")) + 1, session, party,
             labType, percent, QLatin1String(type)});
    };
    stored(forty, 10, 1, "Dr");
    stored(forty, 25, 1, "EXP");
    stored(doctor, 70, 1, "EXP");

    auto* f = open();
    click(f->cmd_New);
    EXPECT_TRUE(f->txt_DrPercent->text().isEmpty());
    typeInto(f->txt_Amount, QStringLiteral("1000"));
    typeInto(f->txt_Concession, QStringLiteral("100"));
    struct Step {
        const char* what;
        std::function<void()> change;
        const char *percent, *share, *net;
    };
    const Step steps[] = {
        {"her own 40 %, no type yet: no share",
         [&] { f->dbc_Accountof->setBoundText(QString::number(forty)); }, "0", "0", "900"},
        {"the type: her own 40 %, not her last receipt's",
         [&] { f->dbc_Receipt->setBoundText(QString::number(labType)); }, "40", "360", "540"},
        {"a type without a share",
         [&] { f->dbc_Receipt->setBoundText(QString::number(kPlainType)); }, "0", "0", "900"},
        {"another doctor with that type",
         [&] { f->dbc_Accountof->setBoundText(QString::number(otherDoctor)); }, "0", "0", "900"},
        {"no doctor",
         [&] {
             f->dbc_Accountof->clearChoice();
             f->dbc_Receipt->setBoundText(QString::number(labType));
         },
         "0", "0", "900"},
        {"a doctor whose percent passes 100",
         [&] { f->dbc_Accountof->setBoundText(QString::number(otherDoctor)); }, "100", "900", "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("900"));
        EXPECT_EQ(f->txt_DrPercent->text(), QLatin1String(s.percent));
        EXPECT_EQ(f->txt_DrAmount->text(), QLatin1String(s.share));
        EXPECT_EQ(f->txt_NetAmount->text(), QLatin1String(s.net));
    }
}

TEST_F(ReceiptBookBTest, ARegisteredPatientIsUpdatedOnlyWhenChanged) {
    auto* f = open();
    // Ticked: a registered name chosen from the list loads nothing.
    click(f->cmd_New);
    f->dbc_Patient->setFocus();
    f->dbc_Patient->setBoundText(QString::number(kPatient));
    EXPECT_TRUE(f->txt_Age->text().isEmpty());
    EXPECT_TRUE(f->txt_Phone->text().isEmpty());
    // Unticked, the same choice loads the patient.
    f->Chk_NewEntry->setChecked(false);
    f->dbc_Patient->clearChoice();
    f->dbc_Patient->setBoundText(QString::number(kPatient));
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kPatient));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("30"));
    EXPECT_EQ(f->txt_Phone->text(), QStringLiteral("0300"));
    cancel(f);

    // Unchanged: saved without touching the patient.
    const qint64 before = patientCount();
    enterRegistered(f);
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Bilal Ahmed"));
    const qint64 id = save(f);
    EXPECT_EQ(receipt(id).integer(QStringLiteral("PatientID")), kPatient);
    EXPECT_TRUE(patient(kPatient).value(QStringLiteral("ModifyID")).isNull());
    EXPECT_EQ(patientCount(), before);

    // Changed in an edit: stored as typed and stamped; New Entry stays unticked and off.
    gAmountChangeInVouchers = 1; // reserves nothing in this book
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_FALSE(f->Chk_NewEntry->isChecked());
    EXPECT_FALSE(f->Chk_NewEntry->isEnabled());
    EXPECT_TRUE(f->txt_Amount->isEnabled());
    EXPECT_TRUE(f->dtp_Date->isEnabled());
    typeInto(f->txt_Age, QStringLiteral("6 months"));
    save(f);
    db::RecordSet p = patient(kPatient);
    EXPECT_EQ(p.text(QStringLiteral("Age")), QStringLiteral("6 months"));
    EXPECT_EQ(p.integer(QStringLiteral("ModifyID")), kUser);
    EXPECT_FALSE(p.value(QStringLiteral("ModifyDateTime")).isNull());
    EXPECT_EQ(patientCount(), before);
    EXPECT_EQ(logActions(id), (QList<int>{0, 1}));
    EXPECT_EQ(receipt(id).integer(QStringLiteral("BUID")), branch);

    // Deleted: the row and its postings; the patient stays.
    messages().answerYes();
    click(f->cmd_Delete);
    expectLedgerSound();
    EXPECT_EQ(logActions(id), (QList<int>{0, 1, 2}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(patientCount(), before);
}

TEST_F(ReceiptBookBTest, AnUnknownPatientWithoutNewEntryIsRefused) {
    auto* f = open();
    enterRegistered(f, 99);
    // The number no patient has: the defaults, the name left as it was.
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    f->dbc_Patient->setEditText(QStringLiteral("Nobody"));
    typeInto(f->txt_Phone, QStringLiteral("0302"));
    typeInto(f->txt_Address, QStringLiteral("Mall Road"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Patient ID..."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(patientCount(), 2);
}

TEST_F(ReceiptBookBTest, ARefusedPostingLeavesNothingAndTheNumberIsTakenAgain) {
    gMyCashPartyAccount = 0;
    auto* f = open();
    // A registered patient changed: not changed by the refused save.
    enterRegistered(f);
    typeInto(f->txt_Phone, QStringLiteral("0399"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Receipt Book Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Counter Sales Account is missing in Configuration...")));
    EXPECT_EQ(patient(kPatient).text(QStringLiteral("PhoneNo")), QStringLiteral("0300"));
    EXPECT_TRUE(patient(kPatient).value(QStringLiteral("ModifyID")).isNull());
    cancel(f);

    // A new patient: neither the patient nor the receipt, log or voucher remains.
    const qint64 before = patientCount();
    enterNewPatient(f, QStringLiteral("Ayesha"), QStringLiteral("300"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Receipt Book Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Counter Sales Account is missing in Configuration...")));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(patientCount(), before);
    for (const char* table : {"data_ReceiptsInfo", "data_ReceiptsInfoLog", "Voucher"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
            << table;
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("3"));

    // Meanwhile another workstation registered 3; configured, the next attempt takes 4.
    owner().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (3, 'Theirs')"));
    gMyCashPartyAccount = kCashParty;
    const qint64 id = save(f);
    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), 4);
    EXPECT_EQ(patient(4).text(QStringLiteral("PatientName")), QStringLiteral("Ayesha"));
    // The workstation's unit, and its cash account debited by the cash voucher.
    EXPECT_EQ(r.integer(QStringLiteral("BUID")), branch);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT SUM(Amount) FROM VoucherDetails WHERE VoucherID = ? AND AccountNo = ? "
                  "AND DrOrCr = 'Dr'"),
              {r.value(QStringLiteral("CashVoucherID")), kBranchCashB}),
        300);
}

} // namespace
