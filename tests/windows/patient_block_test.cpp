// The one patient block, driven in every window that takes a patient: a typed number found and
// not found, the registration with New Entry while another workstation registers one at the
// same moment, the write-back of only the details changed on a registered patient, and the texts
// stored cleaned.
#include "OtherWorkstation.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "admissions/frm_PatientsAdmitInfoB.h"
#include "frame/Settings.h"
#include "patients/PatientCards.h"
#include "patients/PatientRecords.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "receipts/frm_ReceiptBookVoucher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <functional>

using testsupport::typeInto;

namespace {

constexpr qint64 kPatient = 2;
constexpr qint64 kDoctorAccount = 210001;
constexpr qint64 kPlainType = 3; // delivered: "ECG / Treatment", an income type without a share

// A window that takes a patient, with what it needs besides the patient to be saved.
struct Window {
    const char* name;
    std::function<DataForm*()> open;
    bool registers; // New Entry registers a new patient
    bool typed;     // the details are typed and written back when changed
    std::function<void(DataForm*)> complete;
    const char* table; // the document's table and key
    const char* key;
};

class PatientBlockTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        testsupport::openWorkingDay(conn());
        testsupport::grantRights(
            conn(),
            {"mnuRecBookVoucher", "mnuPatientAdmitInfo", "mnuHospitalBirth", "mnuHospitalDeath"},
            testsupport::kAllRights);
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, 'Dr. Amina Khan', 'LIABILITIES', "
                "'Detail', 210000, 3)"),
            {kDoctorAccount});
        // A doctor of a sector shown in receipts: every window's doctor lists hold him.
        doctor = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
                "VALUES ('Dr. Amina Khan', 3, 2, ?)"),
            {kDoctorAccount}, QStringLiteral("PartyID"));
        room = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate, PRate) VALUES ('Ward "
                           "A', 1000, 1500)"),
            {}, QStringLiteral("RoomID"));
        // Registered long ago with a line break in the address, as it was typed then.
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address) VALUES (?, 'Bilal Ahmed', '30', 1, '35202', '0300', ?)"),
            {kPatient, QStringLiteral("Street 4\r\nLahore")});
        gMyCashPartyAccount = 120001;
        gCashAccount = 110001;
        gMyBusinessUnitID = 1;
        gShowDrPercentage = 1;
        gAutoPrint = false;
        gModifyBackDateVouchers = true;
    }

    template <typename T> std::function<DataForm*()> opener() {
        return [this] { return openWindow<T>(); };
    }
    QList<Window> windows() {
        const auto receipt = [this](DataForm* f) {
            f->findChild<ui::DataCombo*>(QStringLiteral("dbc_Accountof"))
                ->setBoundText(QString::number(doctor));
            f->findChild<ui::DataCombo*>(QStringLiteral("dbc_Receipt"))
                ->setBoundText(QString::number(kPlainType));
            typeInto(f->findChild<QLineEdit*>(QStringLiteral("txt_Amount")), QStringLiteral("100"));
        };
        const auto admission = [this](DataForm* f) {
            for (const char* name : {"dbc_AdmitBy", "dbc_Accountof"})
                f->findChild<ui::DataCombo*>(QLatin1String(name))
                    ->setBoundText(QString::number(doctor));
            f->findChild<ui::DataCombo*>(QStringLiteral("dbc_Room"))
                ->setBoundText(QString::number(room));
        };
        const auto card = [this](DataForm* f) {
            f->findChild<ui::DataCombo*>(QStringLiteral("dbc_Accountof"))
                ->setBoundText(QString::number(doctor));
        };
        const char* receipts = "data_ReceiptsInfo";
        const char* admissions = "data_PatientAdmitInfo";
        return {{"frm_ReceiptBookVoucherA", opener<receipts::frm_ReceiptBookVoucherA>(), false,
                 false, receipt, receipts, "ReceiptID"},
                {"frm_ReceiptBookVoucherB", opener<receipts::frm_ReceiptBookVoucherB>(), true, true,
                 receipt, receipts, "ReceiptID"},
                {"frm_ReceiptBookVoucher", opener<receipts::frm_ReceiptBookVoucher>(), true, true,
                 receipt, receipts, "ReceiptID"},
                {"frm_PatientsAdmitInfo", opener<frm_PatientsAdmitInfo>(), true, true, admission,
                 admissions, "AdmitID"},
                {"frm_PatientsAdmitInfoB", opener<frm_PatientsAdmitInfoB>(), false, false,
                 admission, admissions, "AdmitID"},
                {"frm_PatientBirthInfo", opener<patients::frm_PatientBirthInfo>(), false, false,
                 card, "data_PatientBirthInfo", "BirthID"},
                {"frm_PatientDeathInfo", opener<patients::frm_PatientDeathInfo>(), false, false,
                 card, "data_PatientDeathInfo", "DeathID"}};
    }

    static patients::PatientFields& block(DataForm* f) {
        return *dynamic_cast<patients::PatientFields*>(f);
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void typeNumber(DataForm* f, qint64 number) {
        block(f).txt_PatientID->setFocus();
        typeInto(block(f).txt_PatientID, QString::number(number));
    }
    // New, with New Entry as `newEntry` where the window has it.
    static void startNew(DataForm* f, bool newEntry) {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        if (QCheckBox* box = block(f).Chk_NewEntry; box && box->isEnabled())
            box->setChecked(newEntry);
    }
    void save(DataForm* f) {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    }
    db::RecordSet patient(qint64 id) {
        return conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = ?"),
                            {id});
    }
    qint64 patients() {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo")).toLongLong();
    }

    qint64 doctor = 0;
    qint64 room = 0;
};

