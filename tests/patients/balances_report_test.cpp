// The patients' current balances: the three patient views over a small fixture of receipts,
// journals, a discharge bill, treatments and voucher lines, and the report window's two queries,
// filters, criteria text and printout.
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReportDriving.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "patients/frm_rpt_PatientSummryReport.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

constexpr qint64 kAlpha = 10; // panel group 2
constexpr qint64 kBeta = 11;  // panel group 1, no patients
constexpr qint64 kOld = 12;   // group 2, discontinued

// Patients: Zafar has no panel company and only OPD receipts; Bina is on Alpha with every kind
// of document; Chand's documents cancel out; Dawood has none; Erum has a treatment only.
enum : qint64 { kZafar = 2, kBina = 3, kChand = 4, kDawood = 5, kErum = 6 };

// The rows of the window's statement: id, name, opening, the patient's debit and credit.
struct Row {
    qint64 id;
    QString name;
    double opening, debit, credit;
    bool operator==(const Row& o) const {
        return id == o.id && name == o.name && opening == o.opening && debit == o.debit &&
               credit == o.credit;
    }
};

void PrintTo(const QList<Row>& rows, std::ostream* os) {
    for (const auto& r : rows)
        *os << "(" << r.id << " " << r.name.toStdString() << " " << r.opening << " " << r.debit
            << " " << r.credit << ") ";
}

class BalancesReportTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        testsupport::addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1),
                                QDate(2025, 12, 31), false, 1);
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 1, 31), .sessionId = 2});
        conn().execute(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Discontinue) "
                           "VALUES ('Main Wing', 0)"));
        conn().execute(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, "
                "Discontinue, GID) VALUES (?, 10, 'Alpha Mills', 0, 2), (?, 11, 'Beta Bank', 0, "
                "1), "
                "(?, 12, 'Old Works', 1, 2)"),
            {kAlpha, kBeta, kOld});
        addPatient(kZafar, "Zafar", 0);
        addPatient(kBina, "Bina", kAlpha);
        addPatient(kChand, "Chand", kAlpha);
        addPatient(kDawood, "Dawood", kAlpha);
        addPatient(kErum, "Erum", kAlpha);

        // Zafar: an unpaid income receipt and an expense, both OPD.
        addReceipt(kZafar, "REC", 0, 0, 500);
        addReceipt(kZafar, "EXP", 0, 0, 100);
        // Bina: a paid receipt and an unpaid debit journal (OPD), a paid credit journal (in door),
        // a discharge bill, a treatment and a debit voucher line.
        addReceipt(kBina, "REC", 1, 0, 300);
        addReceipt(kBina, "Dr", 0, 0, 200);
        addReceipt(kBina, "Cr", 1, 1, 50);
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, DischargeDate, PatientID, Type, "
                "TotalCharges, TotalAmount) VALUES (1, ?, ?, 'DISCHARGE', 1100, 1000), "
                "(2, ?, ?, 'ADMIT', 0, 700)"),
            {QDate(2026, 1, 9), kBina, QDate(2026, 1, 2), kBina});
        addTreatment(kBina, 400);
        const qint64 voucher = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (?, 'JV-1', 2)"),
            {QDate(2026, 1, 10)}, QStringLiteral("VoucherID"));
        conn().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, PatientID) "
                "VALUES (?, 100000, 250, 'Dr', ?), (?, 200000, 250, 'Cr', ?)"),
            {voucher, kBina, voucher, kBina});
        // A line without a patient (patient 1) and a receipt of patient 1 count for nobody.
        conn().execute(
            QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                           "VALUES (?, 100000, 90, 'Dr')"),
            {voucher});
        addReceipt(1, "REC", 0, 0, 80);
        // Chand: an unpaid receipt and an expense of the same amount, OPD.
        addReceipt(kChand, "REC", 0, 0, 200);
        addReceipt(kChand, "EXP", 0, 0, 200);
        // Erum: a treatment only.
        addTreatment(kErum, 400);
    }

    void addPatient(qint64 id, const char* name, qint64 panel) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type, PanelCompanyID) "
                "VALUES (?, ?, 0, ?)"),
            {id, QString::fromLatin1(name), panel});
    }
    void addReceipt(qint64 patient, const char* kind, int paid, int opd, double amount) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
                "Amount, TotalAmount, Paid, Type, OPD) VALUES (?, ?, 2, ?, ?, ?, ?, ?, ?)"),
            {QDate(2026, 1, 5), ++receiptNo_, patient, amount, amount, paid,
             QString::fromLatin1(kind), opd});
    }
    void addTreatment(qint64 patient, double amount) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, TreatmentDate, SessionID, "
                "PatientID, TotalPackage) VALUES (?, ?, 2, ?, ?)"),
            {++treatmentNo_, QDate(2026, 1, 6), patient, amount});
    }

    QList<Row> rows(const frame::ReportWindow* f) {
        const auto s = f->BuildStatement();
        db::RecordSet rs = conn().query(s.sql, s.params);
        QList<Row> out;
        for (; !rs.eof(); rs.moveNext())
            out << Row{rs.value(0).toLongLong(), rs.value(1).toString(), rs.value(2).toDouble(),
                       rs.value(3).toDouble(), rs.value(4).toDouble()};
        return out;
    }
    static void choose(ui::DataCombo* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }
    // Chooses `text`, or no entry when `on` is false.
    static void chooseIf(ui::DataCombo* combo, bool on, const QString& text) {
        if (on)
            choose(combo, text);
        else
            combo->clearChoice();
    }

    // The window as the menu opens it, with its own filters at hand.
    frame::ReportWindow* open() {
        frame::ReportWindow* f = testsupport::openReport(patients::PatientBalancesReport());
        opd_ = testsupport::named<QComboBox>(f, "Cbo_OPD");
        group_ = testsupport::named<ui::DataCombo>(f, "dbc_GPanel");
        company_ = testsupport::named<ui::DataCombo>(f, "dbc_PanelCompany");
        byTitle_ = testsupport::named<QCheckBox>(f, "Chk_OrderBy");
        return f;
    }

    int receiptNo_ = 0;
    int treatmentNo_ = 0;
    QComboBox* opd_ = nullptr;
    ui::DataCombo* group_ = nullptr;
    ui::DataCombo* company_ = nullptr;
    QCheckBox* byTitle_ = nullptr;
};

