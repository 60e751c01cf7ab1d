#include "purchases/frm_PurchaseStyle1.h"
#include "purchases/frm_PurchaseReturnStyle1.h"
#include "purchases/frm_SalesReturnStyle1.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "inventory_posting/Cls_Purchase.h"
#include "platform/ui/AmountBox.h"

#include <QLineEdit>

#include <cmath>

namespace purchases {

using inventory_posting::HeaderCells;
using inventory_posting::InventoryDesign;
using inventory_posting::InventoryKind;
using inventory_posting::RateBox;

const InventoryKind& PurchaseInvoiceKind() {
    using namespace inventory_posting;
    static const InventoryKind kind{
        .type = QStringLiteral("PURCHASE"),
        .windowName = QStringLiteral("frm_PurchaseStyle1"),
        .menuKey = QStringLiteral("mnuInvPurchase"),
        .caption = QStringLiteral(" Purchase Invoice"),
        .heading = QStringLiteral("Purchase Invoice"),
        .remarksPrefix = QStringLiteral("PV.No. "),
        .postingKind = QStringLiteral("Purchase"),
        .posting = [] { return std::make_unique<Cls_Purchase>(); },
        // Its lines come into stock, with their batch and expiry, and set their products'
        // prices.
        .store = {.setsPrices = true},
        // Suppliers: the parties shown in purchases or in both.
        .partySide = InventoryKind::PartySide::Purchase,
        .customerCaption = QStringLiteral("Contact Person"),
        .detailRemarksCaption = QStringLiteral("Batch No."),
        // The rates are of at most 8 characters.
        .rateSample = QStringLiteral("99999999"),
        .itemsCaption = QStringLiteral("Total No. of Items"),
        .cashCaption = QStringLiteral("Cash Paid"),
        .columns = {ProductItemColumn(),
                    ProductCodeColumn(QStringLiteral("Code"), 675),
                    ProductTitleColumn(QStringLiteral("Item Title"), 3780),
                    {.name = "Remarks", .caption = "Batch #", .width = 1250},
                    {.name = "ExpiryDate",
                     .caption = "Expiry",
                     .width = 1250,
                     .kind = frame::LineKind::Date},
                    QuantityColumn(QStringLiteral("Qty"), 720),
                    RateColumn(QStringLiteral("P.Rate"), 900),
                    // A line shows its product's sale price as it stands now.
                    {.name = "SalePrice",
                     .caption = "S.Rate",
                     .width = 900,
                     .align = 4,
                     .kind = frame::LineKind::Amount,
                     .decimals = 4,
                     .plain = true,
                     .stored = false,
                     .shows = {.entry = frame::Lookup::Products,
                               .key = QStringLiteral("ProductID"),
                               .column = QStringLiteral("SalePrice")}},
                    AmountColumn(1020)},
        // A product without a purchase price chooses nothing.
        .rateBoxes = {RateBox{.name = "txt_PRate",
                              .caption = QStringLiteral("P.Rate"),
                              .column = QStringLiteral("UnitRate"),
                              .price = QStringLiteral("UnitPrice"),
                              .missing = QStringLiteral("Product Purchase Rate is Missing")},
                      RateBox{.name = "txt_SRate",
                              .caption = QStringLiteral("S.Rate"),
                              .column = QStringLiteral("SalePrice"),
                              .price = QStringLiteral("SalePrice"),
                              .missing = QStringLiteral("Product Sale Rate is Missing")}},
        // The header's refusals carry no title of their own.
        .messages = {.savingTitle = QString()},
        .searchList = {.caption = QStringLiteral("Search Window - Purchase Vouchers"),
                       .prefix = QStringLiteral("PV-")},
        .printTitle = QStringLiteral("Purchase Bill Invoice"),
        .printStyle = [] { return gDefaultPurchasePrintStyle; },
        .autoPrint = [] { return gAutoPrintSales; },
        .printStyles = {QStringLiteral("Style-1"), QStringLiteral("Style-2")},
        // Any other text than the first style prints the second.
        .printLayouts = {QStringLiteral("InvoiceStyle1"), QStringLiteral("InvoiceStyle2")}};
    return kind;
}

namespace {

// The cash party among the suppliers, its cash following the net; the contact person after the
// supplier (Enter runs code, party, contact, remarks); nothing held to the stock; Enter in the
// purchase rate adding the line too, the sale rate proposed by the product; an ordinary party's
// title printed with the remarks under it on the first style.
class PurchaseInvoice : public InventoryDesign {
public:
    PurchaseInvoice() : InventoryDesign(PurchaseInvoiceKind()) {}

    void adjust(DataForm::Options& o) const override {
        // Only a new purchase's save disables the main window; an update leaves it usable.
        o.updateDisablesMainWindow = false;
        // The style list is open in every mode.
        o.print.styleAlwaysOpen = true;
        // Room in the entry row for the expiry and the second rate at a laptop's width.
        o.document.entryButtonsStacked = true;
        // A line taken back leaves the focus in the grid.
        o.document.takenBackFocusStays = true;
    }
    // A sale rate of at least 1.15 times the purchase rate, compared exactly: the rates are
    // typed with at most eight characters, so at 10^-8 both are whole numbers.
    QList<frame::Check> rateChecks(const QList<double>& rates,
                                   const QList<QWidget*>& boxes) const override {
        const auto units = [](double rate) { return std::roundl(rate * 1e8L); };
        const long double purchase = units(rates.value(0));
        const long double sale = units(rates.value(1));
        return {frame::Check{
            sale * 100 >= purchase * 115,
            QStringLiteral("Product Sale Rate Should be 15% greater then Purchase Rate"),
            boxes.value(1), kind().messages.missingTitle}
                    .critical()};
    }
    frame::Cell header(const HeaderCells& c) const override {
        using frame::Cell;
        // The number keeps its width.
        return Cell::group({placeCells() << Cell::space(),
                            {c.code, Cell(c.party).span(2), c.figure, Cell(c.customer).span(2),
                             Cell(c.remarks).span(2)}})
            .named("Frame2");
    }
    Parties parties() const override { return Parties::WithCashParty; }
    PrintPlace printPlace() const override { return PrintPlace::AutoPrintLast; }
    bool customerAfterParty() const override { return true; }
    bool checksStock() const override { return false; }
    bool addsLineOnEnter(const QString& box) const override {
        return box == QLatin1String("txt_PRate");
    }
    PartyTitle partyTitle() const override { return PartyTitle::RemarksUnderOnFirstStyle; }
    bool unlistedCodeShowsPrices() const override { return true; }
    bool unpricedChoiceKeepsCode() const override { return true; }
};

} // namespace

frm_PurchaseStyle1::frm_PurchaseStyle1(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const PurchaseInvoice>(), parent) {}

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_PurchaseStyle1"),
                          [] { return new frm_PurchaseStyle1(); });
    frame::RegisterWindow(QStringLiteral("frm_PurchaseReturnStyle1"),
                          [] { return new frm_PurchaseReturnStyle1(); });
    frame::RegisterWindow(QStringLiteral("frm_SalesReturnStyle1"),
                          [] { return new frm_SalesReturnStyle1(); });
}

} // namespace purchases
