// The follow-up reports: the three styles' statements over a fixture of follow-ups, treatment
// vouchers and receipts, each filter narrowing the rows, the per-patient counts and receipts of
// the detail, the criteria text, the style's period, and the three printouts.
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReportDriving.h"
#include "ReportFixture.h"
#include "WindowDriving.h"

#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "treatments/frm_rpt_PatientFollowupReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Drives one follow-up report window through its own boxes and buttons, then checks what it
// builds: the SQL run on the seeded database, the criteria line and the text of the printed pages.
// SetUp() seeds the rows, open() makes the window and keeps pointers to its filter boxes, and
// reset() brings those boxes to a known state before a case sets its own filter. run() executes
// the statement for the window's present state, and numbers() and counts() turn its rows into
// lists to compare. The expected figures are worked out by hand from the seed, so a changed
// follow-up or receipt there shifts several of them.
constexpr qint64 kFollowupAyesha = 10, kFollowupBina = 11, kFollowupChand = 12;
constexpr qint64 kAmna = 7, kBilal = 8;
constexpr qint64 kFollowupZara = 21, kFollowupAdnan = 22;
constexpr qint64 kAlpha = 30, kBeta = 31;
// The values double as indexes of Cbo_Style, so their order must stay that of its entries.
enum Style { A, B, C };

const QDate kJan1(2026, 1, 1), kJan31(2026, 1, 31);

