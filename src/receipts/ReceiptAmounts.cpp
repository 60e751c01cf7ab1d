/*
 * Works out a receipt's total, doctor's share and net part from plain numbers, keeping no state
 * between calls. The three calculations start from the same rounded base and differ in which
 * figure leads: the percent, the share, or both as given. The net is taken last, from the share
 * already rounded, so that share and net add up to the total.
 */
#include "receipts/ReceiptAmounts.h"

#include "platform/db/Rounding.h"

#include <algorithm>
#include <cmath>

namespace receipts {

namespace {

// Rounds both inputs before subtracting, so the total matches the figures stored: 10.006 less
// 0.004 gives 10.01, not 10.00.
ReceiptAmounts receiptBase(double amount, double concession) {
    ReceiptAmounts a;
    a.amount = db::roundAmount(amount);
    a.concession = db::roundAmount(concession);
    a.total = db::roundAmount(a.amount - a.concession);
    return a;
}

// The percent as typed, to the 4 decimals the receipt stores it with: the share is worked out
// from it, never from a percent cut to 2 decimals first.
double storedPercent(double percent) {
    return db::roundHalfEven(CappedPercent(percent), 4);
}

ReceiptAmounts withShareOfPercent(ReceiptAmounts a, double percent) {
    a.drPercent = storedPercent(percent);
    // 33.3333 percent of 200 gives 66.67; 33.33 percent would give 66.66.
    a.drAmount =
        a.drPercent > 0 && a.total > 0 ? db::roundAmount(a.drPercent * a.total / 100.0) : 0;
    a.net = db::roundAmount(a.total - a.drAmount);
    return a;
}

} // namespace

double CappedPercent(double percent) {
    return std::clamp(percent, 0.0, 100.0);
}

ReceiptAmounts ComputeAmounts(double amount, double concession, double drPercent) {
    return withShareOfPercent(receiptBase(amount, concession), drPercent);
}

ReceiptAmounts FromShare(double amount, double concession, double drAmount) {
    ReceiptAmounts a = receiptBase(amount, concession);
    // Leaving here keeps the division below from a zero total and the clamp from an upper bound
    // under 0.
    if (a.total <= 0) {
        a.net = a.total;
        return a;
    }
    a.drAmount = db::roundAmount(std::clamp(drAmount, 0.0, a.total));
    // The rounded percent need not give the share back: 100 of 300 becomes 33.33, which yields
    // 99.99.
    a.drPercent = db::roundAmount(CappedPercent(a.drAmount / a.total * 100.0));
    a.net = db::roundAmount(a.total - a.drAmount);
    return a;
}

ReceiptAmounts SettledAmounts(double amount, double concession, double drPercent, double drAmount) {
    ReceiptAmounts a = receiptBase(amount, concession);
    if (a.total <= 0) {
        a.net = a.total;
        return a;
    }
    // Percent and share are limited separately; neither is worked out from the other here.
    a.drPercent = storedPercent(drPercent);
    a.drAmount = db::roundAmount(std::clamp(drAmount, 0.0, a.total));
    a.net = db::roundAmount(a.total - a.drAmount);
    return a;
}

QString AmountRefusal(const QString& caption, double value, bool limited) {
    // NaN and infinity are refused even when `limited` is false.
    if (!std::isfinite(value))
        return QStringLiteral("The %1 is not a valid number.").arg(caption);
    if (limited && !db::isStorableAmount(value))
        return db::AmountTooLarge(caption);
    return {};
}

} // namespace receipts
