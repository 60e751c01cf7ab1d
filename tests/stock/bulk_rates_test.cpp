// The bulk rate and opening stock editor and the product purchase order information driven
// offscreen: the proposed sale rate, the refusals and the rows Update writes, the guarded
// delete, the order list's stock and flags, and both prints.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "StockFixture.h"

#include "PdfText.h"
#include "inventory_master/ProductChanged.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"
#include "stock/frm_ProductOrderInfo.h"
#include "stock/frm_ProductRatesInfo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using Rates = frm_ProductRatesInfo;

// The text of the report the last print showed, written to a PDF (kept where `keepIn` names a
// file, to look at).
QString printedText(const report::ReportObject& rpt, const char* keepIn) {
    // The directory and the PDF in it are removed when this function returns, so both the copy and
    // the reading of the text have to happen before that. A failed export gives an empty string,
    // on which a check that some text is absent would pass; pair such checks with one for text
    // that must be there.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    if (!rpt.exportToPdf(pdf))
        return QString();
    // QFile::copy does not overwrite: a file already standing at the kept path stays as it is, so
    // remove it first to see the new print.
    if (!qEnvironmentVariableIsEmpty(keepIn))
        QFile::copy(pdf, qEnvironmentVariable(keepIn));
    return testsupport::pdfText(pdf);
}

// Gives each case two listed products and one that must stay out. Alpha and Beta are in Tools,
// Other Drug is in Drugs. Their prices are chosen so that each source of a shown figure can be
// told from the others.
class BulkRatesTest : public StockMaintenanceTest {
protected:
    void TearDown() override {
        // The viewers a print opened go with the case.
        qDeleteAll(reportViewers());
        StockMaintenanceTest::TearDown();
    }
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        drugs = group(QStringLiteral("Drugs"));
        tools = group(QStringLiteral("Tools")); // last by title: chosen when the window opens
        alpha = product(101, QStringLiteral("Alpha Tabs"), 5, 105);
        beta = product(102, QStringLiteral("Beta Syrup"), 20, 30);
        other = product(300, QStringLiteral("Other Drug"), 1, 2);
        // All products go into Tools first and Other Drug is then moved out. Rate A (SalePrice2)
        // is 99 for all of them, a value no discount used here gives from Alpha's sale price of
        // 105 until that price is changed, so 99 in the grid means the stored rate.
        conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ?, SalePrice2 = 99"),
                       {tools});
        conn().execute(
            QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ? WHERE ProductID = ?"),
            {drugs, other});
        // Alpha has 4 in the current session and 7 in the earlier one, so a figure shows which
        // session it was read from. Beta gets no balance row at all, which is the case of a
        // product without stock.
        opening(current, alpha, 4, 5, 20);
        opening(earlier, alpha, 7, 5, 35);
    }
    qint64 group(const QString& title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES (?)"), {title},
            QStringLiteral("GroupID"));
    }
    // Show Data is clicked at once, so a case starts with the grid filled for the group the window
    // chose by itself.
    Rates* open() {
        auto* w = openWindow<Rates>();
        w->cmd_ShowReport->click();
        return w;
    }
    // Column 0 holds the product id and row 0 is the header, so the search starts at 1 and a
    // result of 0 means the product is not listed. Look the row up again after a reload, since
    // rows may have moved.
    static int rowOf(ui::FlexGrid* grid, qint64 product) {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0).toLongLong() == product)
                return r;
        return 0;
    }
    // Old messages are dropped first, so that lastText afterwards can only come from this update.
    // Yes is set before the click because a question would be answered while the click is still
    // running.
    void update(Rates* w) {
        messages().clear();
        messages().answerYes();
        w->Cmd_Update->click();
    }
    // A column name can't be bound as a parameter, so it is put into the text with arg, while the
    // id is bound. Pass column names written in the test only.
    QVariant field(qint64 product, const char* column) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM gen_ProductsInfo WHERE ProductID = ?")
                                 .arg(QLatin1String(column)),
                             {product});
    }

    qint64 drugs = 0, tools = 0, alpha = 0, beta = 0, other = 0;
};

