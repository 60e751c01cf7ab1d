#include "staff/EmployeeAccounts.h"

#include "ledger/AccountReferences.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

namespace staff {

void LockEmployeeNumbers(db::Connection& c) {
    db::lockNumberSeries(c, QStringLiteral("Employees"), QStringLiteral("EmployeeCode"), 0);
}

qint64 NextEmployeeCode(db::Connection& c) {
    const QVariant highest = c.scalar(QStringLiteral("SELECT MAX(EmployeeCode) AS MxVNo FROM Employees"));
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

bool AccountNoExists(db::Connection& c, qint64 accountNo) {
    return c.scalar(QStringLiteral(" select COUNT(AccountNo) AS Counter From Accounts Where (AccountNo = ?)"),
                    {accountNo}, 0)
               .toLongLong() > 0;
}

bool AccountFreeForEmployee(db::Connection& c, qint64 accountNo, qint64 controlAccount) {
    const bool detailUnderControl =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND AccountNature = 'Detail' "
                                "AND ParentAccount = ?"),
                 {accountNo, controlAccount}, 0)
            .toLongLong() > 0;
    return detailUnderControl && ledger::AccountNamingRecord(c, accountNo).isEmpty();
}

qint64 NextFreeAccountNo(db::Connection& c, qint64 from) {
    // The taken numbers from `from` on, in order: the first gap is the answer.
    qint64 next = from;
    db::RecordSet taken = c.query(
        QStringLiteral("SELECT AccountNo FROM Accounts WHERE AccountNo >= ? ORDER BY AccountNo"), {from});
    for (taken.moveFirst(); !taken.eof(); taken.moveNext()) {
        const qint64 n = taken.integer(QStringLiteral("AccountNo"));
        if (n > next)
            break;
        if (n == next)
            ++next;
    }
    return next;
}

void OpenEmployeeAccount(db::Connection& c, qint64 accountNo, qint64 controlAccount, const QString& title,
                         qint64 sessionId) {
    c.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, ParentAccount, "
                             "AccountLevel, Remarks, Discontinue, ReadOnly, ThroughSystemOnly) "
                             "VALUES (?, ?, ?, 'Detail', ?, 3, 'Auto Generate Employee Account', 0, 1, 1)"),
              {accountNo, title, ledger::GetAccountType(c, controlAccount), controlAccount});
    c.execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
                             "VALUES (?, ?, 0, 0, 0)"),
              {sessionId, accountNo});
}

} // namespace staff