TEST_F(BalancesReportTest, TheBalanceViewIsTheClosingOfEachPatientsHospitalLedger) {
    struct Expected {
        qint64 id;
        double debit, credit;
    };
    // Receipts: the patient's debit is the amount of a paid one or an expense, his credit that of
    // an income receipt or a paid one; journals: debit for "Cr" or paid, credit for "Dr" or
    // paid; bills and treatments are debits, his voucher lines on their own side (the journal's
    // two lines that name her cancel out).
    const QList<Expected> expected = {{kZafar, 100, 500},
                                      {kBina, 300 + 50 + 1000 + 400 + 250, 300 + 200 + 50 + 250},
                                      {kChand, 200, 200},
                                      {kDawood, 0, 0},
                                      {kErum, 400, 0}};
    const db::RecordSet rs =
        conn().query(QStringLiteral("SELECT PatientID, PanelCompanyName, Opening, TotalDebit, "
                                    "TotalCredit, Ending FROM vw_PatientCurrentBalance "
                                    "ORDER BY PatientID"));
    ASSERT_EQ(rs.recordCount(), expected.size()); // one row per patient, patient 1 left out
    for (int i = 0; i < expected.size(); ++i) {
        db::RecordSet row = rs;
        row.moveTo(i);
        const Expected& e = expected[i];
        EXPECT_EQ(row.value(0).toLongLong(), e.id);
        EXPECT_EQ(row.value(2).toDouble(), 0) << e.id;
        EXPECT_EQ(row.value(3).toDouble(), e.debit) << e.id;
        EXPECT_EQ(row.value(4).toDouble(), e.credit) << e.id;
        EXPECT_EQ(row.value(5).toDouble(), e.debit - e.credit) << e.id;
        EXPECT_EQ(row.value(1).toString(), e.id == kZafar ? "." : "Alpha Mills") << e.id;
    }

    // The documents' view carries the hospital's sides and the OPD code; the patients' view every
    // patient with his company, none for patient 1.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM vw_ReceiptsInfo WHERE PatientID = 1"))
            .toInt(),
        0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vw_PatientsInfo")).toInt(), 5);
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral(
                                "SELECT PanelCompanyName FROM vw_PatientsInfo WHERE PatientID = ?"),
                            {kZafar})
                    .isNull());
    const db::RecordSet bina =
        conn().query(QStringLiteral("SELECT OPD, SUM(Debit), SUM(Credit) FROM vw_ReceiptsInfo "
                                    "WHERE PatientID = ? GROUP BY OPD "
                                    "ORDER BY OPD"),
                     {kBina});
    ASSERT_EQ(bina.recordCount(), 2);
    EXPECT_EQ(bina.value(1).toDouble(), 500); // REC paid 300 + "Dr" 200
    EXPECT_EQ(bina.value(2).toDouble(), 300);
    db::RecordSet indoor = bina;
    indoor.moveTo(1);
    EXPECT_EQ(indoor.value(1).toDouble(), 50); // the paid "Cr" journal on both sides
    EXPECT_EQ(indoor.value(2).toDouble(), 50);
}

