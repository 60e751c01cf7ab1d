// The party-wise bills reports (the lines, the bills and their products) and the bill paid
// marking in both of its modes, with their filters, criteria texts, messages and the writes.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "PartyReportTest.h"
#include "ReportDriving.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "party_reports/frm_PartyBillPaid.h"
#include "party_reports/frm_rpt_PartiesDetailLedgerReport.h"
#include "party_reports/frm_rpt_PartyWiseBillsReport.h"
#include "party_reports/frm_rpt_PartyWiseDailyBillsReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

using testsupport::named;

// The working date 10-Mar-2026 in the 2026 session, with a closed 2025 one; two sectors of one
// area, Market with Ali Traders and Nil Stores, Bazaar with Even Co.
class PartyBillsTest : public testsupport::PartyReportTest {
protected:
    // These are account numbers, which party() also stores as PartyCode. They are not PartyIDs:
    // voucher() takes one of these, while doc() takes the ID kept in ali, nil or even. Passing one
    // for the other compiles, since both are qint64.
    static constexpr qint64 kAli = 220001, kNil = 220002, kEven = 220003;

    // The order matters: the sectors must exist before party() reads area and sector, and the
    // brand must be inserted before aspirin, whose CompanyID refers to it.
    void SetUp() override {
        PartyReportTest::SetUp();
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        addTownSectors();
        ali = party(kAli, QStringLiteral("Ali Traders"), market);
        nil = party(kNil, QStringLiteral("Nil Stores"), market);
        even = party(kEven, QStringLiteral("Even Co"), bazaar);
        brand =
            insert("INSERT INTO gen_CompanyInfo (CompanyTitle, Discontinue) VALUES ('Brand', 0)",
                   {}, "CompanyID");
        aspirin = insert(
            "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, CompanyID, Discontinue, "
            "DisplayInOrder) VALUES (501, 'Aspirin', ?, 0, 0)",
            {brand}, "ProductID");
    }
    // Inserts the ledger account first, then a party that refers to it through AccountNo, and
    // returns the generated PartyID. The one number serves as account, AccountNo and PartyCode, so
    // it must be new for each call.
    qint64 party(qint64 account, const QString& title, qint64 sector) {
        testsupport::insertPartyAccount(conn(), account, title);
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                           "PartyTypeID, "
                           "AccountNo, Discontinue, ShowIn) VALUES (?, ?, ?, ?, 1, ?, 0, 0)"),
            {account, title, area, sector, account}, QStringLiteral("PartyID"));
    }
    // A document's header with defaults for whatever a test leaves unnamed. Tests fill it by
    // designated initializers, which must follow the order of declaration, so moving a member
    // breaks the calls that name it. An invalid date, a zero session and a zero party are replaced
    // in doc() by the working date, the working session and Ali Traders.
    struct Doc {
        QString type = QStringLiteral("SALES");
        int number = 1;
        qint64 party = 0;
        QVariant customer{};
        QVariant remarks = QStringLiteral("bill");
        QDate date{};
        qint64 session = 0;
        double total = 100;
        double discount = 0;
        int user = 0;
        int paid = 0;
    };
    // Writes the header alone and returns its SalesID; lines are added by line(). TotalAmount and
    // GrossAmount both take total, while expense and cash received are 0, so the net amount
    // depends on total and discount alone: 50 with a discount of 5 gives 45.
    qint64 doc(const Doc& d) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, BusinessUnitID, Type, "
                "PartyID, CustomerName, Remarks, TotalAmount, Expense, GrossAmount, "
                "SpecialDiscount, "
                "CashReceived, EntryLoginID, Paid) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 0, ?, ?, 0, "
                "?, ?)"),
            {d.number, d.date.isValid() ? d.date : day.date, d.session ? d.session : day.session,
             d.type, d.party ? d.party : ali, d.customer, d.remarks, d.total, d.total, d.discount,
             d.user, d.paid},
            QStringLiteral("SalesID"));
    }
    // Adds one product line without touching the header, so a test that wants the document's total
    // to agree with its lines has to set both. A null product is allowed and gives a line that
    // belongs to no company.
    void line(qint64 sales, QVariant product, double quantity, double rate, QVariant remarks = {}) {
        conn().execute(
            QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate, "
                           "Remarks) VALUES (?, ?, ?, ?, ?)"),
            {sales, product, quantity, rate, remarks});
    }
    // Books a single entry on one account, positive for a debit and negative for a credit. The
    // session is the working one whatever the date, so a date passed here should lie within it.
    qint64 voucher(const QDate& date, qint64 account, double amount) {
        return PartyReportTest::voucher(date, day.session, {{account, amount}});
    }
    // The fallback is -1, which equals neither 0 nor 1, so a document that is not there cannot
    // pass for an unpaid one.
    int paidFlag(qint64 sales) {
        return conn()
            .scalar(QStringLiteral("SELECT Paid FROM data_SalesInfo WHERE SalesID = ?"), {sales},
                    -1)
            .toInt();
    }

    // The report windows, opened without making them the active one.
    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        // column(), type() and pick() work on the window stored here, so a report has to be opened
        // before they are called, and opening another one redirects them to it.
        w = testsupport::openReport(spec);
        return w;
    }
    // Builds the window's statement anew on each call and runs it directly, so it reflects the
    // filters as they stand now without showing the report. A NULL comes back as "-", which keeps
    // it apart from an empty text.
    QStringList column(const char* name) {
        const db::Statement s = w->BuildStatement();
        QStringList out;
        db::RecordSet rs = conn().query(s.sql, s.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << (rs.value(QLatin1String(name)).isNull() ? QStringLiteral("-")
                                                           : rs.text(QLatin1String(name)));
        return out;
    }
    void type(const char* box, const QString& text) { named<QLineEdit>(w, box)->setText(text); }
    void pick(const char* list, int item) { named<QComboBox>(w, list)->setCurrentIndex(item); }

    // The bill paid marking.
    frm_PartyBillPaid* openPaid() {
        // Each call replaces the pointer that gridColumn() reads; the window opened before is not
        // closed by it.
        paid = openWindow<frm_PartyBillPaid>();
        return paid;
    }
    // Starts at row 1 because row 0 is the header. For the same reason a grid with nothing listed
    // has rows() equal to 1, and three listed rows give 4.
    QStringList gridColumn(int col) {
        QStringList out;
        for (int r = 1; r < paid->Grid->rows(); ++r)
            out << paid->Grid->textMatrix(r, col);
        return out;
    }

    // Generated row IDs, filled by SetUp(); the matching account numbers are the constants above.
    qint64 ali = 0, nil = 0, even = 0, brand = 0, aspirin = 0;
    frm_PartyBillPaid* paid = nullptr;
};

