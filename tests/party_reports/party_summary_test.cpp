// The parties' summarised ledger in its four variants and the sector-wise monthly comparison:
// which parties each lists, the openings over two sessions, the twelve months of From's year,
// and the printouts on the shared monthly comparison layout.
#include "ExpectedText.h"
#include "PartyReportTest.h"
#include "ReportDriving.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "account_reports/frm_rpt_AccountComparissionReport.h"
#include "frame/Settings.h"
#include "party_reports/frm_rpt_PartyWiseSalRecReport.h"
#include "party_reports/frm_rpt_SectorWiseAnalysisReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

using testsupport::named;

// Sessions 2025 (closed, opening 1000 for Ali) and 2026 (current, working date 10-Mar-2026,
// carrying Ali's 2025 closing of 1500 forward). Ali (Market): a debit of 500 in 2025 and a
// credit of 200 in 2026. Nil (Market): nothing. Even (Bazaar): 300 opening cancelled by a credit
// of 300. Gone (Market) is discontinued; the delivered cash party has a debit of 50.
class PartySummaryTest : public testsupport::PartyReportTest {
protected:
    // Each number serves as account number and party code alike, so a row of table() that starts
    // with AccountNo can be matched to its party directly.
    static constexpr qint64 kAli = 230001, kNil = 230002, kEven = 230003, kGone = 230004;
    static constexpr qint64 kCash = 120001; // the delivered cash party's account

