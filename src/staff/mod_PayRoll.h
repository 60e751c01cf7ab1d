#pragma once

#include <QString>

namespace db {
class Connection;
}

// The number look-ups of the staff vouchers. Each is a serial per prefix and session on the
// ledger's rule (ledger::GetNextVoucherSerial): the highest numeric serial after the prefix + 1,
// 1 for the first, numbers whose tail is not a serial ignored. Inside a transaction the call
// takes the lock of the prefix's series first, so the number stays the caller's until it ends.
namespace staff {

// The voucher prefix of a staff advance document's kind, compared exactly: "AP-" for
// "ADVANCE", "LP-" for "LOAN", "AR-" for "REFUND"; empty for any other text.
QString StaffVoucherPrefix(const QString& kind);

// The next salary voucher serial ("SP-") in `sessionId`.
int GetNextSalaryVoucherNo(db::Connection& connection, int sessionId);

// The next serial of the kind's vouchers ("ADVANCE", "LOAN" or "REFUND") in `sessionId`; each
// kind counts apart. 0 for any other kind, which has no series.
int GetNextStaffVoucherNo(db::Connection& connection, const QString& kind, int sessionId);

} // namespace staff
