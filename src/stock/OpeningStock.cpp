#include "stock/OpeningStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

namespace stock {

double OpeningStock::stockAmount() const { return db::roundAmount(openingBal * stockRate); }

int UpdateOpeningStock(db::Connection& c, qint64 sessionId, qint64 productId, const OpeningStock& o) {
    return c.execute(QStringLiteral("UPDATE StockBalances SET OpeningBal = ?, StockIn = ?, StockOut = ?, "
                                    "StockRate = ?, StockAmount = ? WHERE SessionID = ? AND ProductID = ?"),
                     {o.openingBal, o.stockIn(), o.stockOut(), o.stockRate, o.stockAmount(), sessionId, productId});
}

void WriteOpeningStock(db::Connection& c, qint64 sessionId, qint64 productId, const OpeningStock& o) {
    if (UpdateOpeningStock(c, sessionId, productId, o) > 0)
        return;
    c.execute(QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
                             "StockRate, StockAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {sessionId, productId, o.openingBal, o.stockIn(), o.stockOut(), o.stockRate, o.stockAmount()});
}

double StoredOpeningBal(db::Connection& c, qint64 sessionId, qint64 productId) {
    return c.scalar(QStringLiteral("SELECT COALESCE(SUM(OpeningBal), 0) FROM StockBalances "
                                   "WHERE SessionID = ? AND ProductID = ?"),
                    {sessionId, productId}, 0.0)
        .toDouble();
}

bool CheckProductPrerequisites(db::Connection& c, QWidget* window) {
    const std::pair<const char*, const char*> needed[] = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"gen_ProductsInfo", "No Products is  Defined. Please First Make At least One Product."}};
    for (const auto& [table, message] : needed) {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, 0).toInt() == 0) {
            ui::msgInformation(QLatin1String(message), QString(), window);
            QMetaObject::invokeMethod(window, [window] { ui::closeChildWindow(window); }, Qt::QueuedConnection);
            return false;
        }
    }
    return true;
}

} // namespace stock