// A list shown again that finds nothing shows no count: not the count of the list before.
TEST_F(BulkRatesTest, AListThatFindsNothingShowsNoCount) {
    Rates* w = open();
    ASSERT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Total Records Found....2"));
    // Both listed products change group behind the window's back while its choice stays on Tools.
    // The same request now finds nothing, and the one row left in the grid is the header.
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ? WHERE GroupID = ?"),
                   {drugs, tools});
    w->cmd_ShowReport->click();
    EXPECT_EQ(w->Grid->rows(), 1);
    EXPECT_EQ(w->StatusBar1->currentMessage(), QString());
}

TEST_F(BulkRatesTest, TheLastGroupIsChosenAndADiscountProposesRateA) {
    Rates* w = open();
    EXPECT_EQ(w->dbc_Group->currentText(), QStringLiteral("Tools"));
    ASSERT_EQ(w->Grid->rows(), 3); // the Drugs product is not listed
    const int a = rowOf(w->Grid, alpha);
    // Serial number 1 shows that Alpha comes first. With no discount typed, rate A is the stored
    // 99, and Beta, which has no balance row, shows a stock of 0 and not an empty cell.
    EXPECT_EQ(w->Grid->textMatrix(a, Rates::ColSNo), QStringLiteral("1"));
    EXPECT_EQ(w->Grid->textMatrix(a, Rates::ColSRateA), QStringLiteral("99"));
    EXPECT_EQ(w->Grid->textMatrix(a, Rates::ColStock), QStringLiteral("4"));
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w->Grid, beta), Rates::ColStock), QStringLiteral("0"));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("Total Records Found....2"));

    // 105 less 10 per cent is 94.5, rounded away from zero by the database.
    w->txt_DiscPercent->setText(QStringLiteral("10"));
    w->cmd_ShowReport->click();
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w->Grid, alpha), Rates::ColSRateA), QStringLiteral("95"));
    // Beta's 30 less 3 is 27 with nothing to round. The discount works on SalePrice and not on the
    // stored rate A, which would have given 89.1.
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w->Grid, beta), Rates::ColSRateA), QStringLiteral("27"));
    // A discount of 0 counts as none: rate A goes back to the stored 99. Taking 0 per cent off the
    // sale price would have shown 105 instead.
    w->txt_DiscPercent->setText(QStringLiteral("0"));
    w->cmd_ShowReport->click();
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w->Grid, alpha), Rates::ColSRateA), QStringLiteral("99"));

    // Show Zero Open. lists the product without a current opening.
    w->Chk_ShowZeroBalance->setChecked(true);
    w->cmd_ShowReport->click();
    ASSERT_EQ(w->Grid->rows(), 2);
    EXPECT_EQ(w->Grid->textMatrix(1, Rates::ColID).toLongLong(), beta);
}

TEST_F(BulkRatesTest, ACodeAndEnterShowTheProductAndLettersClearTheChoice) {
    Rates* w = open();
    w->txt_ProductCode->setFocus();
    // The code is looked up while it is typed. Neither 1 nor 10 is a product's code, so Beta is
    // chosen once the last digit of 102 is in.
    testsupport::keyClicks(w->txt_ProductCode, QStringLiteral("102"));
    ASSERT_EQ(w->dbc_Product->boundId(), beta);
    EXPECT_EQ(w->Grid->rows(), 1); // a new choice empties the grid
    // Enter with a product chosen fills the grid with that product alone: the header and one row.
    testsupport::keyClick(w->txt_ProductCode, Qt::Key_Return);
    ASSERT_EQ(w->Grid->rows(), 2);
    EXPECT_EQ(w->Grid->textMatrix(1, Rates::ColID).toLongLong(), beta);
    // The box now reads 102x, which is no product's code, so the earlier choice must go and not
    // linger behind a text that no longer matches it. Enter then leads to the product combo,
    // without a message.
    testsupport::keyClicks(w->txt_ProductCode, QStringLiteral("x"));
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    testsupport::keyClick(w->txt_ProductCode, Qt::Key_Return);
    EXPECT_TRUE(w->dbc_Product->hasFocus());
    EXPECT_TRUE(messages().texts().isEmpty());
}

