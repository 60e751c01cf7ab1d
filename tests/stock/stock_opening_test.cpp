// The stock opening window driven offscreen: the seeding of an empty table, the in-place cell
// editor, the lines Update writes, the cancel, the rights and the print.
#include "Keyboard.h"
#include "StockFixture.h"

#include "PdfText.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"
#include "stock/frm_ProductRatesInfo2.h"
#include "stock/frm_StockOpening.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Grid columns by index. Column 0 holds the product's id as text, which rowOf turns back into a
// number; the title sits in column 2, which the tests address by its bare number.
enum { ColProduct = 0, ColQuantity = 3, ColRate = 4, ColAmount = 5 };

// The three products are created without opening rows. A test either lets the window meet an empty
// table or calls seedCurrent first, and that choice decides whether the window seeds the table
// itself.
class StockOpeningTest : public StockMaintenanceTest {
protected:
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        alpha = product(101, QStringLiteral("Alpha Tabs"));
        beta = product(102, QStringLiteral("Beta Syrup"));
        gamma = product(103, QStringLiteral("Gamma Drops"));
    }
    // Gives each product a stored row of zero quantity, rate and amount in the current session, so
    // the window finds rows to edit and any later value must come from the test's own steps.
    void seedCurrent() {
        for (qint64 p : {alpha, beta, gamma})
            opening(current, p, 0, 0, 0);
    }
    // The window is activated and pending events are run before it is returned, because the tests
    // type into focused boxes and check which widget holds the focus.
    frm_StockOpening* open() {
        auto* w = openWindow<frm_StockOpening>();
        w->activateWindow();
        QApplication::processEvents();
        return w;
    }
    // The answer is set before the click, since the question is asked while click() is still
    // running. A failed ASSERT in here leaves this helper but not the calling test, which then
    // goes on.
    void startEdit(frm_StockOpening* w) {
        messages().answerYes();
        w->cmd_Edit->click();
        ASSERT_EQ(w->FormMode(), frm_StockOpening::ModeEdit);
    }
    static int rowOf(frm_StockOpening* w, qint64 product) {
        for (int r = 1; r < w->Grid->rows(); ++r)
            if (w->Grid->textMatrix(r, ColProduct).toLongLong() == product)
                return r;
        ADD_FAILURE() << "no line for product " << product;
        return 1;
    }
    // The editor's box while it is open (a closed one may linger until it is deleted).
    static QLineEdit* box(frm_StockOpening* w) {
        for (QLineEdit* b : w->Grid->findChildren<QLineEdit*>(QStringLiteral("txt_Grid")))
            if (b->isVisible())
                return b;
        // Null means no editor is open, which is a valid outcome: one test expects it after Enter
        // on the last rate.
        return nullptr;
    }
    // Opens the editor with a click on the cell and types over its text.
    static QLineEdit* typeInto(frm_StockOpening* w, qint64 product, int col, const QString& text) {
        const int r = rowOf(w, product);
        w->Grid->setCurrentCell(r - 1, col);
        // visualRect answers in viewport coordinates and depends on the scroll position, so it is
        // taken after the cell is made current, and the click goes to the viewport rather than to
        // the grid.
        const QRect cell = w->Grid->visualRect(w->Grid->model()->index(r - 1, col));
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        QLineEdit* b = box(w);
        if (!b) {
            ADD_FAILURE() << "the cell editor did not open";
            return nullptr;
        }
        // With the old text selected, the first key replaces it. An empty text would send no key
        // at all, so Backspace deletes the selection instead. The editor is left open and nothing
        // is stored yet.
        b->selectAll();
        if (text.isEmpty())
            testsupport::keyClick(b, Qt::Key_Backspace);
        else
            testsupport::keyClicks(b, text);
        return b;
    }
    // Enter stores the cell and can open the editor on the next one: after a Quantity, box(w) is
    // the Rate's editor. If no editor opened, typeInto has already recorded the failure and Return
    // is skipped.
    static void enterInto(frm_StockOpening* w, qint64 product, int col, const QString& text) {
        if (QLineEdit* b = typeInto(w, product, col, text))
            testsupport::keyClick(b, Qt::Key_Return);
        QApplication::processEvents();
    }

    qint64 alpha = 0;
    qint64 beta = 0;
    qint64 gamma = 0;
};

