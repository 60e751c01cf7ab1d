#include "purchases/frm_SalesReturnStyle1.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "inventory_posting/Cls_SReturn.h"

#include <QLineEdit>

namespace purchases {

using inventory_posting::InventoryKind;
using inventory_posting::RateBox;

InventoryKind SalesReturnKind() {
    using namespace inventory_posting;
    return {.type = QStringLiteral("SRETURN"),
            .windowName = QStringLiteral("frm_SalesReturnStyle1"),
            .menuKey = QStringLiteral("mnuInv_SRVoucher"),
            .caption = QStringLiteral(" Sales Return Invoice"),
            .heading = QStringLiteral("Sales Return Invoice"),
            .remarksPrefix = QStringLiteral("SRV.No. "),
            .postingKind = QStringLiteral("Sales Return"),
            .posting = [] { return std::make_unique<Cls_SReturn>(); },
            // Customers: the parties shown in sales or in both, the cash party among them, whose
            // cash paid back follows the net amount. No party's balance is shown.
            .partyShowInLeftOut = 1,
            .cashPartyLeftOut = false,
            .partySearchKinds = {0, 2},
            .partyBalanceShown = false,
            .itemsCaption = QStringLiteral("No. Of items"),
            .cashCaption = QStringLiteral("Cash Paid"),
            // A line filled from an invoice keeps the sale's rate and its unrounded amount. The
            // rate is as wide as its largest figure, the title giving way.
            .columns = {ProductItemColumn(),
                        ProductCodeColumn(QStringLiteral("Code"), 855),
                        ProductTitleColumn(QStringLiteral("Item Title"), 6600),
                        {.name = "Quantity",
                         .caption = "Qty",
                         .width = 705,
                         .align = 4,
                         .kind = frame::LineKind::Quantity,
                         .decimals = 4,
                         .plain = true},
                        {.name = "UnitRate",
                         .caption = "Rate",
                         .width = 900,
                         .align = 4,
                         .kind = frame::LineKind::Amount,
                         .decimals = 4,
                         .plain = true},
                        {.name = "Amount",
                         .caption = "Amount",
                         .width = 1140,
                         .align = 7,
                         .kind = frame::LineKind::Amount,
                         .decimals = 8,
                         .plain = true,
                         .stored = false}},
            // One rate, the product's sale price; nothing held to the stock.
            .rateBoxes = {RateBox{}},
            .allowsDuplicates = [] { return gAllowDuplicateInSystemVouchers; },
            .searchKind = 3,
            .printTitle = QStringLiteral("Sales Return Bill Invoice"),
            .printStyle = [] { return gDefaultSalesPrintStyle; },
            .autoPrint = [] { return gAutoPrintSales; },
            .fillsFrom = QStringLiteral("SALES"),
            .fillNumberFiltered = false,
            .fillNumberKept = false,
            .partylessPrintsCustomer = false,
            .counter = {.patientBox = true,
                        .patientBalance = true,
                        .newPatientId = QStringLiteral("1"),
                        .balanceWithoutPatient = QStringLiteral("0"),
                        .nameTyped = true,
                        .cashPartyAtNew = true}};
}

frm_SalesReturnStyle1::frm_SalesReturnStyle1(QWidget* parent)
    : InventoryDocumentForm(SalesReturnKind(), parent) {
    txt_PID->setMaxLength(12);
}

void frm_SalesReturnStyle1::FillCombo() {
    frame::LookupField::refillAll(this);
}

} // namespace purchases