TEST_F(BulkRatesTest, UpdateRefusesABadGridAndWritesNothing) {
    struct Case {
        int col;
        const char* text;
        const char* message;
    };
    // Each entry spoils one cell of Beta's row. Code 300 belongs to Other Drug, which is not in
    // the grid, so comparing the grid's rows with each other would not find the clash. A title
    // made only of a blank and a line break counts as missing, and a code has to be a whole
    // number, so both 12a and an empty cell are refused.
    const Case cases[] = {
        {Rates::ColCode, "300",
         "Product Code 300 is already used by another product."}, // not listed
        {Rates::ColCode, "12a", "Product Code of line 2 must be a whole number."},
        {Rates::ColCode, "", "Product Code of line 2 must be a whole number."},
        {Rates::ColTitle, " \r\n", "Product Name of line 2 is missing."},
        {Rates::ColSRateC, "-1", "Rates of line 2 can't be negative."},
    };
    Rates* w = open();
    const int b = rowOf(w->Grid, beta);
    ASSERT_EQ(b, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Loading the list again drops the edits of the case before, so each refusal has one cause
        // only.
        w->cmd_ShowReport->click();
        // Alpha's row stands above the bad one and is valid by itself. Its purchase rate must
        // still be 5 afterwards, which shows that a refusal further down leaves the rows before it
        // unwritten as well.
        w->Grid->setTextMatrix(1, Rates::ColPRate, QStringLiteral("7")); // a valid change above it
        w->Grid->setTextMatrix(b, c.col, QLatin1String(c.text));
        update(w);
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        // The current row moves to the refused line, so the user is taken to the cell's row and
        // not only told its number.
        EXPECT_EQ(w->Grid->row(), b);
        EXPECT_DOUBLE_EQ(field(alpha, "UnitPrice").toDouble(), 5);
        EXPECT_EQ(field(beta, "ProductCode").toInt(), 102);
        EXPECT_DOUBLE_EQ(field(beta, "SalePrice").toDouble(), 30);
    }
}