// The box pointers are null until open() has run, so reset() and the filter cases need an open
// window. Each test deletes its window at its end.
class FollowupReportsTest : public treatmenttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function. Without this check
        // the inserts below would still run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The sector goes in first because the database assigns its SectorID, which both doctors'
        // rows then refer to.
        const qint64 doctors = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, ShowInReceipt, Discontinue) "
                           "VALUES ('Doctors', 1, 0)"),
            {}, QStringLiteral("SectorID"));
        conn().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyCode, "
                                      "PartyTitle, SectorID, Discontinue, "
                                      "ShowIn) VALUES (?, 120007, 'Dr. Amna Riaz', ?, 0, 0), "
                                      "(?, 120008, 'Dr. Bilal Ahmed', ?, 0, 0)"),
                       {kAmna, doctors, kBilal, doctors});
        conn().execute(
            QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftID, ShiftTitle, Discontinue) "
                           "VALUES (1, 'Morning', 0), (2, 'Evening', 0)"));
        // Two employees have IsTech 1. The clerk has 0 and is there to be left out of the operator
        // list, which must hold exactly two entries.
        conn().execute(
            QStringLiteral("INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, IsTech, "
                           "Discontinue) "
                           "VALUES (?, 21, 'Zara Tech', 1, 0), (?, 22, 'Adnan Tech', 1, 0), "
                           "(23, 23, 'Aamir Clerk', 0, 0)"),
            {kFollowupZara, kFollowupAdnan});
        // The GID ties a company to its panel group: 2 puts Alpha Mills under "Indoor Panel", 1
        // puts Beta Bank under "Private (Hospital Rate)".
        conn().execute(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, "
                "Discontinue, GID) VALUES (?, 30, 'Alpha Mills', 0, 2), (?, 31, 'Beta Bank', 0, "
                "1)"),
            {kAlpha, kBeta});
        // Chand has company 0, so any panel filter drops her. The zero is written as qint64
        // because all tuples of the list must have the same type.
        for (const auto& [id, name, company] :
             {std::tuple{kFollowupAyesha, "Ayesha Khan", kAlpha},
              std::tuple{kFollowupBina, "Bina Shah", kBeta},
              std::tuple{kFollowupChand, "Chand Bibi", qint64(0)}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Gender, Type, "
                    "PanelCompanyID) VALUES (?, ?, 1, 0, ?)"),
                {id, QString::fromLatin1(name), company});
        // Ayesha's older package, then her latest; Bina's one.
        addTreatment(kFollowupAyesha, QDate(2026, 1, 2), 20000, QStringLiteral("Old stone"));
        // Dated the same day as the older package, so the date alone can't tell which is the
        // latest. The tests expect this one, inserted second: "Renal calculus" and 45000.
        addTreatment(kFollowupAyesha, QDate(2026, 1, 2), 45000, QStringLiteral("Renal calculus"));
        addTreatment(kFollowupBina, QDate(2026, 1, 2), 30000, QStringLiteral("Gall stone"));

        // The follow-ups: number, date, patient, doctor, shift, operator, machine, follow-up
        // session or new, next visit.
        followup(1, QDate(2026, 1, 10), kFollowupAyesha, kAmna, 1, kFollowupZara, 0, 0,
                 QDate(2026, 1, 20));
        followup(2, QDate(2026, 1, 20), kFollowupAyesha, kAmna, 2, kFollowupAdnan, 1, 1,
                 QDate(2026, 2, 5));
        // Machine code 2 is a session not done. It shares 31 January with follow-up 6, so a report
        // for that one day has two rows.
        followup(3, kJan31, kFollowupAyesha, kBilal, 1, kFollowupZara, 2, 1, QDate(2026, 2, 10));
        // Numbered after 3 but dated before it, which shows that rows run by date: the expected
        // lists have 4 ahead of 3.
        followup(4, QDate(2026, 1, 25), kFollowupAyesha, kAmna, 1, kFollowupZara, 3, 1,
                 QDate(2026, 2, 1));
        // The only follow-up of session 1 and the only one before January. It appears in no list
        // of rows, yet still counts among Ayesha's sessions done.
        followup(5, QDate(2025, 12, 20), kFollowupAyesha, kAmna, 1, kFollowupZara, 0, 1,
                 QDate(2026, 1, 1), 1);
        followup(6, kJan31, kFollowupBina, kBilal, 2, kFollowupAdnan, 0, 1, QDate(2026, 2, 3));
        // The next visit falls on 31 January, the last day of the period, so the next-visit filter
        // must include its upper end.
        followup(7, QDate(2026, 1, 15), kFollowupChand, kAmna, 1, kFollowupZara, 2, 0, kJan31);

        // What a patient paid for his treatment counts in the period: receipts ("REC" of type 3)
        // and "Dr" journals of the type, as his balance counts them; another type never.
        addReceipt(kFollowupAyesha, QDate(2026, 1, 12), "REC", 3, 0, 1000);
        // Together with the 1000 above and the 50 of the journal below, this gives Ayesha 1550 for
        // January. For 31 January alone it is the whole sum, 500.
        addReceipt(kFollowupAyesha, kJan31, "REC", 3, 0, 500);
        // Paid before the period, so these 700 must show in no total.
        addReceipt(kFollowupAyesha, QDate(2025, 12, 28), "REC", 3, 0, 700);
        addReceipt(kFollowupAyesha, QDate(2026, 1, 12), "REC", 1, 0, 300);
        addReceipt(kFollowupAyesha, QDate(2026, 1, 12), "Dr", 3, 0, 50);
        addReceipt(kFollowupBina, kJan31, "REC", 3, 0, 200);
    }

    // The number serves as ID, voucher number, follow-up number and token alike. Machine and litho
    // are neighbouring ints that the compiler won't tell apart: machine is the code 0 to 3, litho
    // is 0 for a new session and 1 for a follow-up session. The package is 45000 whoever the
    // patient is.
    void followup(qint64 number, const QDate& date, qint64 patient, qint64 party, qint64 shift,
                  qint64 op, int machine, int litho, const QDate& next, qint64 session = 2) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientFollowupInfo (FollowupID, FollowupVNo, FollowupDate, "
                "SessionID, ShiftID, PatientID, PartyID, FollowupNo, TokenNo, Litho, Contrast, "
                "Remarks, Balance, NextDate, TimeIn, TimeOut, Machine, Operator, Pkg, TrDate, "
                "PkgO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'ok', 0, ?, ?, ?, ?, ?, 45000, ?, 0)"),
            {number, number, date, session, shift, patient, party, number, number, litho, next,
             QDateTime(date, QTime(9, 0)), QDateTime(date, QTime(9, 45)), machine, op,
             QDate(2026, 1, 2)});
    }
    frame::ReportWindow* open() {
        frame::ReportWindow* f = testsupport::openReport(treatments::FollowupReports());
        patientBox_ = testsupport::named<QLineEdit>(f, "txt_PatientID");
        partyBox_ = testsupport::named<QLineEdit>(f, "txt_PCode");
        operator_ = testsupport::named<ui::DataCombo>(f, "dbc_Operator");
        shift_ = testsupport::named<ui::DataCombo>(f, "dbc_Shift");
        group_ = testsupport::named<ui::DataCombo>(f, "dbc_GPanel");
        company_ = testsupport::named<ui::DataCombo>(f, "dbc_PanelCompany");
        machine_ = testsupport::named<QComboBox>(f, "Cbo_Machine");
        type_ = testsupport::named<QComboBox>(f, "Cbo_New");
        next_ = testsupport::named<QCheckBox>(f, "Chk_Next");
        return f;
    }
    // Every filter back to none, the period From to To, the style chosen.
    void reset(frame::ReportWindow* f, Style style, const QDate& from = kJan1,
               const QDate& to = kJan31) {
        f->Cbo_Style->setCurrentIndex(style);
        // Emptied by keystrokes, as a user would do it, so the window sees an edit and can drop
        // the row chosen by the old number or code.
        for (QLineEdit* box : {patientBox_, partyBox_}) {
            box->setFocus();
            testsupport::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            testsupport::keyClick(box, Qt::Key_Delete);
        }
        for (ui::DataCombo* combo : {operator_, shift_, company_, group_})
            combo->clearChoice();
        machine_->setCurrentIndex(0);
        type_->setCurrentIndex(0);
        next_->setChecked(false);
        // The dates are set after everything else, so the period passed in is the one that stands,
        // whatever the style or a filter did before.
        f->dtp_From->setDate(from);
        f->dtp_To->setDate(to);
    }
    // Nothing is cleared first: the box must be blank already, from a new window or from reset().
    static void typeKeys(QLineEdit* box, const QString& text) {
        box->setFocus();
        testsupport::keyClicks(box, text);
    }
    // The statement is built anew on each call, so the rows follow the boxes as they stand now.
    // The returned set is on its first row.
    db::RecordSet run(const frame::ReportWindow* f) {
        const auto s = f->BuildStatement();
        return conn().query(s.sql, s.params);
    }
    // The rows' follow-up numbers (Styles A and B).
    QList<qint64> numbers(const frame::ReportWindow* f) {
        // The order of the rows is kept, so comparing the lists also checks the sorting.
        QList<qint64> out;
        for (db::RecordSet rs = run(f); !rs.eof(); rs.moveNext())
            out << rs.integer(QStringLiteral("FollowupVNo"));
        return out;
    }
    // Style C: "id - name = count" per row.
    QStringList counts(const frame::ReportWindow* f) {
        QStringList out;
        // The PatientName column of this style already holds number and name, as in "10 - Ayesha
        // Khan"; only the count is added here.
        for (db::RecordSet rs = run(f); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("PatientName")) + QStringLiteral(" = ") +
                       QString::number(rs.integer(QStringLiteral("Counter")));
        return out;
    }
    QLineEdit* patientBox_ = nullptr;
    QLineEdit* partyBox_ = nullptr;
    ui::DataCombo* operator_ = nullptr;
    ui::DataCombo* shift_ = nullptr;
    ui::DataCombo* group_ = nullptr;
    ui::DataCombo* company_ = nullptr;
    QComboBox* machine_ = nullptr;
    QComboBox* type_ = nullptr;
    QCheckBox* next_ = nullptr;
};

