// The account ledger: its filters and first activation, the opening balance it starts from, its
// lines, the criteria text, the account box and combo, the search list, and the printout.
#include "AccountBooksFixture.h"
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReportDriving.h"
#include "WindowDriving.h"

#include "account_reports/AccountReportForm.h"
#include "account_reports/Registration.h"
#include "account_reports/frm_rpt_AccountLedgerReport.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using account_reports::AccountOpening;

const QString kRefusal =
    QStringLiteral("Pleases Select A Valid Account Title To View its Transactions.");

// The ledger of Petty Cash: 1000 opening in 2025 and a debit of 500 there, carried into 2026 as
// 1500; in 2026 a payment of 200 on the first day (main unit), a receipt of 300 in February
// (ward), and on the working day a receipt of 50 and a voucher that debits and credits it 25.
class AccountLedgerTest : public AccountBooksTest {
protected:
    void SetUp() override {
        AccountBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        addAccount(110099, QStringLiteral("Old Float"), QStringLiteral("ASSESTS"), 110000);
        conn().execute(
            QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 110099"));
        voucher(QStringLiteral("JV-1"), QDate(2025, 6, 1), session2025, kMainUnit,
                {{kPettyCash, 500}, {kIncome, -500}});
        voucher(QStringLiteral("CP-1"), QDate(2026, 1, 1), session2026, kMainUnit,
                {{kSalaries, 200}, {kPettyCash, -200, "Salary advance"}});
        voucher(QStringLiteral("JV-1"), QDate(2026, 2, 15), session2026, kWardUnit,
                {{kPettyCash, 300, "Ward cash"}, {kIncome, -300}});
        voucher(QStringLiteral("CR-1"), QDate(2026, 3, 10), session2026, kMainUnit,
                {{kPettyCash, 50, "Canteen"}, {kIncome, -50}});
        voucher(QStringLiteral("JV-2"), QDate(2026, 3, 10), session2026, kMainUnit,
                {{kPettyCash, 25, "In"}, {kPettyCash, -25, "Out"}});
        main_ = new frm_Main;
    }
    void TearDown() override {
        delete form_;
        delete main_;
        AccountBooksTest::TearDown();
    }

    frame::ReportWindow* open() {
        form_ = testsupport::openReport(account_reports::AccountLedgerReport());
        box_ = testsupport::named<QLineEdit>(form_, "txt_AccountNo");
        combo_ = testsupport::named<ui::DataCombo>(form_, "dbc_AccountTitle");
        QApplication::setActiveWindow(form_);
        return form_;
    }
    void typeAccount(const QString& text) {
        box_->setFocus();
        testsupport::typeInto(box_, text);
    }
    void choose(ui::DataCombo* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }
    // The ledger's lines as "number debit credit" in their order.
    QStringList lines() {
        const db::Statement s = account_reports::AccountLedgerSource(*form_);
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs.text("VoucherNo"))
                       .arg(rs.number("Debit"))
                       .arg(rs.number("Credit"));
        return out;
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }

    frm_Main* main_ = nullptr;
    frame::ReportWindow* form_ = nullptr;
    QLineEdit* box_ = nullptr;
    ui::DataCombo* combo_ = nullptr;
};

TEST_F(AccountLedgerTest, OpensOnTheNewestSessionAndTheSessionToDate) {
    open();
    EXPECT_EQ(form_->windowTitle(), " Account Ledger Report");
    EXPECT_EQ(form_->lbl_Caption->text(), "Account Ledger Report");
    EXPECT_EQ(form_->dbc_Session->currentText(), "2026");
    EXPECT_EQ(form_->dbc_Session->count(), 2);
    EXPECT_FALSE(form_->dbc_BusinessUnit->hasChoice());
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(form_->cbo_Decimal->currentText(), "0");
    EXPECT_EQ(form_->cbo_Decimal->count(), 3);
    EXPECT_FALSE(combo_->hasChoice());
    EXPECT_EQ(QApplication::focusWidget(), combo_);
    EXPECT_EQ(form_->cmd_Show->text(), "Sho&w");
    EXPECT_EQ(form_->cmd_Close->text(), "&Close");
    // The active Detail accounts, by title: no heading, nothing discontinued.
    QStringList accounts;
    for (int i = 0; i < combo_->count(); ++i)
        accounts << combo_->itemText(i);
    EXPECT_EQ(accounts, QStringList({"Cash In Hand", "Counter Receipts Income", "NET CASH SALE",
                                     "Petty Cash", "Salaries"}));
    QHash<QString, QString> captions;
    for (const QLabel* label : form_->findChildren<QLabel*>())
        if (label->buddy())
            captions.insert(label->buddy()->objectName(), label->text());
    EXPECT_EQ(captions.value("dbc_Session"), "Session :");
    EXPECT_EQ(captions.value("dbc_BusinessUnit"), "B-Unit :");
    EXPECT_EQ(captions.value("dtp_From"), "From :");
    EXPECT_EQ(captions.value("dtp_To"), "To :");
    EXPECT_EQ(captions.value("cbo_Decimal"), "Decimal :");
    EXPECT_EQ(captions.value("txt_AccountNo"), "&A/c No :");
}

