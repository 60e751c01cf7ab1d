/*
 * Defines the pending sale as a kind, which holds its texts, columns and search list, and a
 * design, which answers the form on layout, typing and short stock. The window's constructor only
 * hands a new design to the base form, which takes ownership of it. The kind's one shortage text
 * serves twice: acceptsShortStock shows it at the line entry, and complete sends it along with the
 * document.
 */
#include "inventory_posting/frm_SalesPending.h"

#include "frame/Settings.h"
#include "inventory_posting/CounterParts.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

namespace inventory_posting {

const InventoryKind& PendingSaleKind() {
    // Built once, at the first call. The print style and auto print lambdas read their settings
    // whenever they run, so a changed setting is followed without rebuilding the kind. The
    // designated initializers have to keep the order in which InventoryKind declares its members.
    static const InventoryKind kind{
        .type = QStringLiteral("PENDING"),
        .windowName = QStringLiteral("frm_SalesPending"),
        .menuKey = QStringLiteral("mnuSalePending"),
        .caption = QStringLiteral(" PENDING SALE INVOICE"),
        .heading = QStringLiteral("PENDING SALE INVOICE"),
        .remarksPrefix = QStringLiteral("SV.No. "),
        // Held until the counter takes it (its kind moves no stock and posts nothing); the
        // patient's id its customer, 2 for none.
        .store = {.counter = true, .noPatient = 2},
        .itemsCaption = QStringLiteral("Total No. of Items"),
        .cashCaption = QStringLiteral("Cash Rec."),
        .columns = {ProductItemColumn(), ProductCodeColumn(QStringLiteral("Code"), 945),
                    ProductTitleColumn(QStringLiteral("Item Title"), 6225),
                    QuantityColumn(QStringLiteral("Qty"), 870),
                    RateColumn(QStringLiteral("Rate"), 900), AmountColumn(1665)},
        .rateBoxes = {RateBox{.caption = QStringLiteral("@ Rate")}},
        .messages = {.shortStock =
                         QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ]")},
        // The workstation's own, shown without a prefix.
        .searchList = {.caption = QStringLiteral("Search Window - Pending Sale Invoices"),
                       .cashPartyOnly = true},
        .printTitle = QStringLiteral("Sales Bill Invoice"),
        .printStyle = [] { return gDefaultSalesPrintStyle; },
        .autoPrint = [] { return gAutoPrintSales; }};
    return kind;
}

PendingSale::PendingSale() : InventoryDesign(PendingSaleKind()) {}

void PendingSale::adjust(DataForm::Options& o) const {
    o.updateDisablesMainWindow = false;
    // Nothing posted for the delete guard to find.
    o.checkReferences = false;
    o.document.dateFixed = true;
}

// In the second row + binds tighter than <<, so the patient's cells join the row first and the
// customer cell, two columns wide, comes last.
frame::Cell PendingSale::header(const HeaderCells& c) const {
    // The document's place and number with the package, then the party, the remarks and the
    // patient.
    return frame::Cell::group({placeCells() + c.package + c.pending,
                               frame::Row{c.code, c.party, c.remarks} + c.patient
                                   << frame::Cell(c.customer).span(2)})
        .named("Frame2");
}

void PendingSale::declare(const InventoryParts& parts) const {
    InventoryDesign::declare(parts);
    parts.counter.addPatient(false);
    parts.counter.addPackages();
    parts.counter.addChangeDue();
}

bool PendingSale::acceptsShortStock(const QString& product, QWidget* window) const {
    // The box only informs: whatever closes it, the answer is no and the line is not accepted.
    ui::msgCritical(kind().messages.shortStock.arg(product), QString(), window);
    return false;
}

bool PendingSale::amountTyped() const {
    return gAllowAmountChangeInNetSale;
}

bool PendingSale::addsLineOnEnter(const QString& box) const {
    // The names are compared exactly, so renaming either box would stop Enter from adding the line
    // there.
    return box == QLatin1String("txt_Quantity") || box == QLatin1String("txt_Amount");
}

void PendingSale::complete(InventoryDocument& d) const {
    // The text goes along with its %1 still open, as no product is named here; acceptsShortStock
    // fills it in itself.
    d.shortStock = kind().messages.shortStock;
}

frm_SalesPending::frm_SalesPending(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const PendingSale>(), parent) {}

} // namespace inventory_posting
