#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace testsupport {

// A party's ledger account: a Detail account of the assets, under 110000.
inline void insertPartyAccount(db::Connection& c, qint64 account, const QString& title) {
    c.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                             "ParentAccount, AccountLevel, ReadOnly, Discontinue, ThroughSystemOnly) "
                             "VALUES (?, ?, 'ASSESTS', 'Detail', 110000, 3, 0, 0, 0)"),
              {account, title});
}

} // namespace testsupport