// The opening as every book reads it, by session and From date.
TEST_F(AccountLedgerTest, TheOpeningBySessionAndFromDate) {
    struct Case {
        const char* what;
        qint64 session;
        QDate from;
        double opening;
    };
    const QList<Case> cases = {
        {"the session's start: its stored opening", session2026, QDate(2026, 1, 1), 1500},
        {"a day later: with the session's lines before it", session2026, QDate(2026, 1, 2), 1300},
        {"every unit's lines count", session2026, QDate(2026, 3, 1), 1600},
        {"an earlier session from its own start", session2025, QDate(2025, 1, 1), 1000},
        {"no session: the whole ledger, not both openings", 0, QDate(2026, 1, 1), 1500},
        {"no session later on", 0, QDate(2026, 3, 1), 1600},
        {"no session, before anything moved", 0, QDate(2025, 1, 1), 1000},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AccountOpening(conn(), kPettyCash, c.from, static_cast<int>(c.session)),
                         c.opening)
            << c.what;
    // An account with no opening row and no line opens at 0.
    EXPECT_DOUBLE_EQ(
        AccountOpening(conn(), kSalaries, QDate(2026, 1, 1), static_cast<int>(session2026)), 0);
    EXPECT_DOUBLE_EQ(AccountOpening(conn(), kSalaries, QDate(2026, 3, 1), 0), 200);
}

TEST_F(AccountLedgerTest, TheLinesOfTheAccountInTheChosenSessionUnitAndPeriod) {
    open();
    typeAccount(QString::number(kPettyCash));
    ASSERT_TRUE(combo_->hasChoice());
    // The session chosen, every unit, up to the working day itself; a voucher's two lines together.
    EXPECT_EQ(lines(),
              QStringList({"CP-1 0 200", "JV-1 300 0", "CR-1 50 0", "JV-2 25 0", "JV-2 0 25"}));
    // A unit narrows the lines.
    choose(form_->dbc_BusinessUnit, QStringLiteral("Ward Block"));
    EXPECT_EQ(lines(), QStringList({"JV-1 300 0"}));
    form_->dbc_BusinessUnit->clearChoice();
    // No session: the lines of every session within the dates.
    form_->dbc_Session->clearChoice();
    form_->dtp_From->setDate(QDate(2025, 1, 1));
    form_->dtp_To->setDate(QDate(2026, 1, 31));
    EXPECT_EQ(lines(), QStringList({"JV-1 500 0", "CP-1 0 200"}));
    // One day.
    form_->dtp_From->setDate(QDate(2026, 3, 10));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(lines(), QStringList({"CR-1 50 0", "JV-2 25 0", "JV-2 0 25"}));
    const db::Statement s = account_reports::AccountLedgerSource(*form_);
    EXPECT_FALSE(s.sql.contains(QString::number(kPettyCash)));
    EXPECT_TRUE(s.params.contains(QVariant(kPettyCash)));
}

