// The profit and loss statement: its first activation, the rows of its three styles over the
// opening box, the criteria texts, the no-data message and the printouts.
#include "AccountBooksFixture.h"
#include "ExpectedText.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "account_reports/frm_rpt_ProfitLossReport.h"
#include "frame/Settings.h"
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

#include <cstdlib>

namespace {

// Income and a revenue whose parent row is missing; Salaries; Repairs, posted and reversed;
// Rent with only an opening; an adjustment; and on the balance sheet Petty Cash and a supplier
// with openings and Cash In Hand, which moved but opened at 0.
class ProfitLossTest : public AccountBooksTest {
protected:
    static constexpr qint64 kOrphan = 420001;
    static constexpr qint64 kRepairs = 510003;
    static constexpr qint64 kRent = 510004;
    static constexpr qint64 kAdjust = 710001;
    static constexpr qint64 kSupplier = 210001;
    // Cash In Hand comes with the base fixture, so SetUp posts to it without adding it.
    static constexpr qint64 kCash = 110001;

    void SetUp() override {
        AccountBooksTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // lines below would go on against books that were not set up.
        if (HasFatalFailure())
            return;
        // No row is added for the parent 420000, and the account must still be listed. Its
        // expected rows end in a blank after REVENUES, where the empty parent title stands.
        addAccount(kOrphan, QStringLiteral("Donations"), QStringLiteral("REVENUES"), 420000);
        addAccount(kRepairs, QStringLiteral("Repairs"), QStringLiteral("EXPENSES"), 510000);
        addAccount(kRent, QStringLiteral("Rent"), QStringLiteral("EXPENSES"), 510000);
        addAccount(kAdjust, QStringLiteral("Rounding"), QStringLiteral("ADJUST"), 700000);
        addAccount(kSupplier, QStringLiteral("Supplier"), QStringLiteral("LIABILITIES"), 210000);
        addAccount(310001, QStringLiteral("Owner"), QStringLiteral("EQUITY"), 300000);
        // This has to come before open(), because the form takes its first business unit from it.
        gMyBusinessUnitID = static_cast<int>(kMainUnit);
        setOpening(session2026, kRent, 60);
        setOpening(session2026, kSupplier, -400);
        // The owner's amount makes the openings cancel: Petty Cash 1500, Rent 60, the supplier
        // -400 and this -1160 sum to 0. An EQUITY account is in none of the expected rows, not
        // even those of style C.
        setOpening(session2026, 310001, -1160);
        // A positive amount is a debit and a negative one a credit, and the lines of each voucher
        // sum to 0. This is the one voucher dated before February, which the test with a later
        // From relies on.
        voucher(QStringLiteral("CP-1"), QDate(2026, 1, 1), session2026, kMainUnit,
                {{kSalaries, 200}, {kPettyCash, -200}});
        // The one voucher of the ward; choosing that unit must leave just these movements in the
        // period.
        voucher(QStringLiteral("JV-1"), QDate(2026, 2, 15), session2026, kWardUnit,
                {{kPettyCash, 300}, {kIncome, -300}});
        voucher(QStringLiteral("JV-2"), QDate(2026, 3, 1), session2026, kMainUnit,
                {{kRepairs, 90}, {kCash, -90}});
        // The reversal leaves Repairs with 90 on both sides and a net of 0, which separates style
        // A, where it is dropped, from styles B and C, where it is listed.
        voucher(QStringLiteral("JV-3"), QDate(2026, 3, 2), session2026, kMainUnit,
                {{kRepairs, -90}, {kCash, 90}});
        voucher(QStringLiteral("JV-4"), QDate(2026, 3, 3), session2026, kMainUnit,
                {{kAdjust, 10}, {kPettyCash, -10}});
        voucher(QStringLiteral("JV-5"), QDate(2026, 3, 4), session2026, kMainUnit,
                {{kOrphan, -40}, {kPettyCash, 40}});
    }
    void TearDown() override {
        // The fixture owns the form. Deleting a null pointer does nothing, so this also holds when
        // a test stopped before open().
        delete form_;
        AccountBooksTest::TearDown();
    }

    void open() {
        form_ = testsupport::openReport(account_reports::ProfitLossReport());
        QApplication::setActiveWindow(form_);
    }
    void tickOpening(bool on) {
        testsupport::named<QCheckBox>(form_, "Chk_WithOpening")->setChecked(on);
    }
    // The rows of the style chosen as "number opening credit debit type parent".
    QStringList rows() {
        QStringList out;
        // The rows are built anew at each call, so they follow the filters as they stand, without
        // going through Show or the viewer.
        for (db::RecordSet rs = *form_->BuildRows(); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(rs.integer("AccountNo"))
                       .arg(rs.number("OpeningBalance"))
                       .arg(rs.number("VoucherCredit"))
                       .arg(rs.number("VouchersDebit"))
                       .arg(rs.text("AccountType"), rs.text("ParentAccountTitle"));
        return out;
    }
    QStringList columns() {
        const db::RecordSet rs = *form_->BuildRows();
        QStringList out;
        // PostgreSQL gives the names in lower case; the layouts find them without regard to case.
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i).toLower();
        return out;
    }
    // A real click takes the button's own path, with its messages and the viewer, which rows()
    // leaves out.
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

