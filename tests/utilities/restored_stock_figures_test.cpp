// The restore's check of the stock figures, figure by figure: a day total that differs from the
// stock rows in any one of its four figures alone is rebuilt, and a document line without a rate
// counts as a line of no rate, so that it needs no repair. Both engines.
#include "../inventory_posting/PostingFixture.h"

#include "inventory_master/StockTotals.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

namespace {

class RestoredStockFigures : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        // Four units of product A bought at 25, one sold at 10, on the same day.
        auto purchase = document(QStringLiteral("PURCHASE"), 100);
        ASSERT_NE(save(purchase, &purchasePosting), 0);
        auto sale = document(QStringLiteral("SALES"), 10);
        sale.lines.first().quantity = 1;
        sale.lines.first().unitRate = 10;
        saleId = save(sale, &salesPosting);
        ASSERT_NE(saleId, 0);
    }
    // The check as a restore runs it: as the owner of the schema, in its own transaction.
    QStringList checkedAsRestored() {
        db::Transaction t(owner());
        const QStringList repairs = inventory_master::CheckRestoredStockTotals(owner());
        t.commit();
        return repairs;
    }
    // Every row of a table of figures, its columns in order.
    QStringList rows(const char* table) {
        QStringList out;
        for (db::RecordSet rs = conn().query(QStringLiteral("SELECT * FROM %1 ORDER BY SessionID, "
                                                            "ProductID")
                                                 .arg(QLatin1String(table)));
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.text(rs.fieldName(i));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    qint64 saleId = 0;
};

TEST_F(RestoredStockFigures, ADayTotalDifferingInAnyOneFigureIsRebuilt) {
    const QStringList sound = rows("StockDayTotals");
    ASSERT_EQ(sound.size(), 1);
    ASSERT_EQ(checkedAsRestored(), QStringList{});
    for (const char* figure : {"StockIn", "StockOut", "InAmount", "OutAmount"}) {
        SCOPED_TRACE(figure);
        owner().execute(
            QStringLiteral("UPDATE StockDayTotals SET %1 = %1 + 1").arg(QLatin1String(figure)));
        ASSERT_NE(rows("StockDayTotals"), sound);
        EXPECT_EQ(checkedAsRestored(),
                  QStringList{QStringLiteral(
                      "The stock totals of the restored database did not agree with its stock "
                      "rows (1 of them differed): they were rebuilt from the rows.")});
        EXPECT_EQ(rows("StockDayTotals"), sound);
    }
}

TEST_F(RestoredStockFigures, ALineWithoutARateNeedsNoRepairAndLeavesTheRateFigures) {
    conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                  "UnitRate) VALUES (?, ?, 1, NULL)"),
                   {saleId, productA});
    const QStringList figures = rows("ProductRateTotals");
    EXPECT_EQ(checkedAsRestored(), QStringList{});
    EXPECT_EQ(rows("ProductRateTotals"), figures);
}

} // namespace
