// Saves of the same products at the same moment at two workstations, each writing them in its
// own order: an edit beside a new save, a delete beside a new save, the bulk rates grid beside
// purchases. Every save locks in the one order (the number series, the document, the products
// ascending, the totals folded at its commit ledger, stock, rates), so none deadlocks: both sides
// save every time, and the books and the stock's totals agree at the end.
#include "OtherWorkstation.h"
#include "PostingFixture.h"

#include "inventory_master/StockTotals.h"
#include "platform/ui/FlexGrid.h"
#include "stock/frm_ProductRatesInfo.h"

#include <QCheckBox>
#include <QPointer>

#include <atomic>

namespace {

// What went wrong on one side of a run: the saves that met a deadlock (or waited out their
// lock wait, as one would), and every other failure.
struct Failures {
    int deadlocks = 0;
    QStringList others;
    void note(const std::exception& e) {
        const auto* error = dynamic_cast<const db::DbError*>(&e);
        if (error && error->stop() == db::DbError::Stop::LockWait)
            ++deadlocks;
        else
            others << QString::fromUtf8(e.what());
    }
    // A refusal the window told.
    void note(const QString& told) {
        if (told == db::kSaveWaitedTooLong)
            ++deadlocks;
        else
            others << told;
    }
};

class SaveLocks : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        productC = product(3, QStringLiteral("Cotton"));
        productD = product(4, QStringLiteral("Dressing"));
        for (const qint64 p : {productA, productB, productC, productD})
            stock(p, 100000);
        gCheckStockQtyInSales = false;
    }
    void TearDown() override {
        delete rates.data();
        PostingTest::TearDown();
    }
    // On PostgreSQL, where two transactions write at once; SQLite takes one writer at a time.
    static int rounds() { return testsupport::usingPostgres() ? 60 : 8; }

    // A document of the kind of one each of `products`, in that order.
    inventory_posting::InventoryDocument of(const QString& type, const QList<qint64>& products) {
        inventory_posting::InventoryDocument d = document(type, 0);
        for (const qint64 p : products)
            d.lines << inventory_posting::InventoryLine{
                .productId = p, .quantity = 1, .unitRate = 2, .salePrice = 3};
        d.totalAmount = d.grossAmount = 2.0 * products.size();
        return d;
    }

    // `mine` here and `theirs` at another workstation, each `rounds()` times in a Save transaction
    // of its own, at the same time; the failures of each side.
    void runBoth(const std::function<void(db::Connection&, int)>& mine,
                 const std::function<void(db::Connection&, int)>& theirs) {
        mineFailed = theirsFailed = Failures{};
        const auto each = [](db::Connection& c, int round, Failures& failed,
                             const std::function<void(db::Connection&, int)>& work) {
            try {
                db::Transaction t(c, db::Transaction::Save);
                work(c, round);
                t.commit();
            } catch (const std::exception& e) {
                failed.note(e);
            }
        };
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            for (int round = 0; round < rounds(); ++round)
                each(c, round, theirsFailed, theirs);
        });
        for (int round = 0; round < rounds(); ++round)
            each(conn(), round, mineFailed, mine);
        EXPECT_EQ(other.join(), QString());
    }
    void expectNoneFailedAndTheBooksAgree() {
        EXPECT_EQ(mineFailed.deadlocks, 0);
        EXPECT_EQ(theirsFailed.deadlocks, 0);
        EXPECT_EQ(mineFailed.others.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(theirsFailed.others.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckStockDayTotals(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckProductRateTotals(conn()), QStringList{});
    }
    // A purchase of A, B, C at another workstation, on its connection.
    void purchase(db::Connection& c) {
        inventory_posting::InventoryDocument d =
            of(QStringLiteral("PURCHASE"), {productA, productB, productC});
        d.partyId = supplier;
        Cls_Purchase posting;
        if (inventory_posting::SaveNewDocument(c, d, &posting) == 0)
            throw std::runtime_error("the purchase was refused");
    }
    int documents(const char* type) {
        return count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE Type = ?"),
                     {QLatin1String(type)});
    }

    qint64 productC = 0, productD = 0;
    Failures mineFailed, theirsFailed;
    QPointer<frm_ProductRatesInfo> rates;
};