// Follows one changed and one unchanged row through Update, then does a second round with a
// proposed rate. The grid is the only place the edits exist until Update is clicked, so what the
// table holds for Beta shows whether its row was written.
TEST_F(BulkRatesTest, UpdateWritesTheChangedRowsOnly) {
    Rates* w = open();
    const int a = rowOf(w->Grid, alpha);
    const int b = rowOf(w->Grid, beta);
    // Another workstation changes beta after it was read: beta is not typed over here.
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = 31 WHERE ProductID = ?"),
                   {beta});
    // The title carries a line break inside and a blank at its end. It is stored as Alpha Tablets:
    // the break is gone, one blank is left between the words and none at the end.
    w->Grid->setTextMatrix(a, Rates::ColTitle, QStringLiteral("Alpha\r\n Tablets "));
    w->Grid->setTextMatrix(a, Rates::ColPRate, QStringLiteral("2.5"));
    w->Grid->setTextMatrix(a, Rates::ColSRateC, QStringLiteral("110"));
    // The stock cell still open in the edit box when Update is clicked is written too.
    w->Grid->setCurrentCell(a - 1, Rates::ColStock);
    // The model counts rows from 0 without the header, so row a of textMatrix is row a - 1 here,
    // as in setCurrentCell above. Mixing the two counts would open the editor on the wrong
    // product.
    ASSERT_TRUE(w->txt_Grid->openAt(w->Grid->model()->index(a - 1, Rates::ColStock)));
    QLineEdit* box = w->Grid->findChild<QLineEdit*>(QStringLiteral("txt_Grid"));
    ASSERT_NE(box, nullptr);
    // The text is set in the open editor and not confirmed with a key, so at the click the 12 is
    // not yet a cell value. Update has to take it from the editor first.
    box->setText(QStringLiteral("12"));
    update(w);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Products Infomration has been successfully updated...."));
    EXPECT_EQ(field(alpha, "ProductTitle").toString(), QStringLiteral("Alpha Tablets"));
    EXPECT_DOUBLE_EQ(field(alpha, "UnitPrice").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(field(alpha, "SalePrice").toDouble(), 110);
    EXPECT_DOUBLE_EQ(field(alpha, "SalePrice2").toDouble(), 99);
    // The typed stock becomes both the opening and StockIn. The rate is the purchase rate typed in
    // the same update, so the amount is 12 times 2.5, which is 30, and not 12 times the old rate
    // of 5.
    const Row now = stored(current, alpha);
    EXPECT_DOUBLE_EQ(now.openingBal, 12);
    EXPECT_DOUBLE_EQ(now.stockIn, 12);
    EXPECT_DOUBLE_EQ(now.stockOut, 0);
    EXPECT_DOUBLE_EQ(now.stockRate, 2.5);
    EXPECT_DOUBLE_EQ(now.stockAmount, 30);
    // The stock column belongs to the current session; the earlier session keeps its 7.
    EXPECT_DOUBLE_EQ(stored(earlier, alpha).openingBal, 7);
    // The grid still holds 30 for Beta while the table holds 31. Writing every row would have put
    // the 30 back. Nor does an untouched stock of 0 create a balance row.
    EXPECT_DOUBLE_EQ(field(beta, "SalePrice").toDouble(), 31);
    EXPECT_EQ(stored(current, beta).rows, 0);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w->Grid, alpha), Rates::ColStock), QStringLiteral("12"));

    // A typed stock for a product without its row in the session gets one; a proposed rate A is
    // written as shown.
    w->txt_DiscPercent->setText(QStringLiteral("10"));
    w->cmd_ShowReport->click();
    // The list is in code order and no code was changed, so b is still Beta's row after the
    // reload.
    w->Grid->setTextMatrix(b, Rates::ColStock, QStringLiteral("2"));
    update(w);
    const Row added = stored(current, beta);
    EXPECT_EQ(added.rows, 1);
    EXPECT_DOUBLE_EQ(added.openingBal, 2);
    EXPECT_DOUBLE_EQ(added.stockIn, 2);
    EXPECT_DOUBLE_EQ(field(beta, "SalePrice2").toDouble(), 28);  // 31 less 3.1, rounded
    EXPECT_DOUBLE_EQ(field(alpha, "SalePrice2").toDouble(), 99); // 110 less 11 is 99
    // The discount box is emptied by the update, so the same percentage is not proposed a second
    // time from the new rates.
    EXPECT_TRUE(w->txt_DiscPercent->text().isEmpty());
}