TEST_F(FollowupReportsTest, FirstActivationAndTheStylesPeriod) {
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), " Patient Wise Followups Report");
    EXPECT_EQ(f->lbl_Caption->text(), "Patient Wise Followups Report");
    // Style A opens on a single day, both ends 31 January.
    EXPECT_EQ(f->fromDate(), kJan31);
    EXPECT_EQ(f->toDate(), kJan31);
    EXPECT_EQ(f->Cbo_Style->currentText(), "Style A");
    EXPECT_EQ(QApplication::focusWidget(), patientBox_);
    EXPECT_EQ(type_->currentText(), "ALL");
    EXPECT_TRUE(machine_->currentText().isEmpty());
    EXPECT_FALSE(operator_->hasChoice());
    EXPECT_EQ(operator_->count(), 2); // the technicians
    EXPECT_EQ(next_->text(), "Next Visit Date");

    // The user's choice of a style starts the period again.
    for (const auto& [style, from] :
         {std::pair{B, kJan1}, std::pair{A, kJan31}, std::pair{C, kJan1}}) {
        // Dates that no style starts with, so a period left unchanged would be noticed.
        f->dtp_From->setDate(QDate(2026, 1, 15));
        f->dtp_To->setDate(QDate(2026, 1, 20));
        f->Cbo_Style->setCurrentIndex(style);
        // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the test
        // sends it itself. Styles B and C then start on 1 January, Style A on the 31st.
        emit f->Cbo_Style->activated(style);
        EXPECT_EQ(f->fromDate(), from) << style;
        EXPECT_EQ(f->toDate(), kJan31) << style;
    }

    // A typed number or code chooses its row.
    typeKeys(patientBox_, QStringLiteral("11"));
    EXPECT_EQ(f->chosenKey("dbc_Patient"), std::optional<qint64>(kFollowupBina));
    typeKeys(partyBox_, QStringLiteral("120008"));
    // The key is the PartyID, 8, not the code that was typed.
    EXPECT_EQ(f->chosenKey("dbc_Party"), std::optional<qint64>(kBilal));

    // A panel group narrows the companies.
    choose(group_, QStringLiteral("Indoor Panel"));
    QStringList companies;
    for (int i = 0; i < company_->count(); ++i)
        companies << company_->itemText(i);
    EXPECT_EQ(companies, QStringList({"Alpha Mills"}));
    delete f;
}

