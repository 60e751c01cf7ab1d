// The single-product rate and opening stock editor driven offscreen: the choice by code and by
// title, the stock labels, and what Update writes to the product and its opening stock.
#include "Keyboard.h"
#include "LostConnectionProxy.h"
#include "StockFixture.h"

#include "platform/ui/DataCombo.h"
#include "stock/frm_ProductRatesInfo2.h"
#include "stock/frm_StockOpening.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class ProductRatesTest : public StockMaintenanceTest {
protected:
    void SetUp() override {
        StockMaintenanceTest::SetUp();
        alpha = product(101, QStringLiteral("Alpha Tabs"), 5, 8);
        beta = product(102, QStringLiteral("Beta Syrup"), 20, 30, true); // discontinued
        opening(current, alpha, 10, 5, 50);
        opening(earlier, alpha, 4, 5, 20);
        move(QStringLiteral("PURCHASE"), current, QDate(2025, 2, 1), alpha, 6, 5);
        move(QStringLiteral("SALES"), current, QDate(2025, 3, 20), alpha, 1,
             8); // after the working date: counted
    }
    frm_ProductRatesInfo2* open() { return openWindow<frm_ProductRatesInfo2>(); }
    static void typeCode(frm_ProductRatesInfo2* w, const QString& code) {
        w->txt_ProductCode->setFocus();
        w->txt_ProductCode->selectAll();
        testsupport::keyClicks(w->txt_ProductCode, code);
    }
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            testsupport::keyClick(box, Qt::Key_Backspace);
        else
            testsupport::keyClicks(box, text);
    }
    void update(frm_ProductRatesInfo2* w) {
        messages().answerYes();
        w->Cmd_Update->click();
    }

    qint64 alpha = 0;
    qint64 beta = 0;
};

TEST_F(ProductRatesTest, ACodeChoosesTheProductWithItsStockAndRates) {
    frm_ProductRatesInfo2* w = open();
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral(" Products Purchase Sales Rate And Opening Stock Modifications"));
    typeCode(w, QStringLiteral("101"));
    ASSERT_TRUE(w->dbc_Product->hasChoice());
    EXPECT_EQ(w->dbc_Product->boundId(), alpha);
    EXPECT_EQ(w->lbl_StockQty->text(), QStringLiteral("15")); // 10 + 6 - 1 over the whole session
    EXPECT_EQ(w->txt_UnitPrice->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txt_SPrice->text(), QStringLiteral("8"));
    typeInto(w->txt_Stock, QStringLiteral("-3"));
    EXPECT_EQ(w->lbl_NewStock->text(), QStringLiteral("12"));
    // Another product keeps the typed adjustment and recomputes the new stock.
    typeCode(w, QStringLiteral("102"));
    EXPECT_EQ(w->dbc_Product->boundId(), beta);
    EXPECT_EQ(w->txt_Stock->text(), QStringLiteral("-3"));
    EXPECT_EQ(w->lbl_NewStock->text(), QStringLiteral("-3"));
    // Emptying the code clears every field and both labels.
    typeInto(w->txt_ProductCode, QString());
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{w->txt_ProductCode, w->txt_UnitPrice,
                                                            w->txt_SPrice, w->txt_Stock})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    EXPECT_TRUE(w->lbl_StockQty->text().isEmpty());
    EXPECT_TRUE(w->lbl_NewStock->text().isEmpty());
}

TEST_F(ProductRatesTest, UpdateAddsTheAdjustmentToTheCurrentOpeningOnly) {
    frm_ProductRatesInfo2* w = open();
    typeCode(w, QStringLiteral("101"));
    typeInto(w->txt_UnitPrice, QStringLiteral("6"));
    typeInto(w->txt_SPrice, QStringLiteral("9.5"));
    typeInto(w->txt_Stock, QStringLiteral("-3"));
    update(w);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("Are you sure you want to update selected Products Rates information..."));
    // The 3 units taken away leave at the opening's own rate: the 7 left keep their 35.
    const Row now = stored(current, alpha);
    EXPECT_DOUBLE_EQ(now.openingBal, 7);
    EXPECT_DOUBLE_EQ(now.stockIn, 7);
    EXPECT_DOUBLE_EQ(now.stockOut, 0);
    EXPECT_DOUBLE_EQ(now.stockRate, 5);
    EXPECT_DOUBLE_EQ(now.stockAmount, 35);
    EXPECT_DOUBLE_EQ(stored(earlier, alpha).openingBal, 4);
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT UnitPrice FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {alpha})
            .toDouble(),
        6);
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT SalePrice FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {alpha})
            .toDouble(),
        9.5);
    // Everything cleared, the code box ready for the next product.
    EXPECT_TRUE(w->txt_ProductCode->text().isEmpty());
    EXPECT_FALSE(w->dbc_Product->hasChoice());

    // An empty adjustment leaves the opening row as it is, its rate too; empty rate boxes
    // write 0.
    typeCode(w, QStringLiteral("101"));
    typeInto(w->txt_UnitPrice, QString());
    typeInto(w->txt_SPrice, QString());
    update(w);
    const Row later = stored(current, alpha);
    EXPECT_DOUBLE_EQ(later.openingBal, 7);
    EXPECT_DOUBLE_EQ(later.stockIn, 7);
    EXPECT_DOUBLE_EQ(later.stockRate, 5);
    EXPECT_DOUBLE_EQ(later.stockAmount, 35);
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT UnitPrice FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {alpha})
            .toDouble(),
        0);

    // Units added at a new rate are valued at it, the others keeping theirs: 35 + 5 x 6 = 65
    // for 12 units, not 12 x 6 = 72.
    typeCode(w, QStringLiteral("101"));
    typeInto(w->txt_UnitPrice, QStringLiteral("6"));
    typeInto(w->txt_Stock, QStringLiteral("5"));
    update(w);
    const Row added = stored(current, alpha);
    EXPECT_DOUBLE_EQ(added.openingBal, 12);
    EXPECT_DOUBLE_EQ(added.stockAmount, 65);
    EXPECT_NEAR(added.stockRate, 65.0 / 12, 0.00005);
}