TEST_F(StockOpeningTest, AnEmptyTableIsSeededForTheCurrentSessionOnly) {
    frm_StockOpening* w = open();
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE SessionID = ?"), {current}),
        3);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE SessionID <> ?"), {current}),
        0);
    // rows() includes the heading, so three products give 4 - 1 = 3 lines.
    EXPECT_EQ(w->Grid->rows() - 1, 3);
    EXPECT_EQ(w->dbc_Session->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Stock Opening Balances"));
    EXPECT_TRUE(w->cmd_Edit->isEnabled());
    EXPECT_FALSE(w->cmd_New->isVisible());
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
}

// A session of more than a thousand openings, whose count follows the move, has openings: they
// are edited.
TEST_F(StockOpeningTest, ASessionOfManyOpeningsIsEdited) {
    // The recursion counts i from 1 to 1100, giving codes 1001 to 2100, clear of the fixture's 101
    // to 103. With those three the window has 1103 products to seed.
    conn().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
        "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, SalePrice, "
        "Discontinue) SELECT 1000 + i, 'Bulk ' || i, 0, 0, 0 FROM n"));
    frm_StockOpening* w = open();
    // Guards the test itself: with a thousand lines or fewer, the button checks below would not
    // exercise a long list.
    ASSERT_GT(w->Grid->rows() - 1, 1000);
    EXPECT_TRUE(w->cmd_Edit->isEnabled());
    EXPECT_FALSE(w->cmd_New->isVisible());
}

// Seeding depends on the whole table being empty, not on the current session lacking rows. One row
// of the earlier session is enough to prevent it, leaving the grid with its heading alone and
// nothing to edit.
TEST_F(StockOpeningTest, RowsOfOtherSessionsAloneAreNotSeeded) {
    opening(earlier, alpha, 5, 1, 5);
    frm_StockOpening* w = open();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockBalances")), 1);
    EXPECT_EQ(w->Grid->rows(), 1);
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
}

TEST_F(StockOpeningTest, EnterStoresACellAndAClickElsewhereDropsIt) {
    seedCurrent();
    frm_StockOpening* w = open();
    startEdit(w);
    enterInto(w, alpha, ColQuantity, QStringLiteral("12"));
    // Enter moved on to the Rate of the same line.
    ASSERT_NE(box(w), nullptr);
    EXPECT_EQ(w->Grid->col(), ColRate);
    testsupport::keyClicks(box(w), QStringLiteral("2.5"));
    testsupport::keyClick(box(w), Qt::Key_Return);
    const int r = rowOf(w, alpha);
    EXPECT_EQ(w->Grid->textMatrix(r, ColQuantity), QStringLiteral("12"));
    EXPECT_EQ(w->Grid->textMatrix(r, ColAmount), QStringLiteral("30"));
    EXPECT_EQ(w->txt_NetStockIn->text(), QStringLiteral("12"));
    // Despite its name this box shows the total of the amounts: 12 x 2.5 = 30, the other two lines
    // being 0. The box checked before it totals the quantities.
    EXPECT_EQ(w->txt_NetStockOut->text(), QStringLiteral("30"));

    // Typed, then a click on another cell: nothing stored.
    typeInto(w, beta, ColQuantity, QStringLiteral("99"));
    const QRect other = w->Grid->visualRect(w->Grid->model()->index(rowOf(w, gamma) - 1, 2));
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, other.center());
    w->Grid->setFocus();
    QApplication::processEvents();
    // A stored 99 would show here and raise the quantity total from 12 to 111.
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, beta), ColQuantity), QStringLiteral("0"));
    EXPECT_EQ(w->txt_NetStockIn->text(), QStringLiteral("12"));
    // "-" is refused: no negative quantity can be typed.
    typeInto(w, beta, ColQuantity, QStringLiteral("-4"));
    // The minus key is dropped and the digit after it still accepted, so "-4" becomes 4 rather
    // than being refused whole.
    EXPECT_EQ(box(w)->text(), QStringLiteral("4"));
}

