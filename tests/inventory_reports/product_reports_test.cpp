// The product filter panel, the product movement listings, the product stock ledger and the
// products information report: the panel's cascade, code box, date rule and criteria text, the
// rows each report lists, its titles and refusals, and the ledger's opening and balance.
#include "../stock/StockFixture.h"
#include "Keyboard.h"

#include "ExpectedText.h"
#include "ReportDriving.h"
#include "ReportRows.h"

#include "frame/Settings.h"
#include "inventory_reports/ProductMovementListings.h"
#include "inventory_reports/frm_rpt_ProductLedgerReport.h"
#include "inventory_reports/frm_rpt_ProductWiseStockReport.h"
#include "inventory_reports/frm_rpt_ProductsReport.h"
#include "inventory_reports/frm_rpt_PurchaseAnalysisReport.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using inventory_reports::MovementListings;

// Every test here starts from one small catalogue whose gaps are deliberate test cases: the group
// Tools has no category, the category Syrups has no product, Loose has a group but no category,
// and Gone is discontinued. Adding a category to Tools or a product to Syrups would change the
// lists and rows expected throughout.
class ProductReportsTest : public StockMaintenanceTest {
protected:
    // The base SetUp() runs first because everything after it needs the connection. Groups come
    // before categories, and both before the updates of the products, since each step uses the
    // keys returned by the one before.
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        gCompanyName = QStringLiteral("City's Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        drugs = insert(QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('Drugs')"),
                       "GroupID");
        tools = insert(QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('Tools')"),
                       "GroupID");
        tablets = insert(
            QStringLiteral(
                "INSERT INTO gen_CategoryInfo (CategoryTitle, GroupID) VALUES ('Tablets', %1)")
                .arg(drugs),
            "CategoryID");
        syrups = insert(
            QStringLiteral(
                "INSERT INTO gen_CategoryInfo (CategoryTitle, GroupID) VALUES ('Syrups', %1)")
                .arg(drugs),
            "CategoryID");
        // The arguments are code, title, purchase price and sale price; the last flag marks Gone
        // as discontinued. Alpha's 20 returns in the products report as 20.00 under Sale Price.
        alpha = product(101, QStringLiteral("Alpha"), 10, 20);
        beta = product(102, QStringLiteral("Beta"), 4, 6);
        gone = product(103, QStringLiteral("Gone"), 1, 2, true);
        loose = product(104, QStringLiteral("Loose"), 3, 5);
        // Every product except Loose gets both a group and a category. The next update gives Loose
        // the group alone, so it shows under Drugs but drops out once a category is chosen.
        conn().execute(
            QStringLiteral(
                "UPDATE gen_ProductsInfo SET GroupID = ?, CategoryID = ? WHERE ProductID <> ?"),
            {drugs, tablets, loose});
        conn().execute(
            QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ? WHERE ProductID = ?"),
            {drugs, loose});
    }
    // The statement runs without bound values, so keys have to be written into its text
    // beforehand; `key` names the column whose new value is returned.
    qint64 insert(const QString& sql, const char* key) {
        return conn().insertReturningId(sql, {}, QString::fromLatin1(key));
    }
    // A document of `type` with its lines (product, quantity, rate), without stock rows.
    qint64 document(const QString& type, const QDate& date,
                    const QList<std::tuple<qint64, double, double>>& lines) {
        // The counter is raised before use, so a test's documents are numbered 101, 102 and so on.
        // Each one goes into the current session, whatever its date.
        const qint64 id = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, BusinessUnitID, Type) "
                "VALUES (?, ?, ?, 1, ?)"),
            {++documents_, date, current, type}, QStringLiteral("SalesID"));
        // Lines are inserted one by one and never merged: two equal entries in `lines` become two
        // equal rows, which the listing test counts on.
        for (const auto& [p, q, r] : lines)
            conn().execute(
                QStringLiteral(
                    "INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate) "
                    "VALUES (?, ?, ?, ?)"),
                {id, p, q, r});
        return id;
    }
    // Besides opening the window, this points the four panel members at it. After a second open()
    // they belong to the newer window, so a test that still needs the older one has to reach it
    // through its own pointer.
    frame::ReportWindow* open(const frame::ReportSpec& spec) {
        frame::ReportWindow* w = testsupport::openReport(spec);
        opened.push_back(w);
        group_ = testsupport::named<ui::DataCombo>(w, "dbc_Group");
        category_ = testsupport::named<ui::DataCombo>(w, "dbc_Category");
        product_ = testsupport::named<ui::DataCombo>(w, "dbc_Product");
        code_ = testsupport::named<QLineEdit>(w, "txt_PCode");
        return w;
    }
    // Runs the window's statement with its present choices and gives one text for each row:
    // columns joined by "|", NULL as "-", numbers without trailing zeros. Alpha's 5 at 10.00 reads
    // as its key followed by "|5|10".
    QStringList rows(const frame::ReportWindow* w, const QStringList& columns) {
        return reportrows::rows(conn(), w, columns);
    }
    // An id of 0 clears the combo.
    static void choose(ui::DataCombo* combo, qint64 id) { reportrows::choose(combo, id); }
    // Keeps the order of the entries, so a comparison with the result checks the sorting as well
    // as the content.
    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Afterwards both dates stand as given, although a change of From alone would move To. Tests
    // of that rule therefore set the date boxes themselves.
    static void period(frame::ReportWindow* w, const QDate& from, const QDate& to) {
        reportrows::period(w, from, to);
    }

    // Keys are filled in by SetUp(); 0 is also the value the tests use for "nothing chosen".
    qint64 drugs = 0, tools = 0, tablets = 0, syrups = 0;
    qint64 alpha = 0, beta = 0, gone = 0, loose = 0;
    // Null until open() has run.
    ui::DataCombo* group_ = nullptr;
    ui::DataCombo* category_ = nullptr;
    ui::DataCombo* product_ = nullptr;
    QLineEdit* code_ = nullptr;

