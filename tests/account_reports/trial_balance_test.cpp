// The trial balances: which accounts they list with which opening, credits and debits, over the
// filters; the group of the selected trial balance; the criteria texts; and the printout with
// its closing balances.
#include "AccountBooksFixture.h"
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "account_reports/AccountReportForm.h"
#include "account_reports/frm_rpt_TrialBalanceReport.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The message is compared whole, so its spelling is part of what the test expects.
const QString kNoAccountRefusal =
    QStringLiteral("Pleases Select A Valid Account Title To View its Transactions.");

// Petty Cash carried from 2025 (1000, a debit of 500 there) into 2026 (1500); Float Box with an
// opening and nothing else; Clearing, whose opening a credit in 2026 brings to 0; Salaries with
// no opening row; the income account's 2026 opening carrying its 2025 credit.
class TrialBalanceTest : public AccountBooksTest {
protected:
    static constexpr qint64 kFloat = 110003;
    static constexpr qint64 kClearing = 110004;

    void SetUp() override {
        AccountBooksTest::SetUp();
        // The base SetUp can fail fatally and still return here; the accounts and vouchers below
        // need its books.
        if (HasFatalFailure())
            return;
        addAccount(kFloat, QStringLiteral("Float Box"), QStringLiteral("ASSESTS"), 110000);
        addAccount(kClearing, QStringLiteral("Clearing"), QStringLiteral("ASSESTS"), 110000);
        // Both accounts open with the same amount in both sessions. Adding up the openings of the
        // sessions would give Float Box 500 in place of 250, which the cases without a session
        // would show.
        for (qint64 session : {session2025, session2026}) {
            setOpening(session, kFloat, 250);
            setOpening(session, kClearing, 100);
        }
        setOpening(session2026, kIncome, -500);
        // The debit of 500 on the 2025 opening of 1000 gives the 1500 with which Petty Cash opens
        // in 2026. The credit is the -500 set above for the income account.
        voucher(QStringLiteral("JV-1"), QDate(2025, 6, 1), session2025, kMainUnit,
                {{kPettyCash, 500}, {kIncome, -500}});
        voucher(QStringLiteral("CP-1"), QDate(2026, 1, 1), session2026, kMainUnit,
                {{kSalaries, 200}, {kPettyCash, -200}});
        // The only voucher of the ward, used to show what a unit narrows.
        voucher(QStringLiteral("JV-1"), QDate(2026, 2, 15), session2026, kWardUnit,
                {{kPettyCash, 300}, {kIncome, -300}});
        // This takes Clearing from 100 to 0. As the main unit posts it, the ward's view still
        // leaves Clearing at 100.
        voucher(QStringLiteral("JV-2"), QDate(2026, 3, 5), session2026, kMainUnit,
                {{kSalaries, 100}, {kClearing, -100}});
    }
    void TearDown() override {
        // The fixture owns the form that open() made; the pointer stays null, and the delete does
        // nothing, if a test never got that far.
        delete form_;
        AccountBooksTest::TearDown();
    }

    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        form_ = testsupport::openReport(spec);
        // Qt reports a focus widget only for the active window, and a test below checks where the
        // focus goes after a refusal.
        QApplication::setActiveWindow(form_);
        return form_;
    }
    void tick(const char* name, bool on) {
        testsupport::named<QCheckBox>(form_, name)->setChecked(on);
    }
    // The rows of a list as "number opening credit debit".
    QStringList rows(db::RecordSet rs) {
        QStringList out;
        // The set is moved to its first row before reading, so the result does not depend on where
        // the caller left it.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.integer("AccountNo"))
                       .arg(rs.number("OpeningBalance"))
                       .arg(rs.number("VoucherCredit"))
                       .arg(rs.number("VouchersDebit"));
        return out;
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

    frame::ReportWindow* form_ = nullptr;
};