TEST_F(StockOpeningTest, UpdateStoresTheCellStillOpenAndWritesOnlyEditedLines) {
    seedCurrent();
    // A carried-over shortage and a product adjusted elsewhere: never edited here, kept.
    conn().execute(
        QStringLiteral(
            "UPDATE StockBalances SET OpeningBal = -3, StockIn = 0, StockOut = -3, StockRate = 2, "
            "StockAmount = -6 WHERE SessionID = ? AND ProductID = ?"),
        {current, gamma});
    frm_StockOpening* w = open();
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, gamma), ColQuantity), QStringLiteral("-3"));
    startEdit(w);
    enterInto(w, alpha, ColQuantity, QStringLiteral("10"));
    // No Enter follows, so the 4 exists only in the open editor when the save begins.
    testsupport::keyClicks(box(w), QStringLiteral("4"));
    // Update pressed with the Rate still open.
    w->cmd_New->setFocus();
    QApplication::processEvents();
    w->cmd_New->click();
    // While editing, cmd_New is the button that saves; a return to browse mode shows the save was
    // completed.
    EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeBrowse);

    const Row a = stored(current, alpha);
    EXPECT_DOUBLE_EQ(a.openingBal, 10);
    EXPECT_DOUBLE_EQ(a.stockIn, 10);
    EXPECT_DOUBLE_EQ(a.stockOut, 0);
    EXPECT_DOUBLE_EQ(a.stockRate, 4);
    // 10 x 4 = 40 needs the rate from the open editor; had it been dropped, the rate and the
    // amount would have stayed 0.
    EXPECT_DOUBLE_EQ(a.stockAmount, 40);
    const Row g = stored(current, gamma);
    EXPECT_DOUBLE_EQ(g.openingBal, -3);
    // This row keeps its -3 in StockOut with 0 in StockIn, while a line written by the grid, like
    // alpha's above, has its quantity in StockIn and 0 in StockOut.
    EXPECT_DOUBLE_EQ(g.stockOut, -3);
    EXPECT_DOUBLE_EQ(g.stockAmount, -6);
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, alpha), ColAmount), QStringLiteral("40"));
}

TEST_F(StockOpeningTest, EnterOnTheLastRateGoesToUpdateAndEscAsksToCancel) {
    seedCurrent();
    frm_StockOpening* w = open();
    startEdit(w);
    const qint64 last = w->Grid->textMatrix(w->Grid->rows() - 1, ColProduct).toLongLong();
    enterInto(w, last, ColRate, QStringLiteral("3"));
    EXPECT_EQ(box(w), nullptr);
    EXPECT_TRUE(w->cmd_New->hasFocus());

    // Esc in the editor: the cancel question; No keeps the edit and the cell as it was.
    typeInto(w, alpha, ColQuantity, QStringLiteral("8"));
    messages().answerNo();
    testsupport::keyClick(box(w), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Voucher Cancellation"));
    EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeEdit);
    // The edit goes on, but the 8 is gone: it was never entered, so the cell still shows its 0.
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, alpha), ColQuantity), QStringLiteral("0"));
    // Yes drops every change of the edit.
    messages().answerYes();
    w->cmd_Close->click();
    EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeBrowse);
    // This 3 had been entered into the grid, unlike the 8, but not saved. Cancelling puts the
    // stored 0 back on screen, and the table was never written.
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, last), ColRate), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stored(current, last).stockRate, 0);
}

