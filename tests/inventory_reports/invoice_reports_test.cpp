// The invoice reports on the party filter panel and the purchases and sales summary: their rows,
// signs, filters, criteria texts and the summary's printout.
#include "Keyboard.h"
#include "PdfText.h"
#include "ReportDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "inventory_reports/InvoiceReports.h"
#include "inventory_reports/PurchasesSalesSummary.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

using testsupport::named;

// Each test writes invoice documents into the database, opens one report window and compares what
// that window's own statement, criteria text or printed layout gives with figures worked out by
// hand. SetUp lays down the working day and the region, area, sector and party rows the documents
// and filters refer to. After that a test calls doc() for its documents and open() for the window.
// The helpers rows(), pick() and type() work on the window held in w, so they need open() first.
// Expected amounts follow from the few numbers passed to doc().
class InvoiceReportsTest : public testsupport::WindowTest {
protected:
    // The inserts run from the outside in, because each row carries the key of the one before:
    // region, area, sector, then the parties. party() reads the area and sector fields, so it
    // cannot be called before both are set.
    void SetUp() override {
        WindowTest::SetUp();
        // The working date is fixed, so the tests can compare criteria texts with literals such as
        // "10-Mar-2026".
        day = testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 10)});
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        north = id("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('North', 0)",
                   "RegionID");
        // This region never gets an area; the cascade test chooses it to see the dependent lists
        // go empty.
        empty =
            id("INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('Empty Region', 0)",
               "RegionID");
        // This insert needs the region's key as a bound value, which id() cannot pass, so it goes
        // to owner() directly.
        area = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, "
                           "RegionID, Discontinue) VALUES ('Town', ?, 0)"),
            {north}, QStringLiteral("AreaID"));
        sector = owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_SectorInfo (SectorTitle, "
                           "AreaID, Discontinue) VALUES ('Market', ?, 0)"),
            {area}, QStringLiteral("SectorID"));
        customer = party(41, QStringLiteral("Ali Traders"));
        supplier = party(42, QStringLiteral("Pharma Supplies"));
    }
    // The fixture owns the window and deletes it while the base fixture is still up. A test that
    // opened none leaves w null, and deleting null does nothing.
    void TearDown() override {
        delete w;
        WindowTest::TearDown();
    }

    // Runs an insert without bound values and returns the new row's key, read from the column
    // named by `key`.
    qint64 id(const char* sql, const char* key) {
        return owner().insertReturningId(QString::fromLatin1(sql), {}, QString::fromLatin1(key));
    }
    // Both parties land in the same area and sector, so choosing region North leaves one area and
    // one sector to pick from.
    qint64 party(int code, const QString& title) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AreaID, SectorID, "
                           "Discontinue, ShowIn) "
                           "VALUES (?, ?, ?, ?, 0, 2)"),
            {code, title, area, sector}, QStringLiteral("PartyID"));
    }
    // The defaults describe a plain sale, and a test names just the fields that matter to it.
    // Designated initialisers must follow the order of declaration, so moving a field here breaks
    // the calls that name it. A party of 0 stands for `customer` and an invalid date for the
    // working date.
    struct Doc {
        QString type = QStringLiteral("SALES");
        int number = 1;
        double total = 0;
        double expense = 0;
        double discount = 0;
        double cash = 0;
        qint64 party = 0;
        QVariant customer{};
        QVariant remarks = QStringLiteral("r");
        QDate date{};
        int user = 0;
    };
    // Stores GrossAmount as total plus expense, while net and balance are left for the reports to
    // work out. For example, total 100, expense 5, discount 10 and cash 40 give gross 105, net 95
    // and balance 55.
    qint64 doc(const Doc& d) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, "
                           "BusinessUnitID, Type, PartyID, "
                           "CustomerName, Remarks, TotalAmount, Expense, GrossAmount, "
                           "SpecialDiscount, CashReceived, "
                           "EntryLoginID) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {d.number, d.date.isValid() ? d.date : day.date, day.session, d.type,
             d.party ? d.party : customer, d.customer, d.remarks, d.total, d.expense,
             d.total + d.expense, d.discount, d.cash, d.user},
            QStringLiteral("SalesID"));
    }

    // Keeps the window in w for the other helpers and for TearDown to delete. There is room for
    // one window, so a test calls this once.
    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        w = testsupport::openReport(spec);
        return w;
    }
    // Builds the statement anew at every call, so the result reflects the filters as they stand at
    // that moment. The set is returned on its first row, which lets a test read a field straight
    // away or loop without moving first.
    db::RecordSet rows() {
        const db::Statement s = w->BuildStatement();
        db::RecordSet rs = conn().query(s.sql, s.params);
        rs.moveFirst();
        return rs;
    }
    // Chooses by position, so the tests depend on the order of the entries in the window's lists.
    void pick(const char* list, int item) { named<QComboBox>(w, list)->setCurrentIndex(item); }
    void type(const char* box, const QString& text) { named<QLineEdit>(w, box)->setText(text); }

    testsupport::WorkingDay day;
    qint64 north = 0, empty = 0, area = 0, sector = 0, customer = 0, supplier = 0;
    frame::ReportWindow* w = nullptr;
};

