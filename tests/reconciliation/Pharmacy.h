#pragma once

// The pharmacy's accounts, which its day opens and configures and its table reads.
#include <QtGlobal>

namespace reconciliation::pharmacy {

constexpr qint64 kPurchases = 500101; // "Pharmacy Purchases", the purchase account
constexpr qint64 kCostOfGoodsSold = 500102;
constexpr qint64 kStockIn = 500103;
constexpr qint64 kStockOut = 500104;
constexpr qint64 kSales = 410301;        // "Pharmacy Sales"
constexpr qint64 kSalesReturns = 410302; // "Pharmacy Sales Returns"
constexpr qint64 kSupplier = 210301;     // "Alpha Pharma", also its party code
constexpr qint64 kCustomer = 120301;     // "Ward Canteen", also its party code

} // namespace reconciliation::pharmacy
