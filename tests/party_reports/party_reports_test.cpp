// The party reports: the parties' balances over a period and a session as the trial balance
// gives them, the sector-wise summary, the parties list and the geography list, with their
// filters, criteria texts, refusals and printouts.
#include "ExpectedText.h"
#include "Keyboard.h"
#include "PartyReportTest.h"
#include "PdfText.h"
#include "ReportDriving.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "ledger/AccountBalances.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/frm_Rpt_PartiesReport.h"
#include "party_reports/frm_Rpt_RegionVsAreaReport.h"
#include "party_reports/frm_rpt_PartyWiseEndingBalanceReport.h"
#include "party_reports/frm_rpt_SectorWiseSummarizeReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testsupport::named;

// Two sessions, 2025 closed and 2026 current (working date 10-Mar-2026), the 2026 openings
// carrying the 2025 closings forward. Ali: 1000 opening in 2025 and a debit of 500 there, 1500
// carried into 2026, a credit of 200 there. Nil: nothing. Even: 300 opening, cancelled by a
// credit of 300. Fresh: no opening row, a debit of 250 in March (and a debit of 1000 booked on
// 2025 with a date in 2026). The delivered cash party and a discontinued party have balances too.
class PartyReportsTest : public testsupport::PartyReportTest {
protected:
    // Account numbers double as party codes in party(), and the expected rows begin with them, so
    // the numeric order of these constants is also the row order when sorting by code: Ali, Nil,
    // Even, Fresh.
    static constexpr qint64 kAli = 210001, kNil = 210002, kEven = 210003, kFresh = 210004,
                            kGone = 210006;
    static constexpr qint64 kCash = 120001; // the delivered cash party's account

    // The order matters: town needs the id of north, sector() reads town, and each party needs its
    // sector's id. The base SetUp runs first because the connection and the two session ids used
    // below come from it. Each test starts from these balances, so a changed amount here shifts
    // expected rows in several tests.
    void SetUp() override {
        PartyReportTest::SetUp();
        north = id("INSERT INTO gen_RegionInfo (RegionTitle, Remarks, Discontinue) VALUES "
                   "('North', 'Hills', 0)",
                   "RegionID");
        // A region without areas. The geography list shows it only in its summarized form and
        // refuses it otherwise.
        bare = id("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('Bare', 0)",
                  "RegionID");
        town = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Remarks, Discontinue) "
                           "VALUES ('Town', ?, 'Old quarter', 0)"),
            {north}, QStringLiteral("AreaID"));
        market = sector(QStringLiteral("Market"));
        bazaar = sector(QStringLiteral("Bazaar"));
        // party() files everybody under type 1, so Agents stays a type without parties. The tests
        // choose it to get an empty result, and the summarized parties list must still name it.
        agents =
            id("INSERT INTO gen_PartyTypesInfo (PartyTypeTitle, Discontinue) VALUES ('Agents', 0)",
               "PartyTypeID");
        party(kAli, QStringLiteral("Ali Traders"), market);
        party(kNil, QStringLiteral("Nil Stores"), market);
        party(kEven, QStringLiteral("Even Co"), bazaar);
        party(kFresh, QStringLiteral("Fresh Mart"), bazaar);
        // This is a PartyID, not an account number; the same party's account is kCash.
        gCashPartyID = 1;
        // Discontinued, yet closing on 70 + 5 = 75 in 2026. When a report leaves this party out,
        // the reason is therefore the flag and not a zero balance.
        party(kGone, QStringLiteral("Gone Ltd"), market, 1);
        opening(s2025, kAli, 1000);
        opening(s2026, kAli, 1500);
        opening(s2026, kEven, 300);
        opening(s2026, kGone, 70);
        // A positive amount is a debit and a negative one a credit. This one closes Ali's 2025 on
        // 1000 + 500 = 1500, the same figure as the 2026 opening row, so a session's opening and
        // an opening computed over the whole ledger can be compared.
        voucher(QDate(2025, 6, 1), s2025, {{kAli, 500}});
        voucher(QDate(2026, 2, 1), s2026, {{kAli, -200}});
        voucher(QDate(2026, 2, 10), s2026, {{kEven, -300}});
        // The cash party and the discontinued party get movements as well, so that both would show
        // up as non-zero closings if a report failed to filter them.
        voucher(QDate(2026, 3, 1), s2026, {{kFresh, 250}, {kCash, 50}, {kGone, 5}});
        // The session and the date disagree on purpose. A report for session 2026 must ignore the
        // 1000 although its date lies in the period, while a report without a session must count
        // it.
        voucher(QDate(2026, 2, 5), s2025, {{kFresh, 1000}});
    }
    // For inserts without parameters; key names the column whose generated value is returned.
    qint64 id(const char* sql, const char* key) { return insert(sql, {}, key); }
    // Reads the member town, so the area has to be inserted before the first call.
    qint64 sector(const QString& title) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_SectorInfo (SectorTitle, AreaID, Discontinue) VALUES (?, ?, 0)"),
            {title, town}, QStringLiteral("SectorID"));
    }
    // The account is inserted first and its number serves as the party code too, which is why
    // typing an account number in the code box finds the party. The type is fixed at 1 and the
    // remarks at 'p', a value the parties list test looks for.
    qint64 party(qint64 account, const QString& title, qint64 sectorId, int discontinue = 0) {
        testsupport::insertPartyAccount(conn(), account, title);
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                "PartyTypeID, "
                "AccountNo, Discontinue, ShowIn, Remarks) VALUES (?, ?, ?, ?, 1, ?, ?, 0, 'p')"),
            {account, title, town, sectorId, account, discontinue}, QStringLiteral("PartyID"));
    }

    qint64 north = 0, bare = 0, town = 0, agents = 0;
};

