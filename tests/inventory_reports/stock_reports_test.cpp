// The all products stock report and the product purchase analysis: the openings with and
// without a session over two sessions, the stock types of each style, the gross profit, the
// re-order list, the analysis figures, its one-day rule and refusal, and the printouts.
#include "../stock/StockFixture.h"

#include "ExpectedText.h"
#include "ReportDriving.h"
#include "ReportRows.h"

#include "frame/Settings.h"
#include "inventory_reports/frm_rpt_ProductWiseStockReport.h"
#include "inventory_reports/frm_rpt_PurchaseAnalysisReport.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using inventory_reports::StockStyle;

const QDate kStockFrom(2025, 3, 1);
const QDate kStockMar4(2025, 3, 4);
const QDate kStockTo(2025, 3, 10);

class StockReportsTest : public StockMaintenanceTest {
protected:
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        gCompanyName = QStringLiteral("City's Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        alpha = product(101, QStringLiteral("Alpha"), 5, 20);
        beta = product(102, QStringLiteral("Beta"), 4, 6);
        gone = product(103, QStringLiteral("Gone"), 1, 2, true);
        empty = product(104, QStringLiteral("Empty"), 3, 5);
        free = product(105, QStringLiteral("Free"), 0, 1);
        back = product(106, QStringLiteral("Back"), 2, 3);
        owed = product(107, QStringLiteral("Owed"), 5, 6);
        // Alpha: 2024 opens with 7 and buys 3, carried forward as 2025's opening of 10; 2025 buys
        // 5 on 3 March and sells 3 on 5 March, and a pending sale moves nothing.
        opening(earlier, alpha, 7, 5, 35);
        move(QStringLiteral("PURCHASE"), earlier, QDate(2024, 6, 1), alpha, 3, 5);
        opening(current, alpha, 10, 5, 50);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 3), alpha, 5, 5);
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 5), alpha, 3, 20);
        move(QStringLiteral("PENDING"), current, QDate(2025, 3, 5), alpha, 9, 20);
        // Beta: all 2 sold at the cost they stood at (5), whatever its purchase price (4) now.
        opening(current, beta, 2, 5, 10);
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 5), beta, 2, 6);
        move(QStringLiteral("PURCHASE"), earlier, QDate(2024, 5, 1), beta, 1, 4);
        // Free: 5 in stock, worth nothing at its price of 0.
        opening(current, free, 5, 0, 0);
        // Back: more returned than sold in March.
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 6), back, 1, 3);
        move(QStringLiteral("SRETURN"), current, QDate(2025, 3, 7), back, 2, 3);
        // Owed: a negative opening.
        opening(current, owed, -4, 5, -20);
    }
    frame::ReportWindow* openStock() {
        frame::ReportWindow* w =
            testsupport::openReport(inventory_reports::ProductWiseStockReport());
        opened.push_back(w);
        return w;
    }
    frame::ReportWindow* openAnalysis() {
        frame::ReportWindow* w =
            testsupport::openReport(inventory_reports::PurchaseAnalysisReport());
        opened.push_back(w);
        return w;
    }
    QStringList rows(const frame::ReportWindow* w, const QStringList& columns) {
        return reportrows::rows(conn(), w, columns);
    }
    // The row of the product with `code`, or an empty text.
    QString rowOf(const frame::ReportWindow* w, int code, const QStringList& columns) {
        for (const QString& r : rows(w, QStringList{QStringLiteral("ProductCode")} + columns))
            if (r.section(QLatin1Char('|'), 0, 0) == QString::number(code))
                return r.section(QLatin1Char('|'), 1);
        return {};
    }
    QStringList codes(const frame::ReportWindow* w) {
        return rows(w, {QStringLiteral("ProductCode")});
    }
    static void choose(ui::DataCombo* combo, qint64 id) { reportrows::choose(combo, id); }
    static void period(frame::ReportWindow* w, const QDate& from, const QDate& to) {
        reportrows::period(w, from, to);
    }
    static void style(frame::ReportWindow* w, StockStyle s) {
        testsupport::named<QComboBox>(w, "Cbo_Style")->setCurrentIndex(static_cast<int>(s));
    }
    static void stockType(frame::ReportWindow* w, int type) {
        testsupport::named<QComboBox>(w, "Cbo_Type")->setCurrentIndex(type);
    }

    qint64 alpha = 0, beta = 0, gone = 0, empty = 0, free = 0, back = 0, owed = 0;
};

