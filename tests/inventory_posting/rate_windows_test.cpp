// The rate windows and the stock opening beside what another workstation writes meanwhile: the
// product window's sale rate, a purchase that sets new prices, an amount changed by a
// ten-thousandth, an opening raised, another grid's update. A product changed since the window
// showed it refuses the update, naming it, with nothing of the update written and the product
// shown as it is stored; what was not typed over is never written; an opening lowered below what
// the documents have taken out is refused. Both engines.
#include "OtherWorkstation.h"
#include "PostingFixture.h"

#include "inventory_master/mod_Inv.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "stock/OpeningStock.h"
#include "stock/frm_ProductRatesInfo.h"
#include "stock/frm_ProductRatesInfo2.h"
#include "stock/frm_StockOpening.h"

#include <QPointer>

namespace {

using Grid = frm_ProductRatesInfo;

QString changedText(const QString& title) {
    return QStringLiteral("The Product [ %1 ] Was Changed On Another Workstation Since It Was "
                          "Shown, So Your Change Was Not Saved. It Is Shown Now As It Is Stored: "
                          "Please Enter Your Change Once More.")
        .arg(title);
}

QString shortText(const QString& title) {
    return QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ]\nIts Opening "
                          "Stock Can't Be Lowered Below What Its Documents Have Taken Out.")
        .arg(title);
}

const QString kGridSaved = QStringLiteral("Products Infomration has been successfully updated....");

// The stock opening window's columns.
enum { OpeningProduct = 0, OpeningQuantity = 3, OpeningRate = 4 };

class RateWindows : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        ui::setMainWindow(&mainWindow);
        // One group, which the grid chooses when it opens.
        const qint64 group = conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('Dressings')"), {},
            QStringLiteral("GroupID"));
        conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ?"), {group});
        baseline();
    }
    void TearDown() override {
        testsupport::deleteWindows(opened);
        ui::setMainWindow(nullptr);
        PostingTest::TearDown();
    }
    // Both products at their rates (purchase 5, sale C 8, sale A 7), openings of 10 and 20 at 5.
    void baseline() {
        conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 5, SalePrice = 8, "
                                      "SalePrice2 = 7, Discontinue = 0"));
        conn().execute(QStringLiteral("DELETE FROM StockBalances"));
        stock::WriteOpeningStock(conn(), session, productA, {10, 5});
        stock::WriteOpeningStock(conn(), session, productB, {20, 5});
    }
    template <typename Window> Window* open() {
        auto* w = testsupport::openShown<Window>();
        opened << w;
        return w;
    }
    Grid* grid() {
        Grid* w = open<Grid>();
        w->cmd_ShowReport->click();
        EXPECT_EQ(w->Grid->rows(), 3);
        return w;
    }
    static int rowOf(ui::FlexGrid* g, int column, qint64 product) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, column).toLongLong() == product)
                return r;
        ADD_FAILURE() << "no row of product " << product;
        return 1;
    }
    // A cell of the grid's row of the product typed over.
    static void typeCell(Grid* w, qint64 product, int column, const QString& text) {
        w->Grid->setTextMatrix(rowOf(w->Grid, Grid::ColID, product), column, text);
    }
    static QString cell(Grid* w, qint64 product, int column) {
        return w->Grid->textMatrix(rowOf(w->Grid, Grid::ColID, product), column);
    }
    QString updateGrid(Grid* w) {
        messages().clear();
        messages().answerYes();
        w->Cmd_Update->click();
        return messages().lastText();
    }
    // The single rate window with the product chosen by its code.
    frm_ProductRatesInfo2* single(int code) {
        auto* w = open<frm_ProductRatesInfo2>();
        type(w->txt_ProductCode, QString::number(code));
        EXPECT_TRUE(w->dbc_Product->hasChoice());
        return w;
    }
    QString updateSingle(frm_ProductRatesInfo2* w) {
        messages().clear();
        messages().answerYes();
        w->Cmd_Update->click();
        return messages().lastText();
    }
    // The stock opening window in its edit.
    frm_StockOpening* opening() {
        auto* w = open<frm_StockOpening>();
        messages().answerYes();
        w->cmd_Edit->click();
        EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeEdit);
        return w;
    }
    QString updateOpening(frm_StockOpening* w) {
        messages().clear();
        w->cmd_New->click();
        return messages().lastText();
    }

    // Another workstation's write, in a save of its own, done before this one goes on.
    void elsewhere(const std::function<void(db::Connection&)>& write) {
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            db::Transaction t(c, db::Transaction::Save);
            write(c);
            t.commit();
        });
        ASSERT_EQ(other.join(), QString());
    }
    // A purchase of 4 of product A at 6, its sale price from now on 9, saved through the store.
    void purchase(db::Connection& c) {
        inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 24);
        d.lines.first().salePrice = 9;
        Cls_Purchase posting;
        if (inventory_posting::SaveNewDocument(c, d, &posting) == 0)
            throw std::runtime_error("the purchase was refused");
    }
    // Product A's sale rate C, as the product window saves it.
    void saleRate(db::Connection& c) {
        c.execute(
            QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice = 77.7 WHERE ProductID = ?"),
            {productA});
    }
    // Sales of product A saved through the store, each of `quantity`, held to the stock.
    void sell(db::Connection& c, int sales, double quantity) {
        for (int i = 0; i < sales; ++i) {
            inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 0);
            d.lines = {{.productId = productA,
                        .quantity = quantity,
                        .unitRate = 8,
                        .title = QStringLiteral("Paracetamol"),
                        .stockHeld = true}};
            d.totalAmount = d.grossAmount = quantity * 8;
            Cls_Sales posting;
            if (inventory_posting::SaveNewDocument(c, d, &posting) == 0)
                throw std::runtime_error("the sale was refused");
        }
    }

    double price(qint64 product, const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM gen_ProductsInfo WHERE ProductID = ?")
                        .arg(QLatin1String(column)),
                    {product})
            .toDouble();
    }
    double openingOf(qint64 product, const char* column = "OpeningBal") {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM StockBalances WHERE SessionID = ? AND "
                                   "ProductID = ?")
                        .arg(QLatin1String(column)),
                    {session, product})
            .toDouble();
    }
    double stockOf(qint64 product) {
        return inventory_master::GetSessionStockQtys(conn(), session, {product}).value(product);
    }

    QWidget mainWindow;
    QList<QPointer<QWidget>> opened;
};