// The leading space belongs to the text. The period is the last part of the criteria, and each
// filter before it ends in a comma and a space, so the expected texts are built by putting the
// filters in front of this.
const QString kDay = QStringLiteral(" Date :10-Mar-2026");

// Checks the report as it opens: type SALES and both dates on the working day. Of the four
// documents, the one dated the day before, the purchase and the one without lines must stay out,
// which leaves the two lines of bill 1.
TEST_F(PartyBillsTest, DetailListsTheLinesOfTheDaysSalesWithTheirDocumentsAmounts) {
    // The net amount is 50 - 5 = 45. The two lines below come to 2 x 10 = 20 and 3 x 10 = 30,
    // which add up to the total of 50.
    const qint64 sale = doc({.number = 1, .remarks = "header", .total = 50, .discount = 5});
    line(sale, aspirin, 2, 10, "line note");
    line(sale, aspirin, 3, 10);
    line(doc({.number = 2, .date = day.date.addDays(-1)}), aspirin, 1, 1);
    line(doc({.type = "PURCHASE", .number = 3}), aspirin, 1, 1);
    doc({.number = 4}); // no lines: no row
    open(party_reports::PartyBillsDetailReport());
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Type")->currentText(), QStringLiteral("SALES"));
    EXPECT_EQ(w->fromDate(), day.date);
    EXPECT_EQ(w->toDate(), day.date);
    EXPECT_EQ(column("SalesVNo"), (QStringList{"1", "1"}));
    EXPECT_EQ(column("NetAmount"), (QStringList{"45", "45"})); // the document's, on each line
    EXPECT_EQ(column("InvoiceAmount"), (QStringList{"20", "30"}));
    // The second line was entered without remarks, so the document's own remarks stand in for
    // them.
    EXPECT_EQ(column("DetailRemarks"), (QStringList{"line note", "header"}));
    // The customer was stored as NULL, yet column() gives an empty text and not "-", so the
    // statement itself turns the NULL into text.
    EXPECT_EQ(column("CustomerName"), (QStringList{"", ""}));
    EXPECT_EQ(w->CriteriaText(), kDay);
    w->ShowReport();
    keep(QStringLiteral("PartyBillsDetail"));
    // An empty report is shown, not refused.
    w->dtp_From->setDate(day.date.addDays(1));
    // The period now runs from 11-Mar back to 10-Mar, so no date can fall inside it.
    w->dtp_To->setDate(day.date);
    // Cleared so that the check for no messages covers just the showing that follows.
    messages().clear();
    w->ShowReport();
    EXPECT_TRUE(messages().texts().isEmpty());
    EXPECT_EQ(w->CRViewer->ReportSource().ReportTitle(),
              QStringLiteral("Party Wise Bills Detail Report"));
    EXPECT_EQ(w->CRViewer->ReportSource().layoutName(), QStringLiteral("rpt_PartyBillsDetail"));
}