// Meets the obstacles to a deletion one at a time: opening stock, a document line, a relationship
// rule and at last the question itself. Each obstacle is taken away or avoided before the next, so
// the message checked has one possible cause.
TEST_F(BulkRatesTest, DeleteIsGuardedAndRemovesEverySession) {
    Rates* w = open();
    // Calls the handler with the product's row instead of sending a mouse event. The messages are
    // cleared before each call, and the row is looked up each time because a deletion changes the
    // grid.
    const auto dblClick = [this, w](qint64 product) {
        messages().clear();
        w->DeleteGridProduct(rowOf(w->Grid, product));
    };
    // Opening stock in an earlier session only.
    conn().execute(QStringLiteral("UPDATE StockBalances SET OpeningBal = 0 WHERE SessionID = ?"),
                   {current});
    // Alpha's opening in the current session is now 0, so only the 7 in the earlier session can
    // stop the deletion. The check has to cover every session, as the deletion does.
    dblClick(alpha);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Product Have Some Opening Stock. First Delete its Opening Stock "
                             "from Stock Opening Balances Form and Then Try Again Later..... "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    // A document line.
    move(QStringLiteral("PENDING"), current, QDate(2025, 3, 1), beta, 1, 1);
    // A PENDING document writes no stock entry, so Beta still has no balance row and the document
    // line alone holds the deletion back.
    dblClick(beta);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Product is Used in Inventory System Vouchers..."));
    conn().execute(QStringLiteral("DELETE FROM data_SalesDetail"));
    // A relationship rule.
    conn().execute(QStringLiteral(
        "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, "
        "ErrorMessage) VALUES ('gen_ProductsInfo', 'ProductID', 'StockBalances', 'ProductID', "
        "'Stock rows refer to it')"));
    // At this first call Beta has no StockBalances row for the rule to find. The row added next
    // has an opening of 0, so the guard on opening stock stays quiet and the message checked comes
    // from the rule. Both products must still be there after all these calls.
    dblClick(beta);
    opening(earlier, beta, 0, 0, 0);
    dblClick(beta);
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("Stock rows refer to it")));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_ProductsInfo WHERE ProductID IN (?, ?)"),
              {alpha, beta}),
        2);

    conn().execute(QStringLiteral("DELETE FROM TableRelationships"));
    // With the rule gone only the question is left. No is tried first: the product has to survive
    // it, or the Yes below would have nothing to delete.
    messages().answerNo();
    dblClick(beta);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Product Record..."));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_ProductsInfo WHERE ProductID = ?"), {beta}),
        1);
    messages().answerYes();
    // Beta's only balance row lies in the earlier session, so finding none afterwards shows that
    // the deletion is not limited to the current session. The grid drops the row too, which rowOf
    // reports as 0.
    dblClick(beta);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_ProductsInfo WHERE ProductID = ?"), {beta}),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE ProductID = ?"), {beta}), 0);
    EXPECT_EQ(rowOf(w->Grid, beta), 0);
}