TEST_F(StockReportsTest, OpensOnTheNewestSessionAndTheWorkingDayAndListsEveryProduct) {
    auto* w = openStock();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  All Products Stock Report"));
    EXPECT_EQ(testsupport::named<ui::DataCombo>(w, "dbc_Session")->boundId(), current);
    EXPECT_FALSE(testsupport::named<ui::DataCombo>(w, "dbc_Company")->hasChoice());
    auto* type = testsupport::named<QComboBox>(w, "Cbo_Type");
    auto* styles = testsupport::named<QComboBox>(w, "Cbo_Style");
    EXPECT_EQ(type->currentText(), QStringLiteral("All Stock"));
    EXPECT_EQ(type->count(), 5);
    EXPECT_EQ(styles->currentText(), QStringLiteral("Stock Report A"));
    EXPECT_EQ(styles->count(), 6);
    EXPECT_EQ(w->fromDate(), day.date);
    EXPECT_EQ(w->toDate(), day.date);
    EXPECT_TRUE(w->CriteriaText().endsWith(QStringLiteral(" Date :15-Mar-2025")))
        << w->CriteriaText().toStdString();
    // Discontinued products and products without any stock are listed too, by code.
    EXPECT_EQ(codes(w), QStringList({"101", "102", "103", "104", "105", "106", "107"}));
    EXPECT_EQ(
        rowOf(w, 101, {"ProductTitle", "OpeningQty", "OpeningAmount", "StockInQty", "StockOutQty"}),
        QStringLiteral("Alpha|12|60|0|0"));

    // Choosing a session moves the period onto it; clearing it goes back to the session start
    // and the working date.
    auto* session = testsupport::named<ui::DataCombo>(w, "dbc_Session");
    QApplication::setActiveWindow(w);
    session->setFocus();
    choose(session, earlier);
    EXPECT_EQ(w->fromDate(), QDate(2024, 1, 1));
    EXPECT_EQ(w->toDate(), QDate(2024, 12, 31));
    choose(session, 0);
    EXPECT_EQ(w->fromDate(), gSessionFrom);
    EXPECT_EQ(w->toDate(), day.date);
}

TEST_F(StockReportsTest, TheOpeningIsTheStockAtFromWithOrWithoutASession) {
    auto* w = openStock();
    auto* session = testsupport::named<ui::DataCombo>(w, "dbc_Session");
    struct Case {
        const char* what;
        qint64 session;
        QDate from;
        double opening;
    };
    const QList<Case> cases{
        {"the session from its start: its balances alone", current, QDate(2025, 1, 1), 10},
        {"the session from a later day: its movements before added", current, kStockMar4, 15},
        {"no session, From in the earlier one", 0, QDate(2024, 3, 1), 7},
        {"no session, From after its purchase", 0, QDate(2024, 6, 2), 10},
        {"no session, From in the later one", 0, kStockMar4, 15},
    };
    for (const Case& c : cases) {
        choose(session, c.session);
        period(w, c.from, kStockTo);
        for (StockStyle s : {StockStyle::ReportA, StockStyle::ReportB}) {
            style(w, s);
            const QString column =
                s == StockStyle::ReportA ? QStringLiteral("OpeningQty") : QStringLiteral("Opening");
            EXPECT_EQ(rowOf(w, 101, {column}), QString::number(c.opening))
                << c.what << " style " << int(s);
        }
        // Over the period to 10 March Alpha closes on 12 every time.
        style(w, StockStyle::ReportB);
        const QStringList figures =
            rowOf(w, 101, {"Opening", "StockIn", "StockOut"}).split(QLatin1Char('|'));
        ASSERT_EQ(figures.size(), 3) << c.what;
        EXPECT_DOUBLE_EQ(figures[0].toDouble() + figures[1].toDouble() - figures[2].toDouble(), 12)
            << c.what;
    }
}

