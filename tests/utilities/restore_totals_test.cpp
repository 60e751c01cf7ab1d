// The restore window over a backup whose derived tables were tampered with: every table the
// program derives from others (the ledger's day, month and session totals, the stock day totals,
// the product rate figures) is checked against what it derives from after the restore, rebuilt
// when it differs, and the window says what was rebuilt.
#include "UtilityWindowTest.h"

#include "inventory_master/StockTotals.h"
#include "inventory_master/mod_Inv.h"
#include "ledger/LedgerCheck.h"
#include "ledger/MonthlyBalances.h"
#include "platform/db/Backup.h"
#include "platform/db/Transaction.h"
#include "shell/Utilities.h"

#include <optional>

#include <QListWidget>
#include <QTemporaryDir>

namespace {

class RestoreTotals : public UtilityWindowTest {
protected:
    void SetUp() override {
        UtilityWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder_.isValid());
        // Four units of product A bought, one sold: 3 in stock, and vouchers in the ledger.
        auto purchase = document(QStringLiteral("PURCHASE"), 100);
        ASSERT_NE(save(purchase, classFor(QStringLiteral("PURCHASE"))), 0);
        auto sale = document(QStringLiteral("SALES"), 10);
        sale.lines.first().quantity = 1;
        sale.lines.first().unitRate = 10;
        ASSERT_NE(save(sale, classFor(QStringLiteral("SALES"))), 0);
        ASSERT_EQ(stock(), 3.0);
        // What the saves queued for the ledger's totals folded in, so that the cases find it there.
        db::Transaction t(conn());
        ledger::FoldLedgerTotals(conn());
        t.commit();
    }

    double stock() {
        return inventory_master::GetOpeningStockQty(conn(), session, productA, QDate(), true)
            .value_or(-1);
    }

    // The restore window given the backup file, Yes answered to its question.
    void restoreThroughTheWindow(const QString& file) {
        auto* w = open<frm_RestoreDB>();
        // The owner's password asked for on PostgreSQL: the tests' server trusts its local logins.
        w->askOwnerPassword = [](const QString&) { return std::optional<QString>(QString()); };
        w->openFolder(folder_.path());
        const auto found = w->File->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w->File->setCurrentItem(found.first());
        messages().answerYes();
        click(w->cmd_Restore);
    }

    QTemporaryDir folder_;
};

TEST_F(RestoreTotals, EachDerivedTableThatDisagreesIsRebuiltAndTheWindowSaysSo) {
    const QString accounts =
        QStringLiteral("The account totals of the restored database did not agree with its "
                       "voucher lines (%1 of them differed): they were rebuilt from the lines.");
    const QString stockTotals =
        QStringLiteral("The stock totals of the restored database did not agree with its "
                       "stock rows (1 of them differed): they were rebuilt from the rows.");
    struct Case {
        const char* table;
        const char* tamper;
        QString repair;
        bool stockRows = false; // the stock totals' own finding and look-up checked too
    };
    const Case cases[] = {
        {"DailyAccountBalances",
         "UPDATE DailyAccountBalances SET Debit = Debit + 1230000 WHERE AccountNo = 110101",
         accounts.arg(1)},
        {"MonthlyBalances",
         "UPDATE MonthlyBalances SET Credit = Credit + 10000 WHERE AccountNo = 210101",
         accounts.arg(2)},
        {"SessionTotals", "DELETE FROM SessionTotals WHERE AccountNo = 410101", accounts.arg(2)},
        // 13 units more where the stock rows give 3: a look-up would show 16 in stock.
        {"StockDayTotals", "UPDATE StockDayTotals SET StockIn = StockIn + 130000", stockTotals,
         true},
        // A line more of a rate of 99 than the document lines give.
        {"ProductRateTotals",
         "UPDATE ProductRateTotals SET LineRows = LineRows + 1, Rates = Rates + 1, RateSum = "
         "RateSum + 990000",
         QStringLiteral("The product rate figures of the restored database did not agree with its "
                        "document lines "
                        "(1 of them differed): they were rebuilt from the lines.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        owner().execute(QLatin1String(c.tamper));
        // The checks see what was done to the live database.
        const QStringList found = ledger::CheckLedger(conn()) +
                                  inventory_master::CheckStockDayTotals(conn()) +
                                  inventory_master::CheckProductRateTotals(conn());
        ASSERT_FALSE(found.isEmpty());
        if (c.stockRows) {
            EXPECT_EQ(found, QStringList{
                                 QStringLiteral(
                                     "Stock totals of product %1 in session %2, day 2024-08-15: in "
                                     "17.0000 and out 1.0000 (values 100.0000 and 10.0000, at "
                                     "cost 100.0000 and 25.0000) stored, the stock rows give "
                                     "4.0000 and 1.0000 (values 100.0000 and 10.0000, at cost "
                                     "100.0000 and 25.0000)")
                                     .arg(productA)
                                     .arg(session)});
            EXPECT_EQ(stock(), 16.0);
        }
        const QString file = QStringLiteral("%1bk.BAK").arg(QLatin1String(c.table));
        QString error;
        ASSERT_TRUE(db::backupDatabase(conn(), folder_.filePath(file), &error))
            << error.toStdString();

        messages().clear();
        restoreThroughTheWindow(file);
        ASSERT_EQ(messages().texts().size(), 3)
            << messages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages().texts().at(1), QStringLiteral("Restore Operation was Successful"));
        EXPECT_EQ(messages().texts().at(2), c.repair);
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Restore Database"));
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckStockDayTotals(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckProductRateTotals(conn()), QStringList{});
        EXPECT_EQ(stock(), 3.0);
    }

    // The ledger's and the stock's totals both wrong in one backup: the two checks, which run at
    // once, both rebuild theirs, and the window names both repairs, in the order of the checks.
    owner().execute(QStringLiteral(
        "UPDATE DailyAccountBalances SET Debit = Debit + 1230000 WHERE AccountNo = 110101"));
    owner().execute(QStringLiteral("UPDATE StockDayTotals SET StockIn = StockIn + 130000"));
    {
        QString error;
        ASSERT_TRUE(
            db::backupDatabase(conn(), folder_.filePath(QStringLiteral("Bothbk.BAK")), &error))
            << error.toStdString();
        messages().clear();
        restoreThroughTheWindow(QStringLiteral("Bothbk.BAK"));
        EXPECT_EQ(messages().texts().mid(1),
                  (QStringList{QStringLiteral("Restore Operation was Successful"),
                               accounts.arg(1) + QStringLiteral("\n\n") + stockTotals}));
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        EXPECT_EQ(inventory_master::CheckStockDayTotals(conn()), QStringList{});
        EXPECT_EQ(stock(), 3.0);
    }

    // A sound backup restores without a word of repairs.
    QString error;
    ASSERT_TRUE(db::backupDatabase(conn(), folder_.filePath(QStringLiteral("Soundbk.BAK")), &error))
        << error.toStdString();
    messages().clear();
    restoreThroughTheWindow(QStringLiteral("Soundbk.BAK"));
    ASSERT_EQ(messages().texts().size(), 2)
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Restore Operation was Successful"));
}

} // namespace
