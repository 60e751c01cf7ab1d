// The treatment package balances: the window's statement over a fixture of treatment vouchers
// and receipts of every kind, its filters, the period rules, the criteria text and the printout.
#include "ExpectedText.h"
#include "ReportDriving.h"
#include "ReportFixture.h"
#include "WindowDriving.h"

#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "treatments/frm_rpt_PatientTreatmentReport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Ayesha owes on two vouchers of the period; Bina's voucher lies before it; Asad has one voucher
// in the period and one before; Dawood's package is paid up; Erum's package is open but her
// overall balance is 0.
enum : qint64 { kAyesha = 10, kBina = 11, kAsad = 12, kDawood = 13, kErum = 14 };

struct Row {
    qint64 id;
    QString name;
    double package, receipts, charges = 0;
    bool operator==(const Row& o) const {
        return id == o.id && name == o.name && package == o.package && receipts == o.receipts &&
               charges == o.charges;
    }
};

void PrintTo(const QList<Row>& rows, std::ostream* os) {
    for (const auto& r : rows)
        *os << "(" << r.id << " " << r.name.toStdString() << " " << r.package << " " << r.receipts
            << " " << r.charges << ") ";
}

class TreatmentBalancesTest : public treatmenttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (HasFatalFailure())
            return;
        gFirstWorkingDate = QDate(2026, 1, 3);
        conn().execute(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Discontinue) "
                           "VALUES ('Main Wing', 0)"));
        for (const auto& [id, name] : {std::pair{kAyesha, "Ayesha"},
                                       {kBina, "Bina"},
                                       {kAsad, "Asad"},
                                       {kDawood, "Dawood"},
                                       {kErum, "Erum"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)"),
                {id, QString::fromLatin1(name)});

        addTreatment(kAyesha, QDate(2026, 1, 10), 1000);
        addTreatment(kAyesha, QDate(2026, 1, 20), 500);
        // A treatment receipt and a 'Dr' journal are payments, a 'Cr' journal raises what she owes
        // (as her balance counts them); an earlier receipt only without dates.
        addReceipt(kAyesha, QDate(2026, 1, 12), "REC", 3, 0, 300);
        addReceipt(kAyesha, QDate(2026, 1, 20), "Dr", 3, 0, 100);
        addReceipt(kAyesha, QDate(2026, 1, 25), "Cr", 3, 0, 50);
        addReceipt(kAyesha, QDate(2025, 12, 15), "REC", 3, 0, 200);
        // Another receipt type, a paid receipt and an expense never count.
        addReceipt(kAyesha, QDate(2026, 1, 12), "REC", 1, 0, 999);
        addReceipt(kAyesha, QDate(2026, 1, 12), "REC", 3, 1, 77);
        addReceipt(kAyesha, QDate(2026, 1, 12), "EXP", 3, 0, 55);

        addTreatment(kBina, QDate(2025, 12, 20), 800);
        addReceipt(kBina, QDate(2026, 1, 5), "REC", 3, 0, 200);

        addTreatment(kAsad, QDate(2025, 12, 1), 400);
        addTreatment(kAsad, QDate(2026, 1, 20), 600);

        addTreatment(kDawood, QDate(2026, 1, 8), 700);
        addReceipt(kDawood, QDate(2026, 1, 8), "REC", 3, 0, 700);

        addTreatment(kErum, QDate(2026, 1, 9), 400);
        addReceipt(kErum, QDate(2026, 1, 9), "REC", 3, 0, 100);
        addReceipt(kErum, QDate(2026, 1, 9), "REC", 1, 0, 300);
    }

    frame::ReportWindow* open() {
        frame::ReportWindow* f = testsupport::openReport(treatments::TreatmentBalancesReport());
        withDate_ = testsupport::named<QCheckBox>(f, "Chk_DateWise");
        showAll_ = testsupport::named<QCheckBox>(f, "Chk_ShowAll");
        byTitle_ = testsupport::named<QCheckBox>(f, "Chk_OrderBy");
        return f;
    }
    QList<Row> rows(const frame::ReportWindow* f) {
        const auto s = f->BuildStatement();
        QList<Row> out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << Row{rs.value(0).toLongLong(), rs.value(1).toString(), rs.value(2).toDouble(),
                       rs.value(3).toDouble(), rs.value(4).toDouble()};
        return out;
    }
    QCheckBox* withDate_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    QCheckBox* byTitle_ = nullptr;
};