// An update whose COMMIT lost the server is looked up: one that landed is taken as done (the
// fields cleared for the next product), one that did not is told "nothing was saved" with the
// fields kept for another try.
TEST_F(ProductRatesTest, AnUpdateWhoseCommitLostTheServerIsToldWhetherItLanded) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    using Cut = testsupport::LostConnectionProxy::Cut;
    const struct {
        Cut cut;
        const char* price;
        bool landed;
    } cases[] = {{Cut::AfterCommit, "6.5", true}, {Cut::BeforeCommit, "7.5", false}};
    double price = 5;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.price);
        testsupport::LostConnectionProxy proxy(conn().settings());
        std::unique_ptr<db::Connection> mine = proxy.open(20);
        testsupport::logOnAsTheCasesUser(*mine);
        db::gConnection = mine.get();
        frm_ProductRatesInfo2* w = open();
        typeCode(w, QStringLiteral("101"));
        typeInto(w->txt_UnitPrice, QLatin1String(k.price));
        proxy.cutAtNextCommit(k.cut);
        messages().clear();
        update(w);
        EXPECT_EQ(proxy.cuts(), 1);
        if (k.landed) {
            price = QString::fromLatin1(k.price).toDouble();
            EXPECT_EQ(messages().texts().size(), 1) << messages().lastText().toStdString();
            EXPECT_TRUE(w->txt_ProductCode->text().isEmpty());
        } else {
            EXPECT_EQ(messages().lastText(),
                      QStringLiteral("The Connection To The Server Was Lost: Nothing Was Saved. "
                                     "Please Try Again."));
            EXPECT_EQ(w->txt_ProductCode->text(), QStringLiteral("101"));
        }
        EXPECT_DOUBLE_EQ(
            conn()
                .scalar(
                    QStringLiteral("SELECT UnitPrice FROM gen_ProductsInfo WHERE ProductID = ?"),
                    {alpha})
                .toDouble(),
            price);
        delete w;
        db::gConnection = &conn();
    }
}

TEST_F(ProductRatesTest, ADiscontinuedProductWithoutAnOpeningRowGetsOne) {
    frm_ProductRatesInfo2* w = open();
    ASSERT_EQ(stored(current, beta).rows, 0);
    typeCode(w, QStringLiteral("102"));
    typeInto(w->txt_Stock, QStringLiteral("2"));
    update(w);
    const Row row = stored(current, beta);
    EXPECT_EQ(row.rows, 1);
    EXPECT_DOUBLE_EQ(row.openingBal, 2);
    EXPECT_DOUBLE_EQ(row.stockIn, 2);
    EXPECT_DOUBLE_EQ(row.stockOut, 0);
    EXPECT_DOUBLE_EQ(row.stockAmount, 40);
}

TEST_F(ProductRatesTest, NoProductChosenWritesNothing) {
    frm_ProductRatesInfo2* w = open();
    typeCode(w, QStringLiteral("999"));
    EXPECT_FALSE(w->dbc_Product->hasChoice());
    w->Cmd_Update->click();
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("Sorry, No Data Found to update...")});
    EXPECT_TRUE(w->txt_ProductCode->hasFocus());
    // A typed rate refuses the minus; the adjustment takes it only in front.
    typeInto(w->txt_UnitPrice, QStringLiteral("-5"));
    EXPECT_EQ(w->txt_UnitPrice->text(), QStringLiteral("5"));
    typeInto(w->txt_Stock, QStringLiteral("4-"));
    EXPECT_EQ(w->txt_Stock->text(), QStringLiteral("4"));
}

TEST_F(ProductRatesTest, UpdateNeedsTheEditRight) {
    testsupport::grantRights(conn(), {QStringLiteral("mnuProductOrderInfo")},
                             QStringLiteral("ADD NEW"));
    frm_ProductRatesInfo2* w = open();
    EXPECT_FALSE(w->Cmd_Update->isEnabled());
}

TEST_F(ProductRatesTest, MissingPrerequisitesCloseBothWindows) {
    struct Case {
        const char* emptied;
        const char* message;
        const char* stockOpening; // the stock opening asks for no working date
    };
    // Each table emptied on top of the ones before: the earlier check wins.
    const Case cases[] = {
        {"gen_ProductsInfo", "No Products is  Defined. Please First Make At least One Product.",
         "No Products is  Defined. Please First Make At least One Product."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date.",
         "No Products is  Defined. Please First Make At least One Product."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session.",
         "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    owner().execute(QStringLiteral("DELETE FROM StockBalances"));
    owner().execute(QStringLiteral("DELETE FROM data_StockInfo"));
    owner().execute(QStringLiteral("DELETE FROM data_SalesDetail"));
    owner().execute(QStringLiteral("DELETE FROM data_SalesInfo"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        owner().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        messages().clear();
        // Shown only: each window closes itself before it could be made active.
        QPointer<QWidget> rates = new frm_ProductRatesInfo2();
        rates->show();
        QPointer<QWidget> grid = new frm_StockOpening();
        grid->show();
        EXPECT_EQ(messages().texts(),
                  (QStringList{QLatin1String(c.message), QLatin1String(c.stockOpening)}));
        QTest::qWait(20);
        EXPECT_TRUE(rates.isNull() || !rates->isVisible());
        EXPECT_TRUE(grid.isNull() || !grid->isVisible());
        delete rates.data();
        delete grid.data();
    }
}

} // namespace
