#include "inventory_posting/frm_SalesPending.h"

#include "frame/LookupCatalogue.h"
#include "frame/Settings.h"
#include "inventory_posting/CounterParts.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

namespace inventory_posting {

namespace {

InventoryKind pendingSaleKind() {
    return {.type = QStringLiteral("PENDING"),
            .windowName = QStringLiteral("frm_SalesPending"),
            .menuKey = QStringLiteral("mnuSalePending"),
            .caption = QStringLiteral(" PENDING SALE INVOICE"),
            .heading = QStringLiteral("PENDING SALE INVOICE"),
            .remarksPrefix = QStringLiteral("SV.No. "),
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
            .searchKind = 11,
            .printTitle = QStringLiteral("Sales Bill Invoice"),
            .printStyle = [] { return gDefaultSalesPrintStyle; },
            .autoPrint = [] { return gAutoPrintSales; }};
}

} // namespace

PendingSale::PendingSale() : InventoryDesign(pendingSaleKind()) {}

void PendingSale::adjust(DataForm::Options& o) const {
    o.updateDisablesMainWindow = false;
    // Nothing posted for the delete guard to find.
    o.checkReferences = false;
    o.document.dateFixed = true;
}

frame::Cell PendingSale::header(const HeaderCells& c) const {
    using frame::Cell;
    using frame::Slot;
    // The document's place and number with the package, then the party, the remarks and the
    // patient.
    const frame::Row first = frame::Row{Cell("Session", Slot::Session).above(),
                                        Cell("Business Unit", Slot::BusinessUnit).above(),
                                        Cell("Date :", Slot::Date).above(), Cell("V.N&o :", Slot::Number).above()} +
                             c.package + c.pending;
    const frame::Row second = frame::Row{c.code, c.party, c.remarks} + c.patient + frame::Row{Cell(c.customer).span(2)};
    return Cell::group({first, second}).named("Frame2");
}

void PendingSale::declare(const InventoryParts& parts) const {
    InventoryDesign::declare(parts);
    parts.counter.addPatient(false);
    parts.counter.addPackages();
    parts.counter.addChangeDue();
}

bool PendingSale::acceptsShortStock(const QString& product, QWidget* window) const {
    ui::msgCritical(kind().messages.shortStock.arg(product), QString(), window);
    return false;
}

bool PendingSale::amountTyped() const { return gAllowAmountChangeInNetSale; }

bool PendingSale::addsLineOnEnter(const QString& box) const {
    return box == QLatin1String("txt_Quantity") || box == QLatin1String("txt_Amount");
}

frm_SalesPending::frm_SalesPending(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const PendingSale>(), parent) {}

void frm_SalesPending::FillCombo() { frame::LookupField::refillAll(this); }

} // namespace inventory_posting