// A sale No. 7 (net 10) and a sales return No. 7 (net 3) of one party are two bills, the return
// counted against the party; two parties of one title ("Medical Store", 220011 and 220012) are
// two parties. In the detail, the summary and the summary's detail alike.
TEST_F(PartyBillsTest, BillsOfOneNumberAndPartiesOfOneTitleAreNeverMerged) {
    // Same title and same sector: the two parties differ in code, account and ID alone, so
    // grouping by title would join them.
    const qint64 first = party(220011, QStringLiteral("Medical Store"), market);
    const qint64 second = party(220012, QStringLiteral("Medical Store"), market);
    line(doc({.number = 7, .party = first, .total = 10}), aspirin, 1, 10);
    line(doc({.type = "SRETURN", .number = 7, .party = first, .total = 3}), aspirin, 1, 3);
    line(doc({.number = 8, .party = second, .total = 5}), aspirin, 1, 5);
    // Selects all types first, since the default SALES would hide the return. It reads w when it
    // is called, so the same lambda serves both the detail window and the summary window opened
    // later.
    const auto shown = [this] {
        pick("Cbo_Type", 0); // All
        w->ShowReport();
        return w->CRViewer->rendered().text();
    };
    open(party_reports::PartyBillsDetailReport());
    QString text = shown();
    // The return is subtracted within its party: 10 - 3 = 7. The other party has 5, and the
    // report's total is 7 + 5 = 12.
    for (const char* part :
         {"No. SV-7 | 10-Mar-2026", "Net Bill 10.00", "No. SR-7 | 10-Mar-2026", "Net Bill 3.00",
          "Party Total | 7.00", "No. SV-8", "Party Total | 5.00", "Total | 12.00"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // One heading for each party: a count of 2 would mean that the sale and the return had split
    // the party into two groups.
    EXPECT_EQ(text.count(QStringLiteral("220011 Medical Store")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("220012 Medical Store")), 1) << text.toStdString();
    // Closed before the next report is opened, because open() overwrites the pointer.
    delete w;

    open(party_reports::PartyBillsSummaryReport());
    text = shown();
    // In the summary the title must occur twice, once for each of the two parties; a single
    // occurrence would mean they had been merged.
    EXPECT_EQ(text.count(QStringLiteral("Medical Store")), 2) << text.toStdString();
    for (const char* part :
         {"SV-7 | 10-Mar-2026 | 10.00", "SR-7 | 10-Mar-2026 | 3.00",
          "Party Total | 7.00 | 0.00 | 7.00", "Party Total | 5.00 | 0.00 | 5.00"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // The same window now prints its detail form, which has to keep the bills and parties apart in
    // the same way.
    named<QCheckBox>(w, "chk_Detail")->setChecked(true);
    text = shown();
    EXPECT_EQ(text.count(QStringLiteral("Medical Store")), 2) << text.toStdString();
    for (const char* part : {"No. SV-7", "No. SR-7", "No. SV-8"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
}

TEST_F(PartyBillsTest, DetailAllTakesEveryBillButStockVouchersAndItsFiltersNarrowAsTyped) {
    // Seven documents share the number 7, one of each type, so that the count below depends on the
    // type alone.
    for (const char* kind :
         {"SALES", "PENDING", "SRETURN", "PURCHASE", "PRETURN", "ISSUE", "RECEIVE"})
        line(doc({.type = kind, .number = 7}), aspirin, 1, 1);
    // Customers "012" and "12" are equal as numbers but not as texts, which shows how the patient
    // filter compares them.
    line(doc({.number = 10, .customer = "012", .user = 7}), aspirin, 1, 1);
    line(doc({.number = 12, .customer = "12"}), aspirin, 1, 1);
    line(doc({.number = 20, .party = nil}), QVariant(), 1, 1); // a line without a product
    open(party_reports::PartyBillsDetailReport());
    pick("Cbo_Type", 0);
    // Of the seven types, ISSUE and RECEIVE are left out, so 7 - 2 = 5 remain.
    EXPECT_EQ(column("SalesVNo").count(QStringLiteral("7")), 5);
    struct Case {
        const char* from;
        const char* to;
        const char* pid;
        const char* user;
        QStringList numbers;
        QString criteria;
    };
    // From alone means exactly that number. To alone restricts nothing: all eight lines come back
    // and the criteria name no number. With both given they form a range, and 20 to 10 is an empty
    // one. The patient text is trimmed and compared as text, so "012" finds bill 10 and " 12 "
    // finds bill 12, although the criteria print 12 for both.
    const QList<Case> cases = {
        {"10", "", "", "", {"10"}, " V.No : 10, " + kDay},
        {"", "20", "", "", {"7", "7", "7", "7", "7", "10", "12", "20"}, kDay},
        {"20", "10", "", "", {}, " V.No From : 20 To 10, " + kDay},
        {"", "", "012", "", {"10"}, " P.ID # : 12, " + kDay},
        {"", "", " 12 ", "", {"12"}, " P.ID # : 12, " + kDay},
        {"", "", "", "7", {"10"}, " User.ID : 7, " + kDay},
    };
    for (const Case& c : cases) {
        // All four boxes are written for each case, blanks included, so that no filter is carried
        // over from the case before.
        type("txt_VNoFrom", QString::fromLatin1(c.from));
        type("txt_VNoTo", QString::fromLatin1(c.to));
        type("txt_PID", QString::fromLatin1(c.pid));
        type("txt_UserID", QString::fromLatin1(c.user));
        QStringList numbers = column("SalesVNo");
        // Both lists are sorted because the cases are about which bills are found, not their
        // order.
        numbers.sort();
        QStringList expected = c.numbers;
        expected.sort();
        EXPECT_EQ(numbers, expected) << c.from << "-" << c.to << " pid " << c.pid;
        EXPECT_EQ(w->CriteriaText(), c.criteria) << c.from << "-" << c.to << " pid " << c.pid;
    }
    // The last case left user 7 in this box; its other three boxes are already blank.
    type("txt_UserID", QString());
    // A brand company keeps the lines of its products: the line without a product drops out.
    named<ui::DataCombo>(w, "dbc_Company")->setBoundText(QString::number(brand));
    EXPECT_FALSE(column("SalesVNo").contains(QStringLiteral("20")));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral("Company : Brand, ") + kDay);
    // Every part at once, in its order: patient, user, company, number, then the period.
    type("txt_PID", QStringLiteral("012"));
    type("txt_UserID", QStringLiteral("7"));
    type("txt_VNoFrom", QStringLiteral("10"));
    EXPECT_EQ(w->CriteriaText(),
              QStringLiteral(" P.ID # : 12,  User.ID : 7, Company : Brand,  V.No : 10, ") + kDay);
    // Bill 10 satisfies all the filters together: customer "012", user 7, a product of the brand
    // and its number.
    EXPECT_EQ(column("SalesVNo"), QStringList{QStringLiteral("10")});
    for (const char* box : {"txt_PID", "txt_UserID", "txt_VNoFrom"})
        type(box, QString());
    // A sector drops the documents without a party of it.
    named<ui::DataCombo>(w, "dbc_Company")->setBoundText(QString());
    // The company was cleared first, which brings back the line without a product. The eight lines
    // are the five numbered 7 and bills 10, 12 and 20; their parties, Ali and Nil, are both of
    // Market, so none drops out.
    named<ui::DataCombo>(w, "dbc_Sector")->setBoundText(QString::number(market));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral("Sector : Market, ") + kDay);
    EXPECT_EQ(column("SalesVNo").size(), 8);
}

// A long period's bills are read as the first parties' by title, then the others': the same
// rows in the same order. Titles alike but for case are one title, read in one piece; each party
// of it prints its own bills, one party after the other.
TEST_F(PartyBillsTest, DetailOfTheFirstPartiesByTitleThenTheOthersIsTheWholeReport) {
    // Two parties whose titles differ in case alone, placed in different sectors. A split that
    // compared titles exactly could put them in different pieces.
    const qint64 acme = party(220004, QStringLiteral("Acme"), market);
    const qint64 acmeToo = party(220005, QStringLiteral("ACME"), bazaar);
    // The parties and dates are interleaved on purpose, so that the order of entry is not already
    // the order the report should have.
    const struct {
        qint64 party;
        int number;
        int daysBack;
    } bills[] = {{ali, 1, 3}, {acmeToo, 2, 3}, {acme, 3, 2}, {acmeToo, 4, 1},
                 {nil, 5, 2}, {even, 6, 0},    {acme, 7, 0}};
    // Each bill gets two lines, one with the bill's number as quantity and one with quantity 1.
    // Seven bills therefore give 14 rows.
    for (const auto& b : bills) {
        const qint64 bill =
            doc({.number = b.number, .party = b.party, .date = day.date.addDays(-b.daysBack)});
        line(bill, aspirin, b.number, 1);
        line(bill, aspirin, 1, 2);
    }
    open(party_reports::PartyBillsDetailReport());
    // Reaches five days back while the oldest bill is three days old, so all seven bills fall
    // inside the period.
    period(day.date.addDays(-5), day.date);
    const db::Statement whole = w->BuildStatement();
    // Makes one text per row from title, bill number and quantity, such as "acme 3/3". The title
    // is lowered so that Acme and ACME read alike, and the bill number then tells whose row it is.
    const auto rowsOf = [&](const db::Statement& s) {
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("PartyTitle")).toLower() + QLatin1Char(' ') +
                       rs.text(QStringLiteral("SalesVNo")) + QLatin1Char('/') +
                       rs.text(QStringLiteral("Quantity"));
        return out;
    };
    const QStringList all = rowsOf(whole);
    ASSERT_EQ(all.size(), 14);
    // Bills 3 and 7 of the first party come before 2 and 4 of the other. An order by title and
    // then by date or number alone would mix the two parties' bills.
    EXPECT_EQ(all.mid(0, 8), (QStringList{"acme 3/3", "acme 3/1", "acme 7/7", "acme 7/1",
                                          "acme 2/2", "acme 2/1", "acme 4/4", "acme 4/1"}));
    // The number is how many parties the first piece should reach. With 1 it falls between the two
    // Acmes, with 2 just behind them, and with 3 it takes in a further title.
    for (const qsizetype first : {1, 2, 3}) {
        SCOPED_TRACE(first);
        const QVector<db::Statement> pieces = party_reports::PartyBillsDetailPieces(*w, first);
        ASSERT_EQ(pieces.size(), 2);
        // Both Acmes in the first piece, whichever of them the first read stopped at.
        EXPECT_EQ(rowsOf(pieces[0]).mid(0, 8), all.mid(0, 8));
        // The pieces joined must equal the whole in content and order: a row lost, repeated or
        // moved at the cut shows up here.
        EXPECT_EQ(rowsOf(pieces[0]) + rowsOf(pieces[1]), all);
    }
    // There are fewer than 100 parties, so nothing is left for a second piece. An empty result
    // means that the report is not to be split.
    EXPECT_TRUE(party_reports::PartyBillsDetailPieces(*w, 100).isEmpty());
    // Read whole: one party chosen, a bill of a party that is not there.
    choose(combo("dbc_Party"), even);
    EXPECT_TRUE(party_reports::PartyBillsDetailPieces(*w, 1).isEmpty());
    // Takes the party choice away again, so that the next refusal to split can come from the
    // orphaned bill alone.
    choose(combo("dbc_Party"), 0);
    // No party has this ID, so the bill has no title by which it could be placed in either piece.
    const qint64 orphan = doc({.number = 8, .party = 999999});
    line(orphan, aspirin, 1, 1);
    EXPECT_TRUE(party_reports::PartyBillsDetailPieces(*w, 1).isEmpty());
    // Giving the same bill to an existing party makes the split possible again, which shows that
    // the missing party was what prevented it.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET PartyID = ? WHERE SalesID = ?"),
                   {nil, orphan});
    ASSERT_EQ(party_reports::PartyBillsDetailPieces(*w, 1).size(), 2);
    // An untitled party sorts first on one engine (read whole there) and last on the other.
    conn().execute(QStringLiteral("UPDATE gen_PartiesInfo SET PartyTitle = NULL WHERE PartyID = ?"),
                   {even});
    const QStringList untitled = rowsOf(w->BuildStatement());
    // The 14 rows from before and the single line of the bill moved to Nil Stores.
    ASSERT_EQ(untitled.size(), 15);
    for (const qsizetype first : {1, 3}) {
        const QVector<db::Statement> pieces = party_reports::PartyBillsDetailPieces(*w, first);
        // No pieces is a valid answer here, as the report is then read whole. If there are pieces,
        // they must still join to the full list.
        if (!pieces.isEmpty()) {
            EXPECT_EQ(rowsOf(pieces[0]) + rowsOf(pieces[1]), untitled);
        }
    }
}

// Compares the two forms of one window. The summary lists bills even without lines or a known
// party, while the detail needs product lines and adds them up for each product of a bill.
TEST_F(PartyBillsTest, SummaryOneRowPerBillAndDetailOneRowPerProductWithThePlainAverageRate) {
    const qint64 two = doc({.number = 1, .party = nil});
    // The quantities add up to 1 + 5 = 6. The rate is the plain average (10 + 20) / 2 = 15, not
    // the average weighted by quantity, which would be 110 / 6, about 18.33.
    line(two, aspirin, 1, 10);
    line(two, aspirin, 5, 20);
    doc({.number = 2, .party = ali});    // no lines: in the summary only
    doc({.number = 3, .party = 999999}); // a party the view lacks
    open(party_reports::PartyBillsSummaryReport());
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Type")->currentText(), QStringLiteral("SALES"));
    EXPECT_FALSE(named<QCheckBox>(w, "chk_Detail")->isChecked());
    // Ordered by party title, not by number: the bill without a title comes first, then Ali
    // Traders with 2 and Nil Stores with 1.
    EXPECT_EQ(column("SalesVNo"), (QStringList{"3", "2", "1"})); // the party-less bill first
    // The bill itself stores 999999, but the PartyID shown comes from the joined party, so it is
    // NULL when there is none.
    EXPECT_EQ(column("PartyID").first(), QStringLiteral("-"));
    EXPECT_EQ(column("PartyTitle").first(), QStringLiteral("-"));
    EXPECT_EQ(w->CriteriaText(), kDay);
    named<QCheckBox>(w, "Chk_Sales")->setChecked(true); // changes nothing in the summary
    w->ShowReport();
    EXPECT_EQ(w->CRViewer->ReportSource().ReportTitle(),
              QStringLiteral("Party Wise Bills Summraize Report"));
    EXPECT_EQ(w->CRViewer->ReportSource().layoutName(), QStringLiteral("rpt_PartyBillsSummary"));
    keep(QStringLiteral("PartyBillsSummary"));

    named<QCheckBox>(w, "chk_Detail")->setChecked(true);
    // Bills 2 and 3 have no lines and drop out; the two lines of bill 1 are of one product and
    // become one row.
    EXPECT_EQ(column("SalesVNo"), (QStringList{"1"}));
    EXPECT_EQ(column("Quantity"), (QStringList{"6"}));
    EXPECT_EQ(column("UnitRate"), (QStringList{"15"}));
    w->ShowReport();
    EXPECT_EQ(w->CRViewer->ReportSource().ReportTitle(),
              QStringLiteral("Party Wise Sales Bills Detail Report"));
    EXPECT_EQ(w->CRViewer->ReportSource().layoutName(), QStringLiteral("rpt_PartyBillsDaily"));
    keep(QStringLiteral("PartyBillsDaily"));
    // In the detail form this box decides the wording of the title: Sales when ticked, Purchase
    // when not.
    named<QCheckBox>(w, "Chk_Sales")->setChecked(false);
    w->ShowReport();
    EXPECT_EQ(w->CRViewer->ReportSource().ReportTitle(),
              QStringLiteral("Party Wise Purchase Bills Detail Report"));
    // The party compared is the view's: a party chosen keeps its own bills.
    named<ui::DataCombo>(w, "dbc_Party")->setBoundText(QString::number(nil));
    named<QCheckBox>(w, "chk_Detail")->setChecked(false);
    // The bill with the unknown party is gone as well, because its NULL PartyID matches no chosen
    // party.
    EXPECT_EQ(column("SalesVNo"), (QStringList{"1"}));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral("Party : Nil Stores, ") + kDay);
}

TEST_F(PartyBillsTest, TheBillPaidMarkingClosesAtTheFirstMissingPrerequisiteOnEveryActivation) {
    // Open, then the parties removed: the next activation counts again and closes the window.
    QPointer<frm_PartyBillPaid> w = openPaid();
    ASSERT_TRUE(w->isVisible());
    conn().execute(QStringLiteral("DELETE FROM gen_PartiesInfo"));
    messages().clear();
    // The event is sent by hand, which triggers the check again without depending on the desktop
    // to activate the window.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_EQ(messages().texts(),
              QStringList{
                  QStringLiteral("No Partys is  Defined. Please First Make At least One Party.")});
    EXPECT_TRUE(testsupport::closedItself(w));

    struct Case {
        const char* emptied;
        const char* message;
    };
    // Each table emptied in turn, on top of the ones before: the earlier count always wins.
    const Case cases[] = {
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        // Shown only: the window closes itself before it could be made active.
        QPointer<frm_PartyBillPaid> shown = new frm_PartyBillPaid();
        shown->show();
        // Comparing the whole list shows that the checks stop at the first failure: a second
        // message would make it differ.
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(testsupport::closedItself(shown));
        // If the window has already been deleted, data() is null, and deleting null does nothing.
        delete shown.data();
    }
}