TEST_F(TrialBalanceTest, TheAccountsListedAndTheirAmountsOverTheFilters) {
    open(account_reports::TrialBalanceReport());
    EXPECT_EQ(form_->windowTitle(), "Trial Balance Report");
    EXPECT_EQ(form_->dbc_Session->currentText(), "2026");
    EXPECT_FALSE(form_->dbc_BusinessUnit->hasChoice());
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2026, 3, 10));
    for (const char* box : {"Chk_WithOpening", "Chk_OverAll", "Chk_OrderBy"})
        EXPECT_FALSE(testsupport::named<QCheckBox>(form_, box)->isChecked()) << box;
    EXPECT_EQ(testsupport::named<QCheckBox>(form_, "Chk_WithOpening")->text(),
              "Include Opening Balance");
    EXPECT_EQ(testsupport::named<QCheckBox>(form_, "Chk_OverAll")->text(), "Show All Accounts");
    EXPECT_EQ(testsupport::named<QCheckBox>(form_, "Chk_OrderBy")->text(), "ORDER BY TITLE");

    struct Case {
        const char* what;
        bool noSession;
        QDate from;
        bool ward;
        bool withOpening;
        QStringList expected;
    };
    // Whether an account is listed depends on its closing with the real opening, even when the box
    // is off: Float Box closes at 250 and is listed with zeros, while Clearing closes at 100 - 100
    // = 0 and is not. From February, Petty Cash opens at 1500 - 200 = 1300. For the ward, Clearing
    // returns because its credit is not counted. Without a session from 2025, Petty Cash closes at
    // 1000 + 800 - 200 = 1600, the same as 1500 + 300 - 200 within 2026.
    const QList<Case> cases = {
        {"no opening: zeros, but Float Box is listed and Clearing (at 0) is not",
         false,
         QDate(2026, 1, 1),
         false,
         false,
         {"110002 0 200 300", "110003 0 0 0", "410001 0 300 0", "510001 0 0 300"}},
        {"with the opening: the session's stored openings",
         false,
         QDate(2026, 1, 1),
         false,
         true,
         {"110002 1500 200 300", "110003 250 0 0", "410001 -500 300 0", "510001 0 0 300"}},
        {"the session's lines before From land in the opening",
         false,
         QDate(2026, 2, 1),
         false,
         true,
         {"110002 1300 0 300", "110003 250 0 0", "410001 -500 300 0", "510001 200 0 100"}},
        {"a unit narrows the period's sums, not the opening",
         false,
         QDate(2026, 1, 1),
         true,
         true,
         {"110002 1500 0 300", "110003 250 0 0", "110004 100 0 0", "410001 -500 300 0"}},
        {"no session: the earliest openings and every line, the real closing",
         true,
         QDate(2025, 1, 1),
         false,
         true,
         {"110002 1000 200 800", "110003 250 0 0", "410001 0 800 0", "510001 0 0 300"}},
        {"no session from 2026: the openings are not counted twice",
         true,
         QDate(2026, 1, 1),
         false,
         true,
         {"110002 1500 200 300", "110003 250 0 0", "410001 -500 300 0", "510001 0 0 300"}},
    };
    for (const Case& c : cases) {
        // Each case sets every filter it depends on, so none inherits a choice from the case
        // before.
        if (c.noSession)
            form_->dbc_Session->clearChoice();
        else
            form_->dbc_Session->setBoundText(QString::number(session2026));
        if (c.ward)
            form_->dbc_BusinessUnit->setBoundText(QString::number(kWardUnit));
        else
            form_->dbc_BusinessUnit->clearChoice();
        // The dates are set after the session, so the case's own period holds whatever the choice
        // of a session does to them.
        form_->dtp_From->setDate(c.from);
        form_->dtp_To->setDate(QDate(2026, 3, 10));
        tick("Chk_WithOpening", c.withOpening);
        EXPECT_EQ(rows(account_reports::TrialBalanceRows(*form_)), c.expected) << c.what;
    }

    // Every Detail account with "Show All Accounts", headings never, by title on request; the
    // period's debits equal its credits.
    form_->dbc_Session->setBoundText(QString::number(session2026));
    form_->dbc_BusinessUnit->clearChoice();
    form_->dtp_From->setDate(QDate(2026, 1, 1));
    tick("Chk_OverAll", true);
    tick("Chk_OrderBy", true);
    const db::RecordSet listed = account_reports::TrialBalanceRows(*form_);
    QStringList titles;
    double debit = 0, credit = 0;
    for (db::RecordSet rs = listed; !rs.eof(); rs.moveNext()) {
        titles << rs.text("AccountTitle");
        debit += rs.number("VouchersDebit");
        credit += rs.number("VoucherCredit");
    }
    // Clearing is back although it closes at 0, and Cash In Hand is listed without any movement.
    EXPECT_EQ(titles, QStringList({"Cash In Hand", "Clearing", "Counter Receipts Income",
                                   "Float Box", "NET CASH SALE", "Petty Cash", "Salaries"}));
    // The three vouchers of 2026 give 200 + 300 + 100 on each side.
    EXPECT_DOUBLE_EQ(debit, 600);
    EXPECT_DOUBLE_EQ(credit, 600);
    // The count is taken from the table itself, so a heading let in or a Detail account left out
    // would show.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'"))
            .toInt(),
        listed.recordCount());
}

