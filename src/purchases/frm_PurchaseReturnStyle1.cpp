#include "purchases/frm_PurchaseReturnStyle1.h"

#include "frame/Settings.h"
#include "inventory_posting/Cls_PReturn.h"
#include "purchases/frm_PurchaseStyle1.h"

namespace purchases {

using inventory_posting::HeaderCells;
using inventory_posting::InventoryDesign;
using inventory_posting::InventoryKind;
using inventory_posting::RateBox;

const InventoryKind& PurchaseReturnKind() {
    using namespace inventory_posting;
    static const InventoryKind kind{
        .type = QStringLiteral("PRETURN"),
        .windowName = QStringLiteral("frm_PurchaseReturnStyle1"),
        .menuKey = QStringLiteral("mnuInv_PReturnVoucher"),
        .caption = QStringLiteral(" Purchase Return Invoice"),
        .heading = QStringLiteral("Purchase Return Invoice"),
        .remarksPrefix = QStringLiteral("PRV.No. "),
        .postingKind = QStringLiteral("Purchase Return"),
        .posting = [] { return std::make_unique<Cls_PReturn>(); },
        // It keeps its number through an edit.
        .store = {.keepsNumber = true},
        // Suppliers: the parties shown in purchases or in both.
        .partySide = InventoryKind::PartySide::Purchase,
        .itemsCaption = QStringLiteral("Net Qty"),
        .totalCaption = QStringLiteral("Total Amt."),
        .grossCaption = QStringLiteral("G.Amount"),
        .cashCaption = QStringLiteral("Cash Rec."),
        // A line filled from an invoice keeps its rate and its unrounded amount as they stand.
        .columns = {ProductItemColumn(),
                    ProductCodeColumn(QStringLiteral("Code"), 570),
                    ProductTitleColumn(QStringLiteral("Item Title"), 2955),
                    // The rate is as wide as its largest figure, the remarks giving way.
                    {.name = "Remarks", .caption = "Remarks", .width = 3165},
                    QuantityColumn(QStringLiteral("Qty"), 630),
                    RateColumn(QStringLiteral("Rate"), 900),
                    AmountColumn(1000)},
        // One rate, the product's purchase price.
        .rateBoxes = {RateBox{.price = QStringLiteral("UnitPrice")}},
        .searchList = {.caption = QStringLiteral("Search Window - Purchase Return Vouchers"),
                       .prefix = QStringLiteral("PR-")},
        .printTitle = QStringLiteral("Purchase Return Bill Invoice"),
        .printStyle = [] { return gDefaultPurchasePrintStyle; },
        .autoPrint = [] { return gAutoPrintSales; },
        .fillsFrom = PurchaseInvoiceKind().type,
        .picture = QStringLiteral("formGraphicsMedium2")};
    return kind;
}

namespace {

// Filled from a purchase invoice; the cash party among the suppliers; Auto Print with the
// totals; a document without a party prints no title.
class PurchaseReturn : public InventoryDesign {
public:
    PurchaseReturn() : InventoryDesign(PurchaseReturnKind()) {}

    void adjust(DataForm::Options& o) const override {
        // The style list is open in every mode.
        o.print.styleAlwaysOpen = true;
    }

    frame::Cell header(const HeaderCells& c) const override {
        using frame::Cell;
        using frame::Slot;
        // The party after the date, then the invoice's number before the return's own, the
        // customer's name and the remarks.
        return Cell::group(
                   {{Cell("Session", Slot::Session).above(),
                     Cell("Business Unit", Slot::BusinessUnit).above(),
                     Cell("Date :", Slot::Date).above(), c.code, Cell(c.party).span(2), c.figure},
                    {*c.fillNumber, Cell("V.N&o :", Slot::Number).above(), Cell(c.customer).span(2),
                     Cell(c.remarks).span(3)}})
            .named("Frame2");
    }
    Parties parties() const override { return Parties::WithCashParty; }
    bool customerAfterParty() const override { return true; }
    PrintPlace printPlace() const override { return PrintPlace::AutoPrintWithTotals; }
    std::optional<QString> partylessTitle() const override { return std::nullopt; }
};

} // namespace

frm_PurchaseReturnStyle1::frm_PurchaseReturnStyle1(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const PurchaseReturn>(), parent) {}

} // namespace purchases
