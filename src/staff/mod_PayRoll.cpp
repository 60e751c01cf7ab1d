/*
 * Numbers the staff vouchers: a document's kind is turned into its voucher prefix, and the ledger
 * gives the next serial of that prefix in the session. A kind without a prefix gets 0 and never
 * reaches the ledger.
 */
#include "staff/mod_PayRoll.h"

#include "ledger/Posting.h"

namespace staff {

QString StaffVoucherPrefix(const QString& kind) {
    if (kind == QLatin1String("ADVANCE"))
        return QStringLiteral("AP-");
    if (kind == QLatin1String("LOAN"))
        return QStringLiteral("LP-");
    if (kind == QLatin1String("REFUND"))
        return QStringLiteral("AR-");
    return {};
}

int GetNextSalaryVoucherNo(db::Connection& connection, int sessionId) {
    return ledger::GetNextVoucherSerial(connection, QStringLiteral("SP-"), sessionId);
}

int GetNextStaffVoucherNo(db::Connection& connection, const QString& kind, int sessionId) {
    const QString prefix = StaffVoucherPrefix(kind);
    return prefix.isEmpty() ? 0 : ledger::GetNextVoucherSerial(connection, prefix, sessionId);
}

} // namespace staff