TEST_F(InvoiceReportsTest, NetSalesNegateReturnsInTheListingAndSubtractThemInTheTotals) {
    // The sale is worth 520 - 20 = 500 net and is fully paid. The return below is worth 100 - 10 =
    // 90 net, of which 30 was paid out, leaving 60.
    doc({.number = 1, .total = 520, .discount = 20, .cash = 500});
    doc({.type = "SRETURN", .number = 1, .total = 100, .discount = 10, .cash = 30});
    // Neither this purchase nor the pending document belongs to net sales; 999 would show up at
    // once in any total that took them in.
    doc({.type = "PURCHASE", .number = 1, .total = 999});
    doc({.type = "PENDING", .number = 2, .total = 999});
    open(inventory_reports::SalesSummaryReport());
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Type")->currentText(), QStringLiteral("NET SALES"));
    EXPECT_EQ(w->Cbo_Style->currentText(), QStringLiteral("Summary Report"));
    testsupport::keyClicks(named<QComboBox>(w, "Cbo_Type"),
                           QStringLiteral("S")); // picked from the list only
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Type")->currentText(), QStringLiteral("NET SALES"));
    EXPECT_EQ(w->fromDate(), day.date);

    db::RecordSet total = rows();
    ASSERT_EQ(total.recordCount(), 1);
    // Sales less returns: 500 - 90 = 410 net, 520 - 100 = 420 total and 500 - 30 = 470 cash.
    EXPECT_DOUBLE_EQ(total.number("NetAmount"), 410);
    EXPECT_DOUBLE_EQ(total.number("TotalAmount"), 420);
    EXPECT_DOUBLE_EQ(total.number("CashReceived"), 470);

    // Style 0 lists the documents one by one; style 1 sums them into a single row.
    w->Cbo_Style->setCurrentIndex(0);
    db::RecordSet list = rows();
    ASSERT_EQ(list.recordCount(), 2);
    list.moveNext(); // the returns follow the sales
    EXPECT_EQ(list.text("PartyTitle"), QStringLiteral("Ali Traders"));
    // The return carries its own figures with the sign turned: net -(100 - 10), balance -(90 -
    // 30), gross -(100 + 0).
    EXPECT_DOUBLE_EQ(list.number("NetAmount"), -90);
    EXPECT_DOUBLE_EQ(list.number("Balance"), -60);
    EXPECT_DOUBLE_EQ(list.number("GrossAmount"), -100);
    EXPECT_DOUBLE_EQ(list.number("CashReceived"), -30);
    w->ShowReport();
    EXPECT_EQ(w->CRViewer->ReportSource().ReportTitle(),
              QStringLiteral("Invoice Wise Net Sales Summary Report"));
    EXPECT_TRUE(w->CRViewer->rendered().text().contains(QStringLiteral("-90.00")));

    // With returns chosen as the type there is nothing to subtract them from, so the same document
    // now shows 90 instead of -90, in the listing and in the summary.
    pick("Cbo_Type", 1); // SRETURN: as stored
    list = rows();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_DOUBLE_EQ(list.number("NetAmount"), 90);
    w->Cbo_Style->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(rows().number("NetAmount"), 90);
    w->ShowReport();
    EXPECT_EQ(w->CRViewer->ReportSource().ReportTitle(),
              QStringLiteral("Invoice Wise Sales Return Summary Report"));
    EXPECT_EQ(w->CRViewer->ReportSource().layoutName(), QStringLiteral("rpt_BillsSummary"));

    // The summary of no document is a row of Nulls.
    w->dtp_From->setDate(day.date.addDays(1));
    EXPECT_TRUE(rows().isNull("NetAmount"));
}