TEST_F(BalancesReportTest, FirstActivationFillsTheFiltersAndListsTheActiveCompanies) {
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), " Patients Current Balances Report");
    EXPECT_EQ(f->lbl_Caption->text(), "Patients Current Balances Report");
    EXPECT_EQ(opd_->count(), 3);
    EXPECT_EQ(opd_->currentText(), "ALL");
    EXPECT_EQ(f->dbc_Session->currentText(), "2026");
    EXPECT_FALSE(f->dbc_BusinessUnit->hasChoice());
    EXPECT_EQ(f->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(f->toDate(), QDate(2026, 1, 31));
    EXPECT_TRUE(f->cmd_Show->isDefault());
    EXPECT_EQ(byTitle_->text(), "ORDER BY TITLE");
    QHash<QString, QString> captions;
    for (const QLabel* label : f->findChildren<QLabel*>())
        if (label->buddy())
            captions.insert(label->buddy()->objectName(), label->text());
    EXPECT_EQ(captions.value("Cbo_OPD"), "OPD :");
    EXPECT_EQ(captions.value("dbc_Session"), "Session :");
    EXPECT_EQ(captions.value("dbc_BusinessUnit"), "B-Unit :");
    EXPECT_EQ(captions.value("dbc_GPanel"), "Panel :");
    EXPECT_EQ(captions.value("dtp_From"), "From :");
    EXPECT_EQ(captions.value("dtp_To"), "To :");

    QStringList groups;
    for (int i = 0; i < group_->count(); ++i)
        groups << group_->itemText(i);
    EXPECT_EQ(groups, QStringList({"Private (Hospital Rate)", "Indoor Panel"}));
    EXPECT_FALSE(group_->hasChoice());
    const auto companies = [this] {
        QStringList out;
        for (int i = 0; i < company_->count(); ++i)
            out << company_->itemText(i);
        return out;
    };
    EXPECT_EQ(companies(), QStringList({"Alpha Mills", "Beta Bank"}));

    // The search before any group picks any active company.
    QStringList offered;
    {
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int row = 0; row < list.visibleRows(); ++row)
                offered << list.fieldValue(row, QStringLiteral("PanelCompanyName")).toString();
            list.chooseRow(offered.indexOf(QStringLiteral("Beta Bank")));
            return int(QDialog::Accepted);
        });
        company_->setFocus();
        testsupport::keyClick(company_, Qt::Key_F1);
    }
    EXPECT_EQ(offered, QStringList({"Alpha Mills", "Beta Bank"}));
    EXPECT_EQ(company_->boundId(), kBeta);

    // What the clerk typed in the box is the list's search: it opens on Alpha Mills alone.
    company_->clearChoice();
    testsupport::keyClicks(company_, QStringLiteral("alp"));
    QString searched;
    offered.clear();
    {
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            searched = list.searchBox()->text();
            for (int row = 0; row < list.visibleRows(); ++row)
                offered << list.fieldValue(row, QStringLiteral("PanelCompanyName")).toString();
            list.chooseRow(0);
            return int(QDialog::Accepted);
        });
        testsupport::keyClick(company_, Qt::Key_F1);
    }
    EXPECT_EQ(searched, QStringLiteral("alp"));
    EXPECT_EQ(offered, QStringList({"Alpha Mills"}));
    EXPECT_EQ(company_->boundId(), kAlpha);

    // A group chosen clears the company and offers only its active companies.
    choose(group_, QStringLiteral("Indoor Panel"));
    EXPECT_FALSE(company_->hasChoice());
    EXPECT_EQ(companies(), QStringList({"Alpha Mills"}));
    group_->clearChoice();
    EXPECT_EQ(companies(), QStringList({"Alpha Mills"}));
    delete f;
}