TEST_F(AccountLedgerTest, TheCriteriaTextNamesTheAccountAndThePeriod) {
    open();
    typeAccount(QString::number(kPettyCash));
    EXPECT_EQ(form_->CriteriaText(),
              "Account Title : 110002 - Petty Cash,  From: 01-Jan-2026 To 10-Mar-2026");
    form_->dtp_From->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(form_->CriteriaText(),
              "Account Title : 110002 - Petty Cash,  As on Date :10-Mar-2026");
    // Session and unit never appear in it.
    choose(form_->dbc_BusinessUnit, QStringLiteral("Ward Block"));
    EXPECT_EQ(form_->CriteriaText(),
              "Account Title : 110002 - Petty Cash,  As on Date :10-Mar-2026");
}

TEST_F(AccountLedgerTest, ShowRefusesWithoutAnAccountAndShowsTheLedgerWithIt) {
    open();
    form_->cmd_Show->setFocus();
    show();
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().lastText(), kRefusal);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    EXPECT_EQ(QApplication::focusWidget(), combo_);
    EXPECT_EQ(form_->CRViewer->pageCount(), 0);

    messages().clear();
    typeAccount(QString::number(kPettyCash));
    form_->dtp_From->setDate(QDate(2026, 1, 2));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(main_->panelText(2), "Ready...");
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(120));
    EXPECT_TRUE(form_->cmd_Show->isEnabled());
    const QString text = testsupport::shownPdfText(form_->CRViewer);
    // Opening 1300 (1500 less the payment of the first day), then the lines with their balance.
    for (const char* shown :
         {"City Hospital", "Account Ledger Report", "Opening Balance 1,300.00 Dr",
          "15-Feb-2026 JV-1 Ward cash Dr 300.00 1,600.00 Dr",
          "10-Mar-2026 CR-1 Canteen Dr 50.00 1,650.00 Dr", "Total (4 entries) 375.00 25.00",
          "Closing Balance 1,650.00 Dr", "Main Road, Kavrel"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << text.toStdString();

    // An empty period still shows the report, opening and closing alike.
    form_->dtp_From->setDate(QDate(2026, 3, 11));
    form_->dtp_To->setDate(QDate(2026, 3, 12));
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    const QString empty = testsupport::shownPdfText(form_->CRViewer);
    EXPECT_TRUE(empty.contains("Opening Balance 1,650.00 Dr")) << empty.toStdString();
    EXPECT_TRUE(empty.contains("Closing Balance 1,650.00 Dr")) << empty.toStdString();
}

TEST_F(AccountLedgerTest, OnlyTheUsersSessionChoiceMovesTheDates) {
    open();
    // The newest session chosen by the list's filling left the dates alone.
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2026, 3, 10));
    form_->dbc_Session->setFocus();
    choose(form_->dbc_Session, QStringLiteral("2025"));
    EXPECT_EQ(form_->fromDate(), QDate(2025, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2025, 12, 31));
    form_->dbc_Session->clearChoice();
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2026, 3, 10));
    // A session chosen by code moves nothing.
    form_->cmd_Show->setFocus();
    choose(form_->dbc_Session, QStringLiteral("2025"));
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));

    // The From/To rule: later than To, or than the working date, ends the period on From.
    struct Case {
        QDate to, from, expectedTo;
    };
    const QList<Case> cases = {{QDate(2026, 2, 1), QDate(2026, 2, 10), QDate(2026, 2, 10)},
                               {QDate(2026, 3, 31), QDate(2026, 3, 20), QDate(2026, 3, 20)},
                               {QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 3, 10)}};
    for (const Case& c : cases) {
        form_->dtp_To->setDate(c.to);
        form_->dtp_From->setDate(c.from);
        EXPECT_EQ(form_->toDate(), c.expectedTo) << c.from.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(AccountLedgerTest, TheAccountBoxAndTheComboFeedEachOther) {
    open();
    // A typed number chooses its account; a heading, a discontinued account, a number that is no
    // whole number or none at all choose nothing.
    typeAccount(QString::number(kPettyCash));
    EXPECT_EQ(combo_->currentText(), "Petty Cash");
    for (const char* typed : {"110000", "110099", "12abc", "999999", ""}) {
        typeAccount(QString::fromLatin1(typed));
        EXPECT_FALSE(combo_->hasChoice()) << typed;
        EXPECT_EQ(box_->text(), QString::fromLatin1(typed));
    }
    // Enter in the box: to the combo without a choice, to Show with one.
    testsupport::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), combo_);
    typeAccount(QString::number(kSalaries));
    testsupport::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form_->cmd_Show);
    // A choice in the combo writes its number; no choice empties the box.
    choose(combo_, QStringLiteral("Cash In Hand"));
    EXPECT_EQ(box_->text(), "110001");
    combo_->clearChoice();
    EXPECT_TRUE(box_->text().isEmpty());

    // Text that names no account is emptied when the combo is left.
    combo_->setFocus();
    testsupport::keyClicks(combo_, QStringLiteral("zzz"));
    box_->setFocus();
    EXPECT_TRUE(combo_->currentText().isEmpty());
    EXPECT_FALSE(combo_->hasChoice());
}