// What another workstation changes of product A.
struct Change {
    const char* name;
    std::function<void(db::Connection&)> write;
};

TEST_F(RateWindows, TheGridRefusesAProductChangedMeanwhileAndWritesNothingOfItsUpdate) {
    const Change changes[] = {
        {"the product window's sale rate", [this](db::Connection& c) { saleRate(c); }},
        {"a purchase that sets new prices", [this](db::Connection& c) { purchase(c); }},
        {"the purchase rate by a ten-thousandth",
         [this](db::Connection& c) {
             c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 5.0001 WHERE "
                                      "ProductID = ?"),
                       {productA});
         }},
        {"the opening raised",
         [this](db::Connection& c) {
             stock::WriteOpeningStock(c, session, productA, {50, 5});
         }},
        // Last: the baseline leaves the codes as they are.
        {"the product code", [this](db::Connection& c) {
             c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET ProductCode = 11 WHERE "
                                      "ProductID = ?"),
                       {productA});
         }}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        baseline();
        Grid* w = grid();
        typeCell(w, productA, Grid::ColPRate, QStringLiteral("6.5"));
        typeCell(w, productB, Grid::ColSRateC, QStringLiteral("9"));
        elsewhere(change.write);
        const double salePrice = price(productA, "SalePrice");
        const double unitPrice = price(productA, "UnitPrice");
        const double openingA = openingOf(productA);
        EXPECT_EQ(updateGrid(w), changedText(QStringLiteral("Paracetamol")));
        // Nothing of the update: neither the changed product nor the other row typed over.
        EXPECT_DOUBLE_EQ(price(productA, "UnitPrice"), unitPrice);
        EXPECT_DOUBLE_EQ(price(productA, "SalePrice"), salePrice);
        EXPECT_DOUBLE_EQ(openingOf(productA), openingA);
        EXPECT_DOUBLE_EQ(price(productB, "SalePrice"), 8);
        // The changed product's row as it is stored; the other row as typed, saved next time.
        EXPECT_EQ(cell(w, productA, Grid::ColPRate), ui::plainNumber(unitPrice));
        EXPECT_EQ(cell(w, productA, Grid::ColSRateC), ui::plainNumber(salePrice));
        EXPECT_EQ(cell(w, productA, Grid::ColStock), ui::plainNumber(openingA));
        EXPECT_EQ(cell(w, productB, Grid::ColSRateC), QStringLiteral("9"));
        EXPECT_EQ(updateGrid(w), kGridSaved);
        EXPECT_DOUBLE_EQ(price(productB, "SalePrice"), 9);
        EXPECT_DOUBLE_EQ(price(productA, "UnitPrice"), unitPrice);
        EXPECT_DOUBLE_EQ(price(productA, "SalePrice"), salePrice);
    }
}