// An edit of a sale whose lines go C, B, A, and by turns D alone (its lines of A, B and C taken
// away), beside new purchases of A, B, C (which write the products' rates as well): the edit
// locks the products of the lines it takes away with those it writes, so each waits for the
// other's products, and the totals each commit folds are folded in one order: neither
// deadlocks.
TEST_F(SaveLocks, AnEditAndANewSaveOfTheSameProductsInOppositeOrders) {
    inventory_posting::InventoryDocument sale =
        of(QStringLiteral("SALES"), {productA, productB, productC});
    const qint64 id = save(sale, &salesPosting);
    ASSERT_NE(id, 0);
    runBoth(
        [&](db::Connection& c, int round) {
            inventory_posting::InventoryDocument d = of(
                QStringLiteral("SALES"),
                round % 2 ? QList<qint64>{productD} : QList<qint64>{productC, productB, productA});
            d.salesVNo = sale.salesVNo;
            d.lines[0].quantity = 1 + round;
            if (!inventory_posting::SaveEditedDocument(c, id, d, &salesPosting))
                throw std::runtime_error("the edit was refused");
        },
        [&](db::Connection& c, int) { purchase(c); });
    expectNoneFailedAndTheBooksAgree();
    EXPECT_EQ(documents("PURCHASE"), rounds());
}

// Sales of A, B, C deleted one after another beside new sales of C, B, A: the delete locks the
// products of the lines it removes, as the new sales lock theirs.
TEST_F(SaveLocks, ADeleteBesideANewSaveOfTheSameProducts) {
    QList<qint64> sales;
    for (int round = 0; round < rounds(); ++round) {
        inventory_posting::InventoryDocument d =
            of(QStringLiteral("SALES"), {productA, productB, productC});
        sales << save(d, &salesPosting);
        ASSERT_NE(sales.last(), 0);
    }
    runBoth(
        [&](db::Connection& c, int round) {
            if (!inventory_posting::DeleteDocument(
                    c, sales.at(round), inventory_posting::SalesInvoiceKind(), &salesPosting))
                throw std::runtime_error("the delete was refused");
        },
        [&](db::Connection& c, int) {
            inventory_posting::InventoryDocument d =
                of(QStringLiteral("SALES"), {productC, productB, productA});
            Cls_Sales posting;
            if (inventory_posting::SaveNewDocument(c, d, &posting) == 0)
                throw std::runtime_error("the sale was refused");
        });
    expectNoneFailedAndTheBooksAgree();
    EXPECT_EQ(documents("SALES"), rounds());
}

