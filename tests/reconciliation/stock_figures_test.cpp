// The pharmacy's figures: what its sales and returns posted, the stock reports and the gross
// profit report as printed, and the books' inventory and gross profit, against the figures the
// pharmacy's day gives (see stock_days.cpp for the documents; each expected figure is worked out
// in its row's comment).
#include "Hospital.h"
#include "Pharmacy.h"

#include "ledger/LedgerCheck.h"
#include "ledger/StockCost.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QComboBox>
#include <QDateEdit>

#include <iostream>

namespace {

using reconciliation::Figure;
using reconciliation::Hospital;
using reconciliation::Printed;
namespace pharmacy = reconciliation::pharmacy;

QString money(double amount) {
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

// The All Products Stock Report of the first session in a style and stock type, over the
// session's days up to today.
Printed stockReport(Hospital& h, int style, int stockType) {
    return h.printed(QStringLiteral("frm_rpt_ProductWiseStockReport"), [&](frame::ReportWindow* w) {
        qobject_cast<ui::DataCombo*>(w->filterControl(QStringLiteral("dbc_Session")))
            ->setBoundText(QString::number(h.firstSession));
        qobject_cast<QComboBox*>(w->filterControl(QStringLiteral("Cbo_Type")))
            ->setCurrentIndex(stockType);
        w->Cbo_Style->setCurrentIndex(style);
        w->dtp_From->setDate(h.today.addDays(-60));
        w->dtp_To->setDate(h.today);
    });
}

void showPrinted(const char* name, const Printed& p) {
    if (qEnvironmentVariableIsSet("MEDIVANE_SHOW_PRINTED"))
        std::cerr << "---- " << name << "\n" << p.text().toStdString() << "\n";
}

TEST_F(Hospital, ThePharmacysStockAndGrossProfitAreTheBooks) {
    // What a document's account voucher posted on an account, debits positive.
    const auto posted = [&](const QString& document, qint64 account) {
        return money(db().scalar(QStringLiteral("SELECT SUM(CASE WHEN d.DrOrCr = 'Dr' THEN "
                                                "d.Amount ELSE -d.Amount END) FROM VoucherDetails "
                                                "d INNER JOIN data_SalesInfo h ON "
                                                "h.AccountVoucherID = d.VoucherID WHERE h.SalesID "
                                                "= ? AND d.AccountNo = ?"),
                                 {keys.value(document), account}, 0)
                         .toDouble());
    };
    // An account's balance in the first session, debits positive.
    const auto balance = [&](qint64 account) {
        return money(db().scalar(QStringLiteral("SELECT SUM(CASE WHEN d.DrOrCr = 'Dr' THEN "
                                                "d.Amount ELSE -d.Amount END) FROM VoucherDetails "
                                                "d INNER JOIN Voucher v ON v.VoucherID = "
                                                "d.VoucherID WHERE v.SessionID = ? AND "
                                                "d.AccountNo = ?"),
                                 {firstSession, account}, 0)
                         .toDouble());
    };
    const QHash<qint64, ledger::StockAtCost> stock = ledger::GetStockAtCost(
        db(), int(firstSession), QDate(),
        {keys.value(QStringLiteral("Amoxil")), keys.value(QStringLiteral("Gauze"))});
    const auto atCost = [&](const char* product) {
        return money(stock.value(keys.value(QLatin1String(product))).value);
    };
    const QString rateProposed =
        money(db().scalar(QStringLiteral("SELECT UnitRate FROM data_SalesDetail WHERE SalesID = ?"),
                          {keys.value(QStringLiteral("Stock in No. 1"))})
                  .toDouble());

    const Printed a = stockReport(*this, 0, 4);
    const Printed zero = stockReport(*this, 3, 3);
    const Printed negative = stockReport(*this, 3, 2);
    const Printed profit = stockReport(*this, 4, 4);
    showPrinted("stock report A", a);
    showPrinted("stock report D, zero stock", zero);
    showPrinted("stock report D, -ve stock", negative);
    showPrinted("gross profit", profit);

    const QString postings = QStringLiteral("Postings");
    const QString books = QStringLiteral("Books");
    expectFigures({
        // Sale No. 1: Amoxil 1 at 1,200 / 11 and Gauze 2 at 8; saved again with its Gauze line as
        // it was, it keeps them.
        {postings, "Sale No. 1: cost",
         posted(QStringLiteral("Sale No. 1"), pharmacy::kCostOfGoodsSold), "125.09"},
        // Amoxil 1 back at 1,090.91 / 10.
        {postings, "Sales return No. 1: cost",
         posted(QStringLiteral("Sales return No. 1"), pharmacy::kCostOfGoodsSold), "-109.09"},
        // The stock in voucher proposed Amoxil's cost in stock, 1,200 / 11.
        {postings, "Stock in No. 1: rate", rateProposed, "109.09"},
        // Amoxil 2 at 1,309.09 / 12 = 218.18, Gauze the last 18 at what is left, 184.
        {postings, "Sale No. 2: cost",
         posted(QStringLiteral("Sale No. 2"), pharmacy::kCostOfGoodsSold), "402.18"},
        // Amoxil: 10 left worth 1,309.09 - 218.18; Gauze: none left and nothing of its value.
        {books, "Amoxil at cost", atCost("Amoxil"), "1,090.91"},
        {books, "Gauze at cost", atCost("Gauze"), "0.00"},
        // The purchases 1,400, less the costs out 125.09 + 402.18, plus the return's 109.09; the
        // stock in 109.09: the stock's value at cost, 1,090.91.
        {books, "purchase account", balance(pharmacy::kPurchases), "981.82"},
        {books, "stock in account", balance(pharmacy::kStockIn), "109.09"},
        // Sales 170 + 480, returns 150, cost 125.09 - 109.09 + 402.18 = 418.18: 81.82.
        {books, "sales account", balance(pharmacy::kSales), "-650.00"},
        {books, "sales return account", balance(pharmacy::kSalesReturns), "150.00"},
        {books, "cost of goods sold account", balance(pharmacy::kCostOfGoodsSold), "418.18"},
        // Stock Report A values the closing stock at today's purchase price: Amoxil 10 at the
        // 200 of its last purchase, Gauze 0.
        {"Stock Report A", "Amoxil: closing", a.figure({"Amoxil 250"}, -2), "10.00"},
        {"Stock Report A", "Amoxil: value", a.figure({"Amoxil 250"}, -1), "2,000.00"},
        {"Stock Report A", "Gauze: closing", a.figure({"Gauze Roll"}, -2), "0.00"},
        // Gauze, none left, is of zero stock at cost, whatever its purchase price of 12 now.
        {"Stock Report D, Zero Stock", "Gauze listed", zero.has({"Gauze Roll"}) ? "yes" : "no",
         "yes"},
        {"Stock Report D, -Ve Stock", "Gauze listed", negative.has({"Gauze Roll"}) ? "yes" : "no",
         "no"},
        // Amoxil: 1 - 1 + 2 sold, 150 - 150 + 300 taken, cost 109.09 - 109.09 + 218.18.
        {"Gross Profit", "Amoxil: sold", profit.figure({"801 - Amoxil 250"}, -4), "2.00"},
        {"Gross Profit", "Amoxil: sale amount", profit.figure({"801 - Amoxil 250"}, -3), "300.00"},
        {"Gross Profit", "Amoxil: cost", profit.figure({"801 - Amoxil 250"}, -2), "218.18"},
        {"Gross Profit", "Amoxil: profit", profit.figure({"801 - Amoxil 250"}, -1), "81.82"},
        // Gauze: 20 sold for 200 at their cost of 16 + 184.
        {"Gross Profit", "Gauze: profit", profit.figure({"802 - Gauze Roll"}, -1), "0.00"},
        // The books' gross profit, 650 - 150 - 418.18.
        {"Gross Profit", "total: profit", profit.figure({"Total"}, -1), "81.82"},
    });
    EXPECT_EQ(ledger::CheckLedger(db()), QStringList{});
}

} // namespace