TEST_F(PartyBillsTest, TheBillPaidMarkingTabsThroughTheFiltersShowDataTheGridAndUpdateToClose) {
    frm_PartyBillPaid* w = openPaid();
    // Object names in the order in which Tab should reach them, starting from the sector list.
    const QStringList order =
        QStringLiteral("dbc_Sector dbc_Party Chk_PaidBills Chk_ShowZero Chk_ChangeBillStatus "
                       "cmd_ShowReport Grid Cmd_Update cmd_Close")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::tabOrder(w->dbc_Sector, order), order);
}

TEST_F(PartyBillsTest, InvoiceModeNeedsASectorListsThePrefixedNumbersAndMarksTheRowsShownPaid) {
    // The first four differ in type and belong to Ali Traders, of Market. The last two must stay
    // untouched: one is of another sector, the other of the earlier session.
    const qint64 sale = doc({.number = 4});
    const qint64 purchase = doc({.type = "PURCHASE", .number = 5});
    const qint64 preturn = doc({.type = "PRETURN", .number = 6});
    const qint64 sreturn = doc({.type = "SRETURN", .number = 7});
    const qint64 bazaars = doc({.number = 8, .party = even});
    const qint64 earlier = doc({.number = 9, .date = QDate(2025, 5, 1), .session = s2025});
    openPaid();
    EXPECT_EQ(paid->dbc_Sector->currentText(), QStringLiteral("Bazaar")); // the first by title
    EXPECT_FALSE(paid->dbc_Party->hasChoice());
    EXPECT_EQ(paid->dbc_Party->count(), 1);
    // The window opens with a sector already chosen, so it has to be cleared to reach the refusal.
    paid->dbc_Sector->setBoundText(QString());
    messages().clear();
    paid->cmd_ShowReport->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Please Select A Valid Sector To View its Parties Bills Status..."));
    EXPECT_FALSE(paid->Grid->isVisible());

    paid->dbc_Sector->setBoundText(QString::number(market));
    // With this box ticked the rows are listed with their status already turned to "Paid",
    // although the documents are stored as unpaid. Nothing is written until Update.
    paid->Chk_ChangeBillStatus->setChecked(true);
    paid->cmd_ShowReport->click();
    // The prefix comes from the document's type: SV for a sale, PV for a purchase, PR for a
    // purchase return and SR for a sales return. Bills 8 and 9 are missing because of their sector
    // and session.
    EXPECT_EQ(gridColumn(2), (QStringList{"SV-4", "PV-5", "PR-6", "SR-7"}));
    EXPECT_EQ(gridColumn(8), (QStringList{"Paid", "Paid", "Paid", "Paid"}));
    EXPECT_EQ(gridColumn(1).first(), QStringLiteral("10-Mar-2026"));
    // Clicking the status twice gives its first text back; another column changes nothing.
    paid->ToggleStatus(1, 8);
    EXPECT_EQ(paid->Grid->textMatrix(1, 8), QStringLiteral("Un Paid"));
    paid->ToggleStatus(1, 8);
    paid->ToggleStatus(1, 4);
    EXPECT_EQ(paid->Grid->textMatrix(1, 8), QStringLiteral("Paid"));
    messages().clear();
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    messages().answerYes();
    paid->Cmd_Update->click();
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("Parties Selected Bills Infomration has been successfully updated...."));
    for (const qint64 id : {sale, purchase, preturn, sreturn})
        EXPECT_EQ(paidFlag(id), 1);
    EXPECT_EQ(paidFlag(bazaars), 0);
    EXPECT_EQ(paidFlag(earlier), 0);
    EXPECT_EQ(paid->Grid->rows(), 1); // the reload: the rows marked left the unpaid list
    // Nothing listed shows no count (not the count of the list before).
    EXPECT_EQ(paid->StatusBar1->currentMessage(), QString());

    // The paid list: only the rows cleared to "Un Paid" are written.
    paid->Chk_PaidBills->setChecked(true);
    // Unticked so that the rows show their stored status; otherwise they would come up already
    // changed.
    paid->Chk_ChangeBillStatus->setChecked(false);
    paid->cmd_ShowReport->click();
    ASSERT_EQ(paid->Grid->rows(), 5);
    EXPECT_EQ(gridColumn(8), (QStringList{"Paid", "Paid", "Paid", "Paid"}));
    // Row 2 is the purchase PV-5, as the rows keep the order seen in the first listing.
    paid->ToggleStatus(2, 8);
    messages().answerYes();
    paid->Cmd_Update->click();
    EXPECT_EQ(paidFlag(purchase), 0);
    EXPECT_EQ(paidFlag(sale), 1);
    // The purchase is unpaid again and has left the paid list: three rows and the header.
    EXPECT_EQ(paid->Grid->rows(), 4);
    EXPECT_EQ(paid->StatusBar1->currentMessage(), QStringLiteral("Total Records Found....3"));
}

