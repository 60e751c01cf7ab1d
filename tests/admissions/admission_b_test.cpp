// The second admission window driven offscreen: its fee panel and defaults, the surgeon's fee
// worked out from the package, the room charges as one function of room and room type, its own
// checks, the columns each window keeps of the other's admissions, the patient row left as it
// is, and its slip.
#include "AdmissionWindowFixture.h"
#include "Keyboard.h"
#include "PdfText.h"

#include "admissions/Registration.h"
#include "admissions/frm_PatientsAdmitInfoB.h"
#include "frame/WindowRegistry.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

using testsupport::typeInto;

// Stand for the second admission window. On top of the base rows it adds a party that must not be
// offered as a doctor and two packages, plus helpers to open the window, type a fee and take a
// snapshot of a patient.
class AdmissionsB : public admissiontest::AdmissionWindows {
protected:
    void SetUp() override {
        AdmissionWindows::SetUp();
        if (HasFatalFailure())
            return;
        // A customer (sector 1, not shown in receipts) is no doctor of this window.
        owner().execute(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID) "
                           "VALUES ('Apex Traders', 1, 1)"));
        const QString package =
            QStringLiteral("INSERT INTO Packages (PackageName, Discontinue) VALUES (?, 0)");
        // Two packages, so that keeping the one shown can be told from falling back on the first:
        // the test below uses Hernia, which comes second both by insertion and by name.
        appendix = owner().insertReturningId(package, {QStringLiteral("Appendix")},
                                             QStringLiteral("PackageID"));
        hernia = owner().insertReturningId(package, {QStringLiteral("Hernia")},
                                           QStringLiteral("PackageID"));
    }

    frm_PatientsAdmitInfoB* openB() { return open<frm_PatientsAdmitInfoB>(); }
    // Typed as a user types, so the window's edit events follow.
    static void typeFee(QLineEdit* box, const QString& text) {
        // QLineEdit::setText does not emit textEdited, so a fee set that way would skip whatever
        // hangs on a user's edit. The old text is selected first and the typing replaces it; an
        // empty text needs the Delete key, as typing nothing would leave the old amount.
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            testsupport::keyClick(box, Qt::Key_Delete);
        else
            testsupport::keyClicks(box, text);
    }
    // Every column of a patient's row, as "name=value" lines.
    std::string patientRow(qint64 id) {
        // Reads whatever columns the table has, so one added later is compared too. NULL is
        // written as a word, which keeps it apart from an empty text when two snapshots are
        // compared.
        const db::RecordSet r = conn().query(
            QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = ?"), {id});
        QString out;
        for (int i = 0; i < r.fieldCount(); ++i)
            out += r.fieldName(i) + QLatin1Char('=') +
                   (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString()) +
                   QLatin1Char('\n');
        return out.toStdString();
    }

    qint64 appendix = 0;
    qint64 hernia = 0;
};

