// The pharmacy's day: goods bought in unequal lots, sold, one sale saved again after a purchase
// at another cost, goods returned and received back, and the rest sold, each document through
// its window with cost posting on.
#include "Hospital.h"
#include "Pharmacy.h"
#include "StockWindows.h"

#include "frame/Settings.h"

namespace {

using reconciliation::Hospital;
namespace pharmacy = reconciliation::pharmacy;

} // namespace

// In the first session, yesterday (reconciliation::pharmacyDay), with Alpha Pharma (code 210301)
// the supplier and Ward Canteen (code 120301) the customer:
// - Purchase No. 1: Amoxil 250 (801) 10 at 100, Gauze Roll (802) 10 at 8; Purchase No. 2:
//   Amoxil 1 at 200 (its sale rate 250 from now on). Amoxil's 11 cost 1,200.
// - Sale No. 1: Amoxil 1 at 150, costing 1,200 / 11 = 109.09; Gauze 2 at 10, costing 16.
// - Purchase No. 3: Gauze 10 at 12 (its purchase price from now on, 14 its sale rate). Sale No. 1
//   saved again in its window, its Gauze line taken back and added as it was: it keeps its cost
//   of 16.
// - Sales return No. 1: Amoxil 1 at 150, back at the cost in stock, 1,090.91 / 10 = 109.09.
// - Stock in voucher No. 1: Amoxil 1, at the 109.09 the window proposes (the cost in stock,
//   1,200 / 11).
// - Sale No. 2: Amoxil 2 at 150, costing 2 x 1,309.09 / 12 = 218.18; Gauze 18 at 10, the last 18,
//   costing what is left of their value, 80 - 16 + 120 = 184.
// Amoxil: 10 left worth 1,090.91 at cost; Gauze: none left, worth 0.
RECONCILIATION_DAY(15, PharmacyOfTheFirstSession) {
    Hospital& h = hospital;
    h.addAccount(pharmacy::kPurchases, QStringLiteral("Pharmacy Purchases"),
                 QStringLiteral("EXPENSES"));
    h.addAccount(pharmacy::kCostOfGoodsSold, QStringLiteral("Cost Of Goods Sold"),
                 QStringLiteral("EXPENSES"));
    h.addAccount(pharmacy::kStockIn, QStringLiteral("Stock In"), QStringLiteral("EXPENSES"));
    h.addAccount(pharmacy::kStockOut, QStringLiteral("Stock Out"), QStringLiteral("EXPENSES"));
    h.addAccount(pharmacy::kSales, QStringLiteral("Pharmacy Sales"), QStringLiteral("REVENUES"));
    h.addAccount(pharmacy::kSalesReturns, QStringLiteral("Pharmacy Sales Returns"),
                 QStringLiteral("REVENUES"));
    h.addAccount(pharmacy::kSupplier, QStringLiteral("Alpha Pharma"),
                 QStringLiteral("LIABILITIES"));
    h.addAccount(pharmacy::kCustomer, QStringLiteral("Ward Canteen"), QStringLiteral("ASSESTS"));
    gPurchaseAccount = pharmacy::kPurchases;
    gCGSAccount = pharmacy::kCostOfGoodsSold;
    gStockInAccount = pharmacy::kStockIn;
    gStockOutAccount = pharmacy::kStockOut;
    gSalesAccount = pharmacy::kSales;
    gSalesRAccount = pharmacy::kSalesReturns;
    gAutoPostCGSVoucher = true;
    const QString party = QStringLiteral(
        "INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, SectorID, PartyTypeID, AccountNo, "
        "ShowIn, Discontinue) VALUES (?, ?, 3, 2, ?, ?, 0)");
    h.db().execute(party,
                   {pharmacy::kSupplier, QStringLiteral("Alpha Pharma"), pharmacy::kSupplier, 1});
    h.db().execute(party,
                   {pharmacy::kCustomer, QStringLiteral("Ward Canteen"), pharmacy::kCustomer, 0});
    const QString product = QStringLiteral(
        "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, SalePrice, "
        "Discontinue) VALUES (?, ?, ?, ?, 0)");
    h.keys[QStringLiteral("Amoxil")] = h.db().insertReturningId(
        product, {801, QStringLiteral("Amoxil 250"), 100, 150}, QStringLiteral("ProductID"));
    h.keys[QStringLiteral("Gauze")] = h.db().insertReturningId(
        product, {802, QStringLiteral("Gauze Roll"), 8, 10}, QStringLiteral("ProductID"));
    h.db().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));

    const QString supplier = QString::number(pharmacy::kSupplier);
    const QString customer = QString::number(pharmacy::kCustomer);
    reconciliation::stockPurchaseThroughWindow(h, supplier,
                                               {{801, "10", "100", "150"}, {802, "10", "8", "10"}});
    reconciliation::stockPurchaseThroughWindow(h, supplier, {{801, "1", "200", "250"}});
    h.keys[QStringLiteral("Sale No. 1")] =
        reconciliation::stockSaleThroughWindow(h, customer, {{801, "1", "150"}, {802, "2", "10"}});
    reconciliation::stockPurchaseThroughWindow(h, supplier, {{802, "10", "12", "14"}});
    reconciliation::saleSavedAgainThroughWindow(h, 802);
    h.keys[QStringLiteral("Sales return No. 1")] =
        reconciliation::stockReturnThroughWindow(h, customer, {{801, "1", "150"}});
    h.keys[QStringLiteral("Stock in No. 1")] =
        reconciliation::stockReceiptThroughWindow(h, QStringLiteral("Amoxil 250"), "1");
    h.keys[QStringLiteral("Sale No. 2")] =
        reconciliation::stockSaleThroughWindow(h, customer, {{801, "2", "150"}, {802, "18", "10"}});
}
