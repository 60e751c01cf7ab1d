/*
 * Builds the database state the stock tests start from and gives them helpers to fill it and read
 * it back. SetUp creates two sessions and keeps their ids; the helpers take a session as an
 * argument, so one product can have figures in both. Products and opening balances are inserted as
 * plain rows, while the stock of a document goes through the inventory and ledger functions, so
 * its costing is the program's own. Add a product and its opening before the documents that move
 * it, because a sale is costed from the stock found at its date.
 */
#pragma once

#include "WindowTest.h"
#include "WorkingDay.h"

#include "inventory_master/mod_Inv.h"
#include "ledger/StockCost.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QDate>
#include <QString>

// The stock maintenance tests: the current session 2025 (working date 15 Mar 2025) and the
// earlier, closed session 2024, products with opening rows, and documents that move stock as
// the document windows write them.
class StockMaintenanceTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        earlier = testsupport::addSession(conn(), QStringLiteral("2024"), QDate(2024, 1, 1),
                                          QDate(2024, 12, 31), false);
        day = testsupport::openWorkingDay(
            conn(), {.date = QDate(2025, 3, 15), .title = QStringLiteral("2025")});
        current = day.session;
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
    }

    qint64 product(int code, const QString& title, double unitPrice = 0, double salePrice = 0,
                   bool discontinued = false) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, "
                           "SalePrice, Discontinue) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {code, title, unitPrice, salePrice, discontinued ? 1 : 0}, QStringLiteral("ProductID"));
    }
    // A positive quantity is counted in StockIn as well, so an opening of 4 gives OpeningBal 4 and
    // StockIn 4. The amount is stored as passed, not worked out from quantity and rate.
    void opening(qint64 session, qint64 product, double quantity, double rate, double amount) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
                "StockRate, StockAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {session, product, quantity, quantity > 0 ? quantity : 0.0,
             quantity < 0 ? quantity : 0.0, rate, amount});
    }
    // A one-line document of `type`; a kind that moves stock writes its stock row.
    qint64 move(const QString& type, qint64 session, const QDate& date, qint64 product,
                double quantity, double rate) {
        // The voucher number runs on over all types and both sessions, so the third document of a
        // test has number 3 whatever its type.
        const qint64 id = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, BusinessUnitID, Type) "
                "VALUES (?, ?, ?, 1, ?)"),
            {++number_, date, session, type}, QStringLiteral("SalesID"));
        owner().execute(
            QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate) "
                           "VALUES (?, ?, ?, ?)"),
            {id, product, quantity, rate});
        if (type == QLatin1String("SALES") || type == QLatin1String("SRETURN")) {
            // A sale or a return moves its goods at their average cost at its date.
            const bool in = type == QLatin1String("SRETURN");
            // One line goes in, so first() is its cost. The entry below carries both values:
            // quantity times the document's rate, and the amount at average cost.
            const ledger::LineCost cost =
                ledger::CostLines(
                    {{.productId = product, .quantity = quantity, .unitRate = rate, .comesIn = in}},
                    ledger::GetStockAtCost(conn(), static_cast<int>(session), date, {product}))
                    .first();
            inventory_master::AddDocumentStockEntries(
                conn(), date, static_cast<int>(session),
                {{product, in, quantity, cost.rate, quantity * rate, cost.cost}}, id, type);
        } else if (type != QLatin1String("PENDING")) {
            // PURCHASE and RECEIVE bring goods in; whatever else gets here, such as PRETURN or
            // ISSUE, takes them out. A misspelt type would therefore move stock out without any
            // error.
            const bool in = type == QLatin1String("PURCHASE") || type == QLatin1String("RECEIVE");
            inventory_master::AddStockEntry(conn(), date, static_cast<int>(session), 0, product, in,
                                            quantity, rate, quantity * rate, id, type);
        }
        return id;
    }
    // The figures start at -1 and rows at 0, so a product without a row can't be taken for one
    // whose balance is zero.
    struct Row {
        double openingBal = -1;
        double stockIn = -1;
        double stockOut = -1;
        double stockRate = -1;
        double stockAmount = -1;
        int rows = 0;
    };
    // Counts the rows before reading them, so that a test can tell an update of the existing row
    // from a second row added beside it. The figures come from the first row only.
    Row stored(qint64 session, qint64 product) {
        Row r;
        r.rows =
            conn()
                .scalar(
                    QStringLiteral(
                        "SELECT COUNT(*) FROM StockBalances WHERE SessionID = ? AND ProductID = ?"),
                    {session, product}, 0)
                .toInt();
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT OpeningBal, StockIn, StockOut, StockRate, StockAmount "
                           "FROM StockBalances WHERE SessionID = ? AND ProductID = ?"),
            {session, product});
        if (!rs.isEmpty()) {
            rs.moveFirst();
            // The braces are evaluated before r is assigned, so r.rows still holds the count taken
            // above.
            r = {rs.number(QStringLiteral("OpeningBal")),  rs.number(QStringLiteral("StockIn")),
                 rs.number(QStringLiteral("StockOut")),    rs.number(QStringLiteral("StockRate")),
                 rs.number(QStringLiteral("StockAmount")), r.rows};
        }
        return r;
    }
    int count(const QString& sql, const QVariantList& values = {}) {
        return conn().scalar(sql, values, 0).toInt();
    }

    qint64 earlier = 0;
    qint64 current = 0;
    testsupport::WorkingDay day;

private:
    int number_ = 0;
};