// The bulk rates grid lists C, B, A (by title) and writes each one's rate and opening stock,
// while purchases of A, B, C write their rates and stock: the grid takes the products' locks
// ascending before it writes, as the purchases do. A purchase that set a product's rates after
// the grid showed them refuses the grid's update, naming the product; the grid then shows its
// rows again for the next round. PostgreSQL: on SQLite one writer at a time, and purchases one
// after the other without a pause would keep the grid's save waiting.
TEST_F(SaveLocks, TheRatesGridBesideAPurchaseOfTheSameProductsInTheOtherOrder) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite takes one writer at a time: the two saves never meet";
    const qint64 group = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('Dressings')"), {},
        QStringLiteral("GroupID"));
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ?, Discontinue = 0 "
                                  "WHERE ProductID IN (?, ?, ?)"),
                   {group, productA, productB, productC});
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET ProductTitle = CASE ProductID "
                                  "WHEN ? THEN 'Zinc' WHEN ? THEN 'Yarn' ELSE 'Xylene' END "
                                  "WHERE ProductID IN (?, ?, ?)"),
                   {productA, productB, productA, productB, productC});
    rates = testsupport::openShown<frm_ProductRatesInfo>();
    rates->chk_OrderBy->setChecked(true);
    rates->cmd_ShowReport->click();
    ASSERT_EQ(rates->Grid->rows(), 4);
    ASSERT_EQ(rates->Grid->textMatrix(1, frm_ProductRatesInfo::ColID).toLongLong(), productC);
    std::atomic<bool> gridDone{false};
    int purchases = 0;
    Failures theirs;
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        while (!gridDone || purchases == 0) {
            try {
                db::Transaction t(c, db::Transaction::Save);
                purchase(c);
                t.commit();
                ++purchases;
            } catch (const std::exception& e) {
                theirs.note(e);
            }
        }
    });
    Failures grid;
    int gridSaves = 0;
    int gridRefusals = 0;
    for (int round = 0; round < rounds(); ++round) {
        rates->cmd_ShowReport->click();
        for (int row = 1; row <= 3; ++row) {
            rates->Grid->setTextMatrix(row, frm_ProductRatesInfo::ColPRate,
                                       QString::number(2 + round + row));
            rates->Grid->setTextMatrix(row, frm_ProductRatesInfo::ColStock,
                                       QString::number(10 + round));
        }
        messages().clear();
        messages().answerYes();
        rates->Cmd_Update->click();
        const QString told = messages().lastText();
        if (told == QStringLiteral("Products Infomration has been successfully updated...."))
            ++gridSaves;
        else if (told.startsWith(QLatin1String("The Product [ ")) &&
                 told.contains(QLatin1String("Was Changed On Another Workstation")))
            ++gridRefusals;
        else
            grid.note(messages().texts().join(QLatin1Char('/')));
    }
    EXPECT_EQ(gridSaves + gridRefusals, rounds());
    gridDone = true;
    EXPECT_EQ(other.join(), QString());
    EXPECT_EQ(grid.deadlocks, 0);
    EXPECT_EQ(theirs.deadlocks, 0);
    EXPECT_EQ(grid.others.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(theirs.others.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GT(purchases, 0);
    EXPECT_EQ(documents("PURCHASE"), purchases);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    EXPECT_EQ(inventory_master::CheckStockDayTotals(conn()), QStringList{});
    EXPECT_EQ(inventory_master::CheckProductRateTotals(conn()), QStringList{});
}

// A session holding a product's day total locked (as a commit folding its stock holds it) makes
// a sale's commit wait at that day total, before it takes the product's rate figures: the other
// session then takes the rate figures as well and commits, and the sale's commit goes on. A fold
// that took the rate figures first would deadlock here.
TEST_F(SaveLocks, AFoldWaitsForADayTotalHeldElsewhereAndNeverDeadlocks) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite folds its totals under its one write lock";
    inventory_posting::InventoryDocument first = of(QStringLiteral("SALES"), {productA});
    ASSERT_NE(save(first, &salesPosting), 0); // the product's day total and rate figures stored
    const db::ConnectionSettings settings = conn().settings();
    const int pid = conn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    std::atomic<bool> held{false};
    testsupport::OtherWorkstation other(settings, [&](db::Connection& c) {
        db::Connection look;
        if (!look.open(settings))
            throw db::DbError(look.lastError(), QString());
        testsupport::logOnElsewhere(look);
        db::Transaction t(c);
        c.query(QStringLiteral("SELECT StockIn FROM StockDayTotals WHERE SessionID = ? AND "
                               "ProductID = ? FOR UPDATE"),
                {session, productA});
        held = true;
        if (!testsupport::awaitUpTo20s([&] { return testsupport::waitsForALock(look, pid); }))
            throw std::runtime_error("the sale's commit never waited for the day total");
        c.query(QStringLiteral("SELECT LineRows FROM ProductRateTotals WHERE SessionID = ? AND "
                               "ProductID = ? FOR UPDATE"),
                {session, productA});
        t.commit();
    });
    testsupport::awaitUpTo20s([&] { return held || other.done(); });
    inventory_posting::InventoryDocument d = of(QStringLiteral("SALES"), {productA});
    EXPECT_NE(save(d, &salesPosting), 0);
    EXPECT_EQ(other.join(), QString());
    EXPECT_EQ(documents("SALES"), 2);
    EXPECT_EQ(inventory_master::CheckStockDayTotals(conn()), QStringList{});
    EXPECT_EQ(inventory_master::CheckProductRateTotals(conn()), QStringList{});
}

} // namespace