TEST_F(BalancesReportTest, TheQueriesListTheNonZeroPatientsOfTheChosenKindAndPanel) {
    auto* f = open();
    const Row zafar{kZafar, "Zafar * .", 0, 100, 500};
    const Row bina{kBina, "Bina * Alpha Mills", 0, 2000, 800};
    const Row erum{kErum, "Erum * Alpha Mills", 0, 400, 0};
    // OPD: only the OPD documents, opening 0; Chand's equal sides leave him out.
    const Row binaOpd{kBina, "Bina * Alpha Mills", 0, 300, 500};
    struct Case {
        const char* kind;
        const char* group; // nullptr: none
        qint64 company;    // 0: none
        bool byTitle;
        QList<Row> expected;
    };
    const QList<Case> cases = {
        {"ALL", nullptr, 0, false, {zafar, bina, erum}},
        {"In Door", nullptr, 0, false, {zafar, bina, erum}},
        {"ALL", nullptr, 0, true, {bina, erum, zafar}},
        {"OPD", nullptr, 0, false, {zafar, binaOpd}},
        {"OPD", nullptr, 0, true, {binaOpd, zafar}},
        {"ALL", nullptr, kAlpha, false, {bina, erum}},
        {"OPD", nullptr, kAlpha, false, {binaOpd}},
        {"ALL", nullptr, kBeta, false, {}},
        // From here on the company list is a group's.
        {"ALL", "Indoor Panel", 0, false, {bina, erum}},
        {"OPD", "Indoor Panel", 0, false, {binaOpd}},
        // No panel company is the delivered company 0 of the hospital-rate group.
        {"ALL", "Private (Hospital Rate)", 0, false, {zafar}},
        // A company of another group cannot be chosen beside the group.
        {"ALL", "Private (Hospital Rate)", kAlpha, false, {zafar}},
    };
    for (const Case& c : cases) {
        opd_->setCurrentText(QString::fromLatin1(c.kind));
        if (c.group)
            choose(group_, QString::fromLatin1(c.group));
        else
            group_->clearChoice();
        company_->setBoundText(c.company ? QString::number(c.company) : QString());
        byTitle_->setChecked(c.byTitle);
        EXPECT_EQ(rows(f), c.expected)
            << c.kind << " " << (c.group ? c.group : "") << " " << c.company;
    }

    // The session, unit and dates never change the statement.
    company_->clearChoice();
    const auto before = f->BuildStatement();
    choose(f->dbc_Session, QStringLiteral("2025"));
    choose(f->dbc_BusinessUnit, QStringLiteral("Main Wing"));
    f->dtp_From->setDate(QDate(2026, 1, 20));
    EXPECT_EQ(f->BuildStatement(), before);
    delete f;
}

