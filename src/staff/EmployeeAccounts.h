#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The numbers and the ledger account of an employee. Each runs inside the caller's transaction.
namespace staff {

// Takes the lock of the employees' numbers (code and account) for the rest of the transaction,
// so that two workstations saving new employees at once take different ones.
void LockEmployeeNumbers(db::Connection& connection);
// The highest EmployeeCode + 1; 1 for the first employee.
qint64 NextEmployeeCode(db::Connection& connection);

// The first number from `from` on that no account has.
qint64 NextFreeAccountNo(db::Connection& connection, qint64 from);

// Opens the employee's Detail account under the control account, with the control account's type,
// and its zero balance row in the session.
void OpenEmployeeAccount(db::Connection& connection, qint64 accountNo, qint64 controlAccount,
                         const QString& title, qint64 sessionId);

} // namespace staff