private:
    int documents_ = 100;
};

// The usual listing period. Documents dated on either of these two days are expected in the rows,
// so both ends of a period count as inside it.
const QDate kMar1(2025, 3, 1);
const QDate kMar5(2025, 3, 5);

// Runs one window through a chain of changes in which each part starts from what the last one
// left, so the order of the blocks matters.
TEST_F(ProductReportsTest, ThePanelNarrowsItsListsTakesCodesAndNamesItsChoices) {
    // Listings are picked by position: 0 is purchases and sales, 1 the returns, 2 receipts and
    // issues. Reordering MovementListings() would send these tests to the wrong windows.
    auto* w = open(inventory_reports::MovementListingReport(MovementListings()[0]));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  Product Purchases And Sales Report"));
    EXPECT_EQ(items(group_), QStringList({"Drugs", "Tools"}));
    // Sorted by title: Tablets was inserted before Syrups.
    EXPECT_EQ(items(category_), QStringList({"Syrups", "Tablets"}));
    EXPECT_EQ(items(product_), QStringList({"Alpha", "Beta", "Loose"})); // in use only
    EXPECT_EQ(w->fromDate(), day.date);
    EXPECT_EQ(w->toDate(), day.date);
    // With From and To on the same day the text names one date instead of a range. The date part
    // brings its own leading space, even when no choice stands before it.
    EXPECT_EQ(w->CriteriaText(), QStringLiteral(" Date :15-Mar-2025"));

    // One change to the panel and what both lists must hold after it; `action` only labels a
    // failure.
    struct Step {
        const char* action;
        std::function<void()> act;
        QStringList categories;
        QStringList products;
    };
    // The steps build on each other: Tablets can be picked in the fourth because the third chose
    // Drugs. Choosing a category narrows the products alone, so the category list keeps both
    // entries. Loose disappears at Tablets because it has no category.
    const QList<Step> steps{
        {"a group without categories or products", [&] { choose(group_, tools); }, {}, {}},
        {"the group cleared",
         [&] { choose(group_, 0); },
         {"Syrups", "Tablets"},
         {"Alpha", "Beta", "Loose"}},
        {"a group with both",
         [&] { choose(group_, drugs); },
         {"Syrups", "Tablets"},
         {"Alpha", "Beta", "Loose"}},
        {"a category of it",
         [&] { choose(category_, tablets); },
         {"Syrups", "Tablets"},
         {"Alpha", "Beta"}},
        {"an empty category", [&] { choose(category_, syrups); }, {"Syrups", "Tablets"}, {}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(items(category_), s.categories) << s.action;
        EXPECT_EQ(items(product_), s.products) << s.action;
    }
    // The last step left the product list empty; the codes below need the full list again.
    choose(group_, 0);

    // A typed code chooses its product; a discontinued product's or an unknown code chooses none.
    for (const auto& [typed, chosen] : QList<std::pair<QString, qint64>>{
             {"102", beta}, {"103", 0}, {"999", 0}, {"101", alpha}, {"", 0}}) {
        // The box is emptied before each code, otherwise 103 typed after 102 would read 102103.
        // The last case types nothing, so emptying the box must by itself drop the Alpha chosen by
        // 101.
        code_->setFocus();
        code_->selectAll();
        testsupport::keyClick(code_, Qt::Key_Backspace);
        testsupport::keyClicks(code_, typed);
        // Having no choice is mapped to 0, so that 103, which belongs to the discontinued Gone,
        // and the unknown 999 can be compared in the same way as a real key.
        EXPECT_EQ(product_->hasChoice() ? product_->boundId() : 0, chosen) << typed.toStdString();
    }
    // The code box is empty after the last case above, so the 102 expected here can only come from
    // choosing the product.
    product_->setFocus();
    choose(product_, beta);
    EXPECT_EQ(code_->text(), QStringLiteral("102"));

    // From after To pulls To up; any other change of From puts To back on the working date.
    period(w, kMar1, kMar5);
    // The period is 1 to 5 March, so a From of 10 March lies past To and takes To with it.
    w->dtp_From->setDate(QDate(2025, 3, 10));
    EXPECT_EQ(w->toDate(), QDate(2025, 3, 10));
    w->dtp_To->setDate(QDate(2025, 3, 12));
    // From 2 March is not past To, which stands on 12 March; To does not stay there but returns to
    // 15 March, the working date.
    w->dtp_From->setDate(QDate(2025, 3, 2));
    EXPECT_EQ(w->toDate(), day.date);

    // Clearing the product leaves the group as the only named choice in the first criteria text.
    choose(product_, 0);
    choose(group_, drugs);
    period(w, kMar1, kMar5);
    // The two spaces before From are expected: one ends the separator after the group, the other
    // opens the date part.
    EXPECT_EQ(w->CriteriaText(),
              QStringLiteral("Group : Drugs,  From: 01-Mar-2025 To 05-Mar-2025"));
    choose(category_, tablets);
    choose(product_, alpha);
    // Moving To onto From switches the text to its one-day form and leaves From where it was.
    w->dtp_To->setDate(kMar1);
    EXPECT_EQ(w->CriteriaText(),
              QStringLiteral(
                  "Group : Drugs, Category : Tablets, Product Name : Alpha,  Date :01-Mar-2025"));
}

// Repeats the date rule in four windows that could each wire it separately. With 15 March as the
// working date, To is set to 20 and From to 17 March, which sends To back to 15. From 24 March is
// then past To and pulls it to 24.
TEST_F(ProductReportsTest, AFromNotPastToSendsToBackToTheWorkingDateInEveryPanelWindow) {
    for (const frame::ReportSpec& spec :
         {inventory_reports::MovementListingReport(MovementListings()[2]),
          inventory_reports::ProductLedgerReport(), inventory_reports::ProductWiseStockReport(),
          inventory_reports::PurchaseAnalysisReport()}) {
        auto* w = open(spec);
        // To has to be moved first. The movement listing opens with To on 15 March, so a From of
        // 17 March would be past it and would test the other branch.
        w->dtp_To->setDate(day.date.addDays(5));
        w->dtp_From->setDate(day.date.addDays(2)); // past the working date, not past To
        EXPECT_EQ(w->toDate(), day.date) << spec.name.toStdString();
        w->dtp_From->setDate(day.date.addDays(9)); // past To
        EXPECT_EQ(w->toDate(), day.date.addDays(9)) << spec.name.toStdString();
    }
}

// Presses F1 in the product combo and answers the list that opens from a handler, for the first
// and the third listing.
TEST_F(ProductReportsTest, F1InTheProductComboChoosesFromTheTitleListInTheIssueListingToo) {
    for (const frame::ReportSpec& spec :
         {inventory_reports::MovementListingReport(MovementListings()[0]),
          inventory_reports::MovementListingReport(MovementListings()[2])}) {
        auto* w = open(spec);
        // Qt gives a widget keyboard focus only in the active window, so this comes before
        // setFocus() and the key press.
        QApplication::setActiveWindow(w);
        choose(product_, alpha); // the list opens with a product chosen too
        // Inside this loop the name hides the fixture's `opened`, the record of windows that
        // open() appends to.
        bool opened = false;
        {
            // The handler has to be in place before F1 is pressed, since the key press is what
            // brings up the dialog. The inner braces end its life before the checks.
            ui::ScopedModalHandler handler([&](QDialog& d) {
                // The cast is to a reference, so a dialog of another type throws instead of being
                // answered by mistake.
                auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
                opened = true;
                // Beta is looked up by title, so the test does not depend on the order or number
                // of rows in the list.
                for (int row = 0; row < list.visibleRows(); ++row)
                    if (list.fieldValue(row, QStringLiteral("ProductTitle")).toString() ==
                        QStringLiteral("Beta"))
                        list.chooseRow(row);
                return int(QDialog::Accepted);
            });
            product_->setFocus();
            testsupport::keyClick(product_, Qt::Key_F1);
        }
        EXPECT_TRUE(opened) << spec.name.toStdString();
        // Alpha was chosen before, so Beta here shows that the pick replaced an existing choice;
        // the code box must follow it as well.
        EXPECT_EQ(product_->hasChoice() ? product_->boundId() : 0, beta) << spec.name.toStdString();
        EXPECT_EQ(code_->text(), QStringLiteral("102")) << spec.name.toStdString();
    }
}

// The single purchase makes a leftover condition visible: if "Zzz" still narrowed the report, the
// row count at the end would be 0 instead of 1.
TEST_F(ProductReportsTest, TextTypedIntoACombosLeftWithoutAChoiceIsClearedAndAddsNoCondition) {
    auto* w = open(inventory_reports::MovementListingReport(MovementListings()[0]));
    document(QStringLiteral("PURCHASE"), day.date, {{alpha, 1, 10}});
    QApplication::setActiveWindow(w);
    group_->setFocus();
    testsupport::keyClicks(group_, QStringLiteral("Zzz"));
    w->dtp_From->setFocus();
    // The focus loss is also sent by hand, so the combo handles leaving even if moving the focus
    // delivered no such event. sendEvent() works synchronously and does not take ownership, which
    // is why the event may live on the stack.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(group_, &left);
    EXPECT_FALSE(group_->hasChoice());
    EXPECT_TRUE(group_->currentText().isEmpty());
    EXPECT_EQ(w->CriteriaText(), QStringLiteral(" Date :15-Mar-2025"));
    EXPECT_EQ(rows(w, {"ProductID"}).size(), 1);
}

// Takes one window from purchases to sales to an empty period, then opens its two sister windows.
// The later parts rely on the group and the report left by the earlier ones.
TEST_F(ProductReportsTest, ListingsShowEveryLineOfTheCheckedKindUnderTheirTitles) {
    const qint64 unknown = 9999; // a line whose product the products view lacks
    // The first two lines are equal on purpose: a statement that grouped or removed duplicates
    // would return three rows instead of four.
    document(QStringLiteral("PURCHASE"), QDate(2025, 3, 2),
             {{alpha, 5, 10}, {alpha, 5, 10}, {alpha, 5, 12}, {unknown, 2, 1}});
    document(QStringLiteral("PURCHASE"), QDate(2025, 3, 6), {{beta, 1, 4}}); // after the period
    // Beta is entered before Alpha, so Alpha coming first in the sales rows shows the ordering by
    // title.
    document(QStringLiteral("SALES"), kMar5, {{beta, 3, 6}, {alpha, 1, 20}});
    // Lies inside the period but is of another kind; it may appear only in the returns window
    // further down.
    document(QStringLiteral("PRETURN"), kMar1, {{alpha, 1, 10}});

    auto* w = open(inventory_reports::MovementListingReport(MovementListings()[0]));
    auto* sales = testsupport::named<QCheckBox>(w, "Chk_Sales");
    EXPECT_EQ(sales->text(), QStringLiteral("SALES REPORT"));
    // Unticked, the box means purchases; ticking it swaps the kind and does not add sales to them.
    EXPECT_FALSE(sales->isChecked());
    period(w, kMar1, kMar5);
    const QStringList columns{"ProductID", "Quantity", "UnitRate"};
    // Four is the first document alone: Beta's purchase of 6 March is too late, and the sale and
    // the return are of other kinds.
    EXPECT_EQ(rows(w, columns).size(), 4);
    EXPECT_EQ(rows(w, {"Source"}), QStringList(4, QStringLiteral("PURCHASE")))
        << "the kind, the same on every row";
    // The product key is NULL for the line whose product is unknown, yet the line stays listed as
    // long as no panel choice asks for a matching product.
    EXPECT_TRUE(rows(w, columns).contains(QStringLiteral("-|2|1")));
    EXPECT_TRUE(rows(w, columns).contains(QStringLiteral("%1|5|10").arg(alpha)));
    EXPECT_TRUE(rows(w, columns).contains(QStringLiteral("%1|5|12").arg(alpha)));
    choose(group_, drugs);
    EXPECT_EQ(rows(w, columns), QStringList({QStringLiteral("%1|5|10").arg(alpha),
                                             QStringLiteral("%1|5|10").arg(alpha),
                                             QStringLiteral("%1|5|12").arg(alpha)}))
        << "ordered by title and date, two equal lines two rows; the unknown product's line "
           "dropped";
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    QString shown = testsupport::shownPdfText(w->CRViewer);
    // The product's total is what came in: 5 + 5 + 5.
    EXPECT_TRUE(shown.contains(QStringLiteral("Total Alpha 15.00"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Lines listed: 3"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Products Purchases Report"))) << shown.toStdString();
    // The printed text is matched with one space before From, where CriteriaText() has two.
    EXPECT_TRUE(shown.contains(QStringLiteral("Group : Drugs, From: 01-Mar-2025 To 05-Mar-2025")))
        << shown.toStdString();
    // Only writes the shown report to the path in the variable, for looking at it; no check
    // depends on it.
    if (qEnvironmentVariableIsSet("MEDIVANE_LISTING_PDF"))
        w->CRViewer->ReportSource().exportToPdf(qEnvironmentVariable("MEDIVANE_LISTING_PDF"));

    sales->setChecked(true);
    // Drugs is still chosen and covers both products. The sale is dated 5 March, the last day of
    // the period.
    EXPECT_EQ(rows(w, columns), QStringList({QStringLiteral("%1|1|20").arg(alpha),
                                             QStringLiteral("%1|3|6").arg(beta)}));
    EXPECT_EQ(rows(w, {"Source"}), QStringList(2, QStringLiteral("SALES")));
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    shown = testsupport::shownPdfText(w->CRViewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("Products Sales Report"))) << shown.toStdString();

    // Nothing in the period: the message, and the sales report stays shown.
    period(w, QDate(2025, 2, 1), QDate(2025, 2, 2));
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(
        testsupport::shownPdfText(w->CRViewer).contains(QStringLiteral("Products Sales Report")));
    // The refusal must not leave the button disabled, or the user could not try another period.
    EXPECT_TRUE(w->cmd_Show->isEnabled());

    // The sister windows: their kinds and titles.
    auto* returns = open(inventory_reports::MovementListingReport(MovementListings()[1]));
    period(returns, kMar1, kMar5);
    EXPECT_EQ(rows(returns, columns), QStringList({QStringLiteral("%1|1|10").arg(alpha)}));
    auto* issues = open(inventory_reports::MovementListingReport(MovementListings()[2]));
    EXPECT_EQ(testsupport::named<QCheckBox>(issues, "Chk_Issue")->text(),
              QStringLiteral("ISSUE REPORT"));
    // These documents are added while the window is already open; they count because the rows are
    // read when asked for, not when the window opens.
    document(QStringLiteral("RECEIVE"), kMar1, {{beta, 2, 4}});
    document(QStringLiteral("ISSUE"), kMar5, {{alpha, 1, 10}});
    period(issues, kMar1, kMar5);
    const QStringList kinds{"ProductID", "Source"};
    EXPECT_EQ(rows(issues, kinds), QStringList({QStringLiteral("%1|RECEIVE").arg(beta)}));
    testsupport::named<QCheckBox>(issues, "Chk_Issue")->setChecked(true);
    EXPECT_EQ(rows(issues, kinds), QStringList({QStringLiteral("%1|ISSUE").arg(alpha)}));
    QTest::mouseClick(issues->cmd_Show, Qt::LeftButton);
    shown = testsupport::shownPdfText(issues->CRViewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("Product Wise Daily Stock Issue Activity Report")))
        << shown.toStdString();
}