TEST_F(StockReportsTest, AMovementAfterThePeriodCountsNowhere) {
    move(QStringLiteral("SALES"), current, QDate(2025, 3, 12), alpha, 4, 20);
    auto* w = openStock();
    for (const qint64 s : {current, qint64(0)}) {
        choose(testsupport::named<ui::DataCombo>(w, "dbc_Session"), s);
        period(w, kStockMar4, kStockTo);
        style(w, StockStyle::ReportA);
        EXPECT_EQ(rowOf(w, 101, {"OpeningQty", "StockInQty", "StockOutQty"}),
                  QStringLiteral("15|0|3"))
            << "session " << s;
        style(w, StockStyle::ReportB);
        EXPECT_EQ(rowOf(w, 101, {"Opening", "StockIn", "StockOut"}), QStringLiteral("15|0|3"))
            << "session " << s;
    }
}

TEST_F(StockReportsTest, EachStyleTestsItsOwnMeasure) {
    auto* w = openStock();
    period(w, kStockFrom, kStockTo);
    struct Case {
        StockStyle style;
        int type;
        QStringList codes;
    };
    const QList<Case> cases{
        // The re-order list keeps only what is at or below its level; Gone, without stock but
        // without a level either, is not listed.
        {StockStyle::ReOrderLevel, 4, {"102", "104", "106", "107"}},
        {StockStyle::ReOrderLevel, 1, {"106"}},
        // Beta is sold out by quantity and by its value at cost; Free, in stock, is worth
        // nothing.
        {StockStyle::ReportA, 3, {"102", "103", "104", "107"}},
        {StockStyle::ReportD, 3, {"102", "103", "104", "105", "107"}},
        {StockStyle::ReportA, 0, {"101", "105", "106"}},
        {StockStyle::ReportD, 1, {"101", "106"}},
        // Owed's negative opening counts by quantity only.
        {StockStyle::ReportB, 2, {"107"}},
        {StockStyle::ReportC, 1, {"101", "105", "106"}},
        // Gross profit: Back returned more than it sold.
        {StockStyle::GrossProfit, 2, {"106"}},
        {StockStyle::GrossProfit, 4, {"101", "102", "106"}},
    };
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET ReOrder = 1 WHERE ProductID IN (?, ?, ?)"),
        {empty, free, back});
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET ReOrder = 0 WHERE ProductID IN (?, ?)"),
        {beta, owed});
    for (const Case& c : cases) {
        style(w, c.style);
        stockType(w, c.type);
        // The code leads the title where the style lists no code of its own.
        QStringList got;
        for (const QString& r : rows(w, {QStringLiteral("ProductTitle")}))
            got << r.left(3);
        if (c.style != StockStyle::GrossProfit && c.style != StockStyle::ReportB &&
            c.style != StockStyle::ReportC)
            got = codes(w);
        EXPECT_EQ(got, c.codes) << "style " << int(c.style) << " type " << c.type;
    }
    stockType(w, 4);
    style(w, StockStyle::ReportA);
    EXPECT_EQ(rowOf(w, 107, {"OpeningQty", "OpeningAmount"}), QStringLiteral("0|0"));
    EXPECT_EQ(
        rowOf(w, 102, {"OpeningQty", "StockOutQty", "OpeningAmount", "InAmount", "OutAmount"}),
        QStringLiteral("2|2|0|0|0"));
    style(w, StockStyle::ReportB);
    EXPECT_EQ(rowOf(w, 107, {"ProductTitle", "Opening"}), QStringLiteral("107 - Owed|-4"));
    // Alpha sold 3 for 60 that cost 15 (75 for 15 in stock), Beta 2 for 12 that cost the 10 of
    // its opening (not 8 at its purchase price of 4 now); Back, never bought, sold 1 for 3 at
    // the cost of its sale rate and took 2 back for 6 at the cost it went out at: what the
    // returns gave back is not earned, and their cost comes back.
    style(w, StockStyle::GrossProfit);
    EXPECT_EQ(
        rows(w, {"ProductTitle", "StockOut", "OutAmount", "UnitCostAmount", "GrossProfit"}),
        QStringList({"101 - Alpha|3|60|15|45", "102 - Beta|2|12|10|2", "106 - Back|-1|-3|-3|0"}));
}

