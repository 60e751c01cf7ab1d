// The parties' detail ledgers: the detail ledger of many parties with its balance options and
// unpaid form, and the one party's ledger in its two styles, whose openings agree.
#include "ExpectedText.h"
#include "PartyReportTest.h"
#include "PdfText.h"
#include "ReportDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "party_reports/PartyDetailLedger.h"
#include "party_reports/frm_rpt_AccountLedgerPartyWiseReport.h"
#include "party_reports/frm_rpt_PartiesDetailLedgerReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

using testsupport::named;

// Sessions 2025 (closed) and 2026 (current, working date 10-Mar-2026). Ali: 1000 opening in 2025,
// 1500 in 2026; in 2026 a "JV-" credit of 200 on 01-Feb (unit 1), an "RB-" credit of 100 on
// 05-Feb (unit 2), a sale of three lines debiting 90 on 01-Mar (unit 1), a "CR-" credit of 40 on
// 02-Mar (unit 2). Nil: nothing at all. Even: 300 opening cancelled by a "CR-" credit of 300 on
// 10-Feb. Fresh: no opening row, a "JV-" debit of 250 on 03-Mar and a lower-case "jv-" one.
class PartyLedgerTest : public testsupport::PartyReportTest {
protected:
    static constexpr qint64 kAli = 220001, kNil = 220002, kEven = 220003, kFresh = 220004,
                            kCashAc = 220009;

    void SetUp() override {
        PartyReportTest::SetUp();
        conn().execute(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, "
                           "Discontinue) VALUES (2, 'Ward', 0)"));
        sectorId = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, Discontinue, ShowInReceipt) "
                           "VALUES ('Market', 0, 0)"),
            {}, QStringLiteral("SectorID"));
        ali = party(kAli, QStringLiteral("Ali Traders"));
        party(kNil, QStringLiteral("Nil Stores"));
        party(kEven, QStringLiteral("Even Co"));
        fresh = party(kFresh, QStringLiteral("Fresh Mart"));
        cash = party(kCashAc, QStringLiteral("Walk In"));
        gCashPartyID = cash;
        opening(s2025, kAli, 1000);
        opening(s2026, kAli, 1500);
        opening(s2026, kEven, 300);
        voucher("JV-1", QDate(2026, 2, 1), 1, kAli, -200);
        voucher("RB-1", QDate(2026, 2, 5), 2, kAli, -100);
        voucher("CR-1", QDate(2026, 2, 10), 1, kEven, -300);
        sale = voucher("SV-7", QDate(2026, 3, 1), 1, kAli, 90);
        voucher("CR-2", QDate(2026, 3, 2), 2, kAli, -40);
        voucher("JV-2", QDate(2026, 3, 3), 1, kFresh, 250);
        voucher("jv-3", QDate(2026, 3, 3), 1, kFresh, 5);
        voucher("CP-9", QDate(2026, 3, 4), 1, kCashAc, 10);
        for (int p = 1; p <= 3; ++p)
            conn().execute(
                QStringLiteral(
                    "INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle) "
                    "VALUES (?, ?, ?)"),
                {900 + p, 900 + p, QStringLiteral("Item %1").arg(p)});
        saleId = document("SALES", 7, QDate(2026, 3, 1), ali, sale, 0);
    }
    qint64 party(qint64 account, const QString& title) {
        testsupport::insertPartyAccount(conn(), account, title);
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, PartyTypeID, AccountNo, "
                "Discontinue, ShowIn, Remarks, SectorID) VALUES (?, ?, 1, ?, 0, 0, 'p', ?)"),
            {account, title, account, sectorId}, QStringLiteral("PartyID"));
    }
    // A voucher of the 2026 session with its line on the account and the other side on 110001.
    qint64 voucher(const char* number, const QDate& date, int unit, qint64 account, double amount) {
        const qint64 v = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, ReadOnly) "
                "VALUES (?, ?, ?, ?, 0)"),
            {date, QString::fromLatin1(number), s2026, unit}, QStringLiteral("VoucherID"));
        const auto line = [&](qint64 ac, double a, const QString& remarks) {
            conn().execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                    "VALUES (?, ?, ?, ?, ?)"),
                {v, ac, qAbs(a), a >= 0 ? QStringLiteral("Dr") : QStringLiteral("Cr"), remarks});
        };
        line(account, amount, QStringLiteral("line %1").arg(QString::fromLatin1(number)));
        line(110001, -amount, QStringLiteral("contra"));
        return v;
    }
    qint64 document(const char* type, int number, const QDate& date, qint64 partyId,
                    qint64 voucherId, int paid) {
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO data_SalesInfo (Type, SalesVNo, SalesDate, PartyID, "
                           "CustomerName, SessionID, "
                           "BusinessUnitID, AccountVoucherID, Paid, ReadOnly) VALUES (?, ?, ?, ?, "
                           "'Walk', ?, 1, ?, ?, 0)"),
            {QString::fromLatin1(type), number, date, partyId, s2026, voucherId, paid},
            QStringLiteral("SalesID"));
        for (int p = 1; p <= 3; ++p)
            conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, "
                                          "Quantity, UnitRate, Remarks) "
                                          "VALUES (?, ?, ?, 10, ?)"),
                           {id, 900 + p, p, QStringLiteral("b%1").arg(p)});
        return id;
    }

    // A window opened before is closed first.
    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        delete w;
        w = nullptr;
        return PartyReportTest::open(spec);
    }
    void tick(const char* name) { PartyReportTest::tick(name, true); }
    QVariant param(int position) {
        return w->CRViewer->ReportSource().ParameterFields().Item(position).value();
    }
    qint64 sectorId = 0, ali = 0, fresh = 0, cash = 0, sale = 0, saleId = 0;
};