TEST_F(PartyBillsTest, ThePartySearchKeepsToTheSectorAndShowsThePickedPartysBills) {
    doc({.number = 1});
    doc({.number = 2, .party = nil});
    doc({.number = 3, .party = even});
    openPaid();
    paid->dbc_Sector->setBoundText(QString::number(market));
    QStringList offered;
    {
        // Must be in place before F1 is pressed, as the search dialog is modal and runs inside
        // that key press. The surrounding braces remove the handler again right after it.
        ui::ScopedModalHandler handler([&offered](QDialog& d) {
            // A cast to a reference throws if another kind of dialog turns up, so the test cannot
            // go on with the wrong one.
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            int nilRow = -1;
            for (int r = 0; r < list.visibleRows(); ++r) {
                offered << list.fieldValue(r, QStringLiteral("PartyTitle")).toString();
                if (offered.last() == QLatin1String("Nil Stores"))
                    nilRow = r;
            }
            // Leaves the dialog by Escape when the party is not offered, so that a failure ends in
            // the checks below and not in a dialog that stays open.
            if (nilRow < 0) {
                testsupport::keyClick(list.searchBox(), Qt::Key_Escape);
                return static_cast<int>(QDialog::Rejected);
            }
            list.setCurrentRow(nilRow);
            testsupport::keyClick(list.searchBox(), Qt::Key_Return);
            return list.result();
        });
        // The key is meant for the party list, whose search is the one under test, so it gets the
        // focus first.
        paid->dbc_Party->setFocus();
        testsupport::keyClick(paid->dbc_Party, Qt::Key_F1);
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("Ali Traders")))
        << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Even Co"))) << "another sector's party";
    EXPECT_EQ(paid->dbc_Party->currentText(), QStringLiteral("Nil Stores"));
    // Show Data has run at once: the picked party's bills, without a click.
    EXPECT_TRUE(paid->Grid->isVisible());
    // Bill 1 belongs to Ali Traders of the same sector, so the list is narrowed to the party and
    // not just to the sector.
    EXPECT_EQ(gridColumn(2), QStringList{QStringLiteral("SV-2")});
}