// table() joins these columns with "|" in this order and writes "-" for a missing value, so the
// expected strings below depend on the order here.
const QStringList kBalanceColumns = {"AccountNo", "OpeningBalance", "VouchersDebit",
                                     "VoucherCredit", "VouchersDate"};

// The code box takes 10 characters; Tab goes from To to Show and Close, then the session and
// the order.
TEST_F(PartyReportsTest, BalancesTakeATenCharacterCodeAndTabToTheButtonsBeforeTheSession) {
    open(party_reports::PartyBalancesReport());
    auto* code = testsupport::named<QLineEdit>(w, "txt_PCode");
    code->setFocus();
    // Twelve digits are typed and the last two must be dropped.
    testsupport::keyClicks(code, QStringLiteral("123456789012"));
    EXPECT_EQ(code->text(), QStringLiteral("1234567890"));
    const QStringList order = {"dbc_Region",    "dbc_Area",  "dbc_Sector", "chk_ShowZeroBalance",
                               "dbc_PartyType", "txt_PCode", "dbc_Party",  "dtp_From",
                               "dtp_To",        "cmd_Show",  "cmd_Close",  "dbc_Session",
                               "Opt_Code",      "Opt_Title"};
    EXPECT_EQ(testsupport::tabOrder(combo("dbc_Region"), order), order);
}