const QStringList kRow = {"AccountNo", "VoucherNo", "Opening",
                          "Debit",     "Credit",    "VoucherDetailID"};

TEST_F(PartyLedgerTest, DetailLedgerRowsOptionsAndOpenings) {
    open(party_reports::PartiesDetailLedgerReport());
    EXPECT_EQ(combo("dbc_Session")->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(w->fromDate(), QDate(2026, 1, 1));
    // Ali: opening 1500; the sale's one voucher line on its three product lines; "RB-" not a row
    // of its own but summed with the period's other entries, last, on the period's last day.
    // Nil: the row of an account without movement. Fresh: no opening row, its lines kept; the
    // lower-case "jv-" is no journal. The cash party is left out.
    const QStringList all = table({"AccountNo", "VoucherDate", "VoucherNo", "Opening", "Debit",
                                   "Credit", "ProductTitle", "Remarks", "VoucherDetailID"});
    EXPECT_EQ(all, QStringList({"220001|01-Feb-2026|JV-1|1500|0|200|-|line JV-1|1",
                                "220001|01-Mar-2026|SV-7|1500|90|0|Item 1|line SV-7-Walk|7",
                                "220001|01-Mar-2026|SV-7|1500|90|0|Item 2|line SV-7-Walk|7",
                                "220001|01-Mar-2026|SV-7|1500|90|0|Item 3|line SV-7-Walk|7",
                                "220001|02-Mar-2026|CR-2|1500|0|40|-|line CR-2|9",
                                "220001|10-Mar-2026|-|1500|0|100|-|Other Entries Of The Period|0",
                                "220003|10-Feb-2026|CR-1|300|0|300|-|line CR-1|5",
                                "220004|03-Mar-2026|JV-2|0|250|0|-|line JV-2|11",
                                "220004|10-Mar-2026|-|0|5|0|-|Other Entries Of The Period|0"}))
        << "Nil, with neither an opening nor a line, is left out";
    // From 03-Mar: Even's opening (0) on the row of an account without movement, first.
    period(QDate(2026, 3, 3), QDate(2026, 3, 10));
    EXPECT_EQ(table(kRow).value(1), QStringLiteral("220003|-|0|0|0|99999999"));
    // A unit chosen: an account is listed for its opening row or its lines of that unit; Fresh's
    // lines before From are of unit 1 only, and it has no opening row.
    choose(combo("dbc_BusinessUnit"), 2);
    period(QDate(2026, 3, 4), QDate(2026, 3, 10));
    EXPECT_EQ(table({"AccountNo", "Opening", "VoucherDetailID"}),
              QStringList({"220001|1360|99999999", "220003|300|99999999"}));
    choose(combo("dbc_BusinessUnit"), 0);

    // Recoverable: the closing over every unit and kind (Ali 1500-200-100+90-40, Fresh 255);
    // a unit chosen narrows the movements only, the session openings whole.
    tick("Opt_Recoverable");
    choose(combo("dbc_BusinessUnit"), 2);
    period(QDate(2026, 3, 1), QDate(2026, 3, 10));
    EXPECT_EQ(table({"AccountNo", "VoucherNo", "Opening", "Credit"}),
              QStringList({"220001|CR-2|1400|40"}))
        << "Ali's opening: 1500 and the unit's RB- credit; Fresh has no line of the unit";
    tick("Opt_FullyRecovered");
    choose(combo("dbc_BusinessUnit"), 0);
    EXPECT_EQ(table({"AccountNo"}), QStringList({"220003"}))
        << "Nil closes on 0 too, but has nothing to list";
    // A chosen party whatever the option, the cash party too; a party without an account: nothing.
    choose(combo("dbc_Party"), cash);
    EXPECT_EQ(table({"AccountNo", "VoucherNo"}), QStringList({"220009|CP-9"}));
    conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET AccountNo = NULL WHERE PartyID = ?"),
                   {cash});
    EXPECT_TRUE(table({"AccountNo"}).isEmpty());
    show();
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_EQ(w->CRViewer->pageCount(), 1) << "the empty report";

    // Unpaid: the documents alone, by title, EndingBal over the whole session.
    choose(combo("dbc_Party"), 0);
    tick("Opt_All");
    named<QAbstractButton>(w, "Chk_ShowUnPaid")->setChecked(true);
    period(QDate(2026, 3, 1), QDate(2026, 3, 10));
    EXPECT_EQ(
        table({"AccountTitle", "VoucherNo", "Opening", "EndingBal", "Debit"}),
        QStringList({"Ali Traders|SV-7|1200|1250|90", "Ali Traders|SV-7|1200|1250|90",
                     "Ali Traders|SV-7|1200|1250|90", "Even Co|-|0|0|0", "Fresh Mart|-|0|255|0"}));
    // Only a document marked unpaid (Paid 0) is listed.
    for (const QVariant& paid : {QVariant(1), QVariant()}) {
        conn().execute(QStringLiteral("UPDATE data_SalesInfo SET Paid = ? WHERE SalesID = ?"),
                       {paid, saleId});
        EXPECT_EQ(table({"AccountTitle", "VoucherNo"}).first(), QStringLiteral("Ali Traders|-"));
    }
    show();
    const QString unpaid = testsupport::shownPdfText(w->CRViewer);
    EXPECT_FALSE(unpaid.contains(QStringLiteral("2099")))
        << "an account without movement: its opening alone";
    EXPECT_TRUE(unpaid.contains(QStringLiteral("Balance Over The Session 255.00 Dr")))
        << unpaid.toStdString();
    keep(QStringLiteral("PartyUnpaidLedger"));
    named<QAbstractButton>(w, "Chk_ShowUnPaid")->setChecked(false);
    period(QDate(2026, 1, 1), QDate(2026, 3, 10));
    named<QComboBox>(w, "cbo_Decimal")->setCurrentIndex(2);
    show();
    EXPECT_EQ(param(5).toInt(), 2);
    const QString shown = testsupport::shownPdfText(w->CRViewer);
    // 1500 - 200 + 90 - 40 - 100: the sale counted once, the RB- line among the other entries.
    EXPECT_TRUE(shown.contains(QStringLiteral("Other Entries Of The Period 100.00 1,250.00 Dr")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Closing Balance 1,250.00 Dr")))
        << shown.toStdString();
    keep(QStringLiteral("PartyDetailLedger"));
}

// The closing each account prints is its balance at To, and the next period opens on it,
// whatever the period lists: over periods that cut through the entries not listed ("RB-", the
// lower-case "jv-"), and for a party that the receipt books settled, listed as fully recovered.
TEST_F(PartyLedgerTest, EachAccountClosesOnItsBalanceAndTheNextPeriodOpensThere) {
    constexpr qint64 kSettled = 220005;
    party(kSettled, QStringLiteral("Settled Co"));
    opening(s2026, kSettled, 70);
    voucher("RB-2", QDate(2026, 3, 5), 1, kSettled, -70);
    open(party_reports::PartiesDetailLedgerReport());
    // The account's balance at the end of a day: its 2026 opening and every line up to then.
    const auto balance = [this](qint64 account, const QDate& to) {
        return conn()
                   .scalar(
                       QStringLiteral("SELECT COALESCE(SUM(OpeningBal), 0) FROM SessionBalances "
                                      "WHERE SessionID = ? AND AccountNo = ?"),
                       {s2026, account})
                   .toDouble() +
               conn()
                   .scalar(QStringLiteral(
                               "SELECT COALESCE(SUM(Debit - Credit), 0) FROM vw_VouchersDetail "
                               "WHERE SessionID = ? AND AccountNo = ? AND VoucherDate < ?"),
                           {s2026, account, to.addDays(1)})
                   .toDouble();
    };
    const std::pair<QDate, QDate> periods[] = {{QDate(2026, 1, 1), day.date},
                                               {QDate(2026, 2, 2), QDate(2026, 3, 2)},
                                               {QDate(2026, 2, 5), QDate(2026, 2, 5)},
                                               {QDate(2026, 3, 3), QDate(2026, 3, 5)}};
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " to " +
                     to.toString(Qt::ISODate).toStdString());
        period(from, to);
        // As the layout runs it: the opening, then each voucher line once.
        QHash<qint64, double> closing;
        qint64 previousLine = -1;
        for (db::RecordSet rs = rows(); !rs.eof(); rs.moveNext()) {
            const qint64 account = rs.integer("AccountNo");
            if (!closing.contains(account)) {
                closing[account] = rs.number("Opening");
                previousLine = -1;
            }
            if (rs.integer("VoucherDetailID") != previousLine)
                closing[account] += rs.number("Debit") - rs.number("Credit");
            previousLine = rs.integer("VoucherDetailID");
        }
        ASSERT_FALSE(closing.isEmpty());
        for (auto it = closing.cbegin(); it != closing.cend(); ++it) {
            EXPECT_NEAR(it.value(), balance(it.key(), to), 1e-9) << it.key();
            party_reports::DetailLedgerQuery next;
            next.sessionId = static_cast<int>(s2026);
            next.from = to.addDays(1);
            next.accounts = {it.key()};
            EXPECT_NEAR(party_reports::DetailLedgerOpening(conn(), next), it.value(), 1e-9)
                << it.key();
        }
    }
    tick("Opt_FullyRecovered");
    period(QDate(2026, 3, 1), day.date);
    show();
    const QString shown = testsupport::shownPdfText(w->CRViewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("220005 - Settled Co"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Closing Balance 70"))) << shown.toStdString();
}

TEST_F(PartyLedgerTest, AnotherDocumentTypeHasNoNumberAndTheCriteriaText) {
    document("ISSUE", 1, QDate(2026, 3, 4), fresh, voucher("IS-1", QDate(2026, 3, 4), 1, kFresh, 7),
             0);
    open(party_reports::PartiesDetailLedgerReport());
    choose(combo("dbc_Party"), fresh);
    period(QDate(2026, 3, 4), QDate(2026, 3, 4));
    EXPECT_EQ(table({"VoucherNo", "Debit", "ProductTitle"}),
              QStringList({"-|7|Item 1", "-|7|Item 2", "-|7|Item 3"}));
    show();
    EXPECT_EQ(param(2).toString(),
              QStringLiteral("Party Name : Fresh Mart,  As on Date :04-Mar-2026"));
    EXPECT_EQ(param(4).toInt(), 0);
    choose(combo("dbc_Party"), 0);
    period(QDate(2026, 3, 1), QDate(2026, 3, 10));
    show();
    EXPECT_EQ(param(2).toString(), QStringLiteral(" From: 01-Mar-2026 To 10-Mar-2026"));
    EXPECT_EQ(param(1).toString(), QStringLiteral("City Hospital"));
    EXPECT_EQ(param(3).toString(), QStringLiteral("Main Road"));
}

// A document is of the period by its own date, whatever its ledger voucher's: a sale of 05-Mar
// whose voucher is dated 20-Jan and numbered after every voucher of March is listed in March,
// and in January its line is among the other entries; the ledger read account by account
// gives the rows the whole statement gives.
TEST_F(PartyLedgerTest, ADocumentIsListedInThePeriodOfItsOwnDate) {
    const qint64 late = voucher("SV-8", QDate(2026, 1, 20), 1, kFresh, 30);
    document("SALES", 8, QDate(2026, 3, 5), fresh, late, 0);
    open(party_reports::PartiesDetailLedgerReport());
    const auto freshRows = [this] {
        QStringList rows =
            table({"AccountNo", "VoucherDate", "VoucherNo", "Debit", "ProductTitle"});
        return rows.filter(QRegularExpression(QStringLiteral("^220004\\|")));
    };
    period(QDate(2026, 3, 1), QDate(2026, 3, 10));
    EXPECT_EQ(freshRows(),
              QStringList({"220004|03-Mar-2026|JV-2|250|-", "220004|05-Mar-2026|SV-8|30|Item 1",
                           "220004|05-Mar-2026|SV-8|30|Item 2", "220004|05-Mar-2026|SV-8|30|Item 3",
                           "220004|10-Mar-2026|-|5|-"}));
    period(QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_EQ(freshRows(), QStringList({"220004|31-Jan-2026|-|30|-"}));
}

// One party's ledger keeps the period's documents with product lines out of its other entries,
// as many parties' ledger does, beside a document of the period that has no ledger voucher.
TEST_F(PartyLedgerTest, OnePartysOtherEntriesBesideADocumentWithoutAVoucher) {
    const qint64 late = voucher("SV-8", QDate(2026, 1, 20), 1, kFresh, 30);
    document("SALES", 8, QDate(2026, 3, 5), fresh, late, 0);
    document("SALES", 10, QDate(2026, 1, 24), fresh,
             voucher("SV-10", QDate(2026, 1, 24), 1, kFresh, 12), 0);
    const qint64 loose = document("SALES", 9, QDate(2026, 1, 22), fresh, late, 0);
    conn().execute(
        QStringLiteral("UPDATE data_SalesInfo SET AccountVoucherID = NULL WHERE SalesID = ?"),
        {loose});
    open(party_reports::PartiesDetailLedgerReport());
    choose(combo("dbc_Party"), fresh);
    period(QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_EQ(
        table({"AccountNo", "VoucherDate", "VoucherNo", "Debit", "ProductTitle"}),
        QStringList({"220004|24-Jan-2026|SV-10|12|Item 1", "220004|24-Jan-2026|SV-10|12|Item 2",
                     "220004|24-Jan-2026|SV-10|12|Item 3", "220004|31-Jan-2026|-|30|-"}));
}

TEST_F(PartyLedgerTest, PartyWiseStylesShareTheirOpening) {
    gDefaultAcLedgerReportStyle = QStringLiteral("Style B");
    open(party_reports::PartyWiseLedgerReport());
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Style")->currentText(), QStringLiteral("Style B"));
    EXPECT_EQ(named<QLineEdit>(w, "txt_PartyCode")->maxLength(), 10);
    EXPECT_EQ(combo("dbc_Party")->findText(QStringLiteral("Walk In")) >= 0, true)
        << "the cash party listed like any other";
    // A setting that names neither style opens on Style A, so Show always has one.
    gDefaultAcLedgerReportStyle = QStringLiteral("Style C");
    open(party_reports::PartyWiseLedgerReport());
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Style")->currentText(), QStringLiteral("Style A"));
    show();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Pleases Select A Valid Party To View its Transactions Ledger."));
    choose(combo("dbc_Party"), ali);
    messages().clear();
    struct Case {
        const char* what;
        qint64 session;
        qint64 unit;
        QDate from;
        double opening;
    };
    // The 2026 opening 1500; the earlier lines of the session (of the unit when one is chosen);
    // with no session the 2025 opening 1000 with every earlier line.
    const Case cases[] = {{"session start", s2026, 0, QDate(2026, 1, 1), 1500},
                          {"inside the session", s2026, 0, QDate(2026, 3, 1), 1200},
                          {"another session", s2025, 0, QDate(2025, 6, 1), 1000},
                          {"no session", 0, 0, QDate(2026, 3, 1), 700},
                          {"unit chosen", s2026, 2, QDate(2026, 3, 1), 1400}};
    for (const Case& c : cases) {
        choose(combo("dbc_Session"), c.session);
        choose(combo("dbc_BusinessUnit"), c.unit);
        period(c.from, day.date);
        named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(0);
        party_reports::DetailLedgerQuery q;
        q.sessionId = static_cast<int>(c.session);
        q.businessUnitId = c.unit;
        q.from = c.from;
        q.accounts = {kAli};
        EXPECT_DOUBLE_EQ(party_reports::DetailLedgerOpening(conn(), q), c.opening) << c.what;
        show();
        ASSERT_EQ(messages().lastText(), QString()) << c.what;
        EXPECT_DOUBLE_EQ(param(3).toDouble(), c.opening) << c.what;
        named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(1);
        const QStringList b = table({"Opening"});
        ASSERT_FALSE(b.isEmpty()) << c.what;
        EXPECT_EQ(b.first().toDouble(), c.opening) << c.what;
    }
    // Style A lists every kind of line, "RB-" too; Style B the documents and the six kinds.
    choose(combo("dbc_Session"), s2026);
    choose(combo("dbc_BusinessUnit"), 0);
    period(QDate(2026, 1, 1), day.date);
    named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(0);
    EXPECT_EQ(table({"VoucherNo"}), QStringList({"JV-1", "RB-1", "SV-7", "CR-2"}));
    show();
    keep(QStringLiteral("AccountLedgerA_party"));
    named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(1);
    EXPECT_EQ(table({"VoucherNo"}), QStringList({"JV-1", "SV-7", "SV-7", "SV-7", "CR-2", "-"}));
    show();
    EXPECT_EQ(param(4).toInt(), 0);
    keep(QStringLiteral("PartyDetailLedger_party"));
}

} // namespace

namespace {

// The unpaid documents' ledger goes by the parties' titles: read in pieces (the first title's
// account alone, then two, ...) it gives the whole statement's rows in the whole statement's
// order, also where a title sorts before that of an account of a lower number.
// The ledger's first page waits for its pieces' build: the session's days, then the reported
// accounts in their order with the bounds of the period's vouchers and of its documents' in one
// read. The round trips of the program's connection are pinned (the statements prepared by a
// first show); the pieces are read on the readers' own connections.
TEST_F(PartyLedgerTest, TheLedgersPiecesAreBuiltInTwoRoundTripsOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    open(party_reports::PartiesDetailLedgerReport());
    tick("Opt_All");
    period(QDate(2026, 3, 1), QDate(2026, 3, 10));
    show();
    const qint64 before = conn().roundTrips();
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_GT(w->CRViewer->rendered().pagesReady(), 0);
    EXPECT_EQ(conn().roundTrips() - before, 2);
}

TEST_F(PartyLedgerTest, TheUnpaidLedgerInPiecesKeepsTheTitlesOrderOverTheAccountNumbers) {
    constexpr qint64 kAaron = 220005;
    const qint64 aaron = party(kAaron, QStringLiteral("Aaron Pharma"));
    const qint64 aaronSale = voucher("SV-8", QDate(2026, 3, 5), 1, kAaron, 60);
    document("SALES", 8, QDate(2026, 3, 5), aaron, aaronSale, 0);
    open(party_reports::PartiesDetailLedgerReport());
    tick("Opt_All");
    named<QAbstractButton>(w, "Chk_ShowUnPaid")->setChecked(true);
    period(QDate(2026, 3, 1), QDate(2026, 3, 10));
    EXPECT_GT(w->BuildStatementPieces().size(), 1);
    // table() holds the pieces' rows to the whole statement's.
    QStringList accounts;
    for (const QString& row : table({"AccountNo", "AccountTitle"}))
        if (accounts.isEmpty() || accounts.last() != row)
            accounts << row;
    EXPECT_EQ(accounts, QStringList({"220005|Aaron Pharma", "220001|Ali Traders", "220003|Even Co",
                                     "220004|Fresh Mart"}));
}

} // namespace