// Sets the grid against the table: one cell is changed but not saved, and the print must show the
// saved figure.
TEST_F(BulkRatesTest, TheRateListPrintsStoredRatesWithItsCriteria) {
    Rates* w = open();
    EXPECT_EQ(w->criteriaText(), QStringLiteral(" As On Date : 15-Mar-2025"));
    w->Grid->setTextMatrix(1, Rates::ColSRateC, QStringLiteral("777")); // not stored: not printed
    w->Cmd_Print->click();
    ASSERT_EQ(reportViewers().size(), 1);
    EXPECT_TRUE(reportViewers().first()->CRViewer->cmd_Print->isEnabled())
        << "the window's rights hold PRINT";
    // The text is taken from the viewer's own report object, so the checks see what the viewer was
    // given and not a second query.
    const QString text = printedText(reportViewers().first()->Temp, "MEDIVANE_RATES_PDF");
    EXPECT_TRUE(text.contains(QStringLiteral("Product Purchase Sale Rate Updation Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("As On Date : 15-Mar-2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha Tabs")));
    EXPECT_TRUE(text.contains(QStringLiteral("105.00")));
    // These two absences mean something only because the checks above found text in the same
    // print. 777 would come from the unsaved cell, Other Drug from a list that ignored the chosen
    // group.
    EXPECT_FALSE(text.contains(QStringLiteral("777")));
    EXPECT_FALSE(text.contains(QStringLiteral("Other Drug")));
}

TEST_F(BulkRatesTest, TheRateListLayoutTakesRowsWithoutRateA) {
    // Another caller's rows have no SalePrice2: the rate list still prints.
    report::ReportObject rpt =
        report::ReportLibrary::instance().open(QStringLiteral("ProductsListC"));
    rpt.Database().SetDataSource(
        conn().query(QStringLiteral("SELECT ProductCode, ProductTitle, UnitTitle, UnitPrice, "
                                    "SalePrice FROM vw_ProductsInfo ORDER BY ProductCode")));
    // Beta Syrup comes from a data row and not from a heading, so finding it shows that the detail
    // lines are printed without the field.
    EXPECT_TRUE(rpt.text().contains(QStringLiteral("Beta Syrup")));
}

TEST_F(BulkRatesTest, ALongListOpensOnItsLastRowsAndF1InTheGridBringsAProductsRowUp) {
    // The numbers are padded to two digits, so the titles run from Zeta 00 to Zeta 29 and sort the
    // same way as the codes 200 to 229.
    for (int i = 0; i < 30; ++i)
        product(200 + i, QStringLiteral("Zeta %1").arg(i, 2, 10, QLatin1Char('0')));
    // product() sets no group, so the new products would not be listed under Tools without this.
    // Other Drug is left out to keep the count at 32.
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ? WHERE ProductID <> ?"),
                   {tools, other});
    Rates* w = open(); // 32 rows, in code order
    ASSERT_EQ(w->Grid->rows(), 33);
    // Of the rows 1 to 32 the view starts at 11, which leaves the last 22 from the top row down.
    // The value depends on the window's scrolling rule and on the number of rows, so changing the
    // 30 above changes it.
    EXPECT_EQ(w->Grid->topRow(), 11);

    qint64 chosen = 0;
    // Answers the search list in place of a user. chosen is captured by reference, so setting it
    // between two key presses changes the answer: while it is 0 the list is rejected, later the
    // row with that product id is accepted. A dialog of another type makes the dynamic_cast to a
    // reference throw.
    const ui::ScopedModalHandler choose([&chosen](QDialog& d) {
        auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
        for (int r = 0; r < list.visibleRows(); ++r)
            if (chosen != 0 &&
                list.fieldValue(r, QStringLiteral("ProductID")).toLongLong() == chosen) {
                list.chooseRow(r);
                return static_cast<int>(QDialog::Accepted);
            }
        return static_cast<int>(QDialog::Rejected);
    });
    w->Grid->setFocus();
    // Nothing chosen: the last rows come into view.
    testsupport::keyClick(w->Grid, Qt::Key_F1);
    // The list was closed without a choice, and the top row is now 13, so rows 13 to 32, the last
    // 20, follow from there.
    EXPECT_EQ(w->Grid->topRow(), 13);
    chosen = beta;
    testsupport::keyClick(w->Grid, Qt::Key_F1);
    // Beta has the second code, so its row is 2. It becomes both the current row and the top one,
    // although the view stood far below it.
    EXPECT_EQ(w->Grid->row(), rowOf(w->Grid, beta));
    EXPECT_EQ(w->Grid->topRow(), rowOf(w->Grid, beta));
}

TEST_F(BulkRatesTest, LeavingTheWindowAndComingBackKeepsTheGrid) {
    Rates* w = open();
    w->Grid->setTextMatrix(1, Rates::ColSRateC, QStringLiteral("120"));
    auto* order = openWindow<frm_ProductOrderInfo>();
    order->activateWindow();
    // The events are processed after each switch, so that the work a window does on losing or
    // gaining activation is done before the next step.
    QApplication::processEvents();
    w->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(w->Grid->textMatrix(1, Rates::ColSRateC), QStringLiteral("120"));
    EXPECT_EQ(w->dbc_Group->currentText(), QStringLiteral("Tools"));
    // The value staying visible is not enough: the window must also still know that the row was
    // changed, or Update would skip it and leave 105 in the table.
    update(w);
    EXPECT_DOUBLE_EQ(field(alpha, "SalePrice").toDouble(), 120);
}

// ---- purchase order information --------------------------------------------------------------

class OrderInfoTest : public StockMaintenanceTest {
protected:
    void TearDown() override {
        // The viewers a print opened go with the case.
        qDeleteAll(reportViewers());
        StockMaintenanceTest::TearDown();
    }
    // Alpha has two purchases and a later sale in the current session, Beta a purchase in the
    // earlier session only, and the third product no stock at all. The purchases come before the
    // sale because move costs a sale from the stock already entered.
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        alpha = product(101, QStringLiteral("Alpha Tabs"));
        beta = product(102, QStringLiteral("Beta Syrup"));
        never = product(103, QStringLiteral("Never Bought"));
        opening(current, alpha, 10, 1, 10);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 2, 1), alpha, 5, 4);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 2, 2), alpha, 2, 9);
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 15), alpha, 3, 8);
        move(QStringLiteral("PURCHASE"), earlier, QDate(2024, 5, 1), beta, 1, 1);
        // Without this row Beta would have no stock in the current session and would drop out of
        // the list.
        opening(current, beta, 1, 1, 1);
    }
    frm_ProductOrderInfo* open() {
        auto* w = openWindow<frm_ProductOrderInfo>();
        w->cmd_ShowReport->click();
        return w;
    }
    // A product that is not found reads as 0, the same as a flag that is off, so use it for
    // products known to exist.
    int flag(qint64 product, const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM gen_ProductsInfo WHERE ProductID = ?")
                        .arg(QLatin1String(column)),
                    {product}, 0)
            .toInt();
    }
    qint64 alpha = 0, beta = 0, never = 0;
};