// The return has a stored balance of 50 - 20 = 30, which is above 0 and so recoverable, yet net
// sales list it as -30. A filter on the listed value would drop it.
TEST_F(InvoiceReportsTest, RecoverableTestsTheStoredBalanceBeforeTheSign) {
    doc({.number = 1, .total = 100, .cash = 100});                  // paid in full
    doc({.type = "SRETURN", .number = 1, .total = 50, .cash = 20}); // 30 to return
    open(inventory_reports::SalesSummaryReport());
    w->Cbo_Style->setCurrentIndex(0);
    named<QRadioButton>(w, "Opt_Recoverable")->setChecked(true);
    db::RecordSet list = rows();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_DOUBLE_EQ(list.number("Balance"), -30);
    // Now the paid sale, with 100 - 100 = 0, is the one row left.
    named<QRadioButton>(w, "Opt_FullyRecovered")->setChecked(true);
    list = rows();
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_DOUBLE_EQ(list.number("Balance"), 0);
}

TEST_F(InvoiceReportsTest, NumberPatientAndUserFiltersAndTheirCriteria) {
    doc({.number = 10, .customer = "012", .user = 7});
    doc({.number = 12, .customer = "12"});
    doc({.number = 20});
    open(inventory_reports::SalesSummaryReport());
    w->Cbo_Style->setCurrentIndex(0);
    pick("Cbo_Type", 0);
    // One setting of the four filter boxes, with the document numbers expected in list order and
    // the criteria text. From alone selects that one number, From and To an inclusive range, and a
    // reversed range nothing. A lone To of 20 covers all three documents and is not named in the
    // criteria.
    struct Case {
        const char* from;
        const char* to;
        const char* pid;
        const char* user;
        QList<int> numbers;
        QString criteria;
    };
    // From and To are the same day here, so the criteria give a single date rather than a range.
    const QString date = QStringLiteral(" Date :10-Mar-2026");
    // The patient filter compares text: "012" finds document 10 and "12" finds document 12,
    // although the criteria print 12 for both.
    const QList<Case> cases = {
        {"10", "", "", "", {10}, " V.No : 10, " + date},
        {"", "20", "", "", {10, 12, 20}, date},
        {"10", "12", "", "", {10, 12}, " V.No From : 10 To 12, " + date},
        {"20", "10", "", "", {}, " V.No From : 20 To 10, " + date},
        {"", "", "012", "", {10}, " Patient: 12 - , " + date},
        {"", "", "12", "", {12}, " Patient: 12 - , " + date},
        {"", "", "", "7", {10}, " User.ID : 7, " + date},
    };
    for (const Case& c : cases) {
        // All four boxes are written on every pass, so no case inherits a filter from the one
        // before.
        type("txt_VNoFrom", QString::fromLatin1(c.from));
        type("txt_VNoTo", QString::fromLatin1(c.to));
        type("txt_PID", QString::fromLatin1(c.pid));
        type("txt_UserID", QString::fromLatin1(c.user));
        QList<int> numbers;
        for (db::RecordSet rs = rows(); !rs.eof(); rs.moveNext())
            numbers << int(rs.integer("SalesVNo"));
        // The lists are compared with their order, so this also checks that the rows come by
        // ascending number.
        EXPECT_EQ(numbers, c.numbers) << c.from << "-" << c.to << " pid " << c.pid;
        EXPECT_EQ(w->CriteriaText(), c.criteria) << c.from << "-" << c.to << " pid " << c.pid;
    }
    // The boxes take digits only.
    QLineEdit* box = named<QLineEdit>(w, "txt_PID");
    box->clear();
    box->setFocus();
    // Real key presses are needed here: setText(), which type() uses, bypasses a line edit's
    // validator. The dash, the space and the letter are dropped, and the leading zero stays.
    testsupport::keyClicks(box, QStringLiteral("0-1 2a"));
    EXPECT_EQ(box->text(), QStringLiteral("012"));
}