TEST_F(PatientBlockTest, ATypedNumberShowsTheRegisteredPatientOrTheDefaultsOfAnUnknownOne) {
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        DataForm* f = w.open();
        patients::PatientFields& p = block(f);
        startNew(f, false);
        typeNumber(f, kPatient);
        EXPECT_EQ(p.dbc_Patient->currentText(), QStringLiteral("Bilal Ahmed"));
        EXPECT_EQ(p.txt_Age->text(), QStringLiteral("30"));
        EXPECT_EQ(p.Cbo_Gender->currentText(), QStringLiteral("Female"));
        EXPECT_EQ(p.txt_NICNo->text(), QStringLiteral("35202"));
        EXPECT_EQ(p.txt_Phone->text(), QStringLiteral("0300"));

        // A number no patient has: a new patient's name typed stays, every detail starts over.
        if (w.registers)
            p.dbc_Patient->setEditText(QStringLiteral("Typed Name"));
        typeNumber(f, 99);
        EXPECT_EQ(p.txt_PatientID->text(), QStringLiteral("99"));
        EXPECT_EQ(p.dbc_Patient->currentText(),
                  w.registers ? QStringLiteral("Typed Name") : QString());
        EXPECT_FALSE(p.dbc_Patient->hasChoice());
        EXPECT_EQ(p.txt_Age->text(), QStringLiteral("1"));
        EXPECT_EQ(p.Cbo_Gender->currentText(), QStringLiteral("Male"));
        for (QLineEdit* box : {p.txt_NICNo, p.txt_Phone, p.txt_Address})
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        messages().answerYes();
        click(f->cmd_Close);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
}