// Both bills are marked in one update while a trigger refuses the second. The flag of the first
// must then stay at 0 too, which holds only if the marking is one transaction.
TEST_F(PartyBillsTest, AFailedUpdateLeavesEveryFlagAsItWas) {
    const qint64 first = doc({.number = 1});
    const qint64 second = doc({.number = 2});
    // PostgreSQL needs a separate function for a trigger to call, while SQLite takes the body in
    // the trigger itself. Both raise an error on any update of bill 2 and let bill 1 through.
    if (testsupport::usingPostgres()) {
        // As the schema's owner: the workstations' role may not change the schema.
        owner().execute(
            QStringLiteral("CREATE FUNCTION f_NoPaid() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        // As the schema's owner: the workstations' role may not change the schema.
        owner().execute(
            QStringLiteral("CREATE TRIGGER tr_NoPaid BEFORE UPDATE ON data_SalesInfo FOR EACH ROW "
                           "WHEN (NEW.SalesVNo = 2) EXECUTE FUNCTION f_NoPaid()"));
    } else {
        // As the schema's owner: the workstations' role may not change the schema.
        owner().execute(
            QStringLiteral("CREATE TRIGGER tr_NoPaid BEFORE UPDATE ON data_SalesInfo "
                           "WHEN NEW.SalesVNo = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    openPaid();
    paid->dbc_Sector->setBoundText(QString::number(market));
    paid->Chk_ChangeBillStatus->setChecked(true);
    paid->cmd_ShowReport->click();
    // The header and the two bills; with fewer rows the update might not meet the trigger at all.
    ASSERT_EQ(paid->Grid->rows(), 3);
    messages().clear();
    messages().answerYes();
    paid->Cmd_Update->click();
    EXPECT_EQ(messages().texts().size(), 2); // the question, then the error
    EXPECT_EQ(paidFlag(first), 0);
    EXPECT_EQ(paidFlag(second), 0);
    // The two bills are still listed after the failure, since neither has become paid.
    EXPECT_EQ(paid->Grid->rows(), 3);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(
        QStringLiteral("DROP TRIGGER tr_NoPaid") +
        (testsupport::usingPostgres() ? QStringLiteral(" ON data_SalesInfo") : QString()));
}

TEST_F(PartyBillsTest, ZeroBalanceModeListsThePartiesSettledOnTheWorkingDateAndMarksWhatItCounted) {
    // Ali: 100 opening, 50 debited before the working date and 150 credited on it: 0. Nil: the
    // same and a debit after the working date, which does not count. Even: 30 owing.
    for (const qint64 account : {kAli, kNil})
        conn().execute(
            QStringLiteral(
                "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, "
                "CrAmount) VALUES (?, ?, 100, 0, 0)"),
            {day.session, account});
    // With the opening 100 this gives 100 + 50 - 150 = 0 for each of the two accounts on the
    // working date.
    for (const qint64 account : {kAli, kNil}) {
        voucher(day.date.addDays(-3), account, 50);
        voucher(day.date, account, -150);
    }
    // Dated 12-Mar. If it were counted, Nil Stores would stand at 70 and not be listed.
    voucher(day.date.addDays(2), kNil, 70);
    voucher(day.date, kEven, 30);
    // Of Ali's five documents just the first two count as unpaid bills. The third is already paid,
    // the fourth is of the earlier session, and the fifth is an ISSUE.
    const qint64 a1 = doc({.number = 1});
    const qint64 a2 = doc({.type = "PURCHASE", .number = 2});
    const qint64 aPaid = doc({.number = 3, .paid = 1});
    const qint64 aEarlier = doc({.number = 4, .date = QDate(2025, 6, 1), .session = s2025});
    const qint64 aIssue = doc({.type = "ISSUE", .number = 5});
    doc({.number = 6, .party = nil});
    doc({.number = 7, .party = even});
    openPaid();
    // Unlike the listing by document, this mode works without a sector and then takes the parties
    // of both.
    paid->dbc_Sector->setBoundText(QString());
    paid->Chk_ShowZero->setChecked(true);
    paid->cmd_ShowReport->click();
    // The delivered cash party, without any movement, is settled too; it has no bill to list.
    EXPECT_TRUE(paid->zeroBalanceParties().contains(ali));
    EXPECT_TRUE(paid->zeroBalanceParties().contains(nil));
    EXPECT_FALSE(paid->zeroBalanceParties().contains(even));
    // One row for each party here, not for each bill: column 0 holds the PartyID, 3 the title, 4
    // the number of bills and 5 the status.
    EXPECT_EQ(gridColumn(3), (QStringList{"Ali Traders", "Nil Stores"}));
    EXPECT_EQ(gridColumn(4), (QStringList{"2", "1"})); // the session's unpaid bills
    EXPECT_EQ(gridColumn(5), (QStringList{"Un Paid", "Un Paid"}));
    EXPECT_EQ(gridColumn(0).first(), QString::number(ali));

    // Ticking a box after Show Data empties the grid: what Update writes is what it showed.
    paid->Chk_PaidBills->setChecked(true);
    EXPECT_EQ(paid->Grid->rows(), 1);
    paid->Chk_PaidBills->setChecked(false);
    paid->cmd_ShowReport->click();
    // Turns just Ali's row to "Paid"; Nil's row stays as shown and must not be written.
    paid->ToggleStatus(1, 5);
    messages().answerYes();
    paid->Cmd_Update->click();
    EXPECT_EQ(paidFlag(a1), 1);
    EXPECT_EQ(paidFlag(a2), 1);
    EXPECT_EQ(paidFlag(aPaid), 1);
    // The bill of the earlier session was not in the count of 2, so marking the row must not reach
    // it; the same goes for the ISSUE below.
    EXPECT_EQ(paidFlag(aEarlier), 0);
    EXPECT_EQ(paidFlag(aIssue), 0);
    // Ali has no unpaid bill left and drops out of the list, although the account still stands at
    // zero.
    EXPECT_EQ(gridColumn(3), (QStringList{"Nil Stores"}));

    // A party chosen is listed whatever its balance.
    paid->dbc_Party->setBoundText(QString::number(even));
    paid->cmd_ShowReport->click();
    // The balances are not worked out when a party is chosen: Even Co owes 30 and is listed all
    // the same.
    EXPECT_TRUE(paid->zeroBalanceParties().isEmpty());
    EXPECT_EQ(gridColumn(3), (QStringList{"Even Co"}));
    // A sector without a zero-balance party: an empty grid and no error.
    paid->dbc_Sector->setBoundText(QString::number(bazaar));
    messages().clear();
    paid->cmd_ShowReport->click();
    // Even Co is of this sector but owes 30. It was listed a moment ago because it was chosen; now
    // the balance decides again and just the header remains.
    EXPECT_EQ(paid->Grid->rows(), 1);
    EXPECT_TRUE(messages().texts().isEmpty());
}

// The marking writes only what its rows showed, compared under the documents' locks: a party's
// row whose bills another workstation added to since it was shown is refused naming the party,
// nothing marked and the list shown again as stored; a document row changed meanwhile (paid at
// another workstation, waited for) is refused naming the document.
TEST_F(PartyBillsTest, TheMarkingBesideANewBillOrAChangedOneIsRefusedNamingIt) {
    conn().execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, "
                                  "DrAmount, CrAmount) VALUES (?, ?, 100, 0, 0)"),
                   {day.session, kAli});
    // The credit of 100 cancels the opening balance of 100, which brings Ali Traders into the zero
    // balance list.
    voucher(day.date, kAli, -100);
    const qint64 seen = doc({.number = 1});
    openPaid();
    paid->dbc_Sector->setBoundText(QString());
    paid->Chk_ShowZero->setChecked(true);
    paid->cmd_ShowReport->click();
    ASSERT_EQ(gridColumn(3), (QStringList{"Ali Traders"}));
    EXPECT_EQ(gridColumn(4), (QStringList{"1"}));
    paid->ToggleStatus(1, 5);
    // Stays 0 until the other workstation has inserted its bill, and is read only after join().
    qint64 unseen = 0;
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        unseen = c.insertReturningId(
            QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, "
                           "BusinessUnitID, Type, PartyID, TotalAmount, Expense, GrossAmount, "
                           "SpecialDiscount, CashReceived, Paid) VALUES (2, ?, ?, 1, 'SALES', ?, "
                           "80, 0, 80, 0, 0, 0)"),
            {day.date, day.session, ali}, QStringLiteral("SalesID"));
    });
    // Waits until the other connection has finished and gives its error text, empty on success.
    // The new bill is therefore stored before Update is clicked.
    ASSERT_EQ(other.join(), QString());
    messages().clear();
    messages().answerYes();
    paid->Cmd_Update->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("The Bills Of [ Ali Traders ] Were Changed On Another Workstation "
                             "Since They Were Shown, So Your Change Was Not Saved. They Are Shown "
                             "Now As They Are Stored: Please Enter Your Change Once More."));
    EXPECT_EQ(paidFlag(seen), 0);
    EXPECT_EQ(paidFlag(unseen), 0);
    // The list was read again and now counts the new bill too. The status in the next check is
    // back to "Un Paid", so the refused change is not kept and must be entered again.
    EXPECT_EQ(gridColumn(4), (QStringList{"2"}));
    EXPECT_EQ(gridColumn(5), (QStringList{"Un Paid"}));
    paid->ToggleStatus(1, 5);
    messages().answerYes();
    paid->Cmd_Update->click();
    // The row now shows both bills, so the count agrees with what is stored and both are marked.
    EXPECT_EQ(paidFlag(seen), 1);
    EXPECT_EQ(paidFlag(unseen), 1);

    // A document row, paid at another workstation while this update waits for it.
    const qint64 bill = doc({.number = 3});
    // Back to the listing by document, which needs a sector. Bill 3 is the one unpaid bill left,
    // the other two having just been marked.
    paid->Chk_ShowZero->setChecked(false);
    paid->dbc_Sector->setBoundText(QString::number(market));
    paid->cmd_ShowReport->click();
    // In this mode column 0 holds the SalesID, where the listing by party has the PartyID.
    ASSERT_EQ(gridColumn(0), (QStringList{QString::number(bill)}));
    ASSERT_EQ(gridColumn(2), (QStringList{"SV-3"}));
    paid->ToggleStatus(1, 8);
    messages().clear();
    messages().answerYes();
    // The first function writes through the other connection while it holds the row's lock; the
    // second clicks Update here, which has to wait for that lock and then finds the row changed.
    const QString error = testsupport::actAfterAnotherWrites(
        conn(),
        [&](db::Connection& c) {
            // The lock is taken before the write, so that this window's update meets a row already
            // held.
            db::lockStoredRow(c, QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"), bill);
            c.execute(QStringLiteral("UPDATE data_SalesInfo SET Paid = 1, Remarks = 'settled' "
                                     "WHERE SalesID = ?"),
                      {bill});
        },
        [&] { paid->Cmd_Update->click(); });
    ASSERT_EQ(error, QString());
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("The Bill [ SV-3 ] Was Changed On Another Workstation Since It Was "
                             "Shown, So Your Change Was Not Saved. It Is Shown Now As It Is "
                             "Stored: Please Enter Your Change Once More."));
    EXPECT_EQ(paid->Grid->rows(), 1) << "paid meanwhile, no longer listed as unpaid";
}