// Gives Alpha a history over two sessions. Quantities in 2025 run 10, then 15 on 3 March, 12 on
// the 5th and 13 on the 10th. Values run 50, 100, 40 and 60, each movement at its own rate: 5 at
// 10, 3 at 20, 1 at 20. The expected balances below come from these two series.
class ProductLedgerTest : public ProductReportsTest {
protected:
    void SetUp() override {
        ProductReportsTest::SetUp();
        // 2024: opening 7 and 3 bought, carried forward as 2025's opening of 10.
        opening(earlier, alpha, 7, 5, 35);
        // Brings 2024 to 10 pieces worth 50 (7 at 5 plus 3 at 5), exactly the opening entered for
        // 2025. The two must stay equal, or balances with and without a session would differ.
        move(QStringLiteral("PURCHASE"), earlier, QDate(2024, 6, 1), alpha, 3, 5);
        opening(current, alpha, 10, 5, 50);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 3), alpha, 5, 10);
        move(QStringLiteral("SALES"), current, kMar5, alpha, 3, 20);
        // A pending sale must move no stock: were its 9 counted, the balance after 5 March would
        // be 3 and not 12.
        move(QStringLiteral("PENDING"), current, kMar5, alpha, 9, 20);
        move(QStringLiteral("SRETURN"), current, QDate(2025, 3, 10), alpha, 1, 20);
    }
    // Open the ledger through this and not through open() alone, which leaves `session_` unset.
    frame::ReportWindow* openLedger() {
        auto* w = open(inventory_reports::ProductLedgerReport());
        session_ = testsupport::named<ui::DataCombo>(w, "dbc_Session");
        return w;
    }
    // Works out the closing balance as a reader of the ledger would: the opening at From, then
    // each listed row's in minus out. For 4 to 12 March that is 15 - 3 + 1 = 13. The window must
    // have Alpha chosen, because the opening is always asked for Alpha while the rows follow the
    // window.
    double closing(const frame::ReportWindow* w, bool values) {
        // Set before the statement is built, so that rows and opening are both in quantities or
        // both in values. The box stays that way after the call.
        testsupport::named<QCheckBox>(w, "Chk_WithAmount")->setChecked(values);
        // A missing session is passed as 0, which asks for the opening over all sessions.
        double balance = inventory_reports::LedgerOpening(
            conn(), w->chosenKey(QStringLiteral("dbc_Session")).value_or(0), alpha, w->fromDate(),
            values);
        const auto s = w->BuildStatement();
        db::RecordSet rs = conn().query(s.sql, s.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            balance += values ? rs.number(QStringLiteral("InAmount")) -
                                    rs.number(QStringLiteral("OutAmount"))
                              : rs.number(QStringLiteral("InQuantity")) -
                                    rs.number(QStringLiteral("OutQuantity"));
        return balance;
    }
    ui::DataCombo* session_ = nullptr;
};