// One window is driven through many steps, and each step inherits the filters, ticks and vouchers
// of those before it. Moving or removing a step can therefore change the rows expected further
// down.
TEST_F(PartyReportsTest, BalancesOfTheChosenSessionLeaveOutZeroClosingsUnlessAsked) {
    open(party_reports::PartyBalancesReport());
    EXPECT_EQ(combo("dbc_Session")->currentText(), QStringLiteral("2026")) << "the newest session";
    EXPECT_EQ(w->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(w->toDate(), day.date);
    EXPECT_EQ(QApplication::focusWidget(), combo("dbc_Party"));
    EXPECT_EQ(combo("dbc_Party")->findText(QStringLiteral("NET CASH SALE")), -1)
        << "the cash party is not offered";
    // Closings decide the listing: Ali 1500 - 200 = 1300 and Fresh 0 + 250 = 250 stay, while Even
    // 300 - 300 = 0 and Nil 0 drop out.
    EXPECT_EQ(table(kBalanceColumns),
              QStringList({"210001|1500|0|200|01-Feb-2026", "210004|0|250|0|01-Mar-2026"}))
        << "nothing and an opening cancelled exactly are left out; no opening row is opening 0; "
           "the 2025 "
           "booking of Fresh counts nowhere";
    tick("chk_ShowZeroBalance", true);
    // With zero closings asked for, Nil and Even appear at their places by account number. Nil has
    // no voucher and so no date.
    EXPECT_EQ(table(kBalanceColumns),
              QStringList({"210001|1500|0|200|01-Feb-2026", "210002|0|0|0|-",
                           "210003|300|0|300|10-Feb-2026", "210004|0|250|0|01-Mar-2026"}));
    // By title, Nil moves from second place to last. The title order stays on for the rest of the
    // test.
    tick("Opt_Title", true);
    EXPECT_EQ(table({"PartyTitle"}),
              QStringList({"Ali Traders", "Even Co", "Fresh Mart", "Nil Stores"}));

    // From before the session's start: the session's opening, its own lines only.
    tick("chk_ShowZeroBalance", false);
    // The period now reaches back into 2025, but Ali's opening remains the 1500 of the session's
    // own row, and the 1000 booked on 2025 for Fresh is still not counted.
    period(QDate(2025, 7, 1), day.date);
    EXPECT_EQ(table(kBalanceColumns),
              QStringList({"210001|1500|0|200|01-Feb-2026", "210004|0|250|0|01-Mar-2026"}));
    // From alone is that one day: a line of the next day counts nowhere.
    voucher(QDate(2026, 3, 2), s2026, {{kFresh, 40}});
    // A null date empties the To box.
    period(QDate(2026, 3, 1), QDate());
    // Ali's February credit lies before From and moves into the opening: 1500 - 200 = 1300, with
    // no movement and no date left in the period. Fresh stays at 250 and not 290, as the new 40 is
    // dated a day later.
    EXPECT_EQ(table(kBalanceColumns),
              QStringList({"210001|1300|0|0|-", "210004|0|250|0|01-Mar-2026"}));

    tick("chk_ShowZeroBalance", true);
    period(QDate(2026, 1, 1), day.date);
    show();
    const QString shown = testsupport::shownPdfText(w->CRViewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("Ali Traders"))) << shown.toStdString();
    keep(QStringLiteral("PartyBalances"));
    tick("chk_ShowZeroBalance", false);
    period(QDate(2026, 3, 1), QDate());

    // The cash party's code chooses nothing.
    auto* code = named<QLineEdit>(w, "txt_PCode");
    code->setFocus();
    testsupport::keyClicks(code, QString::number(kCash));
    // The cash party is kept out of the lookup by code just as it is kept out of the combo's list.
    EXPECT_FALSE(combo("dbc_Party")->hasChoice());
    code->clear();
    testsupport::keyClicks(code, QString::number(kAli));
    // Ali's full code chooses the party in the combo, and the rows then narrow to that account.
    EXPECT_TRUE(combo("dbc_Party")->hasChoice());
    EXPECT_EQ(table({"AccountNo"}), QStringList({"210001"}));

    // An empty result shows the report without rows.
    period(QDate(2026, 3, 5), QDate(2026, 3, 5));
    // No party is of this type, so the result is empty whatever the other filters hold.
    choose(combo("dbc_PartyType"), agents);
    show();
    // No refusal is expected here, unlike in the sector summary and the parties list, which answer
    // an empty result with a message.
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer)
                    .contains(QStringLiteral("Parties Current Balances Report")));
}

// The trial balance serves as the independent reference: both sides are reduced to opening + debit
// - credit and compared by account. Without a session the first opening counts once and every line
// follows, so Ali closes on 1000 + 500 - 200 = 1300; adding the 2026 opening row as well would
// give 2800.
TEST_F(PartyReportsTest, WithoutASessionEachPartyClosesAsTheTrialBalanceShowsItsAccount) {
    open(party_reports::PartyBalancesReport());
    combo("dbc_Session")->clearChoice();
    tick("chk_ShowZeroBalance", true);
    // A period inside one session, one that spans both sessions, and one without bounds.
    for (const auto& [from, to] :
         {std::pair{QDate(2026, 1, 1), day.date}, std::pair{QDate(2025, 7, 1), day.date},
          std::pair{QDate(), QDate()}}) {
        ledger::TrialBalanceOptions o;
        o.period.from = from;
        o.period.to = to;
        o.withOpening = true;
        // Asks for accounts with a zero closing too, to match the ticked zero balance box of the
        // report.
        o.listed = ledger::TrialBalanceOptions::Listed::All;
        QHash<qint64, double> trial;
        for (db::RecordSet tb = ledger::TrialBalance(conn(), o); !tb.eof(); tb.moveNext())
            trial[tb.integer("AccountNo")] = tb.number("OpeningBalance") +
                                             tb.number("VouchersDebit") -
                                             tb.number("VoucherCredit");
        w->dtp_From->setValue(from);
        w->dtp_To->setValue(to);
        int listed = 0;
        for (db::RecordSet rs = rows(); !rs.eof(); rs.moveNext(), ++listed) {
            // The report and the trial balance may split an amount differently between opening and
            // movement; only the sum of the three columns is held equal.
            const double closing = rs.number("OpeningBalance") + rs.number("VouchersDebit") -
                                   rs.number("VoucherCredit");
            EXPECT_DOUBLE_EQ(closing, trial.value(rs.integer("AccountNo")))
                << rs.integer("AccountNo") << " from " << from.toString().toStdString();
        }
        // Ali, Nil, Even and Fresh. The count also keeps the loop from passing on an empty result,
        // where no comparison would run.
        EXPECT_EQ(listed, 4);
    }
    // Opening at 1-Jan-2026 over the whole ledger: 1000 + 500, never the 2025 and 2026 openings
    // added up.
    period(QDate(2026, 1, 1), day.date);
    EXPECT_EQ(table(kBalanceColumns).first(), QStringLiteral("210001|1500|0|200|01-Feb-2026"));
    // 250 + 1000 = 1250: without a session the line booked on 2025 counts by its date. The date
    // shown is the later of the two vouchers.
    EXPECT_EQ(table(kBalanceColumns).last(), QStringLiteral("210004|0|1250|0|01-Mar-2026"))
        << "every session's lines of the period";
}