TEST_F(PartyBillsTest, AnEmptyGridANoAndNoRightToEditWriteNothing) {
    const qint64 sale = doc({.number = 1});
    openPaid();
    messages().clear();
    // Nothing has been shown yet, so Update ends with its message before it asks anything; no
    // answer is prepared for that reason.
    paid->Cmd_Update->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry, No Data Found to update..."));
    paid->dbc_Sector->setBoundText(QString::number(market));
    paid->Chk_ChangeBillStatus->setChecked(true);
    paid->cmd_ShowReport->click();
    // Declining the question must leave both the document and the list as they are.
    messages().answerNo();
    paid->Cmd_Update->click();
    EXPECT_EQ(paidFlag(sale), 0);
    EXPECT_EQ(paid->Grid->rows(), 2);
    // Thirty rows scroll so that the last 26 are in view.
    for (int n = 2; n <= 30; ++n)
        doc({.number = n});
    paid->cmd_ShowReport->click();
    // Thirty bills and the header row.
    ASSERT_EQ(paid->Grid->rows(), 31);
    // With row 5 at the top, rows 5 to 30 are in view, which are 30 - 5 + 1 = 26 rows.
    EXPECT_EQ(paid->Grid->topRow(), 5);
    // The rights are changed next, and a window opened afresh is needed to show their effect on
    // the Update button.
    delete paid;
    testsupport::grantRights(conn(), {QStringLiteral("mnuPartyBillPaidinfo")},
                             QStringLiteral("ADD NEW"));
    openPaid();
    // The right to add alone does not allow marking, because Update changes documents that already
    // exist.
    EXPECT_FALSE(paid->Cmd_Update->isEnabled());
}