// Checks the ledger against the stock functions of another module: the closing at To has to equal
// their opening for the day after To.
TEST_F(ProductLedgerTest, OpeningPlusTheListedMovementsIsTheStockOfTheNextDay) {
    auto* w = openLedger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  Product Wise Stock Report"));
    EXPECT_EQ(session_->boundId(), current); // the newest session
    // Unlike the listings, the ledger opens on the whole session up to the working date.
    EXPECT_EQ(w->fromDate(), day.from);
    EXPECT_EQ(w->toDate(), day.date);
    EXPECT_EQ(testsupport::named<QComboBox>(w, "cbo_Decimal")->currentText(), QStringLiteral("0"));

    choose(product_, alpha);
    // From 1 January the opening is the session's balance alone; from 4 March it already contains
    // the purchase of the 3rd. The To days 1 to 12 pass every movement of March, and those before
    // From are skipped.
    for (const QDate& from : {QDate(2025, 1, 1), QDate(2025, 3, 4)})
        for (int d = 1; d <= 12; ++d) {
            const QDate to(2025, 3, d);
            if (to < from)
                continue;
            period(w, from, to);
            // The fallback of -1 equals none of the balances that occur here, so a stock function
            // without a result fails the check.
            EXPECT_DOUBLE_EQ(closing(w, false),
                             inventory_master::GetOpeningStockQty(conn(), int(current), alpha,
                                                                  to.addDays(1), false)
                                 .value_or(-1))
                << from.toString().toStdString() << " " << to.toString().toStdString();
            EXPECT_DOUBLE_EQ(closing(w, true),
                             inventory_master::GetOpeningStockAmount(conn(), int(current), alpha,
                                                                     to.addDays(1), false)
                                 .value_or(-1));
        }
}