// The detail: the patient's sessions done and not done over every date and whatever the
// filters, his treatment receipts of the period, the machine as text, the latest treatment
// voucher's diagnosis, one row per follow-up.
TEST_F(FollowupReportsTest, TheDetailsFiguresPerPatient) {
    auto* f = open();
    reset(f, A, kJan31, kJan31);
    db::RecordSet rs = run(f);
    // Follow-ups 3 and 6, the two of 31 January. The checks below read both rows, so the test
    // stops here if they aren't there.
    ASSERT_EQ(rs.recordCount(), 2);
    QStringList columns;
    for (int i = 0; i < rs.fieldCount(); ++i)
        columns << rs.fieldName(i).toLower();
    // Names and order of the columns are both fixed here. Case is ignored, since a database may
    // fold unquoted names.
    EXPECT_EQ(columns.join(QLatin1Char(',')),
              QStringLiteral("FollowupID,FollowupVNo,FollowupDate,PatientID,PatientName,DoneLitho,"
                             "Gender,NICNo,PhoneNo,"
                             "Address,TrDate,Diagnosis,PkgO,Pkg,Recp,FollowupNo,Litho,Contrast,"
                             "NextDate,Remarks,Balance,"
                             "Timein,TimeOut,Machine,Operator")
                  .toLower());
    EXPECT_EQ(rs.integer(QStringLiteral("FollowupVNo")), 3);
    // The machine code decides: 0 and 1 count as done, 2 and 3 don't. Follow-up 1 counts although
    // its Litho is 0.
    EXPECT_EQ(rs.integer(QStringLiteral("DoneLitho")),
              3); // 1, 2 and last year's 5; 4 was a discharge
    // In this statement PhoneNo carries the number of sessions not done: follow-up 3 for Ayesha,
    // none for Bina.
    EXPECT_EQ(rs.integer(QStringLiteral("PhoneNo")), 1);
    // Only the receipt of 31 January; the 1000 and the journal's 50 are of the 12th.
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Recp")).toDouble(), 500);
    EXPECT_EQ(rs.text(QStringLiteral("Machine")), QStringLiteral("L.N.D"));
    EXPECT_EQ(rs.text(QStringLiteral("Operator")), QStringLiteral("Zara Tech"));
    EXPECT_EQ(rs.text(QStringLiteral("Diagnosis")), QStringLiteral("Renal calculus"));
    rs.moveNext();
    EXPECT_EQ(rs.integer(QStringLiteral("FollowupVNo")), 6);
    EXPECT_EQ(rs.integer(QStringLiteral("DoneLitho")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("PhoneNo")), 0);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Recp")).toDouble(), 200);

    // The machine codes as text.
    reset(f, A);
    patientBox_->setFocus();
    typeKeys(patientBox_, QString::number(kFollowupAyesha));
    QStringList machines;
    for (rs = run(f); !rs.eof(); rs.moveNext())
        machines << QString::number(rs.integer(QStringLiteral("FollowupVNo"))) +
                        QStringLiteral(":") + rs.text(QStringLiteral("Machine"));
    // Codes 0, 1, 2 and 3 read "01", " 02" with a leading space, "L.N.D" and "Discharged".
    EXPECT_EQ(machines, QStringList({"1:01", "2: 02", "4:Discharged", "3:L.N.D"}));
    // The chosen patient's payments of the period on each of his rows, the journal's among them.
    EXPECT_DOUBLE_EQ(run(f).value(QStringLiteral("Recp")).toDouble(), 1550);

    // By the next visit date, the receipts still those of From to To.
    reset(f, A, QDate(2026, 1, 20), kJan31);
    next_->setChecked(true);
    // Follow-up 1 is dated 10 January, outside the period, but its next visit is on the 20th; 7 is
    // due on the 31st. Follow-up 4, due on 1 February, just misses.
    EXPECT_EQ(numbers(f), (QList<qint64>{1, 7}));
    rs = run(f);
    // Follow-up 1 is Ayesha's, and from the 20th to the 31st she paid only the 500.
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Recp")).toDouble(), 500);
    delete f;
}

