#include "inventory_posting/StockVouchers.h"

#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/Cls_Issue.h"
#include "platform/db/Connection.h"

namespace inventory_posting {

double LastPurchaseRate(qint64 productId) {
    return db::current()
        .scalar(QStringLiteral("SELECT d.UnitRate FROM data_SalesDetail d INNER JOIN data_SalesInfo h "
                               "ON h.SalesID = d.SalesID WHERE h.Type = 'PURCHASE' AND d.ProductID = ? "
                               "ORDER BY d.SalesDetailID DESC LIMIT 1"),
                {productId}, 0)
        .toDouble();
}

InventoryKind StockVoucherKind(const QString& type, const QString& heading, const QString& customerName) {
    return {.type = type,
            .caption = QLatin1Char(' ') + heading,
            .heading = heading,
            .remarksPrefix = QStringLiteral("S.I.V.No. "),
            .postingKind = QStringLiteral("Stock"),
            .posting = [] { return std::make_unique<Cls_Issue>(); },
            // No party at all: the documents shown are not narrowed by the cash party.
            .cashPartyLeftOut = false,
            .columns = {ProductItemColumn(),
                        // The code column wide enough for its caption on a screen.
                        ProductCodeColumn(QStringLiteral("Item Code"), 1020),
                        ProductTitleColumn(QStringLiteral("Item Title"), 4595),
                        {.name = "Quantity", .caption = "Quantity", .width = 1050, .align = 4,
                         .kind = frame::LineKind::Quantity, .decimals = 4, .plain = true},
                        {.name = "UnitRate", .caption = "Unit Rate", .width = 1050, .align = 4,
                         .kind = frame::LineKind::Amount},
                        {.name = "Amount", .caption = "Amount", .width = 1500, .align = 7,
                         .kind = frame::LineKind::Amount, .stored = false}},
            .rateBoxes = {RateBox{}},
            .allowsDuplicates = [] { return gAllowDuplicateInSystemVouchers; },
            // No style chosen at the start: every style but the first prints the wide layout.
            .printStyle = [] { return QStringLiteral("0"); },
            .autoPrint = [] { return gAutoPrintSales; },
            .storeDocument = true,
            .printStyles = {QStringLiteral("Style-1"), QStringLiteral("Style-2")},
            .printLayouts = {QStringLiteral("InvoiceStyle3"), QStringLiteral("InvoiceStyle4")},
            .proposedRate = [](qint64 sessionId, qint64 productId, bool byCode) -> std::optional<double> {
                if (byCode)
                    return LastPurchaseRate(productId);
                return inventory_master::GetAverageSaleRate(db::current(), static_cast<int>(sessionId), productId);
            },
            // What a voucher stored without its name prints as its party.
            .partylessTitle = customerName,
            .picture = QStringLiteral("formGraphicsLarge"),
            // A voucher's own posting and stock rows go with it; nothing else refers to it.
            .deleteGuard = false};
}

InventoryKind StockIssueKind() {
    InventoryKind k =
        StockVoucherKind(QStringLiteral("ISSUE"), QStringLiteral("Stock Out Voucher"), QStringLiteral("Net Stock Issue"));
    k.windowName = QStringLiteral("frm_StockIssueStyle1");
    k.menuKey = QStringLiteral("mnuStockOutVoucher");
    k.messages.shortStock = QStringLiteral(
        "There is InSufficent Stock Qty For This Product [ %1 ] \r\n Do You Want To Issue This Product in "
        "Negative Stock...");
    k.checksStock = [] { return true; };
    k.shortStockDefaultsNo = true;
    k.searchKind = 4;
    k.printTitle = QStringLiteral("Stock Issue Voucher");
    return k;
}

InventoryKind StockReceiveKind() {
    InventoryKind k = StockVoucherKind(QStringLiteral("RECEIVE"), QStringLiteral("Stock In Voucher"),
                                       QStringLiteral("Net Stock Receive"));
    k.windowName = QStringLiteral("frm_StockReceiveStyle1");
    k.menuKey = QStringLiteral("mnuStockInVoucher");
    k.searchKind = 5;
    k.printTitle = QStringLiteral("Stock Receive Voucher");
    k.printStyle = [] { return gDefaultReceivePrintStyle == 1 ? QStringLiteral("Style-2") : QStringLiteral("Style-1"); };
    return k;
}

frm_StockIssueStyle1::frm_StockIssueStyle1(QWidget* parent) : InventoryDocumentForm(StockIssueKind(), parent) {}

frm_StockReceiveStyle1::frm_StockReceiveStyle1(QWidget* parent)
    : InventoryDocumentForm(StockReceiveKind(), parent) {}

} // namespace inventory_posting