TEST_F(TreatmentBalancesTest, FirstActivationSetsTheFiltersAndAUsersSessionChoiceSetsThePeriod) {
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), " Patients Treatment Package Current Balance Report");
    EXPECT_EQ(f->lbl_Caption->text(), "Patients Treatment Package Current Balance Report");
    EXPECT_EQ(f->dbc_Session->currentText(), "2026");
    EXPECT_EQ(f->dbc_Session->itemText(1), "2025");
    EXPECT_FALSE(f->dbc_BusinessUnit->hasChoice());
    EXPECT_EQ(f->fromDate(), QDate(2026, 1, 3));
    EXPECT_EQ(f->toDate(), QDate(2026, 1, 31));
    EXPECT_TRUE(withDate_->isChecked());
    EXPECT_FALSE(showAll_->isChecked());
    EXPECT_FALSE(byTitle_->isChecked());
    EXPECT_EQ(withDate_->text(), "Show With Date");
    EXPECT_EQ(showAll_->text(), "Show All Patients");

    // The user's choice of a session sets its first and last day.
    f->dbc_Session->setFocus();
    choose(f->dbc_Session, QStringLiteral("2025"));
    EXPECT_EQ(f->fromDate(), QDate(2025, 1, 1));
    EXPECT_EQ(f->toDate(), QDate(2025, 12, 31));
    // Clearing From clears To and drops every date condition.
    f->dtp_From->setEmpty();
    EXPECT_FALSE(f->toDate().isValid());
    EXPECT_FALSE(f->BuildStatement().sql.contains(QStringLiteral("TreatmentDate >=")));
    EXPECT_FALSE(f->BuildStatement().sql.contains(QStringLiteral("ReceiptDate >=")));
    delete f;
}

TEST_F(TreatmentBalancesTest, OneRowPerVoucherOfAListedPatientWithThePeriodsTotals) {
    auto* f = open();
    f->dtp_From->setDate(QDate(2026, 1, 1));
    f->dtp_To->setDate(QDate(2026, 1, 31));
    // Ayesha's package 1000 + 500 against REC 300 and "Dr" 100 paid, "Cr" 50 charged, in the
    // period; Asad's package of the period only, but his earlier voucher listed too; Bina not at
    // all.
    const Row asadBefore{kAsad, "Asad, 01/12/2025", 600, 0},
        asad{kAsad, "Asad, 20/01/2026", 600, 0};
    const Row ayeshaFirst{kAyesha, "Ayesha, 10/01/2026", 1500, 400, 50},
        ayesha{kAyesha, "Ayesha, 20/01/2026", 1500, 400, 50};
    EXPECT_EQ(rows(f), (QList<Row>{asadBefore, ayeshaFirst, ayesha, asad}));

    // By name within a date: Asad before Ayesha on the 20th, though his number is higher.
    byTitle_->setChecked(true);
    EXPECT_EQ(rows(f), (QList<Row>{asadBefore, ayeshaFirst, asad, ayesha}));
    // Without dates in the names.
    byTitle_->setChecked(false);
    withDate_->setChecked(false);
    EXPECT_EQ(rows(f), (QList<Row>{{kAsad, "Asad", 600, 0},
                                   {kAyesha, "Ayesha", 1500, 400, 50},
                                   {kAyesha, "Ayesha", 1500, 400, 50},
                                   {kAsad, "Asad", 600, 0}}));

    // Show All adds the paid-up package and the open one of a patient whose balance is 0.
    withDate_->setChecked(true);
    showAll_->setChecked(true);
    EXPECT_EQ(rows(f), (QList<Row>{asadBefore,
                                   {kDawood, "Dawood, 08/01/2026", 700, 700},
                                   {kErum, "Erum, 09/01/2026", 400, 100},
                                   ayeshaFirst,
                                   ayesha,
                                   asad}));

    // One day: both sums on that day alone.
    showAll_->setChecked(false);
    f->dtp_From->setDate(QDate(2026, 1, 20));
    f->dtp_To->setDate(QDate(2026, 1, 20));
    EXPECT_EQ(rows(f), (QList<Row>{{kAsad, "Asad, 01/12/2025", 600, 0},
                                   {kAyesha, "Ayesha, 10/01/2026", 500, 100},
                                   {kAyesha, "Ayesha, 20/01/2026", 500, 100},
                                   {kAsad, "Asad, 20/01/2026", 600, 0}}));

    // No dates: every voucher and every treatment receipt.
    f->dtp_From->setEmpty();
    EXPECT_EQ(rows(f), (QList<Row>{{kAsad, "Asad, 01/12/2025", 1000, 0},
                                   {kBina, "Bina, 20/12/2025", 800, 200},
                                   {kAyesha, "Ayesha, 10/01/2026", 1500, 600, 50},
                                   {kAyesha, "Ayesha, 20/01/2026", 1500, 600, 50},
                                   {kAsad, "Asad, 20/01/2026", 1000, 0}}));
    delete f;
}