TEST_F(StockReportsTest, ACompanyNarrowsEveryStyleAndEachStyleShowsItsReport) {
    const qint64 maker = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO gen_CompanyInfo (CompanyCode, CompanyTitle) VALUES (1, 'Maker')"),
        {}, QStringLiteral("CompanyID"));
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET CompanyID = ? WHERE ProductID IN (?, ?)"),
        {maker, alpha, beta});
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET ReOrder = 0 WHERE ProductID = ?"),
                   {beta});
    auto* w = openStock();
    period(w, kStockFrom, kStockTo);
    choose(testsupport::named<ui::DataCombo>(w, "dbc_Company"), maker);
    EXPECT_EQ(w->CriteriaText(),
              QStringLiteral("Session : 2025, Company : Maker,  From: 01-Mar-2025 To 10-Mar-2025"));
    const QList<std::pair<StockStyle, QStringList>> shown{
        {StockStyle::ReportA,
         {"All Products Stock Report (Valued At Current Purchase Price)", "101 Alpha",
          "Closing Qty", "Value", "12.00 60.00", "Products listed: 2"}},
        {StockStyle::ReportB,
         {"All Products Stock Report", "101 - Alpha", "10.00 5.00 3.00 12.00"}},
        {StockStyle::ReportC, {"All Products Stock Report", "101 - Alpha", "12.00"}},
        {StockStyle::ReportD,
         {"All Products Stock Report (Valued At Current Purchase Price)", "101 Alpha",
          "12.00 60.00", "Total 60.00"}},
        {StockStyle::GrossProfit,
         {"All Products Gross Pro", "Cost of Sales", "101 - Alpha 3.00 60.00 15.00 45.00",
          "Total 72.00 25.00 47.00"}},
        {StockStyle::ReOrderLevel,
         {"All Products Stock Re-Order Level Report (Valued At Current Purchase Price)",
          "102 Beta"}},
    };
    for (const auto& [s, parts] : shown) {
        style(w, s);
        EXPECT_EQ(rows(w, {"ProductTitle"}).size(), s == StockStyle::ReOrderLevel ? 1 : 2)
            << int(s);
        QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        const QString text = testsupport::shownPdfText(w->CRViewer);
        for (const QString& part : parts)
            EXPECT_TRUE(text.contains(part)) << int(s) << " " << part.toStdString() << "\n"
                                             << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Gone"))) << int(s);
        if (qEnvironmentVariableIsSet("MEDIVANE_STOCK_PDF"))
            w->CRViewer->ReportSource().exportToPdf(qEnvironmentVariable("MEDIVANE_STOCK_PDF") +
                                                    QString::number(int(s)) +
                                                    QStringLiteral(".pdf"));
    }
    // Nothing to list: an empty report and no message.
    style(w, StockStyle::GrossProfit);
    period(w, QDate(2025, 2, 1), QDate(2025, 2, 2));
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty());
    EXPECT_FALSE(testsupport::shownPdfText(w->CRViewer).contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(w->cmd_Show->isEnabled());
}

// Two products in two categories of a group: the category chosen lists its product alone.
TEST_F(StockReportsTest, ACategoryNarrowsTheListToItsProducts) {
    const qint64 group = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('Drugs')"), {},
        QStringLiteral("GroupID"));
    const auto category = [&](const char* title, qint64 product) {
        const qint64 id = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryTitle, GroupID) VALUES (?, ?)"),
            {QLatin1String(title), group}, QStringLiteral("CategoryID"));
        conn().execute(
            QStringLiteral(
                "UPDATE gen_ProductsInfo SET GroupID = ?, CategoryID = ? WHERE ProductID = ?"),
            {group, id, product});
        return id;
    };
    category("Tablets", alpha);
    const qint64 syrups = category("Syrups", beta);
    auto* w = openStock();
    period(w, kStockFrom, kStockTo);
    choose(testsupport::named<ui::DataCombo>(w, "dbc_Group"), group);
    choose(testsupport::named<ui::DataCombo>(w, "dbc_Category"), syrups);
    EXPECT_EQ(codes(w), QStringList{QStringLiteral("102")});
}