TEST_F(StockOpeningTest, AnAdjustmentOfTheRateEditorSurvivesAGridSave) {
    seedCurrent();
    conn().execute(
        QStringLiteral("UPDATE StockBalances SET OpeningBal = 10, StockIn = 10, StockRate = 1, "
                       "StockAmount = 10 WHERE SessionID = ? AND ProductID = ?"),
        {current, beta});
    auto* rates = openWindow<frm_ProductRatesInfo2>();
    rates->dbc_Product->setFocus();
    rates->dbc_Product->setBoundText(QString::number(beta));
    EXPECT_EQ(rates->txt_ProductCode->text(), QStringLiteral("102"));
    rates->txt_Stock->setFocus();
    testsupport::keyClicks(rates->txt_Stock, QStringLiteral("-3"));
    // The stock of 10 with the adjustment of -3 gives 7, shown before anything is written.
    EXPECT_EQ(rates->lbl_NewStock->text(), QStringLiteral("7"));
    messages().answerYes();
    rates->Cmd_Update->click();
    EXPECT_DOUBLE_EQ(stored(current, beta).openingBal, 7);
    EXPECT_DOUBLE_EQ(stored(current, beta).stockIn, 7);

    frm_StockOpening* w = open();
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, beta), ColQuantity), QStringLiteral("7"));
    startEdit(w);
    enterInto(w, alpha, ColQuantity, QStringLiteral("2"));
    w->cmd_New->click();
    // A 10 here would mean that the grid's save had undone the adjustment.
    EXPECT_DOUBLE_EQ(stored(current, beta).openingBal, 7);
    EXPECT_DOUBLE_EQ(stored(current, alpha).openingBal, 2);
}

TEST_F(StockOpeningTest, WithoutTheEditRightTheGridOnlyShows) {
    seedCurrent();
    // The seeded rows matter: without lines Edit is disabled anyway, so only with them does the
    // disabled button show the missing right.
    testsupport::grantRights(conn(), {QStringLiteral("mnuInvStockOpening")},
                             QStringLiteral("PRINT"));
    frm_StockOpening* w = open();
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
    EXPECT_TRUE(w->cmd_Print->isEnabled());
}