// Follows the flag from the marking into another report: two bills of different sectors start in
// the unpaid ledger, one sector is marked, and just that bill may disappear.
TEST_F(PartyBillsTest, TheUnpaidLedgerNoLongerListsTheDocumentsMarkedPaid) {
    const qint64 sale = doc({.number = 1});
    const qint64 other = doc({.number = 2, .party = even});
    for (const qint64 id : {sale, other}) {
        line(id, aspirin, 1, 100);
        // Ties each document to a voucher on its own party's account, so that the ledger can show
        // the entry under the document's number and apply its paid flag.
        conn().execute(
            QStringLiteral("UPDATE data_SalesInfo SET AccountVoucherID = ? WHERE SalesID = ?"),
            {voucher(day.date, id == sale ? kAli : kEven, 100), id});
    }
    open(party_reports::PartiesDetailLedgerReport());
    named<QAbstractButton>(w, "Opt_All")->setChecked(true);
    named<QAbstractButton>(w, "Chk_ShowUnPaid")->setChecked(true);
    // The period starts at day.from, not at the working date alone, as the ledger covers a span of
    // days.
    w->dtp_From->setDate(day.from);
    w->dtp_To->setDate(day.date);
    EXPECT_TRUE(column("VoucherNo").contains(QStringLiteral("SV-1")));
    EXPECT_TRUE(column("VoucherNo").contains(QStringLiteral("SV-2")));

    // The ledger window stays open beside this one: w and paid are separate, so both can be used
    // in turn.
    openPaid();
    paid->dbc_Sector->setBoundText(QString::number(market));
    paid->Chk_ChangeBillStatus->setChecked(true);
    paid->cmd_ShowReport->click();
    messages().answerYes();
    paid->Cmd_Update->click();
    // column() runs the ledger's statement again, so the new flag is seen without reopening the
    // report.
    EXPECT_FALSE(column("VoucherNo").contains(QStringLiteral("SV-1")));
    EXPECT_TRUE(column("VoucherNo").contains(QStringLiteral("SV-2")))
        << "another sector's bill stays unpaid";
}

} // namespace
