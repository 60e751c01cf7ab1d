// The treatment package voucher driven offscreen: an empty session, New and what it carries over,
// the checks in their order with the package and date edges, the patient written back with the
// voucher, the locks and rights, numbers taken again at the save, Go, Delete, and the print.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "TreatmentFixture.h"
#include "WindowDriving.h"

#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "treatments/frm_PatientsTreatmentInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <functional>

using testsupport::typeInto;
using treatments::frm_PatientsTreatmentInfo;
using namespace treatmenttest;

namespace {

const QString kTreatmentMenuKey = QStringLiteral("mnuPatientTreatmentInfo");

class TreatmentWindowTest : public TreatmentTest {
protected:
    void SetUp() override {
        TreatmentTest::SetUp();
        if (HasFatalFailure())
            return;
        grant(testsupport::kAllRights);
    }
    void grant(const QString& words) {
        testsupport::grantRights(conn(), {kTreatmentMenuKey}, words);
    }

    // A stored voucher of the session, dated `date`; its key.
    qint64 addVoucher(qint64 number, const QDate& date, qint64 session = kSession,
                      int readOnly = 0) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, TreatmentDate, SessionID, "
                "ShiftID, "
                "PatientID, PartyID, TotalPackage, Diagnosis, Investigations, Treatment, Remarks, "
                "Type, "
                "ReadOnly, LoginID) VALUES (?, ?, ?, 2, ?, ?, 25000, 'Kidney stone', 'Ultrasound', "
                "'ESWL', 'stored', 'TREATMENT', ?, 1)"),
            {number, date, session, kPatient, kDoctor, readOnly}, QStringLiteral("TreatmentID"));
    }

    frm_PatientsTreatmentInfo* open() { return openWindow<frm_PatientsTreatmentInfo>(); }
    static QString status(const frm_PatientsTreatmentInfo* f) {
        return f->stb_Message->currentMessage();
    }
    // A new voucher filled in whole, dated the working date.
    void startVoucher(frm_PatientsTreatmentInfo* f, qint64 patient = kPatient) {
        click(f->cmd_New);
        f->dtp_Date->setDate(today);
        choosePatient(f, patient);
        f->dbc_Accountof->setBoundText(QString::number(kDoctor));
        typeInto(f->txt_TotalPackage, QStringLiteral("30000"));
        f->txt_Diagnoses->setPlainText(QStringLiteral("Renal calculus"));
        f->txt_Investigations->setPlainText(QStringLiteral("KUB X-ray"));
        f->txt_Treatment->setPlainText(QStringLiteral("Lithotripsy, 4 sessions"));
    }
    db::RecordSet newest() {
        return newestOf(QStringLiteral("data_PatientTreatmentInfo"), QStringLiteral("TreatmentID"));
    }
    int count() { return countOf(QStringLiteral("data_PatientTreatmentInfo")); }
};

TEST_F(TreatmentWindowTest, TheThreePrerequisitesCloseTheWindowInTheirOrder) {
    const struct {
        const char* emptied;
        const char* message;
    } cases[] = {
        {"gen_PartiesInfo", "No Account No is  Defined. Please First Make At least One Account."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    for (const auto& c : cases) {
        owner().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        // Shown only: the window closes itself before it could be made active.
        QPointer<frm_PatientsTreatmentInfo> f = new frm_PatientsTreatmentInfo();
        f->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(testsupport::closedItself(f)) << c.emptied;
    }
}

TEST_F(TreatmentWindowTest, AnEmptySessionOffersNewAndCloseAndNewProposesNumberOne) {
    addVoucher(7, today, kOldSession); // another session's voucher is not browsed
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Treatment Information"));
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    EXPECT_TRUE(f->cmd_New->isEnabled());
    EXPECT_TRUE(f->cmd_Close->isEnabled());
    for (QPushButton* b : {f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_Edit,
                           f->cmd_Delete, f->cmd_Print, f->cmd_Search})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(f->dbc_Session->BoundText(), QString::number(kSession));
    EXPECT_FALSE(f->dbc_Session->isEnabled());
    EXPECT_EQ(f->dbc_Shift->currentText(), QStringLiteral("Morning"));

    click(f->cmd_New);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient Treatment V.No. 1"));
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    EXPECT_EQ(f->dtp_Date->date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), f->dtp_Date);
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
    EXPECT_EQ(f->cmd_Close->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(f->cmd_Search->isEnabled());
    // The details are typed here; the number and Go are closed.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->txt_PatientID, f->dbc_Patient, f->txt_Age, f->Cbo_Gender, f->txt_NICNo,
             f->txt_Phone, f->txt_Address, f->dbc_Accountof, f->txt_TotalPackage})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->txt_VNo->isEnabled());
    EXPECT_FALSE(f->cmd_GO->isEnabled());
}

