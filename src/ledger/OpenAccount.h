#pragma once

#include "platform/db/Transaction.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

namespace ledger {

// An account a save opens, as its row of Accounts holds it.
struct NewAccount {
    qint64 number = 0;
    QString title{};
    QString nature{};               // "Detail" (takes postings) or "General" (a heading)
    std::optional<qint64> parent{}; // the heading directly above; none: Null
    int level = 3;
    QString type{}; // the statement class; empty: the parent's
    QString remarks{};
    bool readOnly = false;
    bool discontinue = false;
    // Maintained only through its owner record (a party, a party type, an employee): the chart
    // window neither edits nor deletes it.
    bool throughSystemOnly = false;
};

// The account an owner record keeps: a Detail account (level 3) or, for a heading, a General
// one (level 2) under `parent`, with the parent's type, read-only, maintained through its owner,
// its remarks naming the kind of owner ("Auto Generate Party Account").
enum class OwnedKind { Detail, Heading };
NewAccount OwnedAccount(OwnedKind kind, qint64 number, const QString& title, qint64 parent,
                        const QString& remarks);

// Whether an account has the number.
bool AccountNumberTaken(db::Connection& connection, qint64 number);
// Whether an existing account may become a new owner's own: a Detail account directly under
// `parent` that no record (party, employee, setting ...) names.
bool AccountAttachable(db::Connection& connection, qint64 number, qint64 parent);

// Opens the account inside the caller's transaction: its row of Accounts and its row of
// SessionBalances in `sessionId`, opening 0. A number another workstation took since the
// caller's checks throws `taken` (nothing of the account is written); without it, the
// database's error goes on to the caller.
void OpenAccount(db::Connection& connection, const NewAccount& account, qint64 sessionId,
                 const std::optional<db::SaveRefused>& taken = std::nullopt);

} // namespace ledger
