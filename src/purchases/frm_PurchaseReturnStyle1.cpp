#include "purchases/frm_PurchaseReturnStyle1.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "inventory_posting/Cls_PReturn.h"

namespace purchases {

using inventory_posting::InventoryKind;
using inventory_posting::RateBox;

InventoryKind PurchaseReturnKind() {
    using namespace inventory_posting;
    return {.type = QStringLiteral("PRETURN"),
            .windowName = QStringLiteral("frm_PurchaseReturnStyle1"),
            .menuKey = QStringLiteral("mnuInv_PReturnVoucher"),
            .caption = QStringLiteral(" Purchase Return Invoice"),
            .heading = QStringLiteral("Purchase Return Invoice"),
            .remarksPrefix = QStringLiteral("PRV.No. "),
            .postingKind = QStringLiteral("Purchase Return"),
            .posting = [] { return std::make_unique<Cls_PReturn>(); },
            // Suppliers: the parties shown in purchases or in both, the cash party among them.
            .partyShowInLeftOut = 2,
            .cashPartyLeftOut = false,
            .partySearchKinds = {0, 1},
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
                        {.name = "Quantity", .caption = "Qty", .width = 630, .align = 4,
                         .kind = frame::LineKind::Quantity, .decimals = 4, .plain = true},
                        {.name = "UnitRate", .caption = "Rate", .width = 900, .align = 4,
                         .kind = frame::LineKind::Amount, .decimals = 4, .plain = true},
                        {.name = "Amount", .caption = "Amount", .width = 1000, .align = 7,
                         .kind = frame::LineKind::Amount, .decimals = 8, .plain = true, .stored = false}},
            // One rate, the product's purchase price.
            .rateBoxes = {RateBox{.price = QStringLiteral("UnitPrice")}},
            .checksStock = [] { return gCheckStockQtyInSales; },
            .allowsDuplicates = [] { return gAllowDuplicateInSystemVouchers; },
            .searchKind = 1,
            .printTitle = QStringLiteral("Purchase Return Bill Invoice"),
            .printStyle = [] { return gDefaultPurchasePrintStyle; },
            .autoPrint = [] { return gAutoPrintSales; },
            .fillsFrom = QStringLiteral("PURCHASE"),
            .partylessPrintsCustomer = false,
            .picture = QStringLiteral("formGraphicsMedium2"),
            // Auto Print stands with the totals, the print style after Print.
            .printStyleAfterPrint = true,
            .autoPrintWithTotals = true};
}

frm_PurchaseReturnStyle1::frm_PurchaseReturnStyle1(QWidget* parent)
    : InventoryDocumentForm(PurchaseReturnKind(), parent) {}

void frm_PurchaseReturnStyle1::FillCombo() { frame::LookupField::refillAll(this); }

} // namespace purchases