// Without a session the 2025 opening must not be added to the 2024 stock it was carried from, or
// Alpha would stand at 20 on 1 March instead of 10.
TEST_F(ProductLedgerTest, WithoutASessionTheOpeningIsTheRealStockAtFromOverEverySession) {
    auto* w = openLedger();
    // The user's choice of a session puts the period on it; clearing it, on the session's start
    // to the working date.
    session_->setFocus();
    choose(session_, earlier);
    // A chosen session fills the period with its own first and last day.
    EXPECT_EQ(w->fromDate(), QDate(2024, 1, 1));
    EXPECT_EQ(w->toDate(), QDate(2024, 12, 31));
    choose(session_, 0);
    EXPECT_EQ(w->fromDate(), day.from);
    EXPECT_EQ(w->toDate(), day.date);
    choose(product_, alpha);
    // The openings follow the history: 7 at the start of 2024, 7 + 3 = 10 after the June purchase,
    // still 10 on 1 March 2025, and 15 after the purchase of 3 March. A later From moves rows into
    // the opening, so the closing stays 13 each time.
    for (const auto& [from, opening] : QList<std::pair<QDate, double>>{{QDate(2024, 1, 1), 7},
                                                                       {QDate(2024, 6, 2), 10},
                                                                       {kMar1, 10},
                                                                       {QDate(2025, 3, 4), 15}}) {
        period(w, from, day.date);
        EXPECT_DOUBLE_EQ(inventory_reports::LedgerOpening(conn(), 0, alpha, from, false), opening)
            << from.toString().toStdString();
        EXPECT_DOUBLE_EQ(closing(w, false), 13) << "the stock at To, 10 + 5 - 3 + 1";
    }
    period(w, QDate(2024, 1, 1), day.date);
    // The 50 is the March purchase, 5 at 10, and not the 2025 opening of the same amount; that one
    // is already covered by 35 + 15. The sum is 60.
    EXPECT_DOUBLE_EQ(closing(w, true), 35 + 15 + 50 - 60 + 20) << "values through both sessions";
}

