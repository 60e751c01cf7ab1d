#include "sales/frm_SalesBoard.h"

#include "frame/DeleteGuard.h"
#include "frame/Settings.h"
#include "inventory_posting/Cls_Sales.h"
#include "inventory_posting/CounterParts.h"
#include "inventory_posting/frm_SalesPending.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/db/Statement.h"
#include "platform/login/LoginManager.h"

namespace sales {

using inventory_posting::InventoryDesign;
using inventory_posting::InventoryKind;

namespace {

// What the counter lists of data_SalesInfo: the columns its fields show.
const QString kListed = QStringLiteral(
    "SELECT SalesID, SalesDate, SalesVNo, SessionID, BusinessUnitID, PackageID, PartyID, "
    "CustomerName, Remarks, "
    "TotalAmount, Expense, GrossAmount, SpecialDiscount, CashReceived FROM data_SalesInfo "
    "WHERE Type = ? AND PartyID = ?");

// The cash party's sales over the days listed, of the session chosen (any session while none is).
db::Statement listed(qint64 sessionId) {
    db::Statement s(kListed, {NetCashSaleKind().type, gCashPartyID});
    if (sessionId > 0)
        s.add(QStringLiteral(" AND SessionID = ?"), {sessionId});
    s.addWholeDays(QStringLiteral("SalesDate"), frm_SalesBoard::ListedFrom(),
                   frm_SalesBoard::ListedTo());
    return s;
}

} // namespace

namespace {

// The pending sale invoice's counter (the cash party alone, the patient, the package, the change
// due, a shortage refused), as a sale of the program's cash party that takes stock out and is
// posted, numbered with the sales invoices.
class NetCashSale : public inventory_posting::PendingSale {
public:
    NetCashSale() : PendingSale(saleKind()) {}

    void adjust(DataForm::Options& o) const override {
        PendingSale::adjust(o);
        o.updateDisablesMainWindow = true;
        // The window asks for the administrator first, then the delete guard (deleteGuard).
        o.checkReferences = false;
    }
    void declare(const inventory_posting::InventoryParts& parts) const override {
        InventoryDesign::declare(parts);
        // An id of 0 or an empty box leaves the name and the balance shown as they were; a
        // package fills a sale only shown too, on the screen alone.
        parts.counter.addPatient(true, true);
        parts.counter.addPackages(true);
        parts.counter.addPendingImport(inventory_posting::PendingSaleKind().type);
        parts.counter.addChangeDue();
    }
    // Its sales are the program's cash party's, not the workstation's.
    qint64 cashPartyId() const override { return gCashPartyID; }
    // The cashier may type the customer's name over the patient's while entering.
    Customer customer() const override { return Customer::PatientOrTyped; }
    QString patientAtNew() const override { return QStringLiteral("1"); }
    // An edit may take again what the stored sale took out of stock.
    bool storedStockTakenBack() const override { return true; }
    PrintPlace printPlace() const override { return PrintPlace::StyleAfterPrint; }

private:
    static InventoryKind saleKind() {
        InventoryKind k = inventory_posting::PendingSaleKind();
        k.type = inventory_posting::SalesInvoiceKind().type;
        k.windowName = QStringLiteral("frm_SalesBoard");
        k.menuKey = QStringLiteral("mnuNetCashSale");
        k.caption = k.heading = QStringLiteral("NET CASH SALE");
        k.postingKind = QStringLiteral("Sales");
        k.posting = [] { return std::make_unique<Cls_Sales>(); };
        // A counter sale: out of stock and posted, always paid; the patient's id its customer, 1
        // for none or for an id of 0.
        k.store = {.counter = true, .noPatient = 1, .idNamesPatient = true};
        k.cashCaption = QStringLiteral("Cash Received");
        // A pending line's remark, hidden, stored with the sale; typed and package lines have none.
        k.columns.insert(3, frame::LineColumn{.name = "Remarks", .caption = "Remarks"});
        // The sales invoices' list over the last seven days.
        k.searchList = inventory_posting::SalesInvoiceKind().searchList;
        k.searchList.caption = QStringLiteral("Search Window - Net Cash Sales");
        k.searchList.lastWeekOnly = true;
        return k;
    }
};

} // namespace

const InventoryKind& NetCashSaleKind() {
    static const InventoryKind kind = NetCashSale().kind();
    return kind;
}

frm_SalesBoard::frm_SalesBoard(QWidget* parent)
    : InventoryDocumentForm(std::make_unique<const NetCashSale>(), parent) {}

// The days listed run by the workstation's calendar, whatever the working date.
QDate frm_SalesBoard::ListedFrom() {
    return QDate::currentDate().addDays(-15);
}

QDate frm_SalesBoard::ListedTo() {
    return QDate::currentDate();
}

db::Statement frm_SalesBoard::baseStatement() const {
    return listed(sessionId());
}

qint64 frm_SalesBoard::findNumber(db::Connection& c, qint64 sessionId, qint64 number) {
    // Go finds only what the list holds, of the session chosen (none chosen: of none).
    db::Statement s = listed(sessionId);
    s.sql = QStringLiteral("SELECT SalesID FROM (%1) Listed WHERE SalesVNo = ? AND SessionID = ? "
                           "ORDER BY SalesID")
                .arg(s.sql);
    s.params << number << sessionId;
    return c.scalar(s.sql, s.params, 0).toLongLong();
}

void frm_SalesBoard::startEdit() {
    // A package fill or a pending import made while browsing changed the screen only: the edit
    // starts from the sale as it is stored.
    ShowRecord();
}

frame::DeleteGuardResult frm_SalesBoard::deleteGuard(db::Connection& c, qint64 key) {
    if (login::LoginManager::instance().UserCode() != 1)
        return frame::DeleteRefusal{
            QStringLiteral("Only the administrator can delete a net cash sale."), {}, true};
    return frame::ReferencesRefusal(c, QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"),
                                    key);
}

} // namespace sales