TEST_F(OrderInfoTest, ListsTheSessionsProductsWithTheirStockAndTogglesFlags) {
    frm_ProductOrderInfo* w = open();
    ASSERT_EQ(w->Grid->rows(), 3); // the product without rows is not listed
    EXPECT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColTitle), QStringLiteral("Alpha Tabs"));
    EXPECT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColStock),
              QStringLiteral("14")); // 10 + 5 + 2 - 3
    EXPECT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColDisplay), QStringLiteral("False"));
    // Enter in a control is Show Data, the window's default button.
    w->Grid->setRows(1);
    // The grid was cut down to its header just before, so three rows after Enter can only come
    // from a new load.
    w->dbc_Category->setFocus();
    testsupport::keyClick(w->dbc_Category, Qt::Key_Return);
    ASSERT_EQ(w->Grid->rows(), 3);

    // Toggled twice: the first value; a change elsewhere to an untouched row stays.
    w->ToggleFlag(1, frm_ProductOrderInfo::ColDisplay);
    w->ToggleFlag(2, frm_ProductOrderInfo::ColDiscontinue);
    w->ToggleFlag(2, frm_ProductOrderInfo::ColDiscontinue);
    // Stock is not a flag column. The call is here to show that it leaves Beta's two flags alone,
    // as the checks after Update confirm.
    w->ToggleFlag(2, frm_ProductOrderInfo::ColStock);
    EXPECT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColDisplay), QStringLiteral("True"));
    conn().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET DisplayInOrder = 1 WHERE ProductID = ?"),
        {beta});
    // Beta's row still says False for display while the table now holds 1. Its toggles cancelled
    // out, so the row counts as unchanged, and Update must not write the False it read earlier.
    w->Cmd_Update->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Products Infomration has been successfully updated...."));
    EXPECT_EQ(flag(alpha, "DisplayInOrder"), 1);
    EXPECT_EQ(flag(alpha, "Discontinue"), 0);
    EXPECT_EQ(flag(beta, "Discontinue"), 0);
    EXPECT_EQ(flag(beta, "DisplayInOrder"), 1);
}

