#include "purchases/frm_SalesReturnStyle1.h"

#include "frame/Settings.h"
#include "inventory_posting/Cls_SReturn.h"
#include "inventory_posting/CounterParts.h"
#include "inventory_posting/frm_SalesStyle1.h"

#include <QLineEdit>

namespace purchases {

using inventory_posting::HeaderCells;
using inventory_posting::InventoryDesign;
using inventory_posting::InventoryKind;
using inventory_posting::RateBox;

const InventoryKind& SalesReturnKind() {
    using namespace inventory_posting;
    static const InventoryKind kind{
        .type = QStringLiteral("SRETURN"),
        .windowName = QStringLiteral("frm_SalesReturnStyle1"),
        .menuKey = QStringLiteral("mnuInv_SRVoucher"),
        .caption = QStringLiteral(" Sales Return Invoice"),
        .heading = QStringLiteral("Sales Return Invoice"),
        .remarksPrefix = QStringLiteral("SRV.No. "),
        .postingKind = QStringLiteral("Sales Return"),
        .posting = [] { return std::make_unique<Cls_SReturn>(); },
        // Its lines come back into stock; it keeps its number through an edit; the patient's
        // id its customer, 1 for none.
        .store = {.keepsNumber = true, .noPatient = 1},
        // Customers: the parties shown in sales or in both.
        .partySide = InventoryKind::PartySide::Sales,
        .itemsCaption = QStringLiteral("No. Of items"),
        .cashCaption = QStringLiteral("Cash Paid"),
        // A line filled from an invoice keeps the sale's rate and its unrounded amount. The
        // rate is as wide as its largest figure, the title giving way.
        .columns = {ProductItemColumn(), ProductCodeColumn(QStringLiteral("Code"), 855),
                    ProductTitleColumn(QStringLiteral("Item Title"), 6600),
                    QuantityColumn(QStringLiteral("Qty"), 705),
                    RateColumn(QStringLiteral("Rate"), 900), AmountColumn(1140)},
        // One rate, the product's sale price; nothing held to the stock.
        .rateBoxes = {RateBox{}},
        .searchList = {.caption = QStringLiteral("Search Window - Sales Return Vouchers"),
                       .prefix = QStringLiteral("SR-")},
        .printTitle = QStringLiteral("Sales Return Bill Invoice"),
        .printStyle = [] { return gDefaultSalesPrintStyle; },
        .autoPrint = [] { return gAutoPrintSales; },
        .fillsFrom = SalesInvoiceKind().type};
    return kind;
}

namespace {

// Filled from a sales invoice by a number of any keys, emptied by a clear; the patient's id its
// customer with his name (typed over while entering) and medicine balance; the program's cash
// party chosen by New, among the customers, its cash paid back following the net; no party's
// balance shown; nothing held to the stock; a document without a party prints no title.
class SalesReturn : public InventoryDesign {
public:
    SalesReturn() : InventoryDesign(SalesReturnKind()) {}

    frame::Cell header(const HeaderCells& c) const override {
        using frame::Cell;
        using frame::Slot;
        // The remarks after the business unit, the invoice's number before the return's own;
        // then the party with its balance and the patient.
        return Cell::group({{Cell("Session", Slot::Session).above(),
                             Cell("Business Unit", Slot::BusinessUnit).above(),
                             Cell(c.remarks).span(2), Cell("Date :", Slot::Date).above(),
                             *c.fillNumber, Cell("V.N&o :", Slot::Number).above()},
                            frame::Row{c.code, Cell(c.party).span(2), c.figure} + c.patient +
                                frame::Row{Cell(c.customer).span(2)}})
            .named("Frame2");
    }
    void declare(const inventory_posting::InventoryParts& parts) const override {
        InventoryDesign::declare(parts);
        parts.counter.addPatient(true, false, QStringLiteral("0"));
        // A return's patient id takes up to 12 digits.
        parts.counter.patientId()->setMaxLength(12);
    }
    Parties parties() const override { return Parties::WithCashParty; }
    PartyFigure partyFigure() const override { return PartyFigure::Blank; }
    Customer customer() const override { return Customer::PatientOrTyped; }
    bool customerAfterParty() const override { return true; }
    qint64 partyAtNew() const override { return gCashPartyID; }
    QString patientAtNew() const override { return QStringLiteral("1"); }
    bool fillNumberDigitsOnly() const override { return false; }
    bool keepsFillNumber() const override { return false; }
    bool checksStock() const override { return false; }
    std::optional<QString> partylessTitle() const override { return std::nullopt; }
};

} // namespace

frm_SalesReturnStyle1::frm_SalesReturnStyle1(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const SalesReturn>(), parent) {}

} // namespace purchases