TEST_F(AccountLedgerTest, FOneAndEnterWithoutAChoiceOpenTheDetailAccountsSearchList) {
    open();
    QStringList offered;
    QString caption;
    ui::ScopedModalHandler handler([&](QDialog& d) {
        auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
        caption = list.windowTitle();
        offered.clear();
        for (int row = 0; row < list.visibleRows(); ++row)
            offered << list.fieldValue(row, QStringLiteral("AccountTitle")).toString();
        list.chooseRow(offered.indexOf(QStringLiteral("Salaries")));
        return int(QDialog::Accepted);
    });
    combo_->setFocus();
    testsupport::keyClick(combo_, Qt::Key_F1);
    EXPECT_EQ(caption, "Account No Search List ...");
    EXPECT_EQ(offered, QStringList({"Cash In Hand", "Counter Receipts Income", "NET CASH SALE",
                                    "Petty Cash", "Salaries"}));
    EXPECT_EQ(combo_->boundId(), kSalaries);
    EXPECT_EQ(box_->text(), QString::number(kSalaries));
    // Enter while the combo has a choice opens nothing; without one it opens the list.
    offered.clear();
    testsupport::keyClick(combo_, Qt::Key_Return);
    EXPECT_TRUE(offered.isEmpty());
    combo_->clearChoice();
    combo_->setFocus();
    testsupport::keyClick(combo_, Qt::Key_Return);
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(combo_->boundId(), kSalaries);
}

// The menu item and the toolbar button show the one open window again, as the user left it.
TEST_F(AccountLedgerTest, ChoosingTheWindowAgainShowsItWithItsFilters) {
    account_reports::registerWindows();
    testsupport::grantRights(conn(), {}, testsupport::kAllRights);
    main_->Form_Load();
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    main_->dispatcher().MenuItemChosen(QStringLiteral("mnuRptAcc_AccLedgerPartyWise"));
    auto* w = qobject_cast<frame::ReportWindow*>(
        main_->OpenChildWindow(QStringLiteral("frm_rpt_AccountLedgerReport")));
    ASSERT_NE(w, nullptr);
    auto* box = testsupport::named<QLineEdit>(w, "txt_AccountNo");
    box->setFocus();
    testsupport::typeInto(box, QString::number(kPettyCash));
    w->dtp_To->setDate(QDate(2026, 2, 28));
    main_->dispatcher().ToolbarButtonClick(QStringLiteral("ACR"));
    main_->dispatcher().MenuItemChosen(QStringLiteral("mnuRptAcc_AccLedgerPartyWise"));
    EXPECT_EQ(main_->OpenChildWindow(QStringLiteral("frm_rpt_AccountLedgerReport")), w);
    EXPECT_EQ(testsupport::named<ui::DataCombo>(w, "dbc_AccountTitle")->currentText(),
              "Petty Cash");
    EXPECT_EQ(w->toDate(), QDate(2026, 2, 28));
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
}

// The printout of a year over both sessions, with two decimals.
TEST_F(AccountLedgerTest, ThePrintoutReadsAsItAlwaysHas) {
    open();
    typeAccount(QString::number(kPettyCash));
    form_->dbc_Session->clearChoice();
    form_->dtp_From->setDate(QDate(2025, 1, 1));
    form_->dtp_To->setDate(QDate(2026, 3, 10));
    form_->cbo_Decimal->setCurrentIndex(2);
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    testsupport::expectSameText(QStringLiteral("tests/account_reports/expected/account_ledger.txt"),
                                testsupport::shownPdfText(form_->CRViewer));
}

} // namespace