// The period ends with its To day: a line dated on it counts, one after it does not.
TEST_F(TrialBalanceTest, TheLinesOfThePeriodsLastDayCount) {
    open(account_reports::TrialBalanceReport());
    form_->dbc_BusinessUnit->clearChoice();
    struct Case {
        QDate from;
        QDate to;
        double debit;
    };
    // Leaving out the To day would give 0, 0, 0 and 200 here. The last case also needs its From
    // day: without 1 January the salaries of 200 would be missing and the sum would be 300.
    const QList<Case> cases = {{QDate(2026, 3, 5), QDate(2026, 3, 5), 100},
                               {QDate(2026, 3, 1), QDate(2026, 3, 5), 100},
                               {QDate(2026, 3, 1), QDate(2026, 3, 4), 0},
                               {QDate(2026, 1, 1), QDate(2026, 2, 15), 500}};
    for (const Case& c : cases) {
        form_->dtp_From->setDate(c.from);
        form_->dtp_To->setDate(c.to);
        double debit = 0;
        // The debits are summed over the listed rows, since accounts with an opening are listed
        // even when nothing moved in the period.
        for (db::RecordSet rs = account_reports::TrialBalanceRows(*form_); !rs.eof(); rs.moveNext())
            debit += rs.number("VouchersDebit");
        EXPECT_DOUBLE_EQ(debit, c.debit) << c.from.toString(Qt::ISODate).toStdString() << " - "
                                         << c.to.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(TrialBalanceTest, TheCriteriaTextAndThePrintout) {
    open(account_reports::TrialBalanceReport());
    EXPECT_EQ(form_->CriteriaText(), "Session : 2026,  From: 01-Jan-2026 To 10-Mar-2026");
    form_->dbc_BusinessUnit->setBoundText(QString::number(kWardUnit));
    form_->dbc_Session->clearChoice();
    // To still stands at 10 March, so the period is a single day and the text turns to "Dated:".
    form_->dtp_From->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(form_->CriteriaText(), "Business Unit : Ward Block, Dated: 10-Mar-2026");

    // The filters changed for the criteria text are put back, so that the printout covers the
    // whole session and all units.
    form_->dbc_BusinessUnit->clearChoice();
    form_->dbc_Session->setBoundText(QString::number(session2026));
    form_->dtp_From->setDate(QDate(2026, 1, 1));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    // The printed closing balances are to include the openings.
    tick("Chk_WithOpening", true);
    form_->cbo_Decimal->setCurrentIndex(2);
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(100));
    testsupport::expectSameText(QStringLiteral("tests/account_reports/expected/trial_balance.txt"),
                                testsupport::shownPdfText(form_->CRViewer));
}

// The accounts, openings and vouchers of the base test stay in place, and this class adds groups
// of different depth to them.
class SelectedTrialBalanceTest : public TrialBalanceTest {
protected:
    void SetUp() override {
        TrialBalanceTest::SetUp();
        if (HasFatalFailure())
            return;
        // Staff Expenses holds Salaries and a discontinued Old Wages; Admin holds only the group
        // Office, whose one account is not Admin's.
        addAccount(510002, QStringLiteral("Old Wages"), QStringLiteral("EXPENSES"), 510000);
        // The account is marked after it is added, since the call above passes no such flag. Its
        // opening of 40 gives it a balance, and the tests expect it to be listed in spite of the
        // mark.
        conn().execute(
            QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 510002"));
        setOpening(session2026, 510002, 40);
        addAccount(520000, QStringLiteral("Admin"), QStringLiteral("EXPENSES"), 500000,
                   QStringLiteral("General"));
        addAccount(521000, QStringLiteral("Office"), QStringLiteral("EXPENSES"), 520000,
                   QStringLiteral("General"));
        // Stationery lies two levels below Admin, so it tells direct children from deeper ones.
        addAccount(521001, QStringLiteral("Stationery"), QStringLiteral("EXPENSES"), 521000);
        setOpening(session2026, 521001, 75);
        // Set before the form opens, as the form takes its first unit from here.
        gMyBusinessUnitID = static_cast<int>(kWardUnit);
    }
    void chooseGroup(const QString& title) {
        auto* combo = testsupport::named<ui::DataCombo>(form_, "dbc_AccountTitle");
        // findText gives -1 for a title that is not in the list, so a misspelt group would leave
        // none chosen rather than keep the old one.
        combo->setCurrentIndex(combo->findText(title));
    }
};

TEST_F(SelectedTrialBalanceTest, OpensOnTheFirstGroupAndTheWorkstationsUnit) {
    open(account_reports::SelectedTrialBalanceReport());
    auto* combo = testsupport::named<ui::DataCombo>(form_, "dbc_AccountTitle");
    auto* box = testsupport::named<QLineEdit>(form_, "txt_AccountNo");
    EXPECT_EQ(form_->windowTitle(), " Trial Balance Selected");
    EXPECT_EQ(form_->lbl_Caption->text(), "Trial Balance Selected");
    QStringList groups;
    for (int i = 0; i < combo->count(); ++i)
        groups << combo->itemText(i);
    // The list is in title order and holds groups only. Admin is offered although no Detail
    // account stands directly under it.
    EXPECT_EQ(groups, QStringList({"Accounts Payable", "Accounts Receivable", "Admin", "Cash",
                                   "Hospital Income", "Office", "Staff Expenses"}));
    EXPECT_EQ(combo->currentText(), "Accounts Payable");
    EXPECT_EQ(box->text(), "210000");
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Ward Block");
    EXPECT_EQ(form_->CriteriaText(), "Session : 2026, BS.Unit: Ward Block, Group : Accounts "
                                     "Payable,  From: 01-Jan-2026 To 10-Mar-2026");
    EXPECT_FALSE(testsupport::named<QCheckBox>(form_, "Chk_WithOpening")->isChecked());
    // findChild is asked directly because the box is expected to be absent, and it then returns
    // null.
    EXPECT_EQ(form_->findChild<QCheckBox*>(QStringLiteral("Chk_OrderBy")), nullptr);

    // A typed group chooses it; a Detail account's number, or text that is no number, chooses
    // nothing, and Show refuses.
    box->setFocus();
    testsupport::typeInto(box, QStringLiteral("510000"));
    EXPECT_EQ(combo->currentText(), "Staff Expenses");
    for (const char* typed : {"510001", "51x"}) {
        testsupport::typeInto(box, QString::fromLatin1(typed));
        EXPECT_FALSE(combo->hasChoice()) << typed;
    }
    // The last typed text left no group chosen, which is the state that Show has to refuse.
    show();
    EXPECT_EQ(messages().lastText(), kNoAccountRefusal);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    // The refusal puts the focus on the list of groups, not back in the number box where the text
    // was typed.
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // F1 opens nothing here.
    messages().clear();
    testsupport::keyClick(combo, Qt::Key_F1);
    EXPECT_TRUE(messages().messages().isEmpty());
    // The link also runs the other way: choosing a title fills in the number.
    chooseGroup(QStringLiteral("Cash"));
    EXPECT_EQ(box->text(), "110000");
}

TEST_F(SelectedTrialBalanceTest, OnlyTheDetailAccountsDirectlyUnderTheGroup) {
    open(account_reports::SelectedTrialBalanceReport());
    // The form opens on Ward Block, and the amounts below are those of all units.
    form_->dbc_BusinessUnit->clearChoice();
    tick("Chk_WithOpening", true);
    struct Case {
        const char* group;
        bool all;
        QStringList expected;
    };
    // The rows come in title order, so Old Wages, 510002, stands before Salaries, 510001. Admin
    // stays empty even with all accounts shown, because its only child is the group Office.
    // Clearing closes at 100 - 100 = 0, so it needs "Show All Accounts" to appear.
    const QList<Case> cases = {
        {"Staff Expenses", false, {"510002 40 0 0", "510001 0 0 300"}},
        {"Admin", true, {}},
        {"Office", false, {"521001 75 0 0"}},
        {"Cash", false, {"110003 250 0 0", "110002 1500 200 300"}},
        {"Cash",
         true,
         {"110001 0 0 0", "110004 100 100 0", "110003 250 0 0", "110002 1500 200 300"}},
    };
    for (const Case& c : cases) {
        chooseGroup(QString::fromLatin1(c.group));
        tick("Chk_OverAll", c.all);
        EXPECT_EQ(rows(account_reports::SelectedTrialBalanceRows(*form_)), c.expected) << c.group;
    }
    // The workstation's unit narrows the period's sums.
    form_->dbc_BusinessUnit->setBoundText(QString::number(kWardUnit));
    tick("Chk_OverAll", false);
    EXPECT_EQ(rows(account_reports::SelectedTrialBalanceRows(*form_)),
              QStringList({"110004 100 0 0", "110003 250 0 0", "110002 1500 0 300"}));
}

} // namespace
