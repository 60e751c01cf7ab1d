// What a save finds under the locks of the products its lines name, whatever another workstation
// did since the lines were entered: the last units sold by two workstations at once go to one of
// them, the other refused naming the product; a line whose stock the user took below nothing
// himself is his to save, and so is a kind that takes no stock; an edit gives its own units back
// first. Both engines. (The windows' side: the sales invoice's and the counter's tests.)
#include "OtherWorkstation.h"
#include "PostingFixture.h"

#include "inventory_master/mod_Inv.h"
#include "platform/db/Transaction.h"

#include <QThread>

#include <atomic>

namespace {

const QString kGauzeShort =
    QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ]");

// A sale of `quantity` units of the product to the customer, its line held to the stock as the
// line entry's check holds it, saved on `c` in a Save transaction: its key, or the refusal.
struct Outcome {
    qint64 id = 0;
    QString refusal;
};

class StockAtSave : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        gauze = pricedProduct(101, QStringLiteral("Gauze"), 12.5);
        stock(gauze, 3);
    }
    inventory_posting::InventoryDocument sale(const QString& type, qint64 product, double quantity,
                                              bool held,
                                              const QString& title = QStringLiteral("Gauze")) {
        inventory_posting::InventoryDocument d = document(type, 0);
        d.lines = {{.productId = product,
                    .quantity = quantity,
                    .unitRate = 12.5,
                    .title = title,
                    .stockHeld = held}};
        d.totalAmount = d.grossAmount = quantity * 12.5;
        return d;
    }
    // `d` saved on `c` in a Save transaction, as a new document or as the edit of `edited`.
    Outcome saveOn(db::Connection& c, inventory_posting::InventoryDocument d, qint64 edited = 0) {
        Outcome o;
        try {
            db::Transaction t(c, db::Transaction::Save);
            Cls_Sales sales;
            Cls_PReturn purchaseReturn;
            DocumentPosting* posting = d.kind->type == QLatin1String("PENDING") ? nullptr
                                       : d.kind->type == QLatin1String("PRETURN")
                                           ? static_cast<DocumentPosting*>(&purchaseReturn)
                                           : &sales;
            if (edited == 0)
                o.id = inventory_posting::SaveNewDocument(c, d, posting);
            else if (inventory_posting::SaveEditedDocument(c, edited, d, posting))
                o.id = edited;
            t.commit();
        } catch (const db::SaveRefused& e) {
            o.refusal = e.message();
        }
        return o;
    }
    double gauzeStock() {
        return inventory_master::GetOpeningStockQty(conn(), session, gauze, workingDay(), true)
            .value_or(-999);
    }
    int documents() { return count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")); }

    qint64 gauze = 0;
};

// Two new sales wait for each other at their number series already; a sale and the edit of
// another sale (which takes no number) meet only at the product's lock.
TEST_F(StockAtSave, TwoWorkstationsSellingTheLastUnitsAtOnceSaveOneAndRefuseTheOther) {
    for (const bool secondEdits : {false, true}) {
        SCOPED_TRACE(secondEdits ? "a new sale and an edit" : "two new sales");
        conn().execute(QStringLiteral("DELETE FROM data_SalesDetail"));
        conn().execute(QStringLiteral("DELETE FROM data_StockInfo WHERE Type <> 'OPENING'"));
        // The document the second workstation edits: a sale of another product.
        const qint64 saline = pricedProduct(200 + int(secondEdits),
                                            QStringLiteral("Saline %1").arg(int(secondEdits)), 40);
        const qint64 edited =
            secondEdits ? saveOn(conn(), sale(QStringLiteral("SALES"), saline, 1, false)).id : 0;
        const int before = documents();
        std::atomic<int> ready{0};
        Outcome outcomes[2];
        {
            const auto sell = [&](int i) {
                return [&, i](db::Connection& c) {
                    const inventory_posting::InventoryDocument d =
                        sale(QStringLiteral("SALES"), gauze, 3, true);
                    ++ready;
                    while (ready < 2)
                        QThread::usleep(100);
                    outcomes[i] = saveOn(c, d, i == 1 ? edited : 0);
                };
            };
            testsupport::OtherWorkstation first(conn().settings(), sell(0));
            testsupport::OtherWorkstation second(conn().settings(), sell(1));
            EXPECT_EQ(first.join(), QString());
            EXPECT_EQ(second.join(), QString());
        }
        EXPECT_EQ((outcomes[0].id != 0) + (outcomes[1].id != 0), 1);
        const Outcome& refused = outcomes[0].id != 0 ? outcomes[1] : outcomes[0];
        EXPECT_EQ(refused.refusal, kGauzeShort);
        EXPECT_DOUBLE_EQ(gauzeStock(), 0);
        // The first workstation's is a new sale; the second's is new too, or the edited one.
        EXPECT_EQ(documents(), before + (outcomes[0].id != 0 || !secondEdits ? 1 : 0));
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    }
}