// With no current session the session box lists none: New still proposes a number, the next
// over every session's vouchers, and the save is refused for want of a session.
TEST_F(TreatmentWindowTest, WithoutACurrentSessionNewProposesTheNextNumberOverEverySession) {
    addVoucher(3, today);
    addVoucher(7, today, kOldSession);
    owner().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    auto* f = open();
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_FALSE(f->dbc_Session->hasChoice());
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("8"));
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().texts().value(0), QStringLiteral("Please Select The Session"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
}

// New after a voucher is shown carries its shift, doctor, diagnosis, investigations and
// treatment over and clears the patient, the package and the remarks.
TEST_F(TreatmentWindowTest, NewKeepsTheFiveFieldsOfTheVoucherShown) {
    addVoucher(1, today);
    auto* f = open();
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(f->txt_Phone->text(), QStringLiteral("0300-1234567"));
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Female"));
    EXPECT_EQ(f->txt_TotalPackage->text(), QStringLiteral("25000.00"));
    EXPECT_TRUE(f->cmd_Search->isEnabled() == false);
    click(f->cmd_New);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->dbc_Shift->currentText(), QStringLiteral("Evening"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), kDoctor);
    EXPECT_EQ(f->txt_Diagnoses->toPlainText(), QStringLiteral("Kidney stone"));
    EXPECT_EQ(f->txt_Investigations->toPlainText(), QStringLiteral("Ultrasound"));
    EXPECT_EQ(f->txt_Treatment->toPlainText(), QStringLiteral("ESWL"));
    for (QLineEdit* box : {f->txt_PatientID, f->txt_Age, f->txt_NICNo, f->txt_Phone, f->txt_Address,
                           static_cast<QLineEdit*>(f->txt_TotalPackage)})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(f->dbc_Patient->currentText().isEmpty());
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Male"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient Treatment V.No. 2"));
    EXPECT_EQ(f->dtp_Date->date(), QDate::currentDate());
}

// The checks run in their order; each refusal keeps the entry and writes nothing.
TEST_F(TreatmentWindowTest, ChecksInOrder) {
    auto* f = open();
    // The details are typed here: an age and an address cleared are refused too.
    QList<CheckCase<frm_PatientsTreatmentInfo>> cases = leadingChecks<frm_PatientsTreatmentInfo>();
    cases.insert(4, {"blank age", [](auto* w) { typeInto(w->txt_Age, QStringLiteral("  ")); },
                     "Invalid or Missing Age"});
    cases += QList<CheckCase<frm_PatientsTreatmentInfo>>{
        {"blank address", [](auto* w) { typeInto(w->txt_Address, QStringLiteral(" ")); },
         "Invalid or Missing Address"},
        {"no doctor", [](auto* w) { w->dbc_Accountof->clearChoice(); },
         "On Account of ( Doctor Name ) is missing..."},
        {"package 0", [](auto* w) { typeInto(w->txt_TotalPackage, QStringLiteral("0")); },
         "Invalid or Missing Total Package"},
        {"no package", [](auto* w) { typeInto(w->txt_TotalPackage, QString()); },
         "Invalid or Missing Total Package"},
        {"package not a number",
         [](auto* w) { w->txt_TotalPackage->setText(QStringLiteral("abc")); },
         "Invalid or Missing Total Package"},
        {"blank diagnosis", [](auto* w) { w->txt_Diagnoses->setPlainText(QStringLiteral(" ")); },
         "Invalid or Missing Diagnoses..."},
        {"no investigations", [](auto* w) { w->txt_Investigations->clear(); },
         "Invalid or Missing Investigations..."},
        {"no treatment", [](auto* w) { w->txt_Treatment->clear(); },
         "Invalid or Missing Treatment..."},
    };
    for (const auto& c : cases) {
        cancel(f);
        startVoucher(f);
        c.change(f);
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastWords(), QLatin1String(c.message)) << c.name;
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << c.name;
    }
    EXPECT_EQ(count(), 0);
    // An unknown number shows age 1, Male and nothing else.
    cancel(f);
    startVoucher(f, 999);
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Male"));
    EXPECT_TRUE(f->txt_Phone->text().isEmpty());
    EXPECT_TRUE(f->txt_Address->text().isEmpty());
}