    frame::ReportWindow* form_ = nullptr;
};

TEST_F(ProfitLossTest, OpensOnStyleBTheWorkstationsUnitAndTheSessionToDate) {
    open();
    EXPECT_EQ(form_->windowTitle(), "Profit And Loss Report");
    EXPECT_EQ(form_->lbl_Caption->text(), "Profit And Loss Report");
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style B");
    EXPECT_EQ(form_->Cbo_Style->count(), 3);
    EXPECT_FALSE(form_->Cbo_Style->isEditable());
    EXPECT_EQ(form_->cbo_Decimal->currentText(), "0");
    EXPECT_FALSE(testsupport::named<QCheckBox>(form_, "Chk_WithOpening")->isChecked());
    EXPECT_EQ(form_->dbc_Session->currentText(), "2026");
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    EXPECT_EQ(form_->CriteriaText(),
              "Session : 2026, Business Unit : Main Hospital,  From: 01-Jan-2026 To 10-Mar-2026");
    // Clearing the session takes out its part of the text but leaves the dates as they were.
    form_->dbc_Session->clearChoice();
    EXPECT_EQ(form_->CriteriaText(),
              "Business Unit : Main Hospital,  From: 01-Jan-2026 To 10-Mar-2026");
    // From now equals To, so the text gives one day as "Dated:" in place of the range. The range
    // brings its own leading blank, which is why it follows the unit after two blanks and starts
    // the text when nothing is chosen.
    form_->dtp_From->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(form_->CriteriaText(), "Business Unit : Main Hospital, Dated: 10-Mar-2026");
    form_->dbc_BusinessUnit->clearChoice();
    form_->dtp_From->setDate(QDate(2026, 1, 1));
    EXPECT_EQ(form_->CriteriaText(), " From: 01-Jan-2026 To 10-Mar-2026");
}

// Two rows of filters, column by column: the session, the decimals, From and Show over the unit,
// the style, To and Close; the opening box right of the buttons, and last in the tab order.
TEST_F(ProfitLossTest, TheFiltersStandInTwoRowsAndTheOpeningBoxAfterTheButtons) {
    open();
    auto* opening = testsupport::named<QCheckBox>(form_, "Chk_WithOpening");
    // The two lists are matched by index: entry i of the upper row stands over entry i of the
    // lower one.
    const QList<QWidget*> top = {form_->dbc_Session, form_->cbo_Decimal, form_->dtp_From,
                                 form_->cmd_Show};
    const QList<QWidget*> below = {form_->dbc_BusinessUnit, form_->Cbo_Style, form_->dtp_To,
                                   form_->cmd_Close};
    for (int i = 0; i < top.size(); ++i) {
        SCOPED_TRACE(top[i]->objectName().toStdString());
        EXPECT_LT(top[i]->geometry().bottom(), below[i]->geometry().top());
        // The widgets of a column may differ in width, so their centres need only lie closer
        // together than the width of the upper one.
        EXPECT_LT(std::abs(top[i]->geometry().center().x() - below[i]->geometry().center().x()),
                  top[i]->width());
        if (i > 0) {
            EXPECT_GT(top[i]->x(), top[i - 1]->geometry().right());
        }
    }
    EXPECT_GT(opening->x(), form_->cmd_Show->geometry().right());
    const QStringList order = {"dbc_Session", "dbc_BusinessUnit", "cbo_Decimal",
                               "Cbo_Style",   "dtp_From",         "dtp_To",
                               "cmd_Show",    "cmd_Close",        "Chk_WithOpening"};
    EXPECT_EQ(testsupport::tabOrder(form_->dbc_Session, order), order);
}

TEST_F(ProfitLossTest, TheRowsOfEachStyle) {
    open();
    // The form opens on Main Hospital; with that unit kept, the ward's income of 300 would be
    // missing from the rows.
    form_->dbc_BusinessUnit->clearChoice();
    struct Case {
        // The index in Cbo_Style: 0 is style A, 1 is style B and 2 is style C.
        int style;
        bool opening;
        QStringList expected;
    };
    const QString none;
    // Style A drops accounts whose figures come to 0, so Rent appears only with the opening box
    // ticked, at 60. Style B lists Repairs at 90 and 90 and Rent at zeros. Style C adds balance
    // sheet accounts that have an opening and shows it with the box off: the supplier at -400 and
    // Petty Cash at 1500, with credits 200 + 10 and debits 300 + 40. The types run in descending
    // order, REVENUES to ADJUST, and the numbers ascend within each.
    const QList<Case> cases = {
        {0,
         false,
         {"410001 0 300 0 REVENUES Hospital Income", "420001 0 40 0 REVENUES ",
          "510001 0 0 200 EXPENSES Staff Expenses", "710001 0 0 10 ADJUST ADJUSTMENTS"}},
        {0,
         true,
         {"410001 0 300 0 REVENUES Hospital Income", "420001 0 40 0 REVENUES ",
          "510001 0 0 200 EXPENSES Staff Expenses", "510004 60 0 0 EXPENSES Staff Expenses",
          "710001 0 0 10 ADJUST ADJUSTMENTS"}},
        {1,
         false,
         {"410001 0 300 0 REVENUES Hospital Income", "420001 0 40 0 REVENUES ",
          "510001 0 0 200 EXPENSES Staff Expenses", "510003 0 90 90 EXPENSES Staff Expenses",
          "510004 0 0 0 EXPENSES Staff Expenses", "710001 0 0 10 ADJUST ADJUSTMENTS"}},
        {2,
         false,
         {"410001 0 300 0 REVENUES Hospital Income", "420001 0 40 0 REVENUES ",
          "210001 -400 0 0 LIABILITIES Accounts Payable", "510001 0 0 200 EXPENSES Staff Expenses",
          "510003 0 90 90 EXPENSES Staff Expenses", "510004 0 0 0 EXPENSES Staff Expenses",
          "110002 1500 210 340 ASSESTS Cash", "710001 0 0 10 ADJUST ADJUSTMENTS"}},
    };
    for (const Case& c : cases) {
        form_->Cbo_Style->setCurrentIndex(c.style);
        tickOpening(c.opening);
        EXPECT_EQ(rows(), c.expected) << c.style << c.opening;
    }
    form_->Cbo_Style->setCurrentIndex(0);
    // Styles A and B differ in where the account type stands: before the parent's columns in A,
    // last in B.
    EXPECT_EQ(columns(),
              QStringList({"accountno", "accounttitle", "openingbalance", "vouchercredit",
                           "vouchersdebit", "accounttype", "parentaccount", "parentaccounttitle"}));
    form_->Cbo_Style->setCurrentIndex(1);
    EXPECT_EQ(columns(),
              QStringList({"accountno", "accounttitle", "openingbalance", "vouchercredit",
                           "vouchersdebit", "parentaccount", "parentaccounttitle", "accounttype"}));

    // From after the session's start: the earlier movements go into the opening, not the period.
    form_->Cbo_Style->setCurrentIndex(0);
    // The last case left the box off, and the openings of the expenses are wanted here.
    tickOpening(true);
    // The salaries of 200 were posted on 1 January, so they move from the debit column to the
    // opening.
    form_->dtp_From->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(
        rows(),
        QStringList({"410001 0 300 0 REVENUES Hospital Income", "420001 0 40 0 REVENUES ",
                     "510001 200 0 0 EXPENSES Staff Expenses",
                     "510004 60 0 0 EXPENSES Staff Expenses", "710001 0 0 10 ADJUST ADJUSTMENTS"}));
    // A unit narrows the movements only.
    form_->dbc_BusinessUnit->setBoundText(QString::number(kWardUnit));
    // Donations and Rounding moved only in the main unit and have no opening, so they go. Salaries
    // keeps its opening of 200 although the main unit posted it.
    EXPECT_EQ(rows(), QStringList({"410001 0 300 0 REVENUES Hospital Income",
                                   "510001 200 0 0 EXPENSES Staff Expenses",
                                   "510004 60 0 0 EXPENSES Staff Expenses"}));
}

TEST_F(ProfitLossTest, NoDataKeepsTheShownReportAndThePrintoutsRead) {
    open();
    form_->dbc_BusinessUnit->clearChoice();
    form_->Cbo_Style->setCurrentIndex(0);
    tickOpening(true);
    form_->cbo_Decimal->setCurrentIndex(2);
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(100));
    // The text is kept so that a later Show without data can be compared with it.
    const QString styleA = testsupport::shownPdfText(form_->CRViewer);
    testsupport::expectSameText(QStringLiteral("tests/account_reports/expected/profit_loss_a.txt"),
                                styleA);

    // From after To: nothing moved and no opening is asked for.
    tickOpening(false);
    form_->dtp_From->setDate(QDate(2026, 3, 10));
    form_->dtp_To->setDate(QDate(2026, 3, 9));
    show();
    // A fatal check, because the lines below read the last message and need one to be there.
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), "No Data Found To Preview Report....");
    EXPECT_EQ(messages().messages().last().title, "Preview Report");
    // The refused Show must leave the earlier style A report in the viewer.
    EXPECT_EQ(testsupport::shownPdfText(form_->CRViewer), styleA);

    // The list is emptied so that the check after the next Show speaks for that Show alone.
    messages().clear();
    form_->dtp_From->setDate(QDate(2026, 1, 1));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    form_->Cbo_Style->setCurrentIndex(2);
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    testsupport::expectSameText(QStringLiteral("tests/account_reports/expected/profit_loss_c.txt"),
                                testsupport::shownPdfText(form_->CRViewer));
}

} // namespace