TEST_F(StockAtSave, AHeldLineIsRefusedBelowTheStockAndOtherLinesAreSavedAsEntered) {
    struct Case {
        const char* what;
        QString type;
        double quantity;
        bool held;
        bool saved;
        double stockAfter;
    };
    const Case cases[] = {
        {"held, the whole stock", QStringLiteral("SALES"), 3, true, true, 0},
        {"held, one more than the stock", QStringLiteral("SALES"), 4, true, false, 3},
        {"the shortage the user accepted", QStringLiteral("SALES"), 4, false, true, -1},
        {"a purchase return held", QStringLiteral("PRETURN"), 4, true, false, 3},
        {"a pending sale takes no stock", QStringLiteral("PENDING"), 4, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = saveOn(conn(), sale(c.type, gauze, c.quantity, c.held));
        EXPECT_EQ(o.id != 0, c.saved) << o.refusal.toStdString();
        EXPECT_EQ(o.refusal, c.saved ? QString() : kGauzeShort);
        EXPECT_DOUBLE_EQ(gauzeStock(), c.stockAfter);
        conn().execute(QStringLiteral("DELETE FROM data_StockInfo WHERE Type <> 'OPENING'"));
    }
}

// The stock a held line is held to counts the opening the session's balances keep (2 units worth
// 25 here, and no movement); a pending sale takes no stock, even where the stock already stands
// below nothing.
TEST_F(StockAtSave, TheOpeningBalanceCountsAndAPendingSaleIsSavedBelowNothing) {
    const qint64 lint = pricedProduct(102, QStringLiteral("Lint"), 12.5);
    conn().execute(QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, "
                                  "StockIn, StockOut, StockRate, StockAmount) "
                                  "VALUES (?, ?, 2, 0, 0, 12.5, 25)"),
                   {session, lint});
    for (const auto& [quantity, saved] : {std::pair<double, bool>{3, false}, {2, true}}) {
        SCOPED_TRACE(quantity);
        const Outcome o = saveOn(
            conn(), sale(QStringLiteral("SALES"), lint, quantity, true, QStringLiteral("Lint")));
        EXPECT_EQ(o.id != 0, saved) << o.refusal.toStdString();
        EXPECT_EQ(o.refusal,
                  saved
                      ? QString()
                      : QStringLiteral("There is InSufficent Stock Qty For This Product [ Lint ]"));
    }
    // The user sells 4 of the 3 in stock; a pending sale held to the stock is saved after it.
    ASSERT_NE(saveOn(conn(), sale(QStringLiteral("SALES"), gauze, 4, false)).id, 0);
    ASSERT_DOUBLE_EQ(gauzeStock(), -1);
    const Outcome pending = saveOn(conn(), sale(QStringLiteral("PENDING"), gauze, 1, true));
    EXPECT_NE(pending.id, 0) << pending.refusal.toStdString();
    EXPECT_DOUBLE_EQ(gauzeStock(), -1);
}

TEST_F(StockAtSave, AnEditGivesItsOwnUnitsBackBeforeTheStockIsRead) {
    const Outcome first = saveOn(conn(), sale(QStringLiteral("SALES"), gauze, 3, true));
    ASSERT_NE(first.id, 0) << first.refusal.toStdString();
    for (const auto& [quantity, saved] : {std::pair<double, bool>{3, true}, {4, false}}) {
        SCOPED_TRACE(quantity);
        bool ok = false;
        QString refusal;
        try {
            ok =
                edit(first.id, sale(QStringLiteral("SALES"), gauze, quantity, true), &salesPosting);
        } catch (const db::SaveRefused& e) {
            refusal = e.message();
        }
        EXPECT_EQ(ok, saved);
        EXPECT_EQ(refusal, saved ? QString() : kGauzeShort);
        EXPECT_DOUBLE_EQ(gauzeStock(), 0);
    }
}

// An edit that drops a product's line, or lowers it, holds that product's lock until it ends: a
// sale of the product's last units at another workstation waits for it (PostgreSQL; on SQLite it
// starts after it) and is judged on the stock the edit left, not on the stock before it.
TEST_F(StockAtSave, ASaleBesideAnEditThatGivesUnitsBackIsJudgedOnWhatTheEditLeft) {
    const qint64 saline = pricedProduct(201, QStringLiteral("Saline"), 40);
    stock(saline, 10);
    const struct {
        const char* what;
        double editedGauze; // 0: the line dropped
        QString refusal;    // of the sale of 3 at the other workstation
    } cases[] = {
        {"the gauze line dropped: 3 in stock after it", 0, QString()},
        {"the gauze line lowered to 1: 2 in stock after it", 1, kGauzeShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(QStringLiteral("DELETE FROM data_StockInfo WHERE Type <> 'OPENING'"));
        inventory_posting::InventoryDocument d = sale(QStringLiteral("SALES"), gauze, 2, true);
        d.lines << inventory_posting::InventoryLine{
            .productId = saline, .quantity = 1, .unitRate = 40, .title = QStringLiteral("Saline")};
        const qint64 edited = saveOn(conn(), d).id;
        ASSERT_NE(edited, 0);
        ASSERT_DOUBLE_EQ(gauzeStock(), 1);
        d.salesVNo = conn()
                         .scalar(QStringLiteral("SELECT SalesVNo FROM data_SalesInfo WHERE "
                                                "SalesID = ?"),
                                 {edited})
                         .toLongLong();
        if (c.editedGauze > 0)
            d.lines.first().quantity = c.editedGauze;
        else
            d.lines.removeFirst();
        // The other's sale, its refusal (the error it met) or nothing.
        const QString theirs = testsupport::actBeforeAnotherWrites(
            conn(),
            [&](db::Connection& other) {
                Cls_Sales posting;
                inventory_posting::InventoryDocument last =
                    sale(QStringLiteral("SALES"), gauze, 3, true);
                inventory_posting::SaveNewDocument(other, last, &posting);
            },
            [&] { EXPECT_EQ(saveOn(conn(), d, edited).id, edited); });
        EXPECT_EQ(theirs, c.refusal);
        EXPECT_DOUBLE_EQ(gauzeStock(), c.refusal.isEmpty() ? 0 : 3 - c.editedGauze);
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
    }
}

} // namespace