// A flag toggled while another workstation discontinues the product: the update waits for the
// product's lock, then is refused naming it, nothing written, the row shown as stored; toggled
// again, only the toggled flag is written and the product stays discontinued.
TEST_F(OrderInfoTest, AToggleBesideADiscontinueIsRefusedAndNeverBringsTheProductBack) {
    frm_ProductOrderInfo* w = open();
    ASSERT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColTitle), QStringLiteral("Alpha Tabs"));
    w->ToggleFlag(1, frm_ProductOrderInfo::ColDisplay);
    messages().clear();
    // The first callback locks Alpha's row and discontinues the product, the second clicks Update.
    // The window read the product before that, so what it knows of Discontinue is out of date when
    // it gets its turn. An empty string means both sides ran without an error.
    const QString error = testsupport::actAfterAnotherWrites(
        conn(),
        [&](db::Connection& c) {
            db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {alpha});
            c.execute(
                QStringLiteral("UPDATE gen_ProductsInfo SET Discontinue = 1 WHERE ProductID = ?"),
                {alpha});
        },
        [&] { w->Cmd_Update->click(); });
    ASSERT_EQ(error, QString());
    // The whole list is compared, so a success message beside the refusal would fail the case. The
    // expected text is built by the function that defines the refusal, which keeps the test free
    // of its wording.
    EXPECT_EQ(messages().texts(),
              QStringList{
                  inventory_master::ProductChanged(alpha, QStringLiteral("Alpha Tabs")).message()});
    EXPECT_EQ(flag(alpha, "Discontinue"), 1);
    EXPECT_EQ(flag(alpha, "DisplayInOrder"), 0);
    // The row is read again after the refusal: it shows the other user's change, and the user's
    // own toggle is gone from it.
    EXPECT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColDiscontinue), QStringLiteral("True"));
    EXPECT_EQ(w->Grid->textMatrix(1, frm_ProductOrderInfo::ColDisplay), QStringLiteral("False"));

    // The toggle starts from the row as just reloaded, so it turns False into True again, and this
    // time nothing has changed since the read.
    w->ToggleFlag(1, frm_ProductOrderInfo::ColDisplay);
    messages().clear();
    w->Cmd_Update->click();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Products Infomration has been successfully updated...."));
    EXPECT_EQ(flag(alpha, "Discontinue"), 1);
    EXPECT_EQ(flag(alpha, "DisplayInOrder"), 1);
}

TEST_F(OrderInfoTest, TheOrderReportTakesEachFigureOnItsOwn) {
    // Every product is marked for the order, including the one without stock, which the grid
    // leaves out and the report has to print.
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET DisplayInOrder = 1"));
    // No document has a party now. The purchases must still be found, so the report may not depend
    // on a party being there.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET PartyID = NULL"));
    frm_ProductOrderInfo* w = open();
    EXPECT_EQ(w->criteriaText(), QStringLiteral(" As On Date : 15-Mar-2025"));
    w->Cmd_Print->click();
    ASSERT_EQ(reportViewers().size(), 1);
    EXPECT_TRUE(reportViewers().first()->CRViewer->cmd_Print->isEnabled())
        << "the window's rights hold PRINT";
    // Runs the window's report statement directly, because exact figures for each product are
    // easier to compare from a record set than from the text of a PDF.
    db::RecordSet copy = conn().query(w->OrderReportStatement());
    QHash<QString, QStringList> byTitle;
    for (copy.moveFirst(); !copy.eof(); copy.moveNext()) {
        QStringList figures;
        // The order of these names is the order of the expected lists below. Alpha was bought 5 at
        // 4 and then 2 at 9, so the smallest quantity and the smallest rate come from different
        // lines too. Its sale of 3 at 8 is later than both, yet 2 at 9 remains the last purchase,
        // so sales lower the stock but are not taken as purchases.
        for (const char* f :
             {"Quantity", "UnitRate", "MinQty", "MinRate", "MaxQty", "MaxRate", "AvailableStock"})
            figures << QString::number(copy.number(QLatin1String(f)));
        byTitle.insert(copy.text(QStringLiteral("ProductTitle")), figures);
    }
    ASSERT_EQ(byTitle.size(), 3); // the product without rows is printed too
    // Last purchase 2 at 9; the largest quantity (5) and the largest rate (9) from different lines.
    EXPECT_EQ(byTitle.value(QStringLiteral("Alpha Tabs")),
              (QStringList{"2", "9", "2", "4", "5", "9", "14"}));
    // Its last purchase lies in the earlier session: none.
    EXPECT_EQ(byTitle.value(QStringLiteral("Beta Syrup")),
              (QStringList{"0", "0", "0", "0", "0", "0", "1"}));
    // A product without any movement gives 0 for each figure and keeps its line in the report.
    EXPECT_EQ(byTitle.value(QStringLiteral("Never Bought")),
              (QStringList{"0", "0", "0", "0", "0", "0", "0"}));

    const QString text = printedText(reportViewers().first()->Temp, "MEDIVANE_ORDER_PDF");
    EXPECT_TRUE(text.contains(QStringLiteral("Product Purchase Order Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("As On Date : 15-Mar-2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("Never Bought")));
}

} // namespace
