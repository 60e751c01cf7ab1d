#pragma once

#include <QString>

// The amounts of a counter income receipt and the rules that keep them consistent, for every
// receipt window: the total after the concession, the doctor's share (typed as a percent or as
// money) and the hospital's net part. The percent typed is kept to the 4 decimals it is stored
// with, and a share is worked out from it as typed; each amount is rounded to 2 decimals, halves
// to the even digit (a percent worked out from a share typed too). The share never goes outside 0
// to 100 percent and never above the total; a total of 0 or less carries no share.
namespace receipts {

struct ReceiptAmounts {
    double amount = 0;
    double concession = 0;
    double total = 0;     // amount - concession
    double drPercent = 0; // the doctor's share in percent of the total
    double drAmount = 0;  // the doctor's share in money
    double net = 0;       // total - drAmount
};

// The percent as a receipt can hold it: 0 to 100.
double CappedPercent(double percent);
// Amount, concession or percent changed: the total, the percent capped at 100, the share from
// it and the net.
ReceiptAmounts ComputeAmounts(double amount, double concession, double drPercent);
// The share typed: capped at the total, the percent from it, the net. A total of 0 or less gives
// percent 0 and share 0.
ReceiptAmounts FromShare(double amount, double concession, double drAmount);
// The amounts a save stores from the boxes as shown: the total and the net computed again, the
// percent and the share kept inside their limits (the share as typed, up to the total).
ReceiptAmounts SettledAmounts(double amount, double concession, double drPercent, double drAmount);

// Why a box's amount cannot be saved, named by its caption: "The Amount is not a valid number."
// for NaN or infinity, "The Amount is too large to be stored." when `limited` and the amount is
// beyond the largest amount stored (db::kLargestAmount); empty when it can be saved.
QString AmountRefusal(const QString& caption, double value, bool limited);

} // namespace receipts