// A package with decimals is stored as typed; a date after the session's end but not after the
// working date is accepted; the texts are stored as typed, a single quote and blanks kept.
TEST_F(TreatmentWindowTest, WhatTheSaveStores) {
    auto* f = open();
    startVoucher(f);
    typeInto(f->txt_TotalPackage, QStringLiteral("1500.50"));
    f->dtp_Date->setDate(today.addDays(-2)); // after the session's last day
    f->dbc_Shift->clearChoice();
    f->txt_Diagnoses->setPlainText(QStringLiteral("Patient's left kidney "));
    f->txt_Remarks->setPlainText(QStringLiteral("Paid half"));
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty()) << shownMessages().toStdString();
    const db::RecordSet r = newest();
    EXPECT_EQ(r.integer(QStringLiteral("TreatmentVNo")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("SessionID")), kSession);
    EXPECT_EQ(r.date(QStringLiteral("TreatmentDate")), today.addDays(-2));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("TotalPackage")).toDouble(), 1500.5);
    EXPECT_EQ(r.integer(QStringLiteral("ShiftID")), 0);
    EXPECT_FALSE(r.value(QStringLiteral("ShiftID")).isNull());
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kPatient);
    EXPECT_EQ(r.integer(QStringLiteral("PartyID")), kDoctor);
    EXPECT_EQ(r.text(QStringLiteral("Diagnosis")), QStringLiteral("Patient's left kidney "));
    EXPECT_EQ(r.text(QStringLiteral("Investigations")), QStringLiteral("KUB X-ray"));
    EXPECT_EQ(r.text(QStringLiteral("Treatment")), QStringLiteral("Lithotripsy, 4 sessions"));
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Paid half"));
    EXPECT_EQ(r.text(QStringLiteral("Type")), QStringLiteral("TREATMENT"));
    EXPECT_EQ(r.integer(QStringLiteral("ReadOnly")), 0);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), 1);
    EXPECT_FALSE(r.text(QStringLiteral("HostName")).isEmpty());
    EXPECT_FALSE(r.value(QStringLiteral("EntryDateTime")).isNull());
    // Shown back as stored, the print style on its first entry.
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(f->txt_Diagnoses->toPlainText(), QStringLiteral("Patient's left kidney "));
    EXPECT_EQ(f->txt_TotalPackage->text(), QStringLiteral("1500.50"));
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Style-1"));
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
}

// The patient's details typed here reach the register with the voucher, only what changed; a
// cancelled entry writes nothing.
TEST_F(TreatmentWindowTest, TheChangedPhoneIsWrittenBackAndCancelWritesNothing) {
    const auto phone = [this] {
        return conn()
            .scalar(QStringLiteral("SELECT PhoneNo FROM gen_PatientsInfo WHERE PatientID = ?"),
                    {kPatient})
            .toString();
    };
    auto* f = open();
    startVoucher(f);
    typeInto(f->txt_Phone, QStringLiteral("0333-1111111"));
    cancel(f);
    EXPECT_EQ(phone(), QStringLiteral("0300-1234567"));
    EXPECT_EQ(count(), 0);
    messages().clear();

    startVoucher(f);
    typeInto(f->txt_Phone, QStringLiteral("0333-1111111"));
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty()) << shownMessages().toStdString();
    EXPECT_EQ(phone(), QStringLiteral("0333-1111111"));
    EXPECT_EQ(count(), 1);
    const db::RecordSet p = conn().query(
        QStringLiteral("SELECT Age, NICNo, Address FROM gen_PatientsInfo WHERE PatientID = ?"),
        {kPatient});
    EXPECT_EQ(p.text(QStringLiteral("Age")), QStringLiteral("45"));
    EXPECT_EQ(p.text(QStringLiteral("Address")), QStringLiteral("Street 4, Kavrel"));
}