// Opens on an existing admission, presses New and checks which boxes are reset and which keep the
// value shown, then where the focus lands and which patient boxes are closed.
TEST_F(AdmissionsB, NewStartsWithThePanelsFeesTheRoomTypeAndThePackageShownBefore) {
    // Shown: an admission of window A with no room type and no window-B amounts.
    const qint64 shown = admission(100, wardA, 1);
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientAdmitInfo SET PackageID = ?, RoomType = NULL, Recovery = NULL, "
            "PanelCompanyID = ?, AdvanceRec = 250 WHERE AdmitID = ?"),
        {hernia, insurer, shown});
    frm_PatientsAdmitInfoB* f = openB();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Admit Entry Information - B"));
    // Looked up by object name, since findChild gives null when the window has no such widget.
    for (const char* absent : {"dbc_PanelCompany", "dbc_Charges", "txt_AdvanceRec", "txt_Balance"})
        EXPECT_EQ(f->findChild<QWidget*>(QLatin1String(absent)), nullptr) << absent;
    // A NULL room type shows as "A/C", while a NULL recovery fee shows as an empty box. The 700 is
    // the stored charge: worked out for Ward A with "A/C" it would read 2000, so showing a record
    // computes nothing.
    EXPECT_EQ(f->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    EXPECT_EQ(f->txt_Recovery->text(), QString());
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("700"));
    EXPECT_EQ(f->dbc_Package->currentText(), QStringLiteral("Hernia"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ali Khan"));
    // Only the parties of the receipt sectors are doctors here.
    EXPECT_EQ(f->dbc_Accountof->findText(QStringLiteral("Apex Traders")), -1);
    EXPECT_GE(f->dbc_AdmitBy->findText(QStringLiteral("Dr. Amina")), 0);

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeNew);
    // Three fees start with fixed amounts and the admission fee comes from gAdmissionFee, set to
    // 500 by the base fixture. Room charges start at 0 although "A/C" is showing, which on its own
    // would give 1000 once chosen, so New resets the box and does not work it out.
    const std::pair<QLineEdit*, const char*> cleared[] = {{f->txt_PackageFee, "0"},
                                                          {f->txt_SurgeonFee, "0"},
                                                          {f->txt_AssistantSurgeonFee, "0"},
                                                          {f->txt_AnesthesiaFee, "3500"},
                                                          {f->txt_OTCharges, "3000"},
                                                          {f->txt_Visits, "1000"},
                                                          {f->txt_RoomCharges, "0"},
                                                          {f->txt_AdmissionFee, "500"},
                                                          {f->txt_Recovery, "0"},
                                                          {f->txt_ECG, "0"},
                                                          {f->txt_ACHeater, "0"},
                                                          {f->txt_Refill, "0"},
                                                          {f->txt_ServiceCharges, "0"},
                                                          {f->txt_OtherConsultant, "0"},
                                                          {f->txt_BTProcedure, "0"},
                                                          {f->txt_HService1, "0"},
                                                          {f->txt_HService2, "0"},
                                                          {f->txt_HService3, "0"},
                                                          {f->txt_HService4, "0"},
                                                          {f->txt_Ligasure, "0"}};
    for (const auto& [box, text] : cleared) {
        EXPECT_EQ(box->text(), QString::fromLatin1(text)) << box->objectName().toStdString();
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
    EXPECT_EQ(f->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    // The package stays as shown while the patient's number is emptied, so Hernia here comes from
    // the admission that was on screen.
    EXPECT_EQ(f->dbc_Package->currentText(), QStringLiteral("Hernia"));
    EXPECT_EQ(f->txt_PatientID->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->txt_PatientID);
    // The patient is chosen by number only.
    for (QWidget* closed :
         std::initializer_list<QWidget*>{f->Chk_NewEntry, f->dbc_Patient, f->txt_Age, f->Cbo_Gender,
                                         f->txt_NICNo, f->txt_Phone, f->txt_Address})
        EXPECT_FALSE(closed->isEnabled()) << closed->objectName().toStdString();
    typeInto(f->txt_PatientID, QStringLiteral("101")); // has the focus: the patient is shown
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Sara Bibi"));
    EXPECT_EQ(f->txt_Address->text(), QStringLiteral("Multan"));

    // Edit starts on the doctor.
    messages().answerYes();
    // The answer is given before the click because the question is asked while the click is being
    // handled. Close on an open entry abandons it and goes back to browsing; it does not close the
    // window.
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeEdit);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Accountof);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->close();
}

// The surgeon's fee is the package less the anesthesia and theatre charges. The test follows it
// through four edits, tries to save a negative result, then mends the package and saves.
TEST_F(AdmissionsB, TheSurgeonsFeeIsWhatThePackageLeavesAndANegativeOneIsRefused) {
    frm_PatientsAdmitInfoB* f = openB();
    fillNew(f, 100, wardA);
    // Each step builds on the one before, starting from the defaults 3500 and 3000: 20000 - 3500 -
    // 3000 = 13500, then 20000 - 4000 - 3000 = 13000, then 20000 - 4000 - 2500 = 13500, and with
    // the package emptied 0 - 4000 - 2500 = -6500. The default 1000 for visits takes no part.
    struct Step {
        QLineEdit* box;
        const char* typed;
        const char* surgeon;
    } steps[] = {{f->txt_PackageFee, "20000", "13500"},
                 {f->txt_AnesthesiaFee, "4000", "13000"},
                 {f->txt_OTCharges, "2500", "13500"},
                 {f->txt_PackageFee, "", "-6500"}};
    for (const Step& s : steps) {
        typeFee(s.box, QString::fromLatin1(s.typed));
        EXPECT_EQ(f->txt_SurgeonFee->text(), QString::fromLatin1(s.surgeon)) << s.typed;
    }
    // The focus is put on the button first, so finding it on the surgeon's fee afterwards proves
    // that the refusal moved it there.
    f->cmd_New->setFocus();
    save(f);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Surgeon Fee Can't Be Less Than Zero..."));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_SurgeonFee);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_EQ(count(), 0);

    // The entry is still open with its other amounts, so restoring the package alone brings the
    // fee back to 20000 - 4000 - 2500 = 13500, and the same save now goes through.
    typeFee(f->txt_PackageFee, QStringLiteral("20000"));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    // No condition is needed: the refused save stored nothing, so this admission is the single row
    // of the table.
    const db::RecordSet row = conn().query(QStringLiteral("SELECT * FROM data_PatientAdmitInfo"));
    EXPECT_EQ(row.value(QStringLiteral("SurgeonFee")).toDouble(), 13500);
    EXPECT_EQ(row.value(QStringLiteral("AnesthesiaFee")).toDouble(), 4000);
    EXPECT_EQ(row.value(QStringLiteral("OTCharges")).toDouble(), 2500);
    // The window's own texts never recompute it: the stored fee is shown.
    EXPECT_EQ(f->txt_SurgeonFee->text(), QStringLiteral("13500"));
    f->close();
}