TEST_F(BalancesReportTest, TheCriteriaTextNamesSessionUnitAndCompanyBeforeThePeriod) {
    auto* f = open();
    struct Case {
        bool session, unit, company;
        QDate from, to;
        QString text;
    };
    const QDate jan1(2026, 1, 1), jan31(2026, 1, 31);
    const QList<Case> cases = {
        {false, false, false, jan1, jan31, " From: 01-Jan-2026 To 31-Jan-2026"},
        {false, false, false, jan31, jan31, "Dated: 31-Jan-2026"},
        {true, false, false, jan1, jan31, "Session: 2026,  From: 01-Jan-2026 To 31-Jan-2026"},
        {false, true, true, jan31, jan31,
         "BS.Unit: Main Wing, Panel: Alpha Mills, Dated: 31-Jan-2026"},
        {true, true, true, jan1, jan31,
         "Session: 2026, BS.Unit: Main Wing, Panel: Alpha Mills,  From: 01-Jan-2026 To "
         "31-Jan-2026"},
    };
    for (const Case& c : cases) {
        chooseIf(f->dbc_Session, c.session, QStringLiteral("2026"));
        chooseIf(f->dbc_BusinessUnit, c.unit, QStringLiteral("Main Wing"));
        company_->setBoundText(c.company ? QString::number(kAlpha) : QString());
        f->dtp_From->setDate(c.from);
        f->dtp_To->setDate(c.to);
        EXPECT_EQ(f->CriteriaText(), c.text);
    }
    delete f;
}

TEST_F(BalancesReportTest, ShowPrintsEitherQueryThroughTheBalancesListAndRefusesAnEmptyOne) {
    auto* f = open();
    f->dbc_Session->clearChoice();
    for (const char* kind : {"ALL", "OPD"}) {
        opd_->setCurrentText(QString::fromLatin1(kind));
        QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        const QString text = f->CRViewer->rendered().text();
        for (const char* shown : {"City Hospital", "Patients Current Balances Report",
                                  " From: 01-Jan-2026 To 31-Jan-2026", "Bina * Alpha Mills",
                                  "Zafar * .", "Main Road, Kavrel"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << kind << ": " << shown << "\n"
                                                                   << text.toStdString();
        EXPECT_FALSE(text.contains("Chand")) << kind;
        // The patient's debit and credit, in whole numbers.
        if (QLatin1String(kind) == QLatin1String("ALL")) {
            EXPECT_TRUE(text.contains("2,000")) << text.toStdString();
            EXPECT_TRUE(text.contains("Erum * Alpha Mills"));
        } else {
            EXPECT_FALSE(text.contains("Erum"));
        }
    }
    const QString shown = f->CRViewer->rendered().text();

    // Nothing found: the message, and the viewer keeps the report it showed.
    company_->setBoundText(QString::number(kBeta));
    QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), "No Data Found To Preview Report....");
    EXPECT_EQ(messages().messages().last().title, "Preview Report");
    EXPECT_EQ(f->CRViewer->rendered().text(), shown);
    EXPECT_TRUE(f->cmd_Show->isEnabled());
    delete f;
}

