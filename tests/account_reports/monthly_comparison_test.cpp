// The account-wise monthly comparison: its first activation and filters, the rows of its six
// styles (months keyed by year, the calendar year of style C, the sign table), and its layouts.
#include "AccountBooksFixture.h"
#include "Keyboard.h"
#include "ReportDriving.h"

#include "account_reports/frm_rpt_AccountComparissionReport.h"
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

// Salaries under the group Staff Expenses (with Wages beside it), Counter Receipts Income under
// Hospital Income, and Petty Cash paying and taking them, across the year end 2024 / 2025.
class MonthlyComparisonTest : public AccountBooksTest {
protected:
    static constexpr qint64 kWages = 510002;
    static constexpr qint64 kStaffGroup = 510000;
    static constexpr qint64 kIncomeGroup = 410000;

    void SetUp() override {
        AccountBooksTest::SetUp();
        if (HasFatalFailure())
            return;
        addAccount(kWages, QStringLiteral("Wages"), QStringLiteral("EXPENSES"), kStaffGroup);
        gMyBusinessUnitID = static_cast<int>(kMainUnit);
        voucher(QStringLiteral("JV-1"), QDate(2024, 1, 15), session2025, kMainUnit,
                {{kSalaries, 100}, {kPettyCash, -100}});
        voucher(QStringLiteral("JV-2"), QDate(2024, 2, 29), session2025, kMainUnit,
                {{kSalaries, 40}, {kPettyCash, -40}});
        voucher(QStringLiteral("JV-3"), QDate(2024, 7, 1), session2025, kWardUnit,
                {{kSalaries, 70}, {kPettyCash, -70}});
        voucher(QStringLiteral("JV-4"), QDate(2024, 7, 9), session2025, kMainUnit,
                {{kIncome, -500}, {kPettyCash, 500}});
        voucher(QStringLiteral("JV-5"), QDate(2025, 1, 20), session2026, kMainUnit,
                {{kSalaries, 30}, {kPettyCash, -30}});
        voucher(QStringLiteral("JV-6"), QDate(2025, 2, 28), session2026, kMainUnit,
                {{kSalaries, 5}, {kPettyCash, -5}});
        voucher(QStringLiteral("JV-7"), QDate(2025, 3, 1), session2026, kMainUnit,
                {{kSalaries, 8}, {kPettyCash, -8}});
        // A reversal: Salaries credited 10 in June 2025.
        voucher(QStringLiteral("JV-8"), QDate(2025, 6, 2), session2026, kMainUnit,
                {{kSalaries, -10}, {kPettyCash, 10}});
    }
    void TearDown() override {
        delete form_;
        AccountBooksTest::TearDown();
    }