TEST_F(ProductLedgerTest, ShowRefusesWithoutAProductAndPrintsTheOpeningAndRunningBalance) {
    auto* w = openLedger();
    QApplication::setActiveWindow(w);
    // Focus starts on another control, so finding it on the product afterwards shows that the
    // refusal moved it.
    w->dtp_To->setFocus();
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Pleases Select A Valid Product Title To View its Ledger."));
    EXPECT_EQ(QApplication::focusWidget(), product_) << "the refusal puts the focus on the product";

    choose(product_, alpha);
    period(w, QDate(2025, 3, 4), QDate(2025, 3, 12));
    // Index 2 prints two decimals, the form the expected figures are written in.
    testsupport::named<QComboBox>(w, "cbo_Decimal")->setCurrentIndex(2);
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    // The one message is the earlier refusal; a successful Show adds none.
    EXPECT_EQ(messages().messages().size(), 1) << messages().lastText().toStdString();
    QString shown = testsupport::shownPdfText(w->CRViewer);
    // In each pair the first figure is the quantity moved and the second the running balance: 15 -
    // 3 = 12, then 12 + 1 = 13.
    for (const char* part :
         {"Product Wise Stock Ledger Report", "Opening Balance 15.00", "SALES", "3.00 12.00",
          "SRETURN", "1.00 13.00", "Closing Balance 13.00",
          "Session : 2025, Product Name : Alpha, From: 04-Mar-2025 To 12-Mar-2025"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(part))) << part << "\n"
                                                               << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("PENDING")));

    // Amount wise: the title, the opening and the columns change together.
    testsupport::named<QCheckBox>(w, "Chk_WithAmount")->setChecked(true);
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    shown = testsupport::shownPdfText(w->CRViewer);
    // The same rows in values: the opening is 50 + 50 = 100, the sale takes 60 and leaves 40, the
    // return brings 20 and leaves 60.
    for (const char* part : {"Product Wise Account Ledger Report", "Opening Balance 100.00",
                             "60.00 40.00", "20.00 60.00", "Closing Balance 60.00"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(part))) << part << "\n"
                                                               << shown.toStdString();

    // A period without movement: the opening alone.
    period(w, QDate(2025, 3, 13), QDate(2025, 3, 13));
    // The last movement was on 10 March, so opening and closing are both 60. An empty period is no
    // reason to refuse here, unlike in the listings.
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().messages().size(), 1);
    shown = testsupport::shownPdfText(w->CRViewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("Opening Balance 60.00"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Closing Balance 60.00"))) << shown.toStdString();
    // The period goes back to one with movements first, otherwise the exported ledger would hold
    // only the opening.
    if (qEnvironmentVariableIsSet("MEDIVANE_LEDGER_PDF")) {
        period(w, QDate(2025, 3, 4), QDate(2025, 3, 12));
        QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
        w->CRViewer->ReportSource().exportToPdf(qEnvironmentVariable("MEDIVANE_LEDGER_PDF"));
    }
}

// At the window's first choice of 0 decimals a movement of 0.5 and an opening of 2.5 print as
// what they are, never as an empty cell or as 2: the rows add up to the balance printed.
TEST_F(ProductLedgerTest, AtNoDecimalsAFractionOfAQuantityStillPrints) {
    // Beta's balance runs 2.5, then 2 after the sale of 0.5, then 5 after the purchase of 3.
    opening(current, beta, 2.5, 4, 10);
    move(QStringLiteral("SALES"), current, kMar5, beta, 0.5, 6);
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 6), beta, 3, 4);
    auto* w = openLedger();
    choose(product_, beta);
    period(w, kMar1, QDate(2025, 3, 12));
    // Stops the test if the window no longer starts at 0 decimals, since the figures below say
    // nothing about any other setting.
    ASSERT_EQ(testsupport::named<QComboBox>(w, "cbo_Decimal")->currentText(), QStringLiteral("0"));
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    const QString shown = testsupport::shownPdfText(w->CRViewer);
    for (const char* part : {"Opening Balance 2.5", "SALES", "0.5 2", "PURCHASE", "3 5",
                             "Total 3 0.5", "Closing Balance 5"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(part))) << part << "\n"
                                                               << shown.toStdString();
}

