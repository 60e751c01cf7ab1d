// The balance sheet: its first activation, that both styles balance over the period and the
// opening box, the current result row, the profit and loss part by business unit with each
// opening once, an account without its parent row, and the printouts.
#include "AccountBooksFixture.h"
#include "ExpectedText.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "account_reports/frm_rpt_BalanceSheetReport.h"
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <utility>

namespace {

// The 2026 openings balance: Petty Cash 1500 against a supplier (400), capital (600) and the
// owner's equity (500). In the period: salaries, income on the ward, an adjustment, a purchase on
// credit, and an asset whose parent row is missing.
class BalanceSheetTest : public AccountBooksTest {
protected:
    static constexpr qint64 kSupplier = 210001;
    static constexpr qint64 kOwner = 310001;
    static constexpr qint64 kCapital = 610001;
    static constexpr qint64 kAdjust = 710001;
    static constexpr qint64 kOrphan = 130001;

    void SetUp() override {
        AccountBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        addAccount(kSupplier, QStringLiteral("Supplier"), QStringLiteral("LIABILITIES"), 210000);
        addAccount(300100, QStringLiteral("Owner's Equity"), QStringLiteral("EQUITY"), 300000,
                   QStringLiteral("General"));
        addAccount(kOwner, QStringLiteral("Owner"), QStringLiteral("EQUITY"), 300100);
        addAccount(kCapital, QStringLiteral("Paid Capital"), QStringLiteral("CAPITAL"), 600000);
        addAccount(kAdjust, QStringLiteral("Rounding"), QStringLiteral("ADJUST"), 700000);
        addAccount(kOrphan, QStringLiteral("Deposits"), QStringLiteral("ASSESTS"), 130000);
        setOpening(session2026, kSupplier, -400);
        setOpening(session2026, kCapital, -600);
        setOpening(session2026, kOwner, -500);
        gEquityAccount = 300100;
        gMyBusinessUnitID = static_cast<int>(kMainUnit);
        voucher(QStringLiteral("CP-1"), QDate(2026, 1, 1), session2026, kMainUnit,
                {{kSalaries, 200}, {kPettyCash, -200}});
        voucher(QStringLiteral("JV-1"), QDate(2026, 2, 15), session2026, kWardUnit,
                {{kPettyCash, 300}, {kIncome, -300}});
        voucher(QStringLiteral("JV-4"), QDate(2026, 3, 3), session2026, kMainUnit,
                {{kAdjust, 10}, {kPettyCash, -10}});
        voucher(QStringLiteral("JV-6"), QDate(2026, 3, 5), session2026, kMainUnit,
                {{kPettyCash, 50}, {kSupplier, -50}});
        voucher(QStringLiteral("JV-7"), QDate(2026, 3, 6), session2026, kMainUnit,
                {{kOrphan, 20}, {kPettyCash, -20}});
    }
    void TearDown() override {
        delete form_;
        AccountBooksTest::TearDown();
    }
    void open() {
        form_ = testsupport::openReport(account_reports::BalanceSheetReport());
        QApplication::setActiveWindow(form_);
    }
    void tickOpening(bool on) {
        testsupport::named<QCheckBox>(form_, "Chk_WithOpening")->setChecked(on);
    }
    static db::RecordSet run(db::RecordSet rs) {
        rs.moveFirst();
        return rs;
    }
    // The sum of the balances (opening + debit - credit) of a list.
    double balances(const db::RecordSet& s) {
        double total = 0;
        for (db::RecordSet rs = run(s); !rs.eof(); rs.moveNext())
            total += rs.number("OpeningBalance") + rs.number("VouchersDebit") -
                     rs.number("VoucherCredit");
        return total;
    }
    double profitLoss() {
        double total = 0;
        for (db::RecordSet rs = run(account_reports::BalanceSheetProfitLossRows(*form_)); !rs.eof();
             rs.moveNext())
            total += rs.number("Debit") - rs.number("Credit");
        return total;
    }
    QStringList profitLossRows() {
        QStringList out;
        for (db::RecordSet rs = run(account_reports::BalanceSheetProfitLossRows(*form_)); !rs.eof();
             rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs.integer("BusinessUnitID"))
                       .arg(rs.text("BusinessUnitTitle"))
                       .arg(rs.integer("AccountNo"))
                       .arg(rs.number("Debit"))
                       .arg(rs.number("Credit"));
        return out;
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

    frame::ReportWindow* form_ = nullptr;
};

TEST_F(BalanceSheetTest, OpensOnTheSettingsStyleAndTheWorkstationsUnit) {
    open();
    EXPECT_EQ(form_->windowTitle(), " BALANCE SHEET REPORT");
    EXPECT_EQ(form_->lbl_Caption->text(), "Balance Sheet Report");
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style A");
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    EXPECT_FALSE(testsupport::named<QCheckBox>(form_, "Chk_WithOpening")->isChecked());
    EXPECT_EQ(form_->CriteriaText(),
              "Session : 2026, Business Unit : Main Hospital,  From: 01-Jan-2026 To 10-Mar-2026");
    delete form_;
    gDefaultBalanceSheetReportStyle = QStringLiteral("Style F");
    open();
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style F");
    delete form_;
    gDefaultBalanceSheetReportStyle = QStringLiteral("Style Q");
    open();
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style A");
}

TEST_F(BalanceSheetTest, BothStylesBalanceFromTheSessionsStartAndFromMidSession) {
    open();
    form_->dbc_BusinessUnit->clearChoice();
    tickOpening(true);
    for (const QDate& from : {QDate(2026, 1, 1), QDate(2026, 2, 1), QDate(2026, 3, 4)}) {
        form_->dtp_From->setDate(from);
        form_->dtp_To->setDate(QDate(2026, 3, 10));
        const double assets = balances(account_reports::BalanceSheetAssetsRows(*form_));
        const double liabilities = balances(account_reports::BalanceSheetLiabilitiesRows(*form_));
        EXPECT_DOUBLE_EQ(assets, 1640) << from.toString(Qt::ISODate).toStdString();
        EXPECT_DOUBLE_EQ(liabilities, -1550);
        EXPECT_NEAR(assets + liabilities + profitLoss(), 0, 1e-9);
        EXPECT_NEAR(balances(account_reports::BalanceSheetWithResultRows(*form_)), 0, 1e-9);
    }
    // Style F: assets, liabilities, equity and capital, then the result under the equity account.
    form_->dtp_From->setDate(QDate(2026, 1, 1));
    QStringList listed;
    for (db::RecordSet rs = run(account_reports::BalanceSheetWithResultRows(*form_)); !rs.eof();
         rs.moveNext())
        listed << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(rs.integer("AccountNo"))
                      .arg(rs.number("OpeningBalance"))
                      .arg(rs.number("VoucherCredit"))
                      .arg(rs.number("VouchersDebit"))
                      .arg(rs.integer("ParentAccount"))
                      .arg(rs.text("AccountType"));
    EXPECT_EQ(
        listed,
        QStringList({"110001 0 0 0 110000 ASSESTS", "110002 1500 230 350 110000 ASSESTS",
                     "120001 0 0 0 120000 ASSESTS", "130001 0 0 20 130000 ASSESTS",
                     "210001 -400 50 0 210000 LIABILITIES", "310001 -500 0 0 300100 EQUITY",
                     "610001 -600 0 0 600000 CAPITAL", "290099 0 300 210 300100 LIABILITIES"}));
    // Without the opening box: no openings in Style F or the two sides; the profit and loss part
    // keeps its openings.
    tickOpening(false);
    form_->dtp_From->setDate(QDate(2026, 2, 1));
    EXPECT_DOUBLE_EQ(balances(account_reports::BalanceSheetAssetsRows(*form_)), 340);
    EXPECT_NEAR(profitLoss(), -90, 1e-9);
    const db::RecordSet result = run(account_reports::CurrentResultRow(*form_));
    ASSERT_EQ(result.recordCount(), 1);
    EXPECT_EQ(result.number("OpeningBalance"), 0);
    EXPECT_EQ(result.text("AccountTitle"), "Current (Profit) / Loss");
    EXPECT_EQ(result.text("ParentAccountTitle"), "Current (Profit) / Loss");
}

// As the window opens, on the workstation's unit: the two sides still take every unit's lines
// (the ward's income in Petty Cash too), and the sheet balances.
TEST_F(BalanceSheetTest, TheSidesTakeEveryUnitWhileTheWorkstationsUnitIsChosen) {
    open();
    ASSERT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    tickOpening(true);
    form_->dtp_From->setDate(QDate(2026, 1, 1));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    EXPECT_DOUBLE_EQ(balances(account_reports::BalanceSheetAssetsRows(*form_)), 1640);
    EXPECT_DOUBLE_EQ(balances(account_reports::BalanceSheetLiabilitiesRows(*form_)), -1550);
    EXPECT_NEAR(balances(account_reports::BalanceSheetWithResultRows(*form_)), 0, 1e-9);
}

TEST_F(BalanceSheetTest, TheProfitAndLossPartCarriesEachOpeningOnce) {
    open();
    tickOpening(true);
    form_->dtp_From->setDate(QDate(2026, 2, 1));
    // The unit chosen: the openings under it, the movements of that unit only.
    EXPECT_EQ(profitLossRows(),
              QStringList({"1 Main Hospital 510001 200 0", "1 Main Hospital 710001 10 0"}));
    form_->dbc_BusinessUnit->clearChoice();
    EXPECT_EQ(profitLossRows(),
              QStringList({"0 Opening Balance 510001 200 0", "1 Main Hospital 710001 10 0",
                           "2 Ward Block 410001 0 300"}));
}

// Showing the sheet reads the chart once for every list, with the balances beside it, and the
// small reads its parts each ask for ahead in one: the round trips of the program's connection are
// pinned (the statements prepared by a first show), so a build that asks the server more often
// fails here.
TEST_F(BalanceSheetTest, EachStyleIsBuiltInItsRoundTripsOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    open();
    tickOpening(true);
    form_->dtp_From->setDate(QDate(2026, 2, 1));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    // Style A: the first account, the units' titles and the session's days; the balances with
    // the chart and the profit and loss movements of the unit chosen. Style F: the session's
    // days; the balances with the chart.
    for (const auto& [style, trips] : {std::pair{0, 2}, std::pair{1, 2}}) {
        form_->Cbo_Style->setCurrentIndex(style);
        show();
        const qint64 before = conn().roundTrips();
        show();
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        EXPECT_GT(form_->CRViewer->rendered().pagesReady(), 0);
        EXPECT_EQ(conn().roundTrips() - before, trips) << "style " << style;
    }
}

TEST_F(BalanceSheetTest, ThePrintoutsOfBothStyles) {
    open();
    form_->dbc_BusinessUnit->clearChoice();
    tickOpening(true);
    form_->cbo_Decimal->setCurrentIndex(2);
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(1));
    testsupport::expectSameText(
        QStringLiteral("tests/account_reports/expected/balance_sheet_a.txt"),
        testsupport::shownPdfText(form_->CRViewer));
    // Style F, also over a period that ends before it starts: the result row is always there.
    form_->Cbo_Style->setCurrentIndex(1);
    show();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(100));
    testsupport::expectSameText(
        QStringLiteral("tests/account_reports/expected/balance_sheet_f.txt"),
        testsupport::shownPdfText(form_->CRViewer));
    form_->dtp_From->setDate(QDate(2026, 3, 10));
    form_->dtp_To->setDate(QDate(2026, 3, 9));
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_TRUE(testsupport::shownPdfText(form_->CRViewer).contains("290099 Current"));
}

} // namespace