TEST_F(PartyReportsTest, TheCriteriaTexts) {
    open(party_reports::PartyBalancesReport());
    struct Case {
        std::function<void()> set;
        QString criteria;
    };
    // The cases run in order on one window, so each starts from the filters the previous one left:
    // the third still has the sector of the second, and the fourth clears both before it narrows
    // the dates. The period's text begins with a space of its own, hence the leading space without
    // filters and the two spaces after a filter's comma.
    const QList<Case> cases = {
        {[] {}, QStringLiteral(" From: 01-Jan-2026 To 10-Mar-2026")},
        {[&] { choose(combo("dbc_Sector"), market); },
         QStringLiteral("Sector : Market,  From: 01-Jan-2026 To 10-Mar-2026")},
        {[&] { choose(combo("dbc_PartyType"), agents); },
         QStringLiteral("Sector : Market, P.Type : Agents,  From: 01-Jan-2026 To 10-Mar-2026")},
        {[&] {
             choose(combo("dbc_Sector"), 0);
             choose(combo("dbc_PartyType"), 0);
             // Equal From and To give the single date form.
             period(day.date, day.date);
         },
         QStringLiteral(" Date :10-Mar-2026")},
        {[&] { choose(combo("dbc_Region"), north); },
         QStringLiteral("Region : North,  Date :10-Mar-2026")},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(w->CriteriaText(), c.criteria);
    }
}

TEST_F(PartyReportsTest, SectorWiseListsNonZeroClosingsOfTheCurrentSession) {
    open(party_reports::SectorSummaryReport());
    EXPECT_EQ(w->fromDate(), QDate(2026, 1, 1));
    // Rows are grouped by sector title before account number: Bazaar's 210004 comes ahead of
    // Market's 210001.
    EXPECT_EQ(table({"AccountNo", "OpeningBalance", "Debit", "Credit", "SectorTitle"}),
              QStringList({"210004|0|250|0|Bazaar", "210001|1500|0|200|Market"}))
        << "a closing of 0, the cash party, the discontinued party and another session's voucher "
           "left out";
    show();
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer)
                    .contains(QStringLiteral("Sector Wise Summarize Report")));
    keep(QStringLiteral("SectorSummary"));
    // The tick turns the summary into the detail report, which prints under another title.
    tick("chk_ShowDetail", true);
    show();
    const QString detail = testsupport::shownPdfText(w->CRViewer);
    EXPECT_TRUE(detail.contains(QStringLiteral("Sector Wise Detail Report")))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("From: 01-Jan-2026 To 10-Mar-2026")))
        << detail.toStdString();
    keep(QStringLiteral("SectorDetail"));

    // A voucher before From counts in the opening; after To nowhere.
    period(QDate(2026, 2, 2), QDate(2026, 2, 28));
    // Ali opens on 1500 - 200 = 1300. Even's opening and credit cancel within February, and
    // Fresh's first line of session 2026 falls after To, so both close on 0 and drop out.
    EXPECT_EQ(table({"AccountNo", "OpeningBalance", "Debit", "Credit"}),
              QStringList({"210001|1300|0|0"}));

    choose(combo("dbc_PartyType"), agents);
    show();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    // A refused preview must leave the window ready for another try.
    EXPECT_TRUE(w->cmd_Show->isEnabled());

    // Typed text naming no party type stays, and chooses nothing.
    auto* types = combo("dbc_PartyType");
    choose(types, 0);
    types->setFocus();
    testsupport::keyClicks(types, QStringLiteral("zz"));
    // Leaving the combo ends the typing. The text survives, but the criteria text below names no
    // party type because nothing was chosen.
    w->dtp_From->setFocus();
    EXPECT_EQ(types->currentText(), QStringLiteral("zz"));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral(" From: 02-Feb-2026 To 28-Feb-2026"));
}