// The charge is the room's rate plus 1000 for "A/C" and "Heater", and plus nothing for the other
// two types. The test checks that the order of choosing does not matter, and that the sum is
// worked out while entering or editing but not while browsing.
TEST_F(AdmissionsB, TheRoomChargesAreOneFunctionOfTheRoomAndItsType) {
    // Ward A: 1000 at the hospital rate (panel company 1), 1500 on panels.
    frm_PatientsAdmitInfoB* f = openB();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Setting a combo box to the index it already has emits no change signal. Going through the
    // next index first, with 3 wrapping round to 0, makes sure the wanted type arrives as a
    // change.
    const auto chooseType = [&](int index) {
        f->Cbo_RoomType->setCurrentIndex((index + 1) % 4);
        f->Cbo_RoomType->setCurrentIndex(index);
    };
    // Ward A's rate is 1000, so the types with the extra give 1000 + 1000 = 2000 and the others
    // 1000. Without a room only the extra is left, 1000 or 0.
    struct Case {
        const char* type;
        const char* withRoom;
        const char* withoutRoom;
    } cases[] = {{"A/C", "2000", "1000"},
                 {"Non A/c", "1000", "0"},
                 {"Heater", "2000", "1000"},
                 {"Non Heater", "1000", "0"}};
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        // The table is walked by index, so the order of the combo's entries has to match it before
        // the amounts mean anything.
        ASSERT_EQ(f->Cbo_RoomType->itemText(i), QString::fromLatin1(c.type));
        // Each round starts from the same point, no room and an empty charge. Ward B is chosen in
        // between so that clearing it is a real change, whatever the round before left.
        choose(f->dbc_Room, wardB);
        f->dbc_Room->clearChoice();
        EXPECT_EQ(f->txt_RoomCharges->text(), QString()) << c.type; // the room emptied
        chooseType(i);
        // With no room the type still writes an amount: the box reads "0" for a type without the
        // extra, which differs from the empty text left by clearing the room.
        EXPECT_EQ(f->txt_RoomCharges->text(), QString::fromLatin1(c.withoutRoom)) << c.type;
        choose(f->dbc_Room, wardA); // type, then room
        EXPECT_EQ(f->txt_RoomCharges->text(), QString::fromLatin1(c.withRoom)) << c.type;
        chooseType(i); // room, then type
        EXPECT_EQ(f->txt_RoomCharges->text(), QString::fromLatin1(c.withRoom)) << c.type;
    }

    // Saved as "Non Heater"; browsing shows the stored charges and the type computes nothing.
    f->txt_PatientID->setFocus();
    // The entry has been open since the start, so it is completed by hand: fillNew would press the
    // New button, which now means save.
    typeInto(f->txt_PatientID, QStringLiteral("100"));
    choose(f->dbc_AdmitBy, doctor);
    choose(f->dbc_Accountof, doctor);
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        conn().scalar(QStringLiteral("SELECT RoomType FROM data_PatientAdmitInfo")).toString(),
        QStringLiteral("Non Heater"));
    // The rate is changed behind the window's back. From here a charge that is worked out again
    // would show 4444 or 5444, and the stored one still shows 1000.
    owner().execute(QStringLiteral("UPDATE gen_RoomInfo SET DefaultRate = 4444"));
    f->MoveFirst();
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("1000"));
    // Picks "A/C" while browsing, which in an entry would give 4444 + 1000 = 5444; the charge has
    // to stay as stored.
    f->Cbo_RoomType->setCurrentIndex(0);
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("1000"));
    // Shows the record again, so that Edit starts from the stored room type and not from the one
    // just picked.
    f->MoveFirst();

    // In Edit the type asks the room's rate again; emptying the room empties the charges.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    // Entering Edit alone does not touch the charge; it takes a change of type or room.
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("1000"));
    f->Cbo_RoomType->setCurrentIndex(2);
    // The new rate of 4444 plus the 1000 for "Heater".
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("5444"));
    f->dbc_Room->clearChoice();
    EXPECT_EQ(f->txt_RoomCharges->text(), QString());
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->close();
}