// Each row of a statement, its columns joined by "|" (numbers as numbers, NULL as "-").
QStringList statementRows(db::Connection& c, const db::Statement& s) {
    QStringList out;
    for (db::RecordSet rs = c.query(s.sql, s.params); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            bool number = false;
            const double value = rs.value(i).toString().toDouble(&number);
            cells << (rs.value(i).isNull() ? QStringLiteral("-")
                      : number             ? QString::number(value)
                                           : rs.value(i).toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList piecesRows(db::Connection& c, const QVector<db::Statement>& pieces) {
    QStringList out;
    for (const db::Statement& piece : pieces)
        out << statementRows(c, piece);
    return out;
}

// A report of many products reads its first products by code, then the rest: the two pieces
// give the whole report's rows in its order, in each style they serve and stock type.
TEST_F(StockReportsTest, TheFirstProductsByCodeThenTheRestAreTheWholeReport) {
    // First by code, last by key.
    const qint64 first = product(100, QStringLiteral("Zeta"), 2, 3);
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 2), first, 4, 2);
    move(QStringLiteral("SALES"), current, QDate(2025, 2, 20), first, 1, 3);
    const db::Engine engine = conn().engine();
    for (const StockStyle style :
         {StockStyle::ReportA, StockStyle::ReportB, StockStyle::ReportC, StockStyle::ReportD}) {
        for (const int type : {0, 4}) {
            SCOPED_TRACE(testing::Message()
                         << "style " << static_cast<int>(style) << ", type " << type);
            const inventory_reports::StockReportChoices choices{
                .filter = {.from = kStockFrom, .to = kStockTo, .session = current},
                .stockType = type};
            const QStringList whole = statementRows(
                conn(), inventory_reports::StockReportStatement(style, choices, engine));
            ASSERT_FALSE(whole.isEmpty());
            const QVector<db::Statement> pieces =
                inventory_reports::StockReportPieces(style, choices, conn(), 3);
            ASSERT_EQ(pieces.size(), 2);
            EXPECT_LE(statementRows(conn(), pieces[0]).size(), 3);
            EXPECT_EQ(piecesRows(conn(), pieces), whole);
        }
    }
    EXPECT_EQ(statementRows(
                  conn(), inventory_reports::StockReportPieces(
                              StockStyle::ReportA,
                              {.filter = {.from = kStockFrom, .to = kStockTo, .session = current}},
                              conn(), 3)[0])
                  .first()
                  .section(QLatin1Char('|'), 0, 1),
              QStringLiteral("100|Zeta"));
    // Read whole: no more products than the first piece holds, the gross profit (the period's
    // movements alone), the re-order list (the few products due), and a report over every
    // session.
    const inventory_reports::StockReportChoices current2025{
        .filter = {.from = kStockFrom, .to = kStockTo, .session = current}};
    EXPECT_TRUE(inventory_reports::StockReportPieces(StockStyle::ReportA, current2025, conn(), 8)
                    .isEmpty());
    for (const StockStyle whole : {StockStyle::GrossProfit, StockStyle::ReOrderLevel})
        EXPECT_TRUE(inventory_reports::StockReportPieces(whole, current2025, conn(), 3).isEmpty());
    EXPECT_TRUE(
        inventory_reports::StockReportPieces(
            StockStyle::ReportA, {.filter = {.from = kStockFrom, .to = kStockTo}}, conn(), 3)
            .isEmpty());
}

class PurchaseAnalysisTest : public StockReportsTest {
protected:
    void SetUp() override {
        StockReportsTest::SetUp();
        gamma = product(108, QStringLiteral("Gamma"), 7, 9);
        opening(current, gamma, 10, 7, 70);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 2), gamma, 5, 7);
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 3), gamma, 2, 9);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 6), gamma, 4, 8);
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 8), gamma, 6, 9);
    }
    qint64 gamma = 0;
};

