#include "inventory_posting/frm_SalesPending.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"

namespace inventory_posting {

InventoryKind PendingSaleKind() {
    return {.type = QStringLiteral("PENDING"),
            .windowName = QStringLiteral("frm_SalesPending"),
            .menuKey = QStringLiteral("mnuSalePending"),
            .caption = QStringLiteral(" PENDING SALE INVOICE"),
            .heading = QStringLiteral("PENDING SALE INVOICE"),
            .remarksPrefix = QStringLiteral("SV.No. "),
            // Posts nothing; the workstation's cash party alone, whose cash follows the net.
            .cashPartyOnly = true,
            .cashPartyLeftOut = false,
            .itemsCaption = QStringLiteral("Total No. of Items"),
            .cashCaption = QStringLiteral("Cash Rec."),
            .columns = {ProductItemColumn(),
                        ProductCodeColumn(QStringLiteral("Code"), 945),
                        ProductTitleColumn(QStringLiteral("Item Title"), 6225),
                        {.name = "Quantity", .caption = "Qty", .width = 870, .align = 4,
                         .kind = frame::LineKind::Quantity, .decimals = 4, .plain = true},
                        {.name = "UnitRate", .caption = "Rate", .width = 900, .align = 4,
                         .kind = frame::LineKind::Amount, .decimals = 4, .plain = true},
                        {.name = "Amount", .caption = "Amount", .width = 1665, .align = 7,
                         .kind = frame::LineKind::Amount, .decimals = 8, .plain = true, .stored = false}},
            .rateBoxes = {RateBox{.caption = QStringLiteral("@ Rate")}},
            .messages = {.shortStock = QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ]")},
            .updateDisablesMainWindow = false,
            .checksStock = [] { return gCheckStockQtyInSales; },
            .allowsDuplicates = [] { return gAllowDuplicateInSystemVouchers; },
            .searchKind = 11,
            .printTitle = QStringLiteral("Sales Bill Invoice"),
            .printStyle = [] { return gDefaultSalesPrintStyle; },
            .autoPrint = [] { return gAutoPrintSales; },
            // Nothing taken from stock, so nothing to give back while editing, and no postings
            // for the delete guard to find.
            .shortStockRefused = true,
            .storedStockAddedBack = false,
            .deleteGuard = false,
            // The bill names the patient as the net cash sale's: the id, his name and the remarks.
            .cashPartyTitleNamesPatient = true,
            .counter = {.patientBox = true,
                        .packages = true,
                        .changeDue = true,
                        .fixedParty = true,
                        .fixedDate = true,
                        .amountTyped = [] { return gAllowAmountChangeInNetSale; },
                        .enterAddsLine = true,
                        .closeClearsLineFirst = true}};
}

frm_SalesPending::frm_SalesPending(QWidget* parent) : InventoryDocumentForm(PendingSaleKind(), parent) {}

void frm_SalesPending::FillCombo() { frame::LookupField::refillAll(this); }

} // namespace inventory_posting