// Both lists read the patients vw_PatientsUnsettled names alone: every patient whose balance is
// not 0 is among them, and the balances are those of every kind of row that counts or not.
// Patient 0 is a patient like any other, his lines counted; a line of no patient (1), of none at
// all or of a voucher that is not there counts for nobody; an unpaid receipt whose Paid is empty
// moves the balance as an unpaid one; a credit line that names a patient is his payment.
TEST_F(BalancesReportTest, TheListReadsTheUnsettledPatientsAloneAndMissesNone) {
    constexpr qint64 kZero = 0, kFaiz = 7, kGul = 8;
    addPatient(kZero, "Zero", 0);
    addPatient(kFaiz, "Faiz", 0);
    addPatient(kGul, "Gul", 0);
    // Faiz: paid documents only, of every kind, a receipt of a kind the balance leaves out, and a
    // payment by a voucher line.
    addReceipt(kFaiz, "REC", 1, 0, 120);
    addReceipt(kFaiz, "EXP", 1, 0, 30);
    addReceipt(kFaiz, "Cr", 1, 1, 45);
    addReceipt(kFaiz, "Dr", 1, 1, 15);
    addReceipt(kFaiz, "ADV", 1, 0, 500);
    // Gul: an income receipt whose Paid is empty.
    addReceipt(kGul, "REC", 1, 0, 60);
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET Paid = NULL WHERE PatientID = ?"),
                   {kGul});
    const qint64 voucher = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (?, 'JV-2', 2)"),
        {QDate(2026, 1, 11)}, QStringLiteral("VoucherID"));
    conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                  "DrOrCr, PatientID) VALUES (?, 100000, 70, 'Dr', ?), (?, "
                                  "100000, 35, 'Dr', NULL), (?, 100000, 25, 'Dr', 1), (?, 100000, "
                                  "40, 'Dr', ?), (?, 100000, 9, 'Cr', ?)"),
                   {voucher, kZero, voucher, voucher, 999999, kBina, voucher, kFaiz});

    db::RecordSet all = conn().query(QStringLiteral(
        "SELECT PatientID, Ending, (SELECT COUNT(*) FROM vw_PatientsUnsettled u WHERE u.PatientID "
        "= b.PatientID) AS Named FROM vw_PatientCurrentBalance b ORDER BY PatientID"));
    QStringList unnamed;
    for (; !all.eof(); all.moveNext())
        if (all.value(1).toDouble() != 0 && all.value(2).toInt() == 0)
            unnamed << all.value(0).toString();
    EXPECT_EQ(unnamed, QStringList());
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM vw_PatientsUnsettled WHERE "
                                         "PatientID = ?"),
                          {kFaiz})
                  .toInt(),
              1);

    auto* f = open();
    const QList<Row> expected = {{kZero, "Zero * .", 0, 70, 0},
                                 {kZafar, "Zafar * .", 0, 100, 500},
                                 {kBina, "Bina * Alpha Mills", 0, 2000, 800},
                                 {kErum, "Erum * Alpha Mills", 0, 400, 0},
                                 {kFaiz, "Faiz * .", 0, 210, 219},
                                 {kGul, "Gul * .", 0, 0, 60}};
    EXPECT_EQ(rows(f), expected);
    opd_->setCurrentText(QStringLiteral("OPD"));
    EXPECT_EQ(rows(f), (QList<Row>{{kZafar, "Zafar * .", 0, 100, 500},
                                   {kBina, "Bina * Alpha Mills", 0, 300, 500},
                                   {kGul, "Gul * .", 0, 0, 60}}));
    delete f;
}