// Each filter narrows the rows of each style: Style A applies them all; Styles B and C leave the
// type and the machine aside (Style B needs a patient).
TEST_F(FollowupReportsTest, EachFilterNarrowsEachStyle) {
    auto* f = open();
    using Set = std::function<void()>;
    // The summary is what Style C counts under the same filter. For the machine, code 2 leaves 7
    // and 3 in the detail, while Style B still lists all four of Ayesha's and Style C still counts
    // 4, 1 and 1. Type index 1 keeps Litho 0 (1 and 7), index 2 keeps Litho 1.
    const struct {
        const char* name;
        Set set;
        QList<qint64> detail;
        QList<qint64> ofAyesha; // Style B, with Ayesha chosen besides
        QStringList summary;
    } cases[] = {
        {"nothing",
         [] {},
         {1, 7, 2, 4, 3, 6},
         {1, 2, 4, 3},
         {"10 - Ayesha Khan = 4", "11 - Bina Shah = 1", "12 - Chand Bibi = 1"}},
        {"party by its code",
         [this] { typeKeys(partyBox_, QStringLiteral("120008")); },
         {3, 6},
         {3},
         {"10 - Ayesha Khan = 1", "11 - Bina Shah = 1"}},
        {"operator",
         [this] { operator_->setBoundText(QString::number(kFollowupAdnan)); },
         {2, 6},
         {2},
         {"10 - Ayesha Khan = 1", "11 - Bina Shah = 1"}},
        {"shift",
         [this] { choose(shift_, QStringLiteral("Morning")); },
         {1, 7, 4, 3},
         {1, 4, 3},
         {"10 - Ayesha Khan = 3", "12 - Chand Bibi = 1"}},
        {"new sessions",
         [this] { type_->setCurrentIndex(1); },
         {1, 7},
         {1, 2, 4, 3},
         {"10 - Ayesha Khan = 4", "11 - Bina Shah = 1", "12 - Chand Bibi = 1"}},
        {"follow-up sessions",
         [this] { type_->setCurrentIndex(2); },
         {2, 4, 3, 6},
         {1, 2, 4, 3},
         {"10 - Ayesha Khan = 4", "11 - Bina Shah = 1", "12 - Chand Bibi = 1"}},
        {"machine",
         [this] { machine_->setCurrentText(QStringLiteral("LITHO NOT DONE")); },
         {7, 3},
         {1, 2, 4, 3},
         {"10 - Ayesha Khan = 4", "11 - Bina Shah = 1", "12 - Chand Bibi = 1"}},
        {"panel group",
         [this] { choose(group_, QStringLiteral("Indoor Panel")); },
         {1, 2, 4, 3},
         {1, 2, 4, 3},
         {"10 - Ayesha Khan = 4"}},
        {"panel company",
         [this] {
             // The group goes first because it decides which companies are listed; Beta Bank must
             // be in the list before its ID can be bound.
             choose(group_, QStringLiteral("Private (Hospital Rate)"));
             company_->setBoundText(QString::number(kBeta));
         },
         {6},
         {},
         {"11 - Bina Shah = 1"}},
    };
    for (const auto& c : cases) {
        // One window serves all cases, so without this a filter would carry over into the next
        // one.
        reset(f, A);
        c.set();
        EXPECT_EQ(numbers(f), c.detail) << c.name;
        // Style C is counted before a patient is typed, since the patient would narrow its rows as
        // well. The other filters stay as the case set them.
        f->Cbo_Style->setCurrentIndex(C);
        EXPECT_EQ(counts(f), c.summary) << c.name;
        f->Cbo_Style->setCurrentIndex(B);
        typeKeys(patientBox_, QString::number(kFollowupAyesha));
        EXPECT_EQ(numbers(f), c.ofAyesha) << c.name;
        // The patient narrows Style A too.
        f->Cbo_Style->setCurrentIndex(A);
        for (db::RecordSet rs = run(f); !rs.eof(); rs.moveNext())
            EXPECT_EQ(rs.integer(QStringLiteral("PatientID")), kFollowupAyesha) << c.name;
    }
    // Style B: the patient's latest treatment voucher with each follow-up.
    reset(f, B);
    typeKeys(patientBox_, QString::number(kFollowupAyesha));
    db::RecordSet rs = run(f);
    EXPECT_EQ(rs.text(QStringLiteral("Diagnosis")), QStringLiteral("Renal calculus"));
    // The second voucher's package, not the 20000 of the first.
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("TotalPackage")).toDouble(), 45000);
    delete f;
}