// Refusals come in a fixed order: the age, then the doctor on whose account the patient is, then
// the admitting doctor. The test mends one at a time and checks the message and the focus each
// time.
TEST_F(AdmissionsB, TheAgeMustBeANumberAndTheDoctorIsCheckedBeforeTheAdmittingDoctor) {
    frm_PatientsAdmitInfoB* f = openB();
    // An empty age, a zero and a word without digits are each refused with the same message.
    for (const char* age : {"", "0", "six"}) {
        // The age is changed in the table because its box is closed in this window. fillNew then
        // types the patient's number, which brings the changed row into the entry.
        owner().execute(QStringLiteral("UPDATE gen_PatientsInfo SET Age = ? WHERE PatientID = 101"),
                        {QString::fromLatin1(age)});
        fillNew(f, 101, wardA);
        f->cmd_New->setFocus();
        save(f);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid or Missing Age")) << age;
        // The age is mended where patients are registered: the focus stays.
        EXPECT_EQ(QApplication::focusWidget(), f->cmd_New) << age;
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
        messages().answerYes();
        // Leaves the refused entry, so that the next round's click on New starts a fresh one
        // instead of trying to save this one again.
        QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    }
    // Text after the number does no harm: "31 years" passes the check that "six" failed.
    owner().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET Age = '31 years' WHERE PatientID = 101"));
    // Filled in by hand because fillNew would choose both doctors, and here both have to be empty.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("101"));
    choose(f->dbc_Room, wardA);
    // Listed in the order of the checks. Each round saves, is refused over one combo and fills
    // that combo, so the next save gets one check further; swapped checks would fail in the first
    // round.
    const std::pair<const char*, QWidget*> refusals[] = {
        {"On Account of ( Doctor Name ) is missing...", f->dbc_Accountof},
        {"Admitted By ( Doctor Name ) is missing...", f->dbc_AdmitBy}};
    for (const auto& [message, focus] : refusals) {
        save(f);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(message));
        EXPECT_EQ(QApplication::focusWidget(), focus);
        // The table holds plain widgets to compare with the focus; both entries are data combos,
        // which is what makes the cast valid.
        choose(static_cast<ui::DataCombo*>(focus), doctor);
    }
    EXPECT_EQ(count(), 0);
    save(f);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(count(), 1);
    f->close();
}

