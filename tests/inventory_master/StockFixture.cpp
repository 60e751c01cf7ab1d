/*
 * Writes products, opening balances and inventory documents straight into the tables, and posts
 * their stock through AddStockEntry and DeleteStockEntries. Saving, updating and removing a
 * document combine the small insert helpers with those two calls, and stockRows() reads back the
 * ledger they leave. An update or removal must be given the type and session the document was
 * saved with, because these are passed on to find its stock entries.
 */
#include "StockFixture.h"

#include "inventory_master/mod_Inv.h"
#include "platform/db/RecordSet.h"

using namespace inventory_master;

qint64 StockTest::product(int code, const QString& title) {
    return conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle) VALUES (?, ?)"),
        {code, title}, QStringLiteral("ProductID"));
}

// The quantity goes into both OpeningBal and StockIn, with StockOut at 0: an opening of 10 stands
// as 10 in and 0 out.
void StockTest::opening(int session, qint64 product, double quantity, const QVariant& amount) {
    conn().execute(
        QStringLiteral(
            "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
            "StockAmount) VALUES (?, ?, ?, ?, 0, ?)"),
        {session, product, quantity, quantity, amount});
}

qint64 StockTest::document(const QString& type, int session, int number, const QDate& date) {
    return conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, BusinessUnitID, Type) "
            "VALUES (?, ?, ?, 1, ?)"),
        {number, date, session, type}, QStringLiteral("SalesID"));
}

qint64 StockTest::line(qint64 salesId, const Line& l) {
    return conn().insertReturningId(
        QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, UnitRate) "
                       "VALUES (?, ?, ?, ?)"),
        {salesId, l.product, l.quantity, l.rate}, QStringLiteral("SalesDetailID"));
}

// Any other type counts as a movement out, SALES among them. The comparison minds case.
bool StockTest::movesIn(const QString& type) {
    return type == QLatin1String("PURCHASE") || type == QLatin1String("SRETURN") ||
           type == QLatin1String("RECEIVE");
}

qint64 StockTest::save(const QString& type, int session, const QList<Line>& lines,
                       const QDate& date) {
    // Numbers run separately for each session and type. After purchases 1 and 2 in a session the
    // next purchase is 3, while its first sales return is still 1.
    const int number =
        conn()
            .scalar(QStringLiteral("SELECT COALESCE(MAX(SalesVNo), 0) + 1 FROM data_SalesInfo "
                                   "WHERE SessionID = ? AND Type = ?"),
                    {session, type})
            .toInt();
    const qint64 id = document(type, session, number, date);
    for (const Line& l : lines) {
        line(id, l);
        // The amount is worked out here: a quantity of 10 at a rate of 2.5 is posted as 25.
        AddStockEntry(conn(), date, session, 0, l.product, movesIn(type), l.quantity, l.rate,
                      l.quantity * l.rate, id, type);
    }
    return id;
}

void StockTest::update(qint64 salesId, const QString& type, int session, const QList<Line>& lines,
                       const QDate& date) {
    // The header row stays, so the document keeps its ID and number and only its date changes.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET SalesDate = ? WHERE SalesID = ?"),
                   {date, salesId});
    DeleteStockEntries(conn(), salesId, session, type);
    conn().execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"), {salesId});
    for (const Line& l : lines) {
        line(salesId, l);
        AddStockEntry(conn(), date, session, 0, l.product, movesIn(type), l.quantity, l.rate,
                      l.quantity * l.rate, salesId, type);
    }
}

void StockTest::remove(qint64 salesId, const QString& type, int session) {
    // Stock entries are cleared first, while the document's lines can still be read; the header
    // goes last because the lines name it.
    DeleteStockEntries(conn(), salesId, session, type);
    conn().execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"), {salesId});
    conn().execute(QStringLiteral("DELETE FROM data_SalesInfo WHERE SalesID = ?"), {salesId});
}

QList<StockTest::StockRow> StockTest::stockRows() {
    QList<StockRow> out;
    db::RecordSet rs =
        conn().query(QStringLiteral("SELECT ProductID, StockIn, StockOut, InAmount, OutAmount FROM "
                                    "data_StockInfo ORDER BY StockInfoID"));
    // An empty ledger is at its end at once and gives an empty list.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << StockRow{rs.integer(QStringLiteral("ProductID")),
                        rs.number(QStringLiteral("StockIn")), rs.number(QStringLiteral("StockOut")),
                        rs.number(QStringLiteral("InAmount")),
                        rs.number(QStringLiteral("OutAmount"))};
    return out;
}