TEST_F(PartyReportsTest, PartiesListSummarizedKeepsTypesWithoutAMatchingParty) {
    open(party_reports::PartiesListReport());
    const QStringList columns = {"PartyTypeTitle", "PartyTitle"};
    choose(combo("dbc_Region"), north);
    // The five parties of SetUp, all in Town and so in North. Gone Ltd is among them: this list
    // keeps discontinued parties.
    EXPECT_EQ(table(columns).size(), 5) << "only the type with parties in the region";
    choose(combo("dbc_PartyType"), agents);
    // Summarizing clears the chosen type and locks its combo, while the region filter stays in
    // force for the rows below.
    tick("chk_Summarize", true);
    EXPECT_FALSE(combo("dbc_PartyType")->hasChoice());
    EXPECT_FALSE(combo("dbc_PartyType")->isEnabled());
    QStringList summarized = table(columns);
    EXPECT_TRUE(summarized.contains(QStringLiteral("Agents|-")));
    // Five party rows and two types without a matching party, Agents being one of them.
    EXPECT_EQ(summarized.size(), 5 + 2) << summarized.join(QStringLiteral(", ")).toStdString();
    tick("chk_Summarize", false);
    EXPECT_TRUE(combo("dbc_PartyType")->isEnabled());

    // Both remarks columns come, the type's then the party's.
    db::RecordSet rs = rows();
    EXPECT_EQ(rs.fieldCount(), 14);
    // Read by position, counting from 0, because the type's and the party's remarks are both in
    // the row. The 'p' is what party() writes.
    EXPECT_EQ(rs.value(13).toString(), QStringLiteral("p"));
    show();
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer)
                    .contains(QStringLiteral("Party Types And Parties List.")));
    keep(QStringLiteral("PartiesList"));
    // The third formula tells the layout the summary form: false unticked, whatever the filters.
    const auto summaryForm = [this] {
        // Reads the report last shown, so a changed tick is seen only after another show().
        return w->CRViewer->ReportSource().ParameterFields().Item(3).value().toBool();
    };
    EXPECT_FALSE(summaryForm());
    tick("chk_Summarize", true);
    show();
    EXPECT_TRUE(summaryForm());
    tick("chk_Summarize", false);

    // The parties are detached before their types are deleted, so that no party refers to a
    // missing type. The parties themselves remain, yet the list is refused as empty.
    conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET PartyTypeID = NULL"));
    conn().execute(QStringLiteral("DELETE FROM gen_PartyTypesInfo"));
    show();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
}

