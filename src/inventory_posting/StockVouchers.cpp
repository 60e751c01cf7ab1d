#include "inventory_posting/StockVouchers.h"

#include "frame/SaveChecks.h"
#include "frame/Settings.h"
#include "inventory_posting/Cls_Issue.h"
#include "inventory_posting/InventoryHeader.h"
#include "inventory_posting/InventoryTotals.h"
#include "inventory_posting/ProductLineEntry.h"
#include "ledger/StockCost.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "platform/ui/MessageBox.h"

namespace inventory_posting {

double LastPurchaseRate(qint64 productId) {
    return db::current()
        .scalar(
            QStringLiteral("SELECT d.UnitRate FROM data_SalesDetail d INNER JOIN data_SalesInfo h "
                           "ON h.SalesID = d.SalesID WHERE h.Type = 'PURCHASE' AND d.ProductID = ? "
                           "ORDER BY d.SalesDetailID DESC LIMIT 1"),
            {productId}, 0)
        .toDouble();
}

namespace {

// The stock vouchers' data: `heading` also captions the window; `storeName` is the customer name
// the store gives a voucher, and what one stored without it prints as its party.
InventoryKind stockVoucherKind(const QString& type, const QString& heading,
                               const QString& storeName) {
    return {.type = type,
            .caption = QLatin1Char(' ') + heading,
            .heading = heading,
            .remarksPrefix = QStringLiteral("S.I.V.No. "),
            .postingKind = QStringLiteral("Stock"),
            .posting = [] { return std::make_unique<Cls_Issue>(); },
            .store = {.storeName = storeName},
            .columns = {ProductItemColumn(),
                        // The code column wide enough for its caption on a screen.
                        ProductCodeColumn(QStringLiteral("Item Code"), 1020),
                        ProductTitleColumn(QStringLiteral("Item Title"), 4595),
                        QuantityColumn(QStringLiteral("Quantity"), 1050),
                        RateColumn(QStringLiteral("Unit Rate"), 1050), AmountColumn(1500)},
            .rateBoxes = {RateBox{}},
            // No style chosen at the start: every style but the first prints the wide layout.
            .printStyle = [] { return QStringLiteral("0"); },
            .autoPrint = [] { return gAutoPrintSales; },
            .printStyles = {QStringLiteral("Style-1"), QStringLiteral("Style-2")},
            .printLayouts = {QStringLiteral("InvoiceStyle3"), QStringLiteral("InvoiceStyle4")},
            .picture = QStringLiteral("formGraphicsLarge")};
}

// A document of the store itself: no party and no customer name, one total with no expense,
// discount or cash, the edit lock from ReadOnly, and the prerequisites of the session, the date,
// the business unit and the product alone. A product chosen by its code proposes the rate of the
// most recent purchase line of it ("0" for none), one chosen from the list what it costs: its
// average cost at the voucher's date, as a sale would cost it (the goods move at cost, never at
// a sale rate), or the rate of its most recent purchase line when it has no cost (none: no
// rate).
class StockVoucher : public InventoryDesign {
public:
    explicit StockVoucher(InventoryKind kind) : InventoryDesign(std::move(kind)) {}