TEST_F(InvoiceReportsTest, PanelCascadesAndThePurchaseWindowNeverHoldsTheCashParty) {
    // This global outlives the test, so its value is kept here and put back at the end.
    const qint64 cash = gCashPartyID;
    // The supplier becomes the cash party in the settings table and in the global alike, before
    // the window opens, so that whichever of the two is read gives the same party.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET CashPartyID = ?"), {supplier});
    gCashPartyID = supplier;
    doc({.type = "PURCHASE", .number = 3, .total = 70, .party = supplier});
    open(inventory_reports::PurchaseSummaryReport());
    auto* parties = named<ui::DataCombo>(w, "dbc_Party");
    EXPECT_EQ(parties->findText(QStringLiteral("Pharma Supplies")),
              -1); // the cash party is not offered
    EXPECT_NE(parties->findText(QStringLiteral("Ali Traders")), -1);
    // F1 offers every party, the cash party too; choosing it leaves no party held.
    QStringList offered;
    // The handler must be in place before F1 is pressed, since it answers the dialog that key
    // opens. It notes the titles in row order, so an index into `offered` is also the row to
    // choose. The cast to a reference throws if some other dialog appears.
    const ui::ScopedModalHandler list([&](QDialog& d) {
        auto& search = dynamic_cast<searchlist::SearchListDialog&>(d);
        for (int row = 0; row < search.visibleRows(); ++row)
            offered << search.fieldValue(row, QStringLiteral("PartyTitle")).toString();
        search.chooseRow(int(offered.indexOf(QStringLiteral("Pharma Supplies"))));
        return int(QDialog::Accepted);
    });
    parties->setFocus();
    testsupport::keyClick(parties, Qt::Key_F1);
    EXPECT_TRUE(offered.contains(QStringLiteral("Pharma Supplies")));
    // The dialog was accepted with the cash party chosen, yet the window holds no party and shows
    // no code.
    EXPECT_FALSE(parties->hasChoice());
    EXPECT_TRUE(named<QLineEdit>(w, "txt_PCode")->text().isEmpty());
    EXPECT_EQ(rows().recordCount(), 1); // its purchases are listed with no party chosen

    auto* region = named<ui::DataCombo>(w, "dbc_Region");
    region->setBoundText(QString::number(north));
    EXPECT_EQ(named<ui::DataCombo>(w, "dbc_Area")->count(), 1);
    EXPECT_EQ(named<ui::DataCombo>(w, "dbc_Sector")->count(), 1);
    // Choosing a party also fills the code box with its PartyCode, 41 for Ali Traders.
    parties->setBoundText(QString::number(customer));
    ASSERT_TRUE(parties->hasChoice());
    EXPECT_EQ(named<QLineEdit>(w, "txt_PCode")->text(), QStringLiteral("41"));
    EXPECT_EQ(w->CriteriaText(),
              QStringLiteral("Region : North, Party : Ali Traders,  Date :10-Mar-2026"));
    // The one purchase belongs to the supplier, so filtering by Ali Traders takes the count from 1
    // to 0.
    EXPECT_EQ(rows().recordCount(), 0);

    // A refill that reads no party type leaves that list as it was.
    auto* types = named<ui::DataCombo>(w, "dbc_PartyType");
    const int typesListed = types->count();
    ASSERT_GT(typesListed, 0);
    // The parties let go of their types first, so that none still points at a type when the types
    // are deleted.
    owner().execute(QStringLiteral("UPDATE gen_PartiesInfo SET PartyTypeID = NULL"));
    owner().execute(QStringLiteral("DELETE FROM gen_PartyTypesInfo"));
    frame::LookupField::refillAll(w);
    EXPECT_EQ(types->count(), typesListed);

    // A region without areas empties area, sector, party and the code box.
    region->setBoundText(QString::number(empty));
    // Unlike the party type list above, these lists do go empty when nothing is found, and the
    // party chosen earlier is dropped along with its code.
    EXPECT_EQ(named<ui::DataCombo>(w, "dbc_Area")->count(), 0);
    EXPECT_EQ(named<ui::DataCombo>(w, "dbc_Sector")->count(), 0);
    EXPECT_EQ(parties->count(), 0);
    EXPECT_FALSE(parties->hasChoice());
    EXPECT_TRUE(named<QLineEdit>(w, "txt_PCode")->text().isEmpty());
    gCashPartyID = cash;
}