// A second grid's update, then this one's: refused for the product the other wrote, and its
// other product saved after.
TEST_F(RateWindows, TheSecondOfTwoGridsIsRefusedForTheProductTheFirstWrote) {
    Grid* first = grid();
    Grid* second = grid();
    typeCell(first, productA, Grid::ColSRateC, QStringLiteral("12"));
    typeCell(second, productA, Grid::ColPRate, QStringLiteral("6"));
    typeCell(second, productB, Grid::ColPRate, QStringLiteral("7"));
    EXPECT_EQ(updateGrid(first), kGridSaved);
    EXPECT_EQ(updateGrid(second), changedText(QStringLiteral("Paracetamol")));
    EXPECT_DOUBLE_EQ(price(productB, "UnitPrice"), 5);
    EXPECT_EQ(cell(second, productA, Grid::ColSRateC), QStringLiteral("12"));
    EXPECT_EQ(updateGrid(second), kGridSaved);
    EXPECT_DOUBLE_EQ(price(productA, "SalePrice"), 12);
    EXPECT_DOUBLE_EQ(price(productA, "UnitPrice"), 5);
    EXPECT_DOUBLE_EQ(price(productB, "UnitPrice"), 7);
}

// The single rate window compares the code and the two rates it showed; the opening it adjusts is
// read under the product's lock, so an opening raised meanwhile takes the adjustment on top.
TEST_F(RateWindows, TheSingleRateWindowRefusesAProductChangedMeanwhile) {
    const Change changes[] = {
        {"the product window's sale rate", [this](db::Connection& c) { saleRate(c); }},
        {"a purchase that sets new prices", [this](db::Connection& c) { purchase(c); }},
        {"the purchase rate by a ten-thousandth", [this](db::Connection& c) {
             c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = 5.0001 WHERE "
                                      "ProductID = ?"),
                       {productA});
         }}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        baseline();
        frm_ProductRatesInfo2* w = single(1);
        type(w->txt_SPrice, QStringLiteral("8.5"));
        type(w->txt_Stock, QStringLiteral("2"));
        elsewhere(change.write);
        const double salePrice = price(productA, "SalePrice");
        const double unitPrice = price(productA, "UnitPrice");
        EXPECT_EQ(updateSingle(w), changedText(QStringLiteral("Paracetamol")));
        EXPECT_DOUBLE_EQ(price(productA, "SalePrice"), salePrice);
        EXPECT_DOUBLE_EQ(openingOf(productA), 10);
        // The product as stored, the adjustment kept for the next try.
        EXPECT_EQ(w->txt_SPrice->text(), ui::plainNumber(salePrice));
        EXPECT_EQ(w->txt_UnitPrice->text(), ui::plainNumber(unitPrice));
        EXPECT_EQ(w->txt_Stock->text(), QStringLiteral("2"));
        EXPECT_EQ(updateSingle(w),
                  QStringLiteral(
                      "Are you sure you want to update selected Products Rates information..."));
        EXPECT_DOUBLE_EQ(openingOf(productA), 12);
        EXPECT_DOUBLE_EQ(price(productA, "SalePrice"), salePrice);
        EXPECT_DOUBLE_EQ(price(productA, "UnitPrice"), unitPrice);
    }

    // Only what was typed over is written; an opening raised meanwhile takes the adjustment on
    // top of it.
    baseline();
    frm_ProductRatesInfo2* w = single(1);
    type(w->txt_Stock, QStringLiteral("-3"));
    elsewhere([&](db::Connection& c) {
        stock::WriteOpeningStock(c, session, productA, {50, 4});
        c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET SalePrice2 = 7.5 WHERE "
                                 "ProductID = ?"),
                  {productA});
    });
    updateSingle(w);
    EXPECT_DOUBLE_EQ(openingOf(productA), 47);
    EXPECT_DOUBLE_EQ(price(productA, "SalePrice2"), 7.5);
    EXPECT_DOUBLE_EQ(price(productA, "SalePrice"), 8);
}

TEST_F(RateWindows, TheStockOpeningRefusesALineChangedMeanwhile) {
    const Change changes[] = {{"the opening adjusted",
                               [this](db::Connection& c) {
                                   stock::WriteOpeningStock(c, session, productA, {13, 5});
                               }},
                              {"the rate by a ten-thousandth", [this](db::Connection& c) {
                                   stock::WriteOpeningStock(c, session, productA, {10, 5.0001});
                               }}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        baseline();
        frm_StockOpening* w = opening();
        const int a = rowOf(w->Grid, OpeningProduct, productA);
        const int b = rowOf(w->Grid, OpeningProduct, productB);
        w->Grid->setTextMatrix(a, OpeningRate, QStringLiteral("6"));
        w->Grid->setTextMatrix(b, OpeningQuantity, QStringLiteral("25"));
        elsewhere(change.write);
        const double openingA = openingOf(productA);
        const double rateA = openingOf(productA, "StockRate");
        EXPECT_EQ(updateOpening(w), changedText(QStringLiteral("Paracetamol")));
        EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeEdit);
        EXPECT_DOUBLE_EQ(openingOf(productA), openingA);
        EXPECT_DOUBLE_EQ(openingOf(productA, "StockRate"), rateA);
        EXPECT_DOUBLE_EQ(openingOf(productB), 20);
        EXPECT_EQ(w->Grid->textMatrix(a, OpeningQuantity), ui::plainNumber(openingA));
        EXPECT_EQ(w->Grid->textMatrix(a, OpeningRate), ui::plainNumber(rateA));
        EXPECT_EQ(w->Grid->textMatrix(b, OpeningQuantity), QStringLiteral("25"));
        updateOpening(w);
        EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeBrowse);
        EXPECT_DOUBLE_EQ(openingOf(productB), 25);
        EXPECT_DOUBLE_EQ(openingOf(productA), openingA);
        testsupport::deleteWindows(opened);
    }
}