TEST_F(PatientBlockTest, NewEntryRegistersUnderTheNextNumberWhileAnotherWorkstationRegistersOne) {
    for (const Window& w : windows()) {
        if (!w.registers)
            continue;
        SCOPED_TRACE(w.name);
        DataForm* f = w.open();
        patients::PatientFields& p = block(f);
        startNew(f, true);
        const qint64 proposed = p.txt_PatientID->text().toLongLong();
        EXPECT_EQ(proposed,
                  conn()
                      .scalar(QStringLiteral("SELECT MAX(PatientID) + 1 FROM gen_PatientsInfo"))
                      .toLongLong());
        // Typed with stray blanks and line breaks: stored trimmed, the breaks gone.
        p.dbc_Patient->setEditText(QStringLiteral("  Hamza\r\nQureshi "));
        typeInto(p.txt_Age, QStringLiteral(" 6 months"));
        typeInto(p.txt_Phone, QStringLiteral("0301 "));
        typeInto(p.txt_Address, QStringLiteral("Canal\nRoad"));
        w.complete(f);
        // Another workstation registers a patient at the same moment: it takes the proposed
        // number first and holds the numbers until it commits; this save waits and takes the next.
        std::atomic<bool> taken = false;
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            db::Transaction t(c);
            patients::PatientDetails theirs;
            theirs.name = QStringLiteral("Theirs");
            patients::InsertPatient(c, patients::TakeNextPatientID(c), theirs);
            taken = true;
            QThread::msleep(300);
            t.commit();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return taken.load(); }, 5000));
        save(f);
        EXPECT_EQ(other.join(), QString());
        EXPECT_EQ(patient(proposed).text(QStringLiteral("PatientName")), QStringLiteral("Theirs"));
        EXPECT_EQ(p.txt_PatientID->text(), QString::number(proposed + 1));
        const db::RecordSet mine = patient(proposed + 1);
        ASSERT_EQ(mine.recordCount(), 1);
        EXPECT_EQ(mine.text(QStringLiteral("PatientName")), QStringLiteral("HamzaQureshi"));
        EXPECT_EQ(mine.text(QStringLiteral("Age")), QStringLiteral("6 months"));
        EXPECT_EQ(mine.text(QStringLiteral("PhoneNo")), QStringLiteral("0301"));
        EXPECT_EQ(mine.text(QStringLiteral("Address")), QStringLiteral("CanalRoad"));
        // The document names the patient it registered.
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT PatientID FROM %1 WHERE %2 = ?")
                                  .arg(QLatin1String(w.table), QLatin1String(w.key)),
                              {f->navigation().currentKey})
                      .toLongLong(),
                  proposed + 1);
    }
}

TEST_F(PatientBlockTest, ARegisteredPatientGetsOnlyTheDetailsChangedStoredCleaned) {
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        // The patient as registered long ago; the previous window's stay ended.
        owner().execute(
            QStringLiteral(
                "UPDATE gen_PatientsInfo SET ModifyID = NULL, PhoneNo = '0300', Address = ? "
                "WHERE PatientID = ?"),
            {QStringLiteral("Street 4\r\nLahore"), kPatient});
        owner().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = ?"),
                        {QDateTime::currentDateTime()});
        DataForm* f = w.open();
        patients::PatientFields& p = block(f);
        startNew(f, false);
        typeNumber(f, kPatient);
        w.complete(f);
        // Saved as shown: the patient's row stays as it was, its old line break included.
        save(f);
        EXPECT_TRUE(patient(kPatient).isNull(QStringLiteral("ModifyID")));
        EXPECT_EQ(patient(kPatient).text(QStringLiteral("Address")),
                  QStringLiteral("Street 4\r\nLahore"));
        if (!w.typed) {
            // A window that shows the patient only never opens the details.
            EXPECT_FALSE(p.txt_Phone->isEnabled());
            continue;
        }
        // A detail changed in an edit while the register renamed the patient on another
        // workstation: that detail is written, cleaned and stamped; the rename and the details
        // nobody changed stay as the register holds them.
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
        EXPECT_FALSE(p.Chk_NewEntry->isEnabled());
        const QString name = patient(kPatient).text(QStringLiteral("PatientName"));
        conn().execute(
            QStringLiteral("UPDATE gen_PatientsInfo SET PatientName = ? WHERE PatientID = ?"),
            {name + QStringLiteral(" Niazi"), kPatient});
        typeInto(p.txt_Phone, QStringLiteral(" 0399\n"));
        save(f);
        const db::RecordSet after = patient(kPatient);
        EXPECT_EQ(after.text(QStringLiteral("PhoneNo")), QStringLiteral("0399"));
        EXPECT_EQ(after.text(QStringLiteral("PatientName")), name + QStringLiteral(" Niazi"));
        EXPECT_EQ(after.text(QStringLiteral("Address")), QStringLiteral("Street 4\r\nLahore"));
        EXPECT_EQ(after.integer(QStringLiteral("ModifyID")), 1);
        EXPECT_FALSE(after.isNull(QStringLiteral("ModifyDateTime")));
        conn().execute(QStringLiteral("UPDATE gen_PatientsInfo SET PatientName = ? WHERE "
                                      "PatientID = ?"),
                       {name, kPatient});
    }
    EXPECT_EQ(patients(), 2); // the no-patient row and the one patient: nobody registered
}

} // namespace