    // Builds the parties, openings and vouchers that the tests read. The base set-up and the
    // town's sectors come first, because the party rows need the area and sector ids and the
    // vouchers need the sessions.
    void SetUp() override {
        PartyReportTest::SetUp();
        gCashPartyID = 1;
        addTownSectors();
        // A region that none of the parties inserted here belongs to, so choosing it yields a
        // report without rows.
        empty = insert("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('Empty', 0)",
                       {}, "RegionID");
        for (const auto& [account, title, sector, gone] :
             {std::tuple{kAli, "Ali Traders", market, 0}, std::tuple{kNil, "Nil Stores", market, 0},
              std::tuple{kEven, "Even Co", bazaar, 0}, std::tuple{kGone, "Gone Ltd", market, 1}}) {
            testsupport::insertPartyAccount(conn(), account, QString::fromLatin1(title));
            // The account number is bound twice, as PartyCode and as AccountNo, and the values
            // must keep the order of the question marks. Only Gone gets Discontinue = 1.
            insert("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                   "PartyTypeID, AccountNo, "
                   "Discontinue, ShowIn, Remarks) VALUES (?, ?, ?, ?, 1, ?, ?, 0, 'p')",
                   {account, QString::fromLatin1(title), area, sector, account, gone}, "PartyID");
        }
        // Ali's 1500 for 2026 is his 1000 of 2025 plus that year's debit of 500. The same money
        // therefore stands in two opening rows, and adding both would give 2500.
        for (const auto& [session, account, amount] :
             {std::tuple{s2025, kAli, 1000}, std::tuple{s2026, kAli, 1500},
              std::tuple{s2026, kEven, 300}})
            opening(session, account, amount);
        // A positive amount is a debit and a negative one a credit: Ali's -200 is read back as 200
        // in the Credit column.
        voucher(QDate(2025, 6, 1), s2025, {{kAli, 500}});
        voucher(QDate(2026, 2, 1), s2026, {{kAli, -200}});
        voucher(QDate(2026, 2, 10), s2026, {{kEven, -300}});
        // Both accounts get a balance other than zero, so their absence from a list cannot be put
        // down to the zero-balance test.
        voucher(QDate(2026, 3, 1), s2026, {{kCash, 50}, {kGone, 5}});
    }
    // Each row's columns joined by "|", numbers without trailing zeros.
    QStringList table(const QStringList& columns) {
        // The statement is built anew from the window's current choices on each call and run
        // directly, so rows can be checked after a tick or a new period without showing the
        // report.
        const db::Statement s = w->BuildStatement();
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& c : columns) {
                // A cell that parses as a number is printed with up to 12 significant digits, so
                // 1500.0000 becomes 1500 and account 230001 stays whole. Text and empty cells do
                // not parse and are taken as they are.
                bool number = false;
                const double value = rs.value(c).toString().toDouble(&number);
                cells << (number ? QString::number(value, 'g', 12) : rs.text(c));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString shown() { return testsupport::shownPdfText(w->CRViewer); }

    // RegionID of the region without parties, filled by SetUp for the tests of the "No Data Found"
    // message.
    qint64 empty = 0;
};

// The two lists name the same four figures in the same order, one for the summary and one for the
// activity variant. Rows of both can therefore be compared as whole strings.
const QStringList kLedgerColumns = {"AccountNo", "OpeningBalance", "Debit", "Credit"};
const QStringList kActivityColumns = {"AccountNo", "OpeningBalance", "VouchersDebit",
                                      "VoucherCredit"};

// The code box takes 10 characters; Tab goes from To to Show and Close, then the session, the
// order and the zero balances.
TEST_F(PartySummaryTest, ACodeOfTenCharactersAndTabToTheButtonsBeforeTheSession) {
    open(party_reports::PartySummaryLedgerReport());
    auto* code = testsupport::named<QLineEdit>(w, "txt_PCode");
    code->setFocus();
    // Twelve characters are typed, and the box must keep the first ten and drop the last two.
    testsupport::keyClicks(code, QStringLiteral("123456789012"));
    EXPECT_EQ(code->text(), QStringLiteral("1234567890"));
    // Each pair of options with the one chosen at the start first.
    const QStringList order = {
        "dbc_Region", "dbc_Area",           "dbc_Sector",   "dbc_PartyType", "txt_PCode",
        "dbc_Party",  "Opt_PartyWise",      "Opt_AreaWise", "chk_Activity",  "dtp_From",
        "dtp_To",     "cmd_Show",           "cmd_Close",    "dbc_Session",   "Opt_Code",
        "Opt_Title",  "chk_ShowZeroBalance"};
    EXPECT_EQ(testsupport::tabOrder(combo("dbc_Region"), order), order);
}

TEST_F(PartySummaryTest,
       SummaryLeavesOutZeroClosingsAndTheCashPartyTheOtherVariantsListEveryParty) {
    open(party_reports::PartySummaryLedgerReport());
    EXPECT_EQ(combo("dbc_Session")->currentText(), QStringLiteral("2026")) << "the newest session";
    EXPECT_EQ(w->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(w->toDate(), day.date);
    EXPECT_EQ(combo("dbc_Party")->findText(QStringLiteral("NET CASH SALE")), -1)
        << "the cash party is not offered";
    // Ali closes at 1500 + 0 - 200 = 1300 and stays. Even closes at 300 + 0 - 300 = 0 and Nil at
    // 0, so both drop out.
    EXPECT_EQ(table(kLedgerColumns), QStringList({"230001|1500|0|200"}))
        << "nothing, a cancelled opening, the cash party and the discontinued party left out";
    // With zero closings admitted Nil and Even appear, while the cash party and Gone stay out:
    // they are excluded for what they are, not for their balance.
    tick("chk_ShowZeroBalance", true);
    EXPECT_EQ(table(kLedgerColumns),
              QStringList({"230001|1500|0|200", "230002|0|0|0", "230003|300|0|300"}));
    // Title order differs from code order here: Even Co (230003) now comes before Nil Stores
    // (230002). The vouchers entered in SetUp leave both sales columns at 0.
    tick("Opt_Title", true);
    EXPECT_EQ(table({"PartyTitle", "TotalSales", "SalesRecovery"}),
              QStringList({"Ali Traders|0|0", "Even Co|0|0", "Nil Stores|0|0"}));
    show();
    EXPECT_TRUE(shown().contains(QStringLiteral("Parties Summarize Ledger Report")))
        << shown().toStdString();
    EXPECT_EQ(w->CRViewer->zoom(), report::viewerZoom(100));
    keep(QStringLiteral("PartySummaryLedger"));

    // Activity: every active party, the cash party among them, by title, with no zero test.
    tick("chk_ShowZeroBalance", false);
    tick("chk_Activity", true);
    const QStringList activity =
        table({"PartyTitle", "OpeningBalance", "VouchersDebit", "VoucherCredit"});
    EXPECT_TRUE(activity.contains(QStringLiteral("Nil Stores|0|0|0")));
    // The bars on both sides make the filter match a whole cell of 50, not a part of 500 or 1500.
    EXPECT_EQ(activity.filter(QStringLiteral("|50|")).size(), 1) << "the cash party's debit";
    EXPECT_TRUE(activity.filter(QStringLiteral("Gone")).isEmpty()) << "discontinued";
    QStringList titles = activity;
    for (QString& t : titles)
        t = t.section(QLatin1Char('|'), 0, 0);
    QStringList sorted = titles;
    // The expected order ignores case, so the check does not depend on how the titles are
    // capitalised.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(titles, sorted);
    show();
    keep(QStringLiteral("PartyActivityLedger"));

    // Area-wise: the same parties, with their area and sector, the title its own.
    tick("Opt_AreaWise", true);
    // Activity is still ticked from the step before, so this is the area-wise activity variant.
    // The sector leaves Ali and Nil; Even belongs to Bazaar.
    combo("dbc_Sector")->setBoundText(QString::number(market));
    EXPECT_EQ(table({"AreaTitle", "SectorTitle", "AccountNo", "OpeningBalance", "VouchersDebit",
                     "VoucherCredit"}),
              QStringList({"Town|Market|230001|1500|0|200", "Town|Market|230002|0|0|0"}));
    show();
    EXPECT_TRUE(shown().contains(QStringLiteral("Area Wise Parties Summarize Ledger Report")))
        << shown().toStdString();
    EXPECT_TRUE(shown().contains(QStringLiteral("Sector : Market"))) << shown().toStdString();
    EXPECT_EQ(w->CRViewer->zoom(), report::viewerZoom(108));
    keep(QStringLiteral("AreaPartyActivityLedger"));
    // Without activity this is the area-wise summary. Nil is listed at zero although zero balances
    // are off, so the zero test belongs to the party-wise summary alone.
    tick("chk_Activity", false);
    EXPECT_EQ(table({"AccountNo", "OpeningBalance", "Debit", "Credit", "TotalSales"}),
              QStringList({"230001|1500|0|200|0", "230002|0|0|0|0"}));
    show();
    keep(QStringLiteral("AreaPartySummaryLedger"));

    // No party qualifies: the message, and the report shown stays.
    combo("dbc_Sector")->setBoundText(QString());
    combo("dbc_Region")->setBoundText(QString::number(empty));
    show();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(shown().contains(QStringLiteral("Sector : Market")));
    // Show must be usable again after a run that found nothing.
    EXPECT_TRUE(w->cmd_Show->isEnabled());
}

TEST_F(PartySummaryTest, OpeningsAreTheLedgersAtFromNotTheSumOfTheSessionsOpenings) {
    open(party_reports::PartySummaryLedgerReport());
    tick("chk_ShowZeroBalance", true);
    const QString ali = QString::number(kAli);
    // Picks Ali's row by the account number at its start, so AccountNo has to be the first column
    // asked for. If he is missing, value(0) gives an empty string and the comparison fails without
    // an index out of range.
    const auto aliRow = [&](const QStringList& columns) {
        return table(columns).filter(QRegularExpression(QLatin1Char('^') + ali)).value(0);
    };
    // The chosen session, From before its start: that session's opening, its lines only.
    period(QDate(2025, 12, 1), day.date);
    EXPECT_EQ(aliRow(kLedgerColumns), ali + QStringLiteral("|1500|0|200"));
    // The period runs on into 2026 and covers the date of Ali's credit of 200, but that line
    // belongs to session 2026, so the credit expected is 0.
    combo("dbc_Session")->setBoundText(QString::number(s2025));
    period(QDate(2025, 3, 1), day.date);
    EXPECT_EQ(aliRow(kLedgerColumns), ali + QStringLiteral("|1000|500|0"))
        << "the 2025 session alone";
    // No session: the whole ledger's opening at From, lines of every session.
    combo("dbc_Session")->clearChoice();
    // From 1-Jan-2026 the opening is 1000 + 500 = 1500 with no debit left in the period. From
    // 1-Mar-2025 it is 1000, and the 500 is still to come as a debit. The credit of 200 falls in
    // both periods.
    for (const auto& [from, opening, debit] :
         {std::tuple{QDate(2026, 1, 1), 1500, 0}, std::tuple{QDate(2025, 3, 1), 1000, 500}}) {
        period(from, day.date);
        const QString summary = aliRow(kLedgerColumns);
        EXPECT_EQ(summary, ali + QStringLiteral("|%1|%2|200").arg(opening).arg(debit));
        // The party-wise summary is the yardstick, and the other three variants must give the same
        // figures for Ali. Only the area-wise summary needs its own check after activity is
        // unticked.
        for (const char* option : {"Opt_PartyWise", "Opt_AreaWise"}) {
            tick(option, true);
            tick("chk_Activity", true);
            EXPECT_EQ(aliRow(kActivityColumns), summary)
                << option << " activity, From " << from.toString().toStdString();
            tick("chk_Activity", false);
            if (QLatin1String(option) == QLatin1String("Opt_AreaWise")) {
                EXPECT_EQ(aliRow(kLedgerColumns), summary) << "area-wise summary";
            }
        }
        tick("Opt_PartyWise", true);
        // Another session chosen changes nothing outside the party-wise summary.
        combo("dbc_Session")->setBoundText(QString::number(s2026));
        // For From 1-Mar-2025 the row must stay 1000|500|200, where the party-wise summary of
        // session 2026 would open with 1500.
        tick("chk_Activity", true);
        EXPECT_EQ(aliRow(kActivityColumns), summary);
        tick("chk_Activity", false);
        // The session is cleared again because the next pass takes its yardstick from the whole
        // ledger.
        combo("dbc_Session")->clearChoice();
    }
    // The party chosen narrows the sums to its account.
    combo("dbc_Session")->setBoundText(QString::number(s2026));
    // The combo is bound to PartyID, which the database assigned on insert, so it is looked up by
    // account number.
    combo("dbc_Party")
        ->setBoundText(QString::number(
            conn()
                .query(QStringLiteral("SELECT PartyID FROM gen_PartiesInfo WHERE AccountNo = ?"),
                       {kEven})
                .integer(QStringLiteral("PartyID"))));
    period(QDate(2026, 1, 1), day.date);
    // Even closes at zero and is listed only because the zero balances ticked at the start of the
    // test are still on.
    EXPECT_EQ(table(kLedgerColumns), QStringList({QStringLiteral("%1|300|0|300").arg(kEven)}));
}

// Lines of 2024 (a leap year) and 2025 for the comparison.
class SectorComparisonTest : public PartySummaryTest {
protected:
    // Adds lines on the edges of months and years. Those dated 2024 are entered under session
    // 2025, so the monthly figures must follow the voucher date and not the session.
    void SetUp() override {
        PartySummaryTest::SetUp();
        voucher(QDate(2024, 1, 31), s2025, {{kAli, 100}});
        voucher(QDate(2024, 2, 29), s2025, {{kAli, 40}, {kNil, -90}});
        voucher(QDate(2024, 3, 1), s2025, {{kAli, 7}});
        voucher(QDate(2024, 12, 31), s2025, {{kGone, 3}, {kCash, 11}});
        voucher(QDate(2025, 1, 1), s2025, {{kAli, 1000}});
        voucher(QDate(2025, 2, 28), s2025, {{kNil, 8}});
    }
    // The twelve amounts of one key, in the order the rows come.
    QStringList months(const QStringList& rows, const QString& key) {
        QStringList out;
        for (const QString& r : rows)
            if (r.section(QLatin1Char('|'), 0, 0) == key)
                out << r.section(QLatin1Char('|'), 2);
        return out;
    }
};

TEST_F(SectorComparisonTest, TwelveMonthsOfFromsYearPerSectorOrParty) {
    open(party_reports::SectorMonthlyComparisonReport());
    EXPECT_EQ(w->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Style")->currentText(), QStringLiteral("Debit - Credit"));
    // From falls in March and To in the next year, yet the rows must run from January to December
    // 2024: only the year of From counts.
    period(QDate(2024, 3, 15), QDate(2025, 2, 10));
    const QStringList columns = {"SectorID", "SectorTitle", "MonthNo", "MonthName", "Amount"};
    QStringList rows = table(columns);
    // Two sectors of twelve months each. The size is asserted because the loop below indexes the
    // rows, which would run out of range on a shorter list.
    ASSERT_EQ(rows.size(), 24) << rows.join(u'\n').toStdString();
    const QString first = QStringLiteral("%1|Bazaar|").arg(bazaar);
    for (int m = 0; m < 12; ++m)
        EXPECT_TRUE(rows[m].startsWith(first + QString::number(m + 1) + QLatin1Char('|')))
            << rows[m].toStdString();
    // Bazaar has no lines in 2024 and still gets its twelve rows, filled with 0.
    EXPECT_EQ(rows[1], first + QStringLiteral("2|Feb-2024|0"));
    // February is Ali's 40 less Nil's 90, so -50. December holds Gone's 3 without the cash party's
    // 11, and Ali's 1000 of 1-Jan-2025 must not appear.
    EXPECT_EQ(months(rows, QString::number(market)),
              QStringList({"1|Jan-2024|100", "2|Feb-2024|-50", "3|Mar-2024|7", "4|Apr-2024|0",
                           "5|May-2024|0", "6|Jun-2024|0", "7|Jul-2024|0", "8|Aug-2024|0",
                           "9|Sep-2024|0", "10|Oct-2024|0", "11|Nov-2024|0", "12|Dec-2024|3"}))
        << "29 February and the last days counted, 1 January of the next year nowhere, the "
           "discontinued "
           "party counted and the cash party not";
    // Style 2 takes the credits alone, Nil's 90 in February, and style 1 the debits alone, Ali's
    // 40. Style 0 is the difference of the two.
    named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(2);
    EXPECT_EQ(months(table(columns), QString::number(market)).value(1),
              QStringLiteral("2|Feb-2024|90"));
    named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(1);
    EXPECT_EQ(months(table(columns), QString::number(market)).value(1),
              QStringLiteral("2|Feb-2024|40"));
    show();
    const QString summary = shown();
    EXPECT_TRUE(summary.contains(QStringLiteral("Sector Wise Summarize Monthly Comparison Report")))
        << summary.toStdString();
    // The heading prints the dates as entered, although the amounts cover the whole of 2024.
    EXPECT_TRUE(summary.contains(QStringLiteral("From: 15-Mar-2024 To 10-Feb-2025")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Market"))) << summary.toStdString();
    keep(QStringLiteral("SectorMonthlyComparisonC"));

    // In 2025 February ends on the 28th; the detail lists each party, the discontinued one too.
    named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(0);
    tick("chk_ShowDetail", true);
    // From and To on the same day make the heading print a single "Date :" in place of the range,
    // while the rows still cover all of 2025.
    period(QDate(2025, 2, 1), QDate(2025, 2, 1));
    rows = table({"AccountNo", "PartyTitle", "MonthNo", "MonthName", "Amount"});
    // Four parties of twelve months each, Ali, Nil, Even and Gone; the cash party has no rows.
    EXPECT_EQ(rows.size(), 48) << rows.join(u'\n').toStdString();
    EXPECT_EQ(months(rows, QString::number(kNil)).value(1), QStringLiteral("2|Feb-2025|8"));
    EXPECT_EQ(months(rows, QString::number(kAli)).value(0), QStringLiteral("1|Jan-2025|1000"));
    EXPECT_EQ(months(rows, QString::number(kGone)).size(), 12);
    EXPECT_TRUE(months(rows, QString::number(kCash)).isEmpty());
    show();
    const QString detail = shown();
    EXPECT_TRUE(detail.contains(QStringLiteral("Sector Wise Detail Monthly Comparison Report")))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("Date :01-Feb-2025"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("Gone Ltd"))) << detail.toStdString();
    keep(QStringLiteral("PartyMonthlyComparisonC"));

    // No admitted party: the message, the report shown stays.
    combo("dbc_Region")->setBoundText(QString::number(empty));
    show();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_TRUE(shown().contains(QStringLiteral("Gone Ltd")));
    // No From: refused before anything runs.
    w->dtp_From->setEmpty();
    show();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select A Valid Transaction Date..."));
}

TEST_F(SectorComparisonTest, TwoSectorsOfOneTitlePrintApart) {
    // Bazaar takes Market's title before the window opens, leaving two sectors that differ only in
    // SectorID.
    conn().execute(
        QStringLiteral("UPDATE gen_SectorInfo SET SectorTitle = 'Market' WHERE SectorID = ?"),
        {bazaar});
    open(party_reports::SectorMonthlyComparisonReport());
    period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    show();
    const QString text = shown();
    // One total and one June for each sector: grouping by title would merge the two into a single
    // block.
    EXPECT_EQ(text.count(QStringLiteral("Total Market")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Jun-2024")), 2) << text.toStdString();
}

// Titles sort without regard to case, as the column compares them: "bazaar" before "Market",
// which a plain comparison of the texts would put first.
TEST_F(SectorComparisonTest, TitlesSortWithoutRegardToCase) {
    conn().execute(
        QStringLiteral("UPDATE gen_SectorInfo SET SectorTitle = 'bazaar' WHERE SectorID = ?"),
        {bazaar});
    open(party_reports::SectorMonthlyComparisonReport());
    period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    const QStringList rows = table({"SectorTitle", "MonthNo"});
    ASSERT_EQ(rows.size(), 24);
    // The first and last rows fix both orders at once, the sectors by title and the months from 1
    // to 12 within them.
    EXPECT_EQ(rows.first(), QStringLiteral("bazaar|1"));
    EXPECT_EQ(rows.last(), QStringLiteral("Market|12"));
}

TEST_F(SectorComparisonTest, TheAccountWiseComparisonPrintsItsAccountsOnTheSameLayout) {
    open(account_reports::AccountComparisonReport());
    named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(2);
    // A single day in March is enough to print February, so this comparison too spreads From over
    // its whole year.
    period(QDate(2024, 3, 15), QDate(2024, 3, 15));
    show();
    const QString text = shown();
    EXPECT_TRUE(text.contains(QStringLiteral("Total Ali Traders"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Feb-2024"))) << text.toStdString();
    keep(QStringLiteral("AccountMonthlyComparisonC"));
}

} // namespace