// A line deleted at another workstation meanwhile (its product's opening row gone) refuses the
// update as gone, naming the product, and nothing of the update is written.
TEST_F(RateWindows, TheStockOpeningRefusesALineDeletedMeanwhileAsGone) {
    frm_StockOpening* w = opening();
    w->Grid->setTextMatrix(rowOf(w->Grid, OpeningProduct, productA), OpeningRate,
                           QStringLiteral("6"));
    w->Grid->setTextMatrix(rowOf(w->Grid, OpeningProduct, productB), OpeningQuantity,
                           QStringLiteral("25"));
    elsewhere([this](db::Connection& c) {
        c.execute(QStringLiteral("DELETE FROM StockBalances WHERE SessionID = ? AND ProductID = ?"),
                  {session, productA});
    });
    EXPECT_EQ(updateOpening(w),
              QStringLiteral("The Product [ Paracetamol ] No Longer Exists: It Was Deleted From "
                             "Another Workstation, So Your Change Was Not Saved."));
    EXPECT_EQ(w->FormMode(), frm_StockOpening::ModeEdit);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE SessionID = ? AND "
                                   "ProductID = ?"),
                    {session, productA}),
              0);
    EXPECT_DOUBLE_EQ(openingOf(productB), 20);
}

// The opening raised from 10 to 50 at another workstation and 48 units sold against it: the
// grid's update of the purchase rate alone never puts the opening back, and no window lowers an
// opening below what the sales took out.
TEST_F(RateWindows, AnOpeningRaisedElsewhereWithSalesBetweenIsNeverPutBack) {
    Grid* w = grid();
    typeCell(w, productA, Grid::ColPRate, QStringLiteral("6"));
    elsewhere([&](db::Connection& c) {
        stock::WriteOpeningStock(c, session, productA, {50, 5});
        sell(c, 12, 4);
    });
    ASSERT_DOUBLE_EQ(stockOf(productA), 2);
    EXPECT_EQ(updateGrid(w), changedText(QStringLiteral("Paracetamol")));
    EXPECT_DOUBLE_EQ(openingOf(productA), 50);
    EXPECT_DOUBLE_EQ(price(productA, "UnitPrice"), 5);
    // Typed again over the row as stored: the rate alone is written, the opening and its rate
    // stay.
    typeCell(w, productA, Grid::ColPRate, QStringLiteral("6"));
    EXPECT_EQ(updateGrid(w), kGridSaved);
    EXPECT_DOUBLE_EQ(price(productA, "UnitPrice"), 6);
    EXPECT_DOUBLE_EQ(openingOf(productA), 50);
    EXPECT_DOUBLE_EQ(openingOf(productA, "StockRate"), 5);
    EXPECT_DOUBLE_EQ(openingOf(productA, "StockAmount"), 250);

    // Lowered below what the sales took out, in each window: refused, naming the product.
    const QString refused = shortText(QStringLiteral("Paracetamol"));
    typeCell(w, productA, Grid::ColStock, QStringLiteral("10"));
    EXPECT_EQ(updateGrid(w), refused);
    frm_ProductRatesInfo2* one = single(1);
    type(one->txt_Stock, QStringLiteral("-3"));
    EXPECT_EQ(updateSingle(one), refused);
    frm_StockOpening* list = opening();
    list->Grid->setTextMatrix(rowOf(list->Grid, OpeningProduct, productA), OpeningQuantity,
                              QStringLiteral("47"));
    EXPECT_EQ(updateOpening(list), refused);
    EXPECT_EQ(list->FormMode(), frm_StockOpening::ModeEdit);
    EXPECT_DOUBLE_EQ(openingOf(productA), 50);
    EXPECT_DOUBLE_EQ(stockOf(productA), 2);

    // Lowered within it: saved.
    list->Grid->setTextMatrix(rowOf(list->Grid, OpeningProduct, productA), OpeningQuantity,
                              QStringLiteral("48"));
    updateOpening(list);
    EXPECT_EQ(list->FormMode(), frm_StockOpening::ModeBrowse)
        << messages().lastText().toStdString();
    EXPECT_DOUBLE_EQ(stockOf(productA), 0);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

} // namespace