TEST_F(InvoiceReportsTest, DetailRepeatsTheHeaderOnEveryLineAndKeepsANullRemarks) {
    const qint64 product = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, Discontinue) "
                       "VALUES (5, 'Syrup', 0)"),
        {}, QStringLiteral("ProductID"));
    // The total of 60 is the sum of the three lines inserted below, 2 x 10 each. The ISSUE
    // document has the same number and total, so its line would appear as a fourth row if the
    // report took that type in.
    const qint64 sale = doc({.number = 4, .total = 60, .discount = 5, .cash = 10});
    const qint64 issue = doc({.type = "ISSUE", .number = 4, .total = 60});
    for (qint64 s : {sale, sale, sale, issue})
        owner().execute(
            QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate) "
                           "VALUES (?, ?, 2, 10)"),
            {s, product});
    open(inventory_reports::InvoiceWiseDetailReport());
    EXPECT_EQ(named<QComboBox>(w, "Cbo_Type")->currentText(), QStringLiteral("All"));
    db::RecordSet rs = rows();
    ASSERT_EQ(rs.recordCount(), 3);
    for (; !rs.eof(); rs.moveNext()) {
        // The header amount stands on every line, so adding it up over the rows would give 180 for
        // a document of 60.
        EXPECT_DOUBLE_EQ(rs.number("TotalAmount"), 60);
        EXPECT_DOUBLE_EQ(rs.number("SpecialDiscount"), 5);
        EXPECT_EQ(rs.text("ProductTitle"), QStringLiteral("Syrup"));
        EXPECT_TRUE(rs.isNull("Remarks")); // no customer: no remarks
    }
    // The layout prints the document over its lines.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("rpt_InvoiceDetail.pdf"));
    report::ReportObject r =
        report::ReportLibrary::instance().open(QStringLiteral("InvoiceDetail"));
    // The rows are fetched again because the loop above has run the first set to its end.
    r.SetRecordSource(rows());
    r.SetReportTitle(QStringLiteral("Invoice Wise Detail Report"));
    ASSERT_TRUE(r.exportToPdf(pdf));
    EXPECT_EQ(testsupport::pdfText(pdf).count(QStringLiteral("Syrup")), 3);
    // The temporary folder vanishes with the test. Setting this variable to a folder keeps a copy
    // of the PDF to look at; QFile::copy does not overwrite one already there.
    if (const QString keep = qEnvironmentVariable("MEDIVANE_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/rpt_InvoiceDetail.pdf"));

    pick("Cbo_Type", 2); // PRETURN
    EXPECT_EQ(rows().recordCount(), 0);
    // A To before From selects nothing.
    pick("Cbo_Type", 0);
    // From goes first because changing it also moves To; setting To afterwards is what makes the
    // reversed period stick.
    w->dtp_From->setDate(day.date.addDays(1));
    w->dtp_To->setDate(day.date);
    EXPECT_EQ(rows().recordCount(), 0);
}

// Counting from the working date of 10 March: From on the 13th passes To and pulls it along to the
// 13th. With To then on the 15th, From on the 14th does not pass it, and To falls back to the
// 10th.
TEST_F(InvoiceReportsTest, DatesFollowFromWithoutEndingOnAFromPastTheWorkingDate) {
    open(inventory_reports::InvoiceWiseDetailReport());
    w->dtp_From->setDate(day.date.addDays(3));
    EXPECT_EQ(w->toDate(), day.date.addDays(3)); // later than To
    w->dtp_To->setDate(day.date.addDays(5));
    w->dtp_From->setDate(day.date.addDays(4));
    EXPECT_EQ(w->toDate(), day.date); // back on the working date, before From
}

