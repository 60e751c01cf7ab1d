#pragma once

#include <QString>

// A discharge bill's charge lines as every reader titles, groups, sums and posts them. The
// charge slot ids of a line keep the meaning of the window that wrote it: the grid bill and the
// stay windows use the charge types' own (9 the package, 13 and 14 the day charges, 16 the
// laboratory, 17 the X-rays), the fixed-field bill its own fee boxes (9 recovery, 13 refill, 14
// service charges, 16 the other consultants' visits, 17 BT / procedure). The fixed-field bill is
// the one that posts: its bill row always carries its voucher (AccountVoucherID), the grid
// bill's never does.
namespace patients {

// The caption of the fixed-field bill's fee box of slot 9, 13, 14, 16 or 17 (its own charge
// type carries that title and the fee's income account); empty for any other slot.
QString FixedSlotTitle(qint64 slot);
// Whether the bill row `bill` (an alias of data_PatientAdmitInfo) was written by the fixed-field
// bill, as an SQL condition.
QString FixedBillCondition(const QString& bill);
// Whether the line `line` (an alias of data_PatientChargesDetail) of the bill `bill` is one of
// the fixed-field bill's own slots (9, 13, 14, 16, 17), whose charge type means another fee.
QString FixedSlotCondition(const QString& bill, const QString& line);
// The line's title: the fixed-field fee's caption for those slots, else `chargesTitle` (the
// charge type's title as the statement reads it).
QString BillLineTitle(const QString& bill, const QString& line, const QString& chargesTitle);
// A key that tells the slots apart by their meaning: the ChargesID, or for the fixed-field
// bill's own slots 1000 + the ChargesID, so that its recovery never sums with the packages.
QString BillLineSlotKey(const QString& bill, const QString& line);

} // namespace patients