// ReadOnly locks a voucher for good; another day's voucher is locked unless back-dated changes
// are allowed.
TEST_F(TreatmentWindowTest, TheReadOnlyAndBackDateLocks) {
    for (const LockCase& c : kLockCases) {
        owner().execute(QStringLiteral("DELETE FROM data_PatientTreatmentInfo"));
        addVoucher(1, today.addDays(-c.daysBack), kSession, c.readOnly);
        gModifyBackDateVouchers = c.backDates;
        auto* f = open();
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.mayChange) << c.name;
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.mayChange) << c.name;
        EXPECT_TRUE(f->cmd_Print->isEnabled()) << c.name;
        // Edit and Delete ask the lock again themselves.
        messages().clear();
        messages().answerYes();
        f->Edit();
        EXPECT_EQ(f->FormMode(), c.mayChange ? DataForm::ModeEdit : DataForm::ModeBrowse) << c.name;
        cancel(f);
        f->close();
    }
}

// Edit opens the voucher on the patient's name; Update keeps number and session and writes
// the changes; an edit by a user who may not add cannot be stored; a voucher deleted
// elsewhere is not written again.
TEST_F(TreatmentWindowTest, EditUpdateAndTheRightsOfTheButtonThatStores) {
    const qint64 key = addVoucher(4, today);
    auto* f = open();
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Patient);
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    choosePatient(f, kSecond);
    typeInto(f->txt_TotalPackage, QStringLiteral("27000"));
    messages().clear();
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty()) << shownMessages().toStdString();
    db::RecordSet r = newest();
    EXPECT_EQ(r.integer(QStringLiteral("TreatmentID")), key);
    EXPECT_EQ(r.integer(QStringLiteral("TreatmentVNo")), 4);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kSecond);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("TotalPackage")).toDouble(), 27000);

    // Deleted at another workstation meanwhile.
    messages().clear();
    messages().answerYes();
    click(f->cmd_Edit);
    owner().execute(QStringLiteral("DELETE FROM data_PatientTreatmentInfo WHERE TreatmentID = ?"),
                    {key});
    click(f->cmd_New);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit); // the entry kept until Cancel
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    f->close();

    // The right to edit without the right to add: the edit opens but cannot be stored.
    addVoucher(5, today);
    grant(QStringLiteral("EDIT, DELETE, PRINT"));
    f = open();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_FALSE(f->cmd_New->isEnabled());
    EXPECT_TRUE(f->cmd_Close->isEnabled());
    f->New(); // as if the button were pressed anyway
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    cancel(f);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

// The number is taken again inside the save: another workstation that stored the proposed
// number first leaves this one the next, and the remark left as proposed follows it.
TEST_F(TreatmentWindowTest, TheNumberIsTakenAgainAtTheSaveAndTheRemarkFollows) {
    auto* f = open();
    startVoucher(f);
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& c) {
            LockDocumentNumbers(c, QStringLiteral("data_PatientTreatmentInfo"),
                                QStringLiteral("TREATMENT"), kSession);
            c.execute(QStringLiteral(
                          "INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, TreatmentDate, "
                          "SessionID, "
                          "PatientID, TotalPackage, Type) VALUES (1, ?, ?, ?, 100, 'TREATMENT')"),
                      {today, kSession, kSecond});
        },
        [&] { click(f->cmd_New); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(messages().texts().isEmpty()) << shownMessages().toStdString();
    const db::RecordSet r = newest();
    EXPECT_EQ(r.integer(QStringLiteral("TreatmentVNo")), 2);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Patient Treatment V.No. 2"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    // One number per session and kind.
    EXPECT_THROW(addVoucher(2, today), db::DbError);
}

TEST_F(TreatmentWindowTest, GoFindsNumbersOfTheShownSessionAndDeleteMovesOn) {
    addVoucher(5, today, kOldSession);
    const qint64 first = addVoucher(1, today);
    const qint64 second = addVoucher(2, today);
    auto* f = open();
    EXPECT_EQ(status(f), QStringLiteral("Record:2/2"));
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "Invalid Voucher No..."},
                 {"0", "Invalid Voucher No..."},
                 {"5", "Sorry.. Voucher No Not Found..."}};
    for (const auto& c : cases) {
        messages().clear();
        typeInto(f->txt_VNo, QLatin1String(c.typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message)) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), f->txt_VNo) << c.typed;
    }
    typeInto(f->txt_VNo, QStringLiteral("1"));
    click(f->cmd_GO);
    EXPECT_EQ(status(f), QStringLiteral("Record:1/2"));
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);

    // Deleting the lowest shows the next; deleting the only one leaves the window empty.
    messages().clear();
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientTreatmentInfo WHERE TreatmentID = ?"),
                    {first})
            .toInt(),
        0);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientTreatmentInfo WHERE TreatmentID = ?"),
                    {second})
            .toInt(),
        0);
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    EXPECT_TRUE(f->txt_VNo->text().isEmpty());
    EXPECT_TRUE(f->cmd_New->isEnabled());
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
}