// Adds the accounts that the summary's account rows are titled by, and points the settings at
// them. This happens before a test opens the window, on top of the parties and working day of the
// base fixture.
class PurchasesSalesSummaryTest : public InvoiceReportsTest {
protected:
    void SetUp() override {
        InvoiceReportsTest::SetUp();
        for (auto [no, title] :
             {std::pair{489901, "Sales"}, {489902, "Sales Expense"}, {489903, "Sales Discount"}})
            owner().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "AccountLevel) VALUES (?, ?, 'INCOME', 'Detail', 4)"),
                {no, QString::fromLatin1(title)});
        writeSettings(QStringLiteral(
            "UPDATE gen_AppConfig SET SalesAccount = 489901, SalesExpenseAccount = 489902, "
            "SalesDiscountAccount = 489903, PurchaseAccount = 489901"));
    }
    // Reduces a statement's result to its first column, whatever its name, and one amount.
    // Repeated labels are kept as separate entries in the order read, so a test can see several
    // rows for one party. It takes the statement as an argument because the summary has three of
    // them.
    QList<std::pair<QString, double>> pairs(const db::Statement& s, const char* amount) {
        QList<std::pair<QString, double>> out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out.push_back({rs.text(rs.fieldName(0)), rs.number(QString::fromLatin1(amount))});
        return out;
    }
};

