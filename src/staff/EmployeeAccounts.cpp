/*
 * Finds the next employee code and the first free ledger account number, and opens the employee's
 * account through the ledger. Both numbers are read from the tables as they stand and reserve
 * nothing, so LockEmployeeNumbers has to come first, in the transaction that also inserts the
 * rows.
 */
#include "staff/EmployeeAccounts.h"

#include "ledger/OpenAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

namespace staff {

void LockEmployeeNumbers(db::Connection& c) {
    db::lockNumberSeries(c, QStringLiteral("Employees"), QStringLiteral("EmployeeCode"), 0);
}

qint64 NextEmployeeCode(db::Connection& c) {
    // Gaps below the highest code stay unfilled, unlike the gaps in account numbers.
    const QVariant highest =
        c.scalar(QStringLiteral("SELECT MAX(EmployeeCode) AS MxVNo FROM Employees"));
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

qint64 NextFreeAccountNo(db::Connection& c, qint64 from) {
    // The taken numbers from `from` on, in order: the first gap is the answer.
    qint64 next = from;
    db::RecordSet taken = c.query(
        QStringLiteral("SELECT AccountNo FROM Accounts WHERE AccountNo >= ? ORDER BY AccountNo"),
        {from});
    // With 500, 501 and 503 taken from 500 on, next moves to 501, then 502, and 503 ends the walk
    // with 502.
    for (taken.moveFirst(); !taken.eof(); taken.moveNext()) {
        const qint64 n = taken.integer(QStringLiteral("AccountNo"));
        if (n > next)
            break;
        if (n == next)
            ++next;
    }
    return next;
}

void OpenEmployeeAccount(db::Connection& c, qint64 accountNo, qint64 controlAccount,
                         const QString& title, qint64 sessionId) {
    ledger::OpenAccount(c,
                        ledger::OwnedAccount(ledger::OwnedKind::Detail, accountNo, title,
                                             controlAccount,
                                             QStringLiteral("Auto Generate Employee Account")),
                        sessionId);
}

} // namespace staff
