// One patient, one balance: what he paid and owes reads the same in his balance (the view the
// balances list and the follow-up window read), his hospital ledger, the treatment balances and
// the follow-up detail's receipts, whichever documents carry it; and a balance settled to the
// ten-thousandth is 0 on both engines.
#include "ReportDriving.h"
#include "ReportFixture.h"

#include "patients/PatientLedgerStatements.h"
#include "patients/frm_rpt_PatientSummryReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateBox.h"
#include "treatments/frm_rpt_PatientFollowupReport.h"
#include "treatments/frm_rpt_PatientTreatmentReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr qint64 kFarah = 20;
constexpr qint64 kGhani = 21;
constexpr qint64 kIncome = 410001;
constexpr qint64 kBank = 110001;

class PatientPaymentsTest : public treatmenttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [id, name] : {std::pair{kFarah, "Farah"}, std::pair{kGhani, "Ghani"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)"),
                {id, QString::fromLatin1(name)});
    }
    // A bank receipt from `patient` as the bank receipt window stores it with a counter line per
    // entry: the typed line on the income account and the bank's line, both naming him.
    void bankReceipt(qint64 patient, const QDate& date, double amount) {
        const qint64 voucher = conn().insertReturningId(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                           "BankAccountID) VALUES (?, 'BR-1', 2, ?)"),
            {date, kBank}, QStringLiteral("VoucherID"));
        conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                      "DrOrCr, PatientID) VALUES (?, ?, ?, 'Cr', ?), "
                                      "(?, ?, ?, 'Dr', ?)"),
                       {voucher, kIncome, amount, patient, voucher, kBank, amount, patient});
    }
    double ending(qint64 patient) {
        return conn()
            .scalar(QStringLiteral("SELECT Ending FROM vw_PatientCurrentBalance WHERE PatientID "
                                   "= ?"),
                    {patient})
            .toDouble();
    }
    db::RecordSet rowsOf(const frame::ReportWindow* f) {
        const db::Statement s = f->BuildStatement();
        return conn().query(s.sql, s.params);
    }
};

// A treatment package of 1,000, a treatment receipt of 300, a 'Dr' journal of 100 and a 'Cr' one
// of 50 of the treatment receipt type, a bank receipt of 200 naming him on both lines: 1,000 + 50
// charged, 600 paid, 450 owed, everywhere.
TEST_F(PatientPaymentsTest, OnePatientsBalanceReadsAlikeInEveryReport) {
    const QDate day(2026, 1, 10);
    addTreatment(kFarah, day, 1000);
    addReceipt(kFarah, day, "REC", 3, 0, 300);
    addReceipt(kFarah, day, "Dr", 3, 0, 100);
    addReceipt(kFarah, day, "Cr", 3, 0, 50);
    bankReceipt(kFarah, day, 200);
    conn().execute(QStringLiteral(
        "INSERT INTO data_PatientFollowupInfo (FollowupID, FollowupVNo, FollowupDate, SessionID, "
        "PatientID, FollowupNo, Machine, Litho) VALUES (1, 1, '2026-01-10', 2, 20, 1, 0, 0)"));

    EXPECT_EQ(ending(kFarah), 450);

    // His hospital ledger closes on the same figure.
    patients::LedgerFilters filters;
    filters.patientId = kFarah;
    const db::Statement ledger =
        patients::BuildReportSQL(patients::LedgerStyle::HospitalLedger, filters);
    double closing = 0;
    for (db::RecordSet rs = conn().query(ledger.sql, ledger.params); !rs.eof(); rs.moveNext())
        closing += rs.number(QStringLiteral("Debit")) - rs.number(QStringLiteral("Credit"));
    EXPECT_EQ(closing, 450);

    // The treatment balances: the package, what else he was charged, what he paid; printed.
    frame::ReportWindow* balances = testsupport::openReport(treatments::TreatmentBalancesReport());
    balances->dtp_From->setDate(QDate(2026, 1, 1));
    balances->dtp_To->setDate(QDate(2026, 1, 31));
    db::RecordSet row = rowsOf(balances);
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.number(QStringLiteral("TotalPackage")), 1000);
    EXPECT_EQ(row.number(QStringLiteral("TotalCharges")), 50);
    EXPECT_EQ(row.number(QStringLiteral("TotalReceipt")), 600);
    QTest::mouseClick(balances->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(balances->CRViewer->rendered().text().contains(
        QStringLiteral("1,000.00 | 50.00 | 600.00 | 450.00")))
        << balances->CRViewer->rendered().text().toStdString();
    delete balances;

    // The follow-up detail's receipts of the period: what he paid.
    frame::ReportWindow* followups = testsupport::openReport(treatments::FollowupReports());
    followups->dtp_From->setDate(QDate(2026, 1, 1));
    followups->dtp_To->setDate(QDate(2026, 1, 31));
    row = rowsOf(followups);
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.number(QStringLiteral("Recp")), 600);
    delete followups;
}

// Charged 0.10 and 0.20, paid 0.30: a balance of 0 on both engines (on SQLite the binary sum of
// the three is -5.55e-17), so the balances list and the treatment balances leave him out, the
// follow-up window shows 0 and his ledger's rows add up to 0.
TEST_F(PatientPaymentsTest, CentsThatDoNotAddUpInBinaryLeaveABalanceOfZero) {
    const QDate day(2026, 1, 10);
    addTreatment(kGhani, day, 0.10);
    addTreatment(kGhani, day, 0.20);
    addReceipt(kGhani, day, "REC", 3, 0, 0.30);
    EXPECT_EQ(ending(kGhani), 0);
    EXPECT_FALSE(std::signbit(ending(kGhani)));

    frame::ReportWindow* list = testsupport::openReport(patients::PatientBalancesReport());
    EXPECT_EQ(rowsOf(list).recordCount(), 0);
    delete list;
    frame::ReportWindow* balances = testsupport::openReport(treatments::TreatmentBalancesReport());
    balances->dtp_From->setDate(QDate(2026, 1, 1));
    balances->dtp_To->setDate(QDate(2026, 1, 31));
    EXPECT_EQ(rowsOf(balances).recordCount(), 0);
    delete balances;

    // His ledger's rows add up to 0 as well.
    patients::LedgerFilters filters;
    filters.patientId = kGhani;
    const db::Statement ledger =
        patients::BuildReportSQL(patients::LedgerStyle::HospitalLedger, filters);
    const db::RecordSet total =
        conn().query(QStringLiteral("SELECT SUM(Debit) - SUM(Credit) FROM (%1) l").arg(ledger.sql),
                     ledger.params);
    EXPECT_EQ(total.value(0).toDouble(), 0);
}

} // namespace