TEST_F(FollowupReportsTest, TheCriteriaTextNamesOnlyWhatTheStyleApplies) {
    auto* f = open();
    using Set = std::function<void()>;
    // Each period ends on 31 January, so a start on the same day gives the "Dated:" form and any
    // other the "From: ... To" form. Parts are joined by a comma and a space, and the "From:" form
    // brings a space of its own, hence the two spaces before it.
    const struct {
        const char* name;
        Style style;
        QDate from;
        Set set;
        QString text;
    } cases[] = {
        {"one day", A, kJan31, [] {}, "Dated: 31-Jan-2026"},
        {"patient, doctor and a period", A, kJan1,
         [this] {
             typeKeys(patientBox_, QString::number(kFollowupAyesha));
             typeKeys(partyBox_, QStringLiteral("120008"));
         },
         "Pt.ID - Name: 10 - Ayesha Khan, Doctor: Dr. Bilal Ahmed,  From: 01-Jan-2026 To "
         "31-Jan-2026"},
        {"every other filter", A, kJan31,
         [this] {
             // No follow-up meets all of these filters together, which doesn't matter: only the
             // text is checked and no statement runs. The panel shows as its company, without the
             // group.
             operator_->setBoundText(QString::number(kFollowupZara));
             machine_->setCurrentText(QStringLiteral("LITHO NOT DONE"));
             type_->setCurrentIndex(1);
             choose(shift_, QStringLiteral("Evening"));
             choose(group_, QStringLiteral("Private (Hospital Rate)"));
             company_->setBoundText(QString::number(kBeta));
         },
         "Operator: Zara Tech, LITHO NOT DONE, Type: New Patients, Shift: Evening, Panel: Beta "
         "Bank, Dated: 31-Jan-2026"},
        {"style B leaves the machine and type out", B, kJan31,
         [this] {
             typeKeys(patientBox_, QString::number(kFollowupAyesha));
             // In a list that can't be edited, setCurrentText() does nothing if no entry matches,
             // so this must be spelled exactly as the entry is.
             machine_->setCurrentText(QStringLiteral("Machine 2"));
             type_->setCurrentIndex(2);
         },
         "Pt.ID - Name: 10 - Ayesha Khan, Dated: 31-Jan-2026"},
        {"style C too", C, kJan31,
         [this] { machine_->setCurrentText(QStringLiteral("Machine 2")); }, "Dated: 31-Jan-2026"},
    };
    for (const auto& c : cases) {
        reset(f, c.style, c.from, kJan31);
        c.set();
        EXPECT_EQ(f->CriteriaText(), c.text) << c.name;
    }
    delete f;
}