// The two windows store into the same table but show different columns. The test saves with each
// window an admission made by the other and checks that the columns it does not show keep their
// values, and that the second window never writes to the patient's row.
TEST_F(AdmissionsB, EachWindowKeepsTheOthersColumnsAndBLeavesThePatientAsItIs) {
    // Window A's admission, with its panel company, operative procedure and advance.
    const qint64 fromA = admission(100, wardA, 1);
    owner().execute(
        QStringLiteral(
            "UPDATE data_PatientAdmitInfo SET PanelCompanyID = ?, ChargesID = 5, AdvanceRec = 250 "
            "WHERE AdmitID = ?"),
        {insurer, fromA});
    // A patient whose details a save would change if it wrote them back.
    owner().execute(
        QStringLiteral(
            "UPDATE gen_PatientsInfo SET Age = '31 yrs', Address = ?, PanelCompanyID = ? "
            "WHERE PatientID = 101"),
        {QStringLiteral("House 4\r\nMultan"), insurer});
    // Taken before the window opens and compared after the save, as one text covering the whole
    // row.
    const std::string before = patientRow(101);

    frm_PatientsAdmitInfoB* f = openB();
    fillNew(f, 101, wardB);
    // Each of the twelve boxes into its column.
    const std::pair<QLineEdit*, const char*> twelve[] = {
        {f->txt_Recovery, "Recovery"},
        {f->txt_Refill, "Labs"},
        {f->txt_ACHeater, "Others"},
        {f->txt_BTProcedure, "BTProcedure"},
        {f->txt_OtherConsultant, "OtherConsultant"},
        {f->txt_ECG, "ECG"},
        {f->txt_Ligasure, "Sugar"},
        {f->txt_HService1, "HService1"},
        {f->txt_HService2, "HService2"},
        {f->txt_HService3, "HService3"},
        {f->txt_HService4, "HService4"},
        {f->txt_ServiceCharges, "XRays"}};
    // Amounts run from 10 to 21 in the order of the list, all different, so two boxes stored in
    // each other's columns would show. Some boxes are named unlike their columns: txt_Refill goes
    // to Labs and so holds 11, and txt_Ligasure goes to Sugar and holds 16.
    int amount = 10;
    for (const auto& [box, column] : twelve)
        box->setText(QString::number(amount++));
    f->txt_HService4->clear(); // an empty box is stored as 0
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2")); // one series with window A
    // The highest id belongs to the admission just saved, as the other one was inserted before it.
    const qint64 fromB =
        conn()
            .scalar(QStringLiteral("SELECT MAX(AdmitID) FROM data_PatientAdmitInfo"))
            .toLongLong();
    const auto row = [&](qint64 key) {
        return conn().query(QStringLiteral("SELECT * FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                            {key});
    };
    // Read after the window is gone: by the columns alone.
    const auto expectTwelve = [&](const db::RecordSet& r) {
        // Counts through the list as the filling loop did. HService4 is expected as 0, but the
        // count still moves past its 20, so XRays after it is expected as 21.
        int expected = 10;
        for (const auto& [box, column] : twelve) {
            const int want = QLatin1String(column) == QLatin1String("HService4") ? 0 : expected;
            EXPECT_EQ(r.value(QLatin1String(column)).toDouble(), want) << column;
            ++expected;
        }
    };
    // The columns without a box in this window come out as 0 or NULL in a new row, while fees left
    // alone keep what New gave them, such as 1000 for visits.
    db::RecordSet saved = row(fromB);
    expectTwelve(saved);
    EXPECT_EQ(saved.value(QStringLiteral("PanelCompanyID")).toInt(), 0); // the column's default
    EXPECT_TRUE(saved.value(QStringLiteral("ChargesID")).isNull());
    EXPECT_EQ(saved.value(QStringLiteral("AdvanceRec")).toDouble(), 0);
    EXPECT_EQ(saved.value(QStringLiteral("AssistantSurgeonFee")).toDouble(), 0);
    EXPECT_EQ(saved.value(QStringLiteral("Visits")).toDouble(), 1000);
    EXPECT_EQ(patientRow(101), before);

    // B updates A's admission: A's payer columns stay.
    f->ShowKey(fromA);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    f->txt_Recovery->setText(QStringLiteral("75"));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet a = row(fromA);
    // The three payer columns still hold what the UPDATE at the start put there, and the recovery
    // fee of 75 shows that the save did reach this row.
    EXPECT_EQ(a.value(QStringLiteral("PanelCompanyID")).toLongLong(), insurer);
    EXPECT_EQ(a.value(QStringLiteral("ChargesID")).toInt(), 5);
    EXPECT_EQ(a.value(QStringLiteral("AdvanceRec")).toDouble(), 250);
    EXPECT_EQ(a.value(QStringLiteral("Recovery")).toDouble(), 75);
    f->close();

    // A updates B's admission: B's twelve amounts stay.
    frm_PatientsAdmitInfo* w = open();
    // Now the other way round: the first window edits the admission made by the second and changes
    // nothing but the remarks.
    w->ShowKey(fromB);
    messages().answerYes();
    QTest::mouseClick(w->cmd_Edit, Qt::LeftButton);
    w->txt_Remarks->setPlainText(QStringLiteral("changed in A"));
    save(w);
    ASSERT_EQ(w->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    saved = row(fromB);
    // The changed remark proves that the row was written, without which finding the twelve amounts
    // unchanged would say nothing.
    EXPECT_EQ(saved.value(QStringLiteral("Remarks")).toString(), QStringLiteral("changed in A"));
    expectTwelve(saved);
    w->close();
}

// Prints two admissions and reads the text of the resulting PDF: one with a room type and a
// recovery fee, one whose room type is NULL.
TEST_F(AdmissionsB, TheSlipShowsTheRoomWithItsTypeAndTheRecoveryFee) {
    const qint64 noType = admission(100, wardA, 1);
    // The statement has no condition and changes every admission; at this point the one above is
    // the only one.
    owner().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET RoomType = NULL, PanelCompanyID = ?"),
        {insurer});
    frm_PatientsAdmitInfoB* f = openB();
    fillNew(f, 101, wardB);
    f->Cbo_RoomType->setCurrentIndex(2);
    f->txt_Recovery->setText(QStringLiteral("750"));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    // Presses Print, finds the report viewer among the top-level widgets, exports its report to a
    // PDF and returns the text. The caller chooses the admission beforehand by what the window
    // shows.
    const auto slip = [&] {
        QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
        frm_ReportViewer* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                viewer = v;
        // Expectations are used here because a fatal assertion returns without a value and so
        // cannot stand in a function that returns one. If no viewer opened, the text is empty.
        EXPECT_NE(viewer, nullptr) << messages().lastText().toStdString();
        if (!viewer)
            return QString();
        // The directory goes away with this object, so the text has to be read from the file
        // before the function returns.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        EXPECT_TRUE(viewer->Temp.exportToPdf(pdf));
        // The viewer is removed once exported, so that the next call cannot pick up the old slip
        // in place of the new one.
        delete viewer;
        return testsupport::pdfText(pdf);
    };
    QString text = slip();
    EXPECT_TRUE(text.contains(QStringLiteral("Ward B * Heater"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Recovery Fee :"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("750"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Advance Received")));
    // The insurer belongs to the other admission, so its name must not turn up on this slip.
    EXPECT_FALSE(text.contains(QStringLiteral("Alpha Insurance")));
    // An admission without a room type still shows its room, without a " * " after it.
    f->ShowKey(noType);
    // Both checks are needed: the first shows that the room is printed at all, the second that no
    // separator follows it when the type is NULL.
    text = slip();
    EXPECT_TRUE(text.contains(QStringLiteral("Ward A"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ward A *"))) << text.toStdString();
    f->close();
}

// Walks the focus chain from the shift combo and compares it with the full list of names, so a
// widget added or moved has to be entered here in its place.
TEST_F(AdmissionsB, TheTabOrderTakesTheDoctorFirstAndTheFeesDownTheirPanel) {
    frm_PatientsAdmitInfoB* f = openB();
    // The literals are joined and then split at single blanks. A piece that lost its closing blank
    // would fuse two names into one, and a doubled blank would add an empty name.
    const QStringList expected =
        QStringLiteral("dbc_Shift dtp_Date txt_VNo cmd_GO Chk_NewEntry txt_PatientID dbc_Patient "
                       "txt_Age Cbo_Gender txt_NICNo "
                       "txt_Phone txt_Address dbc_Accountof dbc_AdmitBy dbc_Room Cbo_RoomType "
                       "dbc_Package txt_Remarks "
                       "txt_PackageFee txt_SurgeonFee txt_AssistantSurgeonFee txt_AnesthesiaFee "
                       "txt_OTCharges txt_Visits "
                       "txt_RoomCharges txt_AdmissionFee txt_Recovery txt_ECG txt_ACHeater "
                       "txt_Refill txt_ServiceCharges "
                       "txt_OtherConsultant txt_BTProcedure txt_HService1 txt_HService2 "
                       "txt_HService3 txt_HService4 txt_Ligasure "
                       "cmd_First cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit cmd_Delete "
                       "cmd_Search cmd_Print cmd_Close "
                       "Cbo_PrintStyle chk_AutoPrint dbc_Session")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::tabOrder(f->dbc_Shift, expected), expected);
    f->close();
}

TEST_F(AdmissionsB, TheWindowIsRegistered) {
    // Registers the windows itself, so the lookup by name does not depend on another test having
    // run before.
    admissions::registerWindows();
    EXPECT_TRUE(frame::IsWindowRegistered(QStringLiteral("frm_PatientsAdmitInfoB")));
}

} // namespace