// Compares the rows and printouts of the three styles, first with titles and codes in the same
// order, then with a renamed product that separates the two.
TEST_F(ProductReportsTest, TheProductsReportInItsThreeStyles) {
    auto* w = open(inventory_reports::ProductsReport());
    auto* style = testsupport::named<QComboBox>(w, "Cbo_Style");
    EXPECT_EQ(items(style), QStringList({"Style A", "Style B", "Style C"}));
    EXPECT_EQ(style->currentIndex(), 0);
    EXPECT_TRUE(testsupport::named<QRadioButton>(w, "Opt_Code")->isChecked());
    // The combo offers products in use only, although the report itself also lists the
    // discontinued Gone.
    EXPECT_EQ(items(product_), QStringList({"Alpha", "Beta", "Loose"}));

    // Style A: a group without categories and a category without products keep a row; the
    // product without a category is absent; the discontinued one is listed.
    const QStringList a{"GroupID", "CategoryID", "ProductCode"};
    // Sorted by group title, category title and then code, with "-" where a group has no category
    // or a category no product.
    EXPECT_EQ(rows(w, a), QStringList({QStringLiteral("%1|%2|-").arg(drugs).arg(syrups),
                                       QStringLiteral("%1|%2|101").arg(drugs).arg(tablets),
                                       QStringLiteral("%1|%2|102").arg(drugs).arg(tablets),
                                       QStringLiteral("%1|%2|103").arg(drugs).arg(tablets),
                                       QStringLiteral("%1|-|-").arg(tools)}));
    EXPECT_EQ(w->CriteriaText(), QString()); // no dates in this window
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    const QString listed = testsupport::shownPdfText(w->CRViewer);
    // The count of 5 is of printed lines, so Syrups and Tools without products are included beside
    // the three products.
    for (const char* part : {"Code Product Title", "Drugs", "Syrups", "Tablets", "101 Alpha",
                             "103 Gone", "Tools", "Categories and products listed: 5 lines"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(part))) << part << "\n"
                                                                << listed.toStdString();
    choose(product_, beta);
    EXPECT_EQ(w->CriteriaText(), QStringLiteral("Product Name : Beta"));
    // A chosen product also removes the lines that stand for empty groups and categories.
    EXPECT_EQ(rows(w, a), QStringList({QStringLiteral("%1|%2|102").arg(drugs).arg(tablets)}));
    choose(product_, 0);
    choose(group_, tools);
    EXPECT_EQ(rows(w, a).size(), 1);
    choose(group_, 0);

    // Styles B and C: every product, discontinued and without category included, by code or name.
    for (int s : {1, 2}) {
        style->setCurrentIndex(s);
        EXPECT_EQ(rows(w, {"ProductCode"}), QStringList({"101", "102", "103", "104"})) << s;
        testsupport::named<QRadioButton>(w, "Opt_Title")->setChecked(true);
        // Here both orders give the same list, because the titles run like the codes; the renaming
        // to Aloe below is what tells them apart.
        EXPECT_EQ(rows(w, {"ProductCode"}), QStringList({"101", "102", "103", "104"}))
            << "Alpha Beta Gone Loose";
        testsupport::named<QRadioButton>(w, "Opt_Code")->setChecked(true);
        QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        const QString shown = testsupport::shownPdfText(w->CRViewer);
        EXPECT_TRUE(shown.contains(QStringLiteral("Products Information Report")))
            << shown.toStdString();
        // Style B is recognised by its price column, with Alpha directly under the headings; Style
        // C by Loose, the product without a category.
        EXPECT_TRUE(
            shown.contains(s == 1 ? QStringLiteral("Code Product Title Sale Price\n101 Alpha 20.00")
                                  : QStringLiteral("104 Loose")))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Count"))) << shown.toStdString();
        // The variable's value is only the start of the file name here: style number and ending
        // are added, so the second style does not overwrite the first.
        if (qEnvironmentVariableIsSet("MEDIVANE_PRODUCTS_PDF"))
            w->CRViewer->ReportSource().exportToPdf(qEnvironmentVariable("MEDIVANE_PRODUCTS_PDF") +
                                                    QString::number(s) + ".pdf");
    }
    // A title that sorts first: Order By Name lists it first in every style, Order By Code by its
    // code.
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET ProductTitle = 'Aloe' WHERE ProductID = ?"),
        {gone});
    // Drops the "-" of Style A's lines without a product, so that one expected list serves all
    // three styles.
    const auto codes = [&] {
        QStringList listed = rows(w, {"ProductCode"});
        listed.removeAll(QStringLiteral("-"));
        return listed;
    };
    for (int s : {0, 1, 2}) {
        style->setCurrentIndex(s);
        // Loose is missing from Style A and comes last in the others by title as well as by code,
        // so it can simply be appended to either order.
        const QStringList uncategorised = s == 0 ? QStringList() : QStringList({"104"});
        testsupport::named<QRadioButton>(w, "Opt_Title")->setChecked(true);
        EXPECT_EQ(codes(), QStringList({"103", "101", "102"}) + uncategorised) << s;
        testsupport::named<QRadioButton>(w, "Opt_Code")->setChecked(true);
        EXPECT_EQ(codes(), QStringList({"101", "102", "103"}) + uncategorised) << s;
    }
    // A filter no product matches: the message, the last report kept.
    choose(group_, tools);
    // This depends on the loop having ended on Style C. Style A would still have a line for the
    // empty group Tools and would print it.
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    // The report kept is Style C from the earlier loop, the last one shown before this refusal.
    EXPECT_TRUE(testsupport::shownPdfText(w->CRViewer).contains(QStringLiteral("Loose")));
}

} // namespace
