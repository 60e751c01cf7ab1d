#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace bill_grid {

inline const QString kCashThroughReceiptBook = QStringLiteral(
    "The Balance Is Received With A Receipt Of The Receipt Book, Which Posts It To Cash. Please "
    "Enter The Receipt There, Load The Stay Again And Leave Balance Received Empty.");

// The grid bill's fee columns, from its stored charge lines: each line's amount in the column
// that holds the same fee on every bill, so that the discharge lists and the activity report
// print a grid bill's fees as they print a fixed-field bill's. The grid bill's charge slots
// have the stay windows' meaning (9 the package, 13 and 14 the day charges, 16 the laboratory,
// 17 the X-rays); a line whose fee has no column of its own (the day charges at the charge
// type's rate, the laboratory, the X-rays, the services of the other slots) counts in the
// bill's total charges only. Inside the caller's transaction, after the lines are written.
void WriteFeeColumns(db::Connection& c, qint64 admitId);

} // namespace bill_grid