// The window has two modes, regions with areas and areas with sectors. The test switches between
// them and checks which filters each mode enables, clears or locks.
TEST_F(PartyReportsTest, GeographyListOptionsAndTheAreasRemarks) {
    open(party_reports::GeographyListReport());
    auto* summarize = named<QCheckBox>(w, "chk_Summarize");
    EXPECT_FALSE(combo("dbc_Sector")->isEnabled());
    EXPECT_TRUE(summarize->isEnabled());
    // Town has two sectors, yet the region list gives the area once.
    EXPECT_EQ(table({"RegionTitle", "AreaTitle"}).count(QStringLiteral("North|Town")), 1);
    EXPECT_FALSE(table({"RegionTitle", "AreaTitle"}).contains(QStringLiteral("Bare|-")));
    choose(combo("dbc_Region"), north);
    choose(combo("dbc_Area"), town);
    EXPECT_EQ(table({"RegionTitle", "AreaTitle"}), QStringList({"North|Town"}));
    // The summary is of whole regions, so all three geography filters are emptied and locked.
    summarize->setChecked(true);
    for (const char* c : {"dbc_Region", "dbc_Area", "dbc_Sector"}) {
        EXPECT_FALSE(combo(c)->isEnabled()) << c;
        EXPECT_FALSE(combo(c)->hasChoice()) << c;
    }
    QStringList regions = table({"RegionTitle", "AreaTitle"});
    EXPECT_EQ(regions.count(QStringLiteral("Bare|-")), 1) << "a region without areas listed once";

    summarize->setChecked(false);
    EXPECT_TRUE(combo("dbc_Region")->isEnabled());
    // Unticking gives back only the filters of the region mode; the sector belongs to the other
    // mode.
    EXPECT_FALSE(combo("dbc_Sector")->isEnabled());
    choose(combo("dbc_Region"), north);
    summarize->setChecked(true);
    // Switching to the area mode unticks and locks the summary box and opens all three filters.
    tick("opt_Area", true);
    EXPECT_FALSE(combo("dbc_Region")->hasChoice());
    EXPECT_FALSE(summarize->isChecked());
    EXPECT_FALSE(summarize->isEnabled());
    for (const char* c : {"dbc_Region", "dbc_Area", "dbc_Sector"})
        EXPECT_TRUE(combo(c)->isEnabled()) << c;
    // Market and Bazaar from SetUp, and three delivered sectors.
    EXPECT_EQ(table({"SectorTitle", "AreaTitle", "RegionTitle"}).size(), 5)
        << "the delivered sectors too";
    show();
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer).contains(QStringLiteral("Bazaar")));
    keep(QStringLiteral("AreaSectorList"));
    choose(combo("dbc_Sector"), bazaar);
    // RegionDesc carries the region's remarks, here those of North.
    EXPECT_EQ(table({"SectorTitle", "AreaTitle", "RegionDesc"}),
              QStringList({"Bazaar|Town|Hills"}));
    // Going back to the region mode must also drop the chosen sector, which could no longer be
    // changed in a locked combo.
    tick("opt_Region", true);
    EXPECT_FALSE(combo("dbc_Sector")->isEnabled());
    EXPECT_FALSE(combo("dbc_Sector")->hasChoice());
    EXPECT_TRUE(summarize->isEnabled());

    // The area's remarks print from the second Remarks column.
    show();
    const QString shown = testsupport::shownPdfText(w->CRViewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("Regions And Areas List."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Old quarter"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Hills"))) << shown.toStdString();
    keep(QStringLiteral("RegionAreaList"));

    // A region without areas is refused unless summarized.
    choose(combo("dbc_Region"), bare);
    show();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
}

TEST_F(PartyReportsTest, ThePanelsPartyListWithoutTheReceiptSectorsParties) {
    // Sector 3 of the delivered geography is the doctors', a receipt sector.
    party(210007, QStringLiteral("Dr Hamid"), 3);
    parties::PartyFilterPanel panel({.outsideReceiptSectors = true});
    // A bare window with an empty statement is enough, as only the contents of the panel's filters
    // are checked and no report is run.
    open({.name = "frm_test_ReceiptPanel",
          .statement = [](const frame::ReportWindow&) { return db::Statement(); },
          .filters = {panel.partyType(), panel.party()}});
    EXPECT_EQ(combo("dbc_Party")->findText(QStringLiteral("Dr Hamid")), -1);
    EXPECT_NE(combo("dbc_Party")->findText(QStringLiteral("Ali Traders")), -1);
    EXPECT_NE(combo("dbc_Party")->findText(QStringLiteral("NET CASH SALE")), -1)
        << "the cash party like any other";
}

// The focus tells a user's choice from one made by code, so the test makes the same choice first
// without and then with the focus.
TEST_F(PartyReportsTest, ASessionChosenMovesTheDatesOnlyWhileTheSessionComboHasTheFocus) {
    open(party_reports::PartyBalancesReport());
    auto* sessions = combo("dbc_Session");
    choose(sessions, s2025);
    EXPECT_EQ(w->fromDate(), QDate(2026, 1, 1)) << "set by code: the dates stay";
    sessions->setFocus();
    // 2025 is already chosen, so the combo goes to 2026 first to make the next line a real change.
    choose(sessions, s2026);
    choose(sessions, s2025);
    EXPECT_EQ(w->fromDate(), QDate(2025, 1, 1));
    EXPECT_EQ(w->toDate(), QDate(2025, 12, 31));
    // Without a session the dates fall back to the start of the working session and the working
    // date.
    choose(sessions, 0);
    EXPECT_EQ(w->fromDate(), gSessionFrom);
    EXPECT_EQ(w->toDate(), gDailyDate);
}

} // namespace