TEST_F(StockOpeningTest, PrintListsOnlyPositiveOpeningsAndRefusesAnAllZeroSession) {
    seedCurrent();
    frm_StockOpening* w = open();
    w->cmd_Print->click();
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(reportViewers().isEmpty());

    // The row is changed behind the open window, which is not told to reload, so the next print
    // has to find the 12 in the table.
    conn().execute(
        QStringLiteral(
            "UPDATE StockBalances SET OpeningBal = 12, StockAmount = 30 WHERE ProductID = ?"),
        {alpha});
    // A negative opening tests that the report takes quantities above zero, not merely those
    // different from zero.
    conn().execute(
        QStringLiteral(
            "UPDATE StockBalances SET OpeningBal = -2, StockAmount = -4 WHERE ProductID = ?"),
        {beta});
    w->cmd_Print->click();
    ASSERT_EQ(reportViewers().size(), 1);
    EXPECT_TRUE(reportViewers().first()->CRViewer->cmd_Print->isEnabled())
        << "the window's rights hold PRINT";
    const report::ReportObject& rpt = reportViewers().first()->Temp;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("opening.pdf"));
    ASSERT_TRUE(rpt.exportToPdf(pdf));
    // When the variable is set, the report is also copied there, since the temporary directory is
    // deleted at the end of the test. QFile::copy does not overwrite an existing file.
    if (!qEnvironmentVariableIsEmpty("MEDIVANE_STOCK_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("MEDIVANE_STOCK_PDF"));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Stock Opening Balances Report")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Stock Opening of Session : 2025, Dated: 01-Jan-2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alpha Tabs")));
    EXPECT_TRUE(text.contains(QStringLiteral("30.00")));
    // The opening form of the shared stock layout: the opening and its value, no period columns.
    EXPECT_TRUE(text.contains(QStringLiteral("Opening Qty")) &&
                text.contains(QStringLiteral("Stock Amount")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Closing Qty"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Products listed"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Beta Syrup")));
    EXPECT_FALSE(text.contains(QStringLiteral("Gamma Drops")));
}

TEST_F(StockOpeningTest, ALongListOpensOnItsLastLinesAndF1BringsAProductsLineUp) {
    // The number is padded to two digits, "Zeta 00" to "Zeta 29", so that title order matches code
    // order.
    for (int i = 0; i < 30; ++i)
        product(200 + i, QStringLiteral("Zeta %1").arg(i, 2, 10, QLatin1Char('0')));
    frm_StockOpening* w = open(); // seeded: 33 lines, in code order
    ASSERT_EQ(w->Grid->rows(), 34);
    EXPECT_EQ(w->Grid->topRow(), 14);
    startEdit(w);
    // A typed value the reorder drops: the grid is read again.
    enterInto(w, alpha, ColQuantity, QStringLiteral("5"));
    w->Chk_OrderBy->setChecked(true);
    EXPECT_EQ(w->Grid->textMatrix(1, 2), QStringLiteral("Alpha Tabs"));
    EXPECT_EQ(w->Grid->textMatrix(rowOf(w, alpha), ColQuantity), QStringLiteral("0"));

    // Answers the search list in place of a user and must be in place before F1 is pressed. A
    // dialog of another kind makes the cast throw; a list without gamma is rejected, and the row
    // checks below then fail.
    const ui::ScopedModalHandler choose([this](QDialog& d) {
        auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
        for (int r = 0; r < list.visibleRows(); ++r)
            if (list.fieldValue(r, QStringLiteral("ProductID")).toLongLong() == gamma) {
                list.chooseRow(r);
                return static_cast<int>(QDialog::Accepted);
            }
        return static_cast<int>(QDialog::Rejected);
    });
    w->Grid->setFocus();
    testsupport::keyClick(w->Grid, Qt::Key_F1);
    EXPECT_EQ(w->Grid->row(), rowOf(w, gamma));
    EXPECT_EQ(w->Grid->topRow(), rowOf(w, gamma));
}

TEST_F(StockOpeningTest, LeavingBothWindowsWhileEnteringAndComingBackChangesNothing) {
    seedCurrent();
    frm_StockOpening* grid = open();
    startEdit(grid);
    enterInto(grid, alpha, ColQuantity, QStringLiteral("6"));
    auto* rates = openWindow<frm_ProductRatesInfo2>();
    rates->txt_ProductCode->setFocus();
    testsupport::keyClicks(rates->txt_ProductCode, QStringLiteral("102"));
    rates->txt_Stock->setFocus();
    testsupport::keyClicks(rates->txt_Stock, QStringLiteral("4"));

    // The grid comes first because the rates window is the active one at this point, so both steps
    // really change the active window.
    for (QWidget* back : {static_cast<QWidget*>(grid), static_cast<QWidget*>(rates)}) {
        back->activateWindow();
        QApplication::processEvents();
    }
    EXPECT_EQ(grid->FormMode(), frm_StockOpening::ModeEdit);
    // The 6 is unsaved and the table still holds 0, so a reload on activation would show here.
    EXPECT_EQ(grid->Grid->textMatrix(rowOf(grid, alpha), ColQuantity), QStringLiteral("6"));
    EXPECT_EQ(grid->txt_NetStockIn->text(), QStringLiteral("6"));
    EXPECT_EQ(rates->dbc_Product->boundId(), beta);
    EXPECT_EQ(rates->txt_Stock->text(), QStringLiteral("4"));
    EXPECT_EQ(rates->lbl_NewStock->text(), QStringLiteral("4"));
}

} // namespace