// Enter walks the four texts down to Save; closing during entry is refused.
TEST_F(TreatmentWindowTest, EnterWalksTheTextsToSaveAndClosingDuringEntryIsRefused) {
    auto* f = open();
    startVoucher(f);
    f->txt_Diagnoses->setFocus();
    for (QWidget* next : std::initializer_list<QWidget*>{f->txt_Investigations, f->txt_Treatment,
                                                         f->txt_Remarks, f->cmd_New}) {
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_EQ(f->txt_Treatment->toPlainText(),
              QStringLiteral("Lithotripsy, 4 sessions")); // no line break
    f->close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    EXPECT_TRUE(f->isVisible());
    messages().answerYes();
    click(f->cmd_Close);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Voucher Cancellation"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

// The print's record source, in its order, and the voucher with its date line; both styles
// print the same; auto print needs the print right.
TEST_F(TreatmentWindowTest, ThePrintedVoucher) {
    owner().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET PhoneNo = '0300-9' WHERE PatientID = ?"),
        {kPatient});
    addVoucher(3, QDate(2024, 1, 5));
    auto* f = open();
    const std::optional<report::PrintJob> job = f->printJob();
    ASSERT_TRUE(job.has_value());
    const db::RecordSet rows = conn().query(job->sql, job->params);
    QStringList columns;
    for (int i = 0; i < rows.fieldCount(); ++i)
        columns << rows.fieldName(i).toLower();
    EXPECT_EQ(
        columns.join(QLatin1Char(',')),
        QStringLiteral(
            "TreatmentID,TreatmentVNo,TreatmentDate,PatientID,PatientName,Age,Gender,NICNo,PhoneNo,"
            "Address,PartyTitle,TotalPackage,Diagnosis,Investigations,Treatment,Remarks")
            .toLower());
    EXPECT_EQ(job->parameters.value(1).toString(), QStringLiteral("As On Date : 05-Jan-2024"));

    for (const char* style : {"Style-1", "Style-2"}) {
        f->Cbo_PrintStyle->setCurrentText(QLatin1String(style));
        click(f->cmd_Print);
        const QList<frm_ReportViewer*> open = viewers();
        ASSERT_EQ(open.size(), 1) << style;
        EXPECT_EQ(open.first()->Temp.layoutName(), QStringLiteral("rpt_TreatmentVoucher"));
        const QString text = open.first()->Temp.text();
        for (const char* shown :
             {"City Hospital", "Patient Treatment Voucher", "As On Date : 05-Jan-2024",
              "Ayesha Khan", "0300-9", "Female", "Dr. Amna Riaz", "Kidney stone", "Ultrasound",
              "ESWL", "stored", "25,000.00", "Main Road, Kavrel"})
            EXPECT_TRUE(text.contains(QLatin1String(shown))) << style << ": " << shown << "\n"
                                                             << text.toStdString();
        delete open.first();
    }

    // Deleted elsewhere: nothing to print.
    owner().execute(QStringLiteral("DELETE FROM data_PatientTreatmentInfo"));
    messages().clear();
    click(f->cmd_Print);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    f->close();

    // Auto print after a save prints at once with the right, and not at all without it.
    gAutoPrint = true;
    for (const bool right : {true, false}) {
        grant(right ? testsupport::kAllRights : QStringLiteral("ADD NEW, EDIT, DELETE"));
        bool printed = false;
        report::ScopedPrinterChooser printer([&](QPrinter&) { return printed = true; });
        f = open();
        EXPECT_TRUE(f->chk_AutoPrint->isChecked());
        startVoucher(f);
        click(f->cmd_New);
        EXPECT_EQ(printed, right);
        EXPECT_TRUE(viewers().isEmpty());
        f->close();
    }
}

} // namespace