// A database of the schema version before patients' balances were read patient by patient,
// brought forward: every patient's balance and the list read as they did, but for his voucher
// lines, which count on their own side from version 12 on (a debit line that names him is money
// paid to him, no longer his payment).
TEST_F(BalancesReportTest, ADatabaseOfTheVersionBeforeIsBroughtForwardWithItsBalances) {
    constexpr int kVersionBefore = 10;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto old = testsupport::openDatabaseOfVersion(kVersionBefore);
    ASSERT_EQ(db::storedSchemaVersion(*old), kVersionBefore);
    old->execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                "PhysicalPath) VALUES ('Hospitalbk', 'disk', ?)"),
                 {folder.filePath(QStringLiteral("Hospitalbk.BAK"))});
    old->execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    for (const auto& [id, name] :
         {std::pair<qint64, const char*>{0, "Zero"}, {2, "Asad"}, {3, "Bano"}, {4, "Chaudhry"}})
        old->execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type, "
                                    "PanelCompanyID) VALUES (?, ?, 0, 0)"),
                     {id, QString::fromLatin1(name)});
    old->execute(QStringLiteral(
        "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
        "TotalAmount, Paid, Type, OPD) VALUES ('2026-01-05', 1, 1, 2, 300, 0, 'REC', 0), "
        "('2026-01-05', 2, 1, 2, 120.5, 1, 'REC', 0), ('2026-01-05', 3, 1, 3, 80, 1, 'EXP', 0), "
        "('2026-01-05', 1, 1, 4, 50, 0, 'Cr', 1)"));
    old->execute(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, PatientID, Type, "
                                "TotalAmount) VALUES (1, 3, 'DISCHARGE', 900)"));
    old->execute(QStringLiteral("INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, "
                                "TreatmentDate, SessionID, PatientID, TotalPackage) VALUES (1, "
                                "'2026-01-06', 1, 4, 250)"));
    old->execute(QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, "
                                "SessionID) VALUES (1, '2026-01-07', 'JV-1', 1)"));
    old->execute(QStringLiteral(
        "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, PatientID) VALUES (1, "
        "100000, 900, 'Dr', 3), (1, 100000, 15, 'Dr', 0), (1, 100000, 60, 'Dr', 1), (1, 200000, "
        "975, 'Cr', 1)"));
    const auto balances = [](db::Connection& c) {
        QStringList out;
        for (db::RecordSet rs = c.query(QStringLiteral(
                 "SELECT PatientID, PanelCompanyName, Opening, TotalDebit, TotalCredit, Ending "
                 "FROM vw_PatientCurrentBalance ORDER BY PatientID"));
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(rs.value(0).toString(), rs.value(1).toString())
                       .arg(rs.value(2).toDouble())
                       .arg(rs.value(3).toDouble())
                       .arg(rs.value(4).toDouble())
                       .arg(rs.value(5).toDouble());
        return out;
    };
    const QStringList before = balances(*old);
    EXPECT_EQ(before, QStringList({"0 . 0 0 15 -15", "2 . 0 120.5 420.5 -300", "3 . 0 980 980 0",
                                   "4 . 0 300 0 300"}));

    const db::SchemaForward forward = db::bringSchemaForward(*old, testsupport::databaseDir());
    ASSERT_EQ(forward.refusal, QString());
    EXPECT_EQ(forward.from, kVersionBefore);
    EXPECT_EQ(db::storedSchemaVersion(*old),
              db::SchemaLoader::deliveredVersion(testsupport::databaseDir()));
    const QStringList after{"0 . 0 15 0 15", "2 . 0 120.5 420.5 -300", "3 . 0 1880 80 1800",
                            "4 . 0 300 0 300"};
    EXPECT_EQ(balances(*old), after);
    QStringList unsettled;
    for (db::RecordSet rs = old->query(QStringLiteral(
             "SELECT DISTINCT PatientID FROM vw_PatientsUnsettled ORDER BY PatientID"));
         !rs.eof(); rs.moveNext())
        unsettled << rs.value(0).toString();
    EXPECT_EQ(unsettled, QStringList({"0", "2", "3", "4"}));
    // The workstations read what the step made.
    const auto workstation = testsupport::connectAsWorkstation(*old);
    EXPECT_EQ(balances(*workstation), after);
    EXPECT_EQ(
        workstation->scalar(QStringLiteral("SELECT COUNT(*) FROM vw_PatientsUnsettled")).toInt(),
        6);
    testsupport::dropDatabase(std::move(old));
}

// The printouts of both queries, over the filters that change them, read as they always have.
TEST_F(BalancesReportTest, ThePrintoutsReadAsTheyAlwaysHave) {
    auto* f = open();
    struct Case {
        const char* name;
        const char* kind;
        bool session, unit, byTitle;
        const char* group; // nullptr: none
        qint64 company;    // 0: none
        QDate from;
    };
    const QList<Case> cases = {
        {"all", "ALL", false, false, false, nullptr, 0, QDate(2026, 1, 1)},
        {"opd", "OPD", false, false, false, nullptr, 0, QDate(2026, 1, 1)},
        {"in door by title", "In Door", true, true, true, nullptr, 0, QDate(2026, 1, 1)},
        {"opd of a group and company on one day", "OPD", true, false, false, "Indoor Panel", kAlpha,
         QDate(2026, 1, 31)},
    };
    QString text;
    for (const Case& c : cases) {
        opd_->setCurrentText(QString::fromLatin1(c.kind));
        chooseIf(f->dbc_Session, c.session, QStringLiteral("2026"));
        chooseIf(f->dbc_BusinessUnit, c.unit, QStringLiteral("Main Wing"));
        byTitle_->setChecked(c.byTitle);
        chooseIf(group_, c.group, QString::fromLatin1(c.group));
        company_->setBoundText(c.company ? QString::number(c.company) : QString());
        f->dtp_From->setDate(c.from);
        f->dtp_To->setDate(QDate(2026, 1, 31));
        QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty())
            << c.name << ": " << messages().lastText().toStdString();
        text += QStringLiteral("== %1\n").arg(QLatin1String(c.name)) +
                testsupport::shownPdfText(f->CRViewer) + QLatin1Char('\n');
    }
    testsupport::expectSameText(QStringLiteral("tests/patients/expected/balances_report.txt"),
                                text);
    delete f;
}

} // namespace