TEST_F(PurchaseAnalysisTest, StockBeforeAndWithinTheRangeAndTheLatestPurchase) {
    auto* w = openAnalysis();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Product Wise Purchase Analysis Report"));
    EXPECT_EQ(w->fromDate(), day.date);
    EXPECT_EQ(w->toDate(), day.date);
    period(w, kStockMar4, kStockTo);
    const QStringList columns{"PartyTitle", "Quantity", "UnitRate", "MinQty",   "MinRate",
                              "MaxQty",     "MaxRate",  "TotalIn",  "TotalOut", "AvailableStock"};
    EXPECT_EQ(rowOf(w, 108, columns), QStringLiteral("-|4|8|4|7|6|9|17|6|11"));
    // Beta's last purchase lies in the earlier session: nothing shown of it.
    EXPECT_EQ(rowOf(w, 102, columns), QStringLiteral("-|-|-|0|4|2|6|2|2|0"));
    // Every product with an id above 0, moved or not, discontinued or not, by title.
    EXPECT_EQ(rows(w, {"ProductTitle"}),
              QStringList({"Alpha", "Back", "Beta", "Empty", "Free", "Gamma", "Gone", "Owed"}));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral(" From: 04-Mar-2025 To 10-Mar-2025"));

    // To before From: nothing in the period, the stock at From.
    period(w, kStockTo, kStockMar4);
    EXPECT_EQ(w->toDate(), kStockMar4);
    EXPECT_EQ(rowOf(w, 108, {"MinQty", "MaxQty", "TotalIn", "TotalOut", "AvailableStock"}),
              QStringLiteral("0|0|11|0|11"));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral(" From: 10-Mar-2025 To 04-Mar-2025"));

    period(w, kStockMar4, kStockTo);
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    const QString text = testsupport::shownPdfText(w->CRViewer);
    for (const char* part :
         {"Product Wise Stock Analysis Report", "Bought", "Cost Price", "Sold", "Sale Price",
          "108 Gamma 4.00 8.00 4.00 7.00 6.00 9.00 17.00 6.00 11.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << "\n" << text.toStdString();
    if (qEnvironmentVariableIsSet("MEDIVANE_ANALYSIS_PDF"))
        w->CRViewer->ReportSource().exportToPdf(qEnvironmentVariable("MEDIVANE_ANALYSIS_PDF"));
}

TEST_F(PurchaseAnalysisTest, OneDayListsOnlyTheProductsSoldThatDayAndNoneIsRefused) {
    auto* w = openAnalysis();
    period(w, QDate(2025, 3, 8), QDate(2025, 3, 8));
    EXPECT_EQ(w->CriteriaText(), QStringLiteral(" As On Date :08-Mar-2025"));
    EXPECT_EQ(rows(w, {"ProductTitle"}), QStringList({"Gamma"}));
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer).contains(QStringLiteral("Gamma")));

    // A day without sales: the message, and the report shown before stays.
    period(w, QDate(2025, 3, 9), QDate(2025, 3, 9));
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer).contains(QStringLiteral("Gamma")));
    EXPECT_TRUE(w->cmd_Show->isEnabled());
}

// The analysis of many products reads its first products by title, then the rest: the same rows
// in the same order as the whole statement.
TEST_F(PurchaseAnalysisTest, TheFirstProductsByTitleThenTheRestAreTheWholeAnalysis) {
    auto* w = openAnalysis();
    period(w, kStockMar4, kStockTo);
    const QStringList whole = statementRows(conn(), w->BuildStatement());
    ASSERT_EQ(whole.size(), 8);
    const QVector<db::Statement> pieces = inventory_reports::PurchaseAnalysisPieces(*w, 3);
    ASSERT_EQ(pieces.size(), 2);
    QStringList titles;
    for (const QString& row : statementRows(conn(), pieces[0]))
        titles << row.section(QLatin1Char('|'), 2, 2);
    EXPECT_EQ(titles, QStringList({"Alpha", "Back", "Beta"}));
    EXPECT_EQ(piecesRows(conn(), pieces), whole);
    EXPECT_TRUE(inventory_reports::PurchaseAnalysisPieces(*w, 8).isEmpty());
    // One day lists the products sold that day: Gamma alone, read whole.
    period(w, QDate(2025, 3, 8), QDate(2025, 3, 8));
    EXPECT_TRUE(inventory_reports::PurchaseAnalysisPieces(*w, 1).isEmpty());
}

} // namespace