TEST_F(TreatmentBalancesTest, TheCriteriaTextAndThePrintout) {
    auto* f = open();
    struct Case {
        bool session, unit;
        QDate from, to;
        QString text;
    };
    const QDate jan1(2026, 1, 1), jan31(2026, 1, 31);
    const QList<Case> cases = {
        {false, false, jan1, jan31, " From: 01-Jan-2026 To 31-Jan-2026"},
        {false, false, jan31, jan31, "Dated: 31-Jan-2026"},
        {true, true, jan1, jan31,
         "Session : 2026, Business Unit : Main Wing,  From: 01-Jan-2026 To 31-Jan-2026"},
        {false, true, jan31, jan31, "Business Unit : Main Wing, Dated: 31-Jan-2026"},
    };
    for (const Case& c : cases) {
        if (c.session)
            choose(f->dbc_Session, QStringLiteral("2026"));
        else
            f->dbc_Session->clearChoice();
        if (c.unit)
            choose(f->dbc_BusinessUnit, QStringLiteral("Main Wing"));
        else
            f->dbc_BusinessUnit->clearChoice();
        f->dtp_From->setDate(c.from);
        f->dtp_To->setDate(c.to);
        EXPECT_EQ(f->CriteriaText(), c.text);
    }

    f->dbc_Session->clearChoice();
    f->dbc_BusinessUnit->clearChoice();
    f->dtp_From->setDate(jan1);
    f->dtp_To->setDate(jan31);
    QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    const QString text = testsupport::shownPdfText(f->CRViewer);
    for (const char* shown : {"City Hospital", "Patients Treatment Package Current Balance Report",
                              "From: 01-Jan-2026 To 31-Jan-2026",
                              "10 Ayesha, 10/01/2026 1,500.00 50.00 400.00 1,150.00",
                              "10 Ayesha, 20/01/2026 1,500.00 50.00 400.00 1,150.00",
                              "12 Asad, 01/12/2025 600.00 0.00 600.00", "Main Road, Kavrel"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << text.toStdString();
    // No total across the rows: the patients' totals repeat on each of their rows.
    EXPECT_FALSE(text.contains(QStringLiteral("4,200"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Bina")));

    // Nothing found: the message, and the viewer keeps what it showed.
    f->dtp_From->setDate(QDate(2026, 1, 30));
    QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), "No Data Found To Preview Report....");
    EXPECT_EQ(messages().messages().last().title, "Preview Report");
    EXPECT_EQ(testsupport::shownPdfText(f->CRViewer), text);
    delete f;
}

} // namespace