// Style B without a patient runs nothing; every style prints through its layout, an empty
// result as an empty report.
TEST_F(FollowupReportsTest, ShowAndThePrintouts) {
    auto* f = open();
    reset(f, B);
    QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
    // Exactly one message, and no report rendered behind it.
    EXPECT_EQ(messages().texts(),
              QStringList{"Please Select a valid Patient to view its ledger..."});
    EXPECT_TRUE(f->CRViewer->rendered().text().isEmpty());
    // A refused run must leave the button ready for another try.
    EXPECT_TRUE(f->cmd_Show->isEnabled());

    // January's figures again: six follow-ups, Ayesha's payments of 1000 + 500 + 50, and a summary
    // of 4 + 1 + 1 = 6 over three patients.
    const struct {
        Style style;
        const char* layout;
        QStringList shown;
    } cases[] = {
        {A,
         "rpt_FollowupDetail",
         {"Patients Followups Detail Report", "Ayesha Khan", "L.N.D", "Discharged", "Zara Tech",
          "Adnan Tech", "1,550.00", "Follow-ups: 6"}},
        {B,
         "rpt_FollowupByPatient",
         {"Patient Wise Followups Report", "Pt.ID - Name: 10 - Ayesha Khan", "Renal calculus",
          "45,000.00"}},
        {C,
         "rpt_FollowupSummary",
         {"Patients Followups Summary Report", "10 - Ayesha Khan 4", "11 - Bina Shah 1",
          "Total (3 patients) 6"}},
    };
    for (const auto& c : cases) {
        reset(f, c.style);
        // Without a patient Style B would be refused, as above, and there would be no page to
        // read.
        if (c.style == B)
            typeKeys(patientBox_, QString::number(kFollowupAyesha));
        // Drops the refusal of the first click, which would otherwise fail the check for no
        // messages.
        messages().clear();
        QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
        EXPECT_EQ(f->CRViewer->ReportSource().layoutName(), QLatin1String(c.layout));
        const QString text = testsupport::shownPdfText(f->CRViewer);
        for (const QString& part : c.shown + QStringList{"City Hospital", "Main Road, Kavrel"})
            EXPECT_TRUE(text.contains(part)) << c.layout << ": " << part.toStdString() << "\n"
                                             << text.toStdString();
    }
    // Nothing found: an empty report, no message.
    reset(f, A, QDate(2026, 1, 30), QDate(2026, 1, 30));
    // No follow-up is dated 30 January. The report is still rendered, with a count of 0.
    QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_TRUE(testsupport::shownPdfText(f->CRViewer).contains(QStringLiteral("Follow-ups: 0")));
    delete f;
}

} // namespace