TEST_F(PurchasesSalesSummaryTest, CashSignsAccountRowsAndOneRowPerPartyAndDay) {
    // The sales leave 100 - 40 = 60 owing on 10 March and 50 - 50 = 0 the day before. They fall on
    // different days so that the same party should yield two rows.
    doc({.number = 1, .total = 100, .cash = 40});
    doc({.number = 2, .total = 50, .cash = 50, .date = day.date.addDays(-1)});
    doc({.type = "PURCHASE", .number = 1, .total = 80, .cash = 30, .party = supplier});
    open(inventory_reports::PurchasesSalesSummaryReport());
    EXPECT_EQ(w->cbo_Decimal->currentText(), QStringLiteral("2"));
    auto* session = named<ui::DataCombo>(w, "dbc_Session");
    EXPECT_TRUE(session->hasChoice());
    EXPECT_EQ(w->fromDate(), day.date);
    EXPECT_EQ(w->toDate(), day.date);
    // A session chosen puts the period on the session; none on its start to the working date.
    session->setFocus();
    session->clearChoice();
    EXPECT_EQ(w->fromDate(), day.from);
    EXPECT_EQ(w->toDate(), day.date);
    session->setBoundText(QString::number(day.session));
    EXPECT_EQ(w->fromDate(), day.from);
    EXPECT_EQ(w->toDate(), day.to);
    // The period now covers 9 and 10 March, so both sales count.
    w->dtp_From->setDate(day.date.addDays(-1));
    w->dtp_To->setDate(day.date);

    using Rows = QList<std::pair<QString, double>>;
    // Cash taken for sales is shown negative, the earlier day first. Cash paid for purchases,
    // checked further down, is positive.
    EXPECT_EQ(pairs(inventory_reports::CashStatement(*w), "NetCashSales"),
              (Rows{{"Ali Traders", -50}, {"Ali Traders", -40}}));
    // No expense and no discount: only the sales account row.
    EXPECT_EQ(pairs(inventory_reports::IncomeExpenseStatement(*w), "NetIncome"),
              (Rows{{"Sales", 150}}));
    // The fully paid day still has its row, with 0.
    EXPECT_EQ(pairs(inventory_reports::PartyCreditStatement(*w), "NetPartyCredit"),
              (Rows{{"Ali Traders", 0}, {"Ali Traders", 60}}));

    named<QCheckBox>(w, "chK_Purchase")->setChecked(true);
    EXPECT_EQ(pairs(inventory_reports::CashStatement(*w), "NetCashSales"),
              (Rows{{"Pharma Supplies", 30}}));

    // Show: the report with both subreports, the decimals at 4 and at each subreport's 1.
    named<QCheckBox>(w, "chK_Purchase")->setChecked(false);
    w->cbo_Decimal->setCurrentIndex(1);
    w->ShowReport();
    const report::ReportObject r = w->CRViewer->ReportSource();
    ASSERT_FALSE(r.isNull());
    EXPECT_EQ(r.ReportTitle(), QStringLiteral("Sales Summary Report"));
    // Parameter 4 carries the number of decimals; with 1, the amount -40 prints as -40.0. The
    // subreports have a parameter of their own for this, checked below.
    EXPECT_EQ(r.ParameterFields().Item(4).value().toInt(), 1);
    EXPECT_EQ(r.ParameterFields().Item(2).value().toString(),
              QStringLiteral("Session : 2026,  From: 09-Mar-2026 To 10-Mar-2026"));
    for (const char* sub : {"Sub_Income.rpt - 01", "Sub_Income.rpt"})
        EXPECT_EQ(
            r.OpenSubreport(QString::fromLatin1(sub)).ParameterFields().Item(1).value().toInt(), 1)
            << sub;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("rpt_SalesPurchaseSummary.pdf"));
    ASSERT_TRUE(r.exportToPdf(pdf));
    const QString text = testsupport::pdfText(pdf);
    // The amounts are the first sale's cash, its unpaid rest and the sales of both days together.
    for (const char* shown :
         {"Sales Summary Report", "Debits", "Credits", "-40.0", "60.0", "150.0"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    if (const QString keep = qEnvironmentVariable("MEDIVANE_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/rpt_SalesPurchaseSummary.pdf"));
}

// The account rows sum the period's documents once per configured account: the expense and the
// discount rows appear only above 0, and a period without documents has no account row at all.
TEST_F(PurchasesSalesSummaryTest, AccountRowsOnlyForAPeriodWithDocuments) {
    // This sale leaves 100 + 5 - 10 - 40 = 55 unpaid and the next one 50 + 2 - 50 = 2.
    doc({.number = 1, .total = 100, .expense = 5, .discount = 10, .cash = 40});
    doc({.number = 2, .total = 50, .expense = 2, .cash = 50, .date = day.date.addDays(-1)});
    open(inventory_reports::PurchasesSalesSummaryReport());
    using Rows = QList<std::pair<QString, double>>;
    // Both days together give sales of 100 + 50 and expenses of 5 + 2, with the discount of 10 on
    // the credit side. 9 March alone has no discount and so no discount row. The last period lies
    // before both documents and gives no rows, not rows of 0.
    const struct {
        QDate from, to;
        Rows income, credit;
    } periods[] = {
        {day.date.addDays(-1), day.date, Rows{{"Sales", 150}, {"Sales Expense", 7}},
         Rows{{"Ali Traders", 2}, {"Ali Traders", 55}, {"Sales Discount", 10}}},
        {day.date.addDays(-1), day.date.addDays(-1), Rows{{"Sales", 50}, {"Sales Expense", 2}},
         Rows{{"Ali Traders", 2}}},
        {day.date.addDays(-3), day.date.addDays(-2), Rows{}, Rows{}},
    };
    for (const auto& p : periods) {
        w->dtp_From->setDate(p.from);
        w->dtp_To->setDate(p.to);
        EXPECT_EQ(pairs(inventory_reports::IncomeExpenseStatement(*w), "NetIncome"), p.income)
            << qPrintable(p.from.toString(Qt::ISODate));
        Rows credit = pairs(inventory_reports::PartyCreditStatement(*w), "NetPartyCredit");
        // The credit rows are compared regardless of their order, so the expected ones are written
        // sorted by title, then amount. The income rows are compared in the order read.
        std::sort(credit.begin(), credit.end());
        EXPECT_EQ(credit, p.credit) << qPrintable(p.from.toString(Qt::ISODate));
    }
}

// A second settings row (the table has no key) names the accounts too: the account rows still
// sum the documents once, under the accounts of the row the program reads.
TEST_F(PurchasesSalesSummaryTest, ASecondSettingsRowCountsNoDocumentTwice) {
    doc({.number = 1, .total = 100, .expense = 5, .cash = 40});
    // Joining both settings rows would double the sale to 200 and the expense to 10. The new row
    // also books expenses to 489903, titled "Sales Discount", so the title "Sales Expense" below
    // shows that the first row's accounts were used.
    writeSettings(QStringLiteral("INSERT INTO gen_AppConfig (SalesAccount, SalesExpenseAccount, "
                                 "DatabaseIdentity) VALUES (489901, 489903, NULL)"));
    open(inventory_reports::PurchasesSalesSummaryReport());
    w->dtp_From->setDate(day.date);
    w->dtp_To->setDate(day.date);
    using Rows = QList<std::pair<QString, double>>;
    EXPECT_EQ(pairs(inventory_reports::IncomeExpenseStatement(*w), "NetIncome"),
              (Rows{{"Sales", 100}, {"Sales Expense", 5}}));
}

} // namespace