    void adjust(DataForm::Options& o) const override {
        o.prerequisites.removeIf([](const DataForm::Prerequisite& p) {
            return p.table == QLatin1String("gen_StoreInfo") ||
                   p.table == QLatin1String("gen_PartiesInfo") ||
                   p.table == QLatin1String("Employees");
        });
        // A voucher's own posting and stock rows go with it; nothing else refers to it.
        o.checkReferences = false;
        // Its own styles may start with none chosen.
        o.print.styleStart = int(o.print.styles.indexOf(kind().printStyle()));
        // A voucher of the working date stays open after the day's closing marked it; one of
        // another day is locked by the mark even while back-dated changes are allowed.
        o.document.readOnlyColumn = QStringLiteral("ReadOnly");
        o.document.readOnlyLocksBackDatesOnly = true;
        o.document.lineGrid.takenBackOnClick = true;
    }
    frame::Cell header(const HeaderCells& c) const override {
        using frame::Cell;
        using frame::Slot;
        return Cell::group(
                   {{Cell("Session :", Slot::Session).above(),
                     Cell("Business Unit :", Slot::BusinessUnit).above(),
                     Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above(),
                     Cell("Description :", c.remarksBox).above().span(2)}})
            .named("Frame2");
    }
    void declare(const InventoryParts& parts) const override {
        parts.header.declare(false);
        parts.line.declare(false);
        parts.totals.declareStoreTotals();
    }
    bool unitFixed() const override { return true; }
    // No party: the documents shown are not narrowed by the cash party.
    Parties parties() const override { return Parties::WithCashParty; }
    bool checksStock() const override { return false; }
    bool proposesOwnRate() const override { return true; }
    bool storedAmountsInCents() const override { return true; }
    std::optional<double> proposedRate(qint64 sessionId, const QDate& date, qint64 productId,
                                       bool byCode) const override {
        if (byCode)
            return LastPurchaseRate(productId);
        const double cost = ledger::MovingAverageCost(
            ledger::GetStockAtCost(db::current(), static_cast<int>(sessionId), date, {productId})
                .value(productId));
        if (cost > 0)
            return db::roundAmount(cost);
        const double purchase = LastPurchaseRate(productId);
        return purchase > 0 ? std::optional<double>(purchase) : std::nullopt;
    }
    QList<frame::Check> saveChecks(const QList<frame::Check>& party,
                                   const QList<frame::Check>& amounts, QDate date, QWidget* dateBox,
                                   bool dateFixed) const override {
        return {
            frame::Check::Session,
            frame::Check::BusinessUnit,
            frame::Check{date <= gDailyDate,
                         frame::afterWorkingDate(
                             QStringLiteral("Entry Date Must Be Equal To Current Sales Date. So! "
                                            "Please Enter a Valid Date."),
                             date),
                         dateBox, QStringLiteral("Date Missing")},
            frame::Check::SessionStart,
            frame::Check::Number,
            frame::Check::Lines};
    }
    // One amount stands for the total, the gross and the cash.
    void complete(InventoryDocument& d) const override {
        d.grossAmount = d.cashReceived = d.totalAmount;
    }
    std::optional<QString> partylessTitle() const override { return kind().store.storeName; }
};

// The stock out voucher: held to the stock in hand, asked with No the default answer (Enter
// keeps the stock from going below nothing).
class StockIssue : public StockVoucher {
public:
    StockIssue() : StockVoucher(issueKind()) {}

    bool checksStock() const override { return true; }
    bool acceptsShortStock(const QString& product, QWidget* window) const override {
        return ui::msgQuestion(kind().messages.shortStock.arg(product), QString(), window,
                               ui::MessageIcon::Critical, ui::MessageAnswer::No);
    }

private:
    static InventoryKind issueKind() {
        InventoryKind k =
            stockVoucherKind(QStringLiteral("ISSUE"), QStringLiteral("Stock Out Voucher"),
                             QStringLiteral("Net Stock Issue"));
        k.windowName = QStringLiteral("frm_StockIssueStyle1");
        k.menuKey = QStringLiteral("mnuStockOutVoucher");
        k.messages.shortStock = QStringLiteral("There is InSufficent Stock Qty For This Product [ "
                                               "%1 ] \r\n Do You Want To Issue This Product in "
                                               "Negative Stock...");
        k.searchList = {.caption = QStringLiteral("Search Window - Stock Issue Vouchers"),
                        .prefix = QStringLiteral("SI-")};
        k.printTitle = QStringLiteral("Stock Issue Voucher");
        return k;
    }
};

// The stock in voucher: Auto Print with the totals, and the main window usable while it saves.
class StockReceive : public StockVoucher {
public:
    StockReceive() : StockVoucher(receiveKind()) {}

    void adjust(DataForm::Options& o) const override {
        StockVoucher::adjust(o);
        o.disablesMainWindow = false;
    }
    PrintPlace printPlace() const override { return PrintPlace::AutoPrintWithTotals; }

private:
    static InventoryKind receiveKind();
};

InventoryKind StockReceive::receiveKind() {
    InventoryKind k =
        stockVoucherKind(QStringLiteral("RECEIVE"), QStringLiteral("Stock In Voucher"),
                         QStringLiteral("Net Stock Receive"));
    k.windowName = QStringLiteral("frm_StockReceiveStyle1");
    k.menuKey = QStringLiteral("mnuStockInVoucher");
    k.searchList = {.caption = QStringLiteral("Search Window - Stock Receive Vouchers"),
                    .prefix = QStringLiteral("SR-")};
    k.printTitle = QStringLiteral("Stock Receive Voucher");
    k.printStyle = [] {
        return gDefaultReceivePrintStyle == 1 ? QStringLiteral("Style-2")
                                              : QStringLiteral("Style-1");
    };
    return k;
}

} // namespace

const InventoryKind& StockIssueKind() {
    static const InventoryKind kind = StockIssue().kind();
    return kind;
}

const InventoryKind& StockReceiveKind() {
    static const InventoryKind kind = StockReceive().kind();
    return kind;
}

frm_StockIssueStyle1::frm_StockIssueStyle1(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const StockIssue>(), parent) {}

frm_StockReceiveStyle1::frm_StockReceiveStyle1(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const StockReceive>(), parent) {}

} // namespace inventory_posting