    void open() {
        form_ = testsupport::openReport(account_reports::AccountComparisonReport());
        QApplication::setActiveWindow(form_);
    }
    ui::DataCombo* group() { return testsupport::named<ui::DataCombo>(form_, "dbc_ParentAccount"); }
    ui::DataCombo* account() {
        return testsupport::named<ui::DataCombo>(form_, "dbc_AccountTitle");
    }
    QLineEdit* accountBox() { return testsupport::named<QLineEdit>(form_, "txt_AccountNo"); }
    void tick(const char* name, bool on) {
        testsupport::named<QCheckBox>(form_, name)->setChecked(on);
    }
    void choose(ui::DataCombo* combo, qint64 key) {
        combo->setBoundText(QString::number(key));
        ASSERT_TRUE(combo->hasChoice()) << key;
    }
    void period(const QDate& from, const QDate& to) {
        form_->dtp_From->setDate(from);
        form_->dtp_To->setDate(to);
    }
    // The rows of the style chosen, their columns by position joined by "|", amounts plain.
    QStringList rows(int style) {
        form_->Cbo_Style->setCurrentIndex(style);
        return rowsOf(form_->BuildStatement());
    }
    QStringList rowsOf(const db::Statement& s) {
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                bool number = false;
                const double d = v.toString().toDouble(&number);
                cells << (number ? QString::number(d) : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList columns(int style) {
        form_->Cbo_Style->setCurrentIndex(style);
        const db::Statement s = form_->BuildStatement();
        const db::RecordSet rs = conn().query(s.sql, s.params);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i).toLower();
        return out;
    }

    frame::ReportWindow* form_ = nullptr;
};

TEST_F(MonthlyComparisonTest, OpensOnStyleDAndTheGroupNarrowsTheAccounts) {
    open();
    EXPECT_EQ(form_->windowTitle(), " Account Wise Monthly Comparission Report");
    EXPECT_EQ(form_->lbl_Caption->text(), "Account Wise Monthly Comparission Report");
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style D");
    EXPECT_EQ(form_->Cbo_Style->count(), 6);
    EXPECT_FALSE(form_->Cbo_Style->isEditable());
    EXPECT_EQ(form_->findChild<QComboBox*>("cbo_Decimal"), nullptr);
    EXPECT_TRUE(testsupport::named<QCheckBox>(form_, "Chk_ShowAcc")->isChecked());
    EXPECT_FALSE(testsupport::named<QCheckBox>(form_, "Chk_OverAll")->isChecked());
    // Every session listed, newest first, none chosen.
    EXPECT_FALSE(form_->dbc_Session->hasChoice());
    ASSERT_EQ(form_->dbc_Session->count(), 2);
    EXPECT_EQ(form_->dbc_Session->itemText(0), "2026");
    EXPECT_EQ(form_->dbc_BusinessUnit->currentText(), "Main Hospital");
    EXPECT_EQ(form_->dtp_From->date(), gSessionFrom);
    EXPECT_EQ(form_->dtp_To->date(), gDailyDate);
    // From moves nothing.
    form_->dtp_From->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(form_->dtp_To->date(), gDailyDate);
    EXPECT_EQ(form_->CriteriaText(),
              "Business Unit : Main Hospital,  From: 01-Feb-2026 To 10-Mar-2026");

    // The groups are the General accounts under another; choosing one lists its accounts only
    // and empties the account chosen.
    EXPECT_GE(group()->findText("Staff Expenses"), 0);
    choose(account(), kIncome);
    EXPECT_EQ(accountBox()->text(), QStringLiteral("410001"));
    group()->setFocus();
    choose(group(), kStaffGroup);
    EXPECT_FALSE(account()->hasChoice());
    EXPECT_TRUE(accountBox()->text().isEmpty());
    EXPECT_EQ(account()->count(), 2);
    EXPECT_GE(account()->findText("Wages"), 0);
    EXPECT_EQ(
        form_->CriteriaText(),
        "Business Unit : Main Hospital, Group : Staff Expenses,  From: 01-Feb-2026 To 10-Mar-2026");
    // A typed number chooses its account; the box keeps what was typed.
    accountBox()->setFocus();
    testsupport::keyClicks(accountBox(), QStringLiteral("510002"));
    EXPECT_EQ(account()->currentText(), "Wages");
    EXPECT_EQ(accountBox()->text(), QStringLiteral("510002"));

    // The title names the account, else the group, else nothing.
    QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(form_->CRViewer->ReportSource().ReportTitle(),
              "Account Wise Monthly Comparison Report...  ( Wages )");
    account()->clearChoice();
    QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(form_->CRViewer->ReportSource().ReportTitle(),
              "Account Wise Monthly Comparison Report...  ( Staff Expenses )");
    group()->clearChoice();
    QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(form_->CRViewer->ReportSource().ReportTitle(),
              "Account Wise Monthly Comparison Report...  (  )");
}

TEST_F(MonthlyComparisonTest, StyleCIsTheCalendarYearOfFromForEveryAccountOfTheGroup) {
    open();
    choose(group(), kStaffGroup);
    EXPECT_EQ(columns(2),
              QStringList({"accountno", "accounttitle", "monthno", "monthname", "amount"}));
    // March to the next January: January to December of the first year, 29 February counted.
    period(QDate(2024, 3, 5), QDate(2025, 1, 10));
    QStringList expected;
    const double salaries2024[] = {100, 40, 0, 0, 0, 0, 70, 0, 0, 0, 0, 0};
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("786|Salaries|%1|%2-2024|%3")
                        .arg(m)
                        .arg(account_reports::MonthAbbreviation(m))
                        .arg(salaries2024[m - 1]);
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("786|Wages|%1|%2-2024|0")
                        .arg(m)
                        .arg(account_reports::MonthAbbreviation(m));
    EXPECT_EQ(rows(2), expected);
    // 2025: February ends on the 28th, the 1st of March is March's.
    period(QDate(2025, 2, 1), QDate(2025, 2, 1));
    const QStringList year2025 = rows(2);
    ASSERT_EQ(year2025.size(), 24);
    EXPECT_EQ(year2025.mid(0, 6),
              QStringList({"786|Salaries|1|Jan-2025|30", "786|Salaries|2|Feb-2025|5",
                           "786|Salaries|3|Mar-2025|8", "786|Salaries|4|Apr-2025|0",
                           "786|Salaries|5|May-2025|0", "786|Salaries|6|Jun-2025|-10"}));
    // One account chosen: its twelve months alone.
    choose(account(), kWages);
    EXPECT_EQ(rows(2).size(), 12);
}

TEST_F(MonthlyComparisonTest, MonthsAreKeyedByYearAndNamedInEnglish) {
    open();
    form_->dbc_BusinessUnit->clearChoice();
    choose(group(), kStaffGroup);
    period(QDate(2024, 7, 1), QDate(2025, 6, 30));
    EXPECT_EQ(rows(0),
              QStringList(
                  {"786|Salaries|202407|7. July 2024|70", "786|Salaries|202501|1. January 2025|30",
                   "786|Salaries|202502|2. February 2025|5", "786|Salaries|202503|3. March 2025|8",
                   "786|Salaries|202506|6. June 2025|-10"}));
    EXPECT_EQ(rows(4),
              QStringList(
                  {"510001|Salaries|202407|July 2024|70", "510001|Salaries|202501|January 2025|30",
                   "510001|Salaries|202502|February 2025|5", "510001|Salaries|202503|March 2025|8",
                   "510001|Salaries|202506|June 2025|-10"})
                  .replaceInStrings("510001|Salaries", "510000|Jorin Talvek"));
    // Two Januaries stay apart; the unit narrows the lines.
    period(QDate(2024, 1, 1), QDate(2025, 1, 31));
    EXPECT_EQ(rows(0), QStringList({"786|Salaries|202401|1. January 2024|100",
                                    "786|Salaries|202402|2. February 2024|40",
                                    "786|Salaries|202407|7. July 2024|70",
                                    "786|Salaries|202501|1. January 2025|30"}));
    choose(form_->dbc_BusinessUnit, kWardUnit);
    EXPECT_EQ(rows(0), QStringList({"786|Salaries|202407|7. July 2024|70"}));
    choose(form_->dbc_Session, session2026);
    EXPECT_TRUE(rows(0).isEmpty());
}

// The signs by "Show Transaction Months Only", on Salaries' June 2025 credit of 10 and its
// March debit of 8.
TEST_F(MonthlyComparisonTest, TheSignsFollowShowTransactionMonthsOnly) {
    open();
    choose(account(), kSalaries);
    period(QDate(2025, 3, 1), QDate(2025, 6, 30));
    struct Case {
        int style;
        bool ticked;
        QStringList expected;
    };
    const Case cases[] = {
        {1,
         false,
         {"786|Salaries|202503|3. March 2025|Debit|8", "786|Salaries|202503|3. March 2025|Credit|0",
          "786|Salaries|202506|6. June 2025|Debit|0",
          "786|Salaries|202506|6. June 2025|Credit|10"}},
        {1,
         true,
         {"786|Salaries|202503|3. March 2025|Debit|8", "786|Salaries|202503|3. March 2025|Credit|0",
          "786|Salaries|202506|6. June 2025|Debit|0",
          "786|Salaries|202506|6. June 2025|Credit|-10"}},
        {3,
         false,
         {"786|510001 Salaries|786|Value|Debit|8", "786|510001 Salaries|786|Value|Credit|-10"}},
        {3,
         true,
         {"786|510001 Salaries|786|Value|Debit|8", "786|510001 Salaries|786|Value|Credit|10"}},
        {4, false, {"510001|Salaries|202503|March 2025|8", "510001|Salaries|202506|June 2025|-10"}},
        {4, true, {"510001|Salaries|202503|March 2025|-8", "510001|Salaries|202506|June 2025|10"}},
        {5, false, {"786|Jorin Talvek|202503|March 2025|0", "786|Jorin Talvek|202506|June 2025|0"}},
        {5, true, {"786|Jorin Talvek|202503|March 2025|0", "786|Jorin Talvek|202506|June 2025|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.ticked ? " ticked" : ""));
        tick("Chk_OverAll", c.ticked);
        EXPECT_EQ(rows(c.style), c.expected);
    }
}

TEST_F(MonthlyComparisonTest, StyleDIgnoresSessionAndUnitAndStylesEAndFSumTheirAccounts) {
    open();
    period(QDate(2024, 7, 1), QDate(2024, 7, 31));
    choose(form_->dbc_Session, session2026);
    choose(group(), kStaffGroup);
    tick("Chk_ShowAcc", false);
    EXPECT_EQ(rows(3), QStringList({"786|Salaries|786|Sum Up Value|Debit|70",
                                    "786|Salaries|786|Sum Up Value|Credit|0"}));
    EXPECT_EQ(columns(3), QStringList({"accountno", "accounttitle", "monthno", "monthname",
                                       "drorcr", "amount"}));
    // To before From: no day in the period.
    period(QDate(2024, 7, 31), QDate(2024, 7, 1));
    EXPECT_EQ(rows(3), QStringList());
    period(QDate(2024, 7, 1), QDate(2024, 7, 31));

    // Without an account: one row per parent; F sums every account, or with a group its revenue
    // and expense accounts.
    form_->dbc_Session->clearChoice();
    form_->dbc_BusinessUnit->clearChoice();
    group()->clearChoice();
    EXPECT_EQ(columns(4), QStringList({"parentaccount", "accounttitle", "mymonthno", "mymonthname",
                                       "myamount"}));
    EXPECT_EQ(rows(4), QStringList({"110000|Jorin Talvek|202407|July 2024|430",
                                    "410000|Jorin Talvek|202407|July 2024|-500",
                                    "510000|Jorin Talvek|202407|July 2024|70"}));
    EXPECT_EQ(columns(5),
              QStringList({"abc", "accounttitle", "mymonthno", "mymonthname", "myamount"}));
    EXPECT_EQ(rows(5), QStringList({"786|Jorin Talvek|202407|July 2024|0"}));
    choose(group(), kIncomeGroup);
    EXPECT_EQ(rows(5), QStringList({"786|Jorin Talvek|202407|July 2024|-500"}));
    choose(group(), kStaffGroup);
    EXPECT_EQ(rows(5), QStringList({"786|Jorin Talvek|202407|July 2024|70"}));
    EXPECT_EQ(rows(4), QStringList({"510000|Jorin Talvek|202407|July 2024|70"}));
}

// Two accounts whose titles differ only in case sort as one title: style C gives their months
// side by side, month by month. Style D lists an account only for a period that moved it.
TEST_F(MonthlyComparisonTest, OneTitleSortsAsOneAndStyleDListsOnlyTheAccountsThePeriodMoved) {
    constexpr qint64 kSalariesTwin = 510003;
    addAccount(kSalariesTwin, QStringLiteral("SALARIES"), QStringLiteral("EXPENSES"), kStaffGroup);
    voucher(QStringLiteral("JV-9"), QDate(2024, 3, 3), session2025, kMainUnit,
            {{kSalariesTwin, 7}, {kPettyCash, -7}});
    open();
    choose(group(), kStaffGroup);
    period(QDate(2024, 3, 5), QDate(2025, 1, 10));
    const QStringList year = rows(2);
    ASSERT_EQ(year.size(), 36);
    QStringList months;
    for (const QString& row : year.mid(0, 24))
        months << row.section(QLatin1Char('|'), 2, 2);
    QStringList twice;
    for (int m = 1; m <= 12; ++m)
        twice << QString::number(m) << QString::number(m);
    EXPECT_EQ(months, twice);
    EXPECT_TRUE(year.contains(QStringLiteral("786|SALARIES|3|Mar-2024|7")));
    EXPECT_TRUE(year.contains(QStringLiteral("786|Salaries|3|Mar-2024|0")));
    EXPECT_TRUE(year.mid(24).first().startsWith(QStringLiteral("786|Wages|1|")));

    // March 2024 moved the twin alone; August to December moved neither (Salaries only before
    // and after).
    period(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(rows(3), QStringList({"786|510003 SALARIES|786|Value|Debit|7",
                                    "786|510003 SALARIES|786|Value|Credit|0"}));
    period(QDate(2024, 8, 1), QDate(2024, 12, 31));
    EXPECT_EQ(rows(3), QStringList());
}

// Style C read in pieces gives the whole statement's rows in its order: the first piece keeps
// every account of its last account's title, whatever the case, and there is no piece when the
// first would hold every account.
TEST_F(MonthlyComparisonTest, StyleCInPiecesGivesTheRowsOfTheWholeYear) {
    constexpr qint64 kSalariesTwin = 510003;
    addAccount(kSalariesTwin, QStringLiteral("SALARIES"), QStringLiteral("EXPENSES"), kStaffGroup);
    voucher(QStringLiteral("JV-9"), QDate(2024, 3, 3), session2025, kMainUnit,
            {{kSalariesTwin, 7}, {kPettyCash, -7}});
    // A month of the year kept in the other session too.
    voucher(QStringLiteral("JV-10"), QDate(2024, 12, 20), session2026, kMainUnit,
            {{kSalaries, 3}, {kPettyCash, -3}});
    open();
    period(QDate(2024, 3, 5), QDate(2025, 1, 10));
    // Each piece's rows.
    const auto pieced = [&](qsizetype firstAccounts) {
        QList<QStringList> out;
        for (const db::Statement& piece :
             account_reports::CalendarYearPieces(*form_, firstAccounts))
            out << rowsOf(piece);
        return out;
    };
    const auto joined = [](const QList<QStringList>& pieces) {
        QStringList out;
        for (const QStringList& piece : pieces)
            out << piece;
        return out;
    };
    // The same rows in the same order, but for the order of one month's rows of equal titles,
    // which neither statement sets.
    const auto same = [](const QStringList& a, const QStringList& b) {
        const auto order = [](const QStringList& rows) {
            QStringList keys;
            for (const QString& row : rows)
                keys << row.section(QLatin1Char('|'), 1, 2).toLower();
            return keys;
        };
        QStringList sortedA = a;
        QStringList sortedB = b;
        sortedA.sort();
        sortedB.sort();
        EXPECT_EQ(order(a), order(b));
        EXPECT_EQ(sortedA, sortedB);
    };
    choose(group(), kStaffGroup);
    const QStringList staff = rows(2);
    ASSERT_EQ(staff.size(), 36);
    // The two titles that compare equal in the first piece, Wages alone in the second.
    const QList<QStringList> inTwo = pieced(1);
    ASSERT_EQ(inTwo.size(), 2);
    EXPECT_EQ(inTwo[0].size(), 24);
    EXPECT_TRUE(inTwo[0].contains(QStringLiteral("786|Salaries|12|Dec-2024|3")));
    same(joined(inTwo), staff);
    EXPECT_TRUE(pieced(3).isEmpty());

    // An account without a title, which one engine sorts first (the year is then read whole)
    // and the other last.
    addAccount(510004, QStringLiteral("Untitled"), QStringLiteral("EXPENSES"), kStaffGroup);
    conn().execute(QStringLiteral("UPDATE Accounts SET AccountTitle = NULL WHERE AccountNo = ?"),
                   {510004});
    const QStringList withUntitled = rows(2);
    ASSERT_EQ(withUntitled.size(), 48);
    for (const qsizetype first : {1, 2, 3})
        if (const QList<QStringList> pieces = pieced(first); !pieces.isEmpty())
            same(joined(pieces), withUntitled);

    // Every Detail account, two of them first.
    group()->clearChoice();
    const QStringList every = rows(2);
    ASSERT_GT(every.size(), 36);
    same(joined(pieced(2)), every);
    form_->Cbo_Style->setCurrentIndex(3);
    EXPECT_TRUE(account_reports::CalendarYearPieces(*form_, 1).isEmpty());
}

// Style C's pieces are built in two round trips: the first accounts by title with the sessions
// the months are kept in, then the accounts of the last one's title.
TEST_F(MonthlyComparisonTest, StyleCsPiecesAreBuiltInTwoRoundTripsOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    voucher(QStringLiteral("JV-10"), QDate(2024, 12, 20), session2026, kMainUnit,
            {{kSalaries, 3}, {kPettyCash, -3}});
    open();
    period(QDate(2024, 3, 5), QDate(2025, 1, 10));
    choose(group(), kStaffGroup);
    form_->Cbo_Style->setCurrentIndex(2);
    ASSERT_EQ(account_reports::CalendarYearPieces(*form_, 1).size(), 2);
    const qint64 before = conn().roundTrips();
    EXPECT_EQ(account_reports::CalendarYearPieces(*form_, 1).size(), 2);
    EXPECT_EQ(conn().roundTrips() - before, 2);
}

TEST_F(MonthlyComparisonTest, EachLayoutShowsItsRowsAndTotals) {
    open();
    form_->dbc_BusinessUnit->clearChoice();
    choose(group(), kStaffGroup);
    period(QDate(2024, 1, 1), QDate(2024, 7, 31));
    struct Case {
        int style;
        const char* layout;
        QStringList shown;
    };
    const Case cases[] = {
        {0,
         "rpt_MonthlyComparisonA",
         {"1. January 2024", "Salaries | 100.00", "Total 1. January 2024 | 100.00", "7. July 2024",
          "Total of the period | 210.00", "Main Road, Kavrel"}},
        {1,
         "rpt_MonthlyComparisonB",
         {"2. February 2024", "Salaries | 40.00", "Total of the period | 210.00 | 0.00"}},
        {2,
         "rpt_MonthlyComparisonC",
         {"Salaries", "Feb-2024 | 40.00", "Total Salaries | 210.00", "Total Wages | 0.00",
          "Total | 210.00"}},
        {3,
         "rpt_MonthlyComparisonB",
         {"Value", "510001 Salaries | 210.00", "Total of the period | 210.00 | 0.00"}},
        {4, "rpt_CaseCounts", {"January 2024 | 510000 | Jorin Talvek | 100.00", "Total | 210.00"}},
        {5, "rpt_CaseCounts", {"July 2024 | 786 | Jorin Talvek | 70.00", "Total | 210.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        form_->Cbo_Style->setCurrentIndex(c.style);
        QTest::mouseClick(form_->cmd_Show, Qt::LeftButton);
        EXPECT_EQ(form_->CRViewer->ReportSource().layoutName(), QLatin1String(c.layout));
        const QString text = form_->CRViewer->ReportSource().text();
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
