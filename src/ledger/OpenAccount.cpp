/*
 * Builds, checks and writes accounts of the chart. OwnedAccount only fills a NewAccount in memory
 * and the two checks only read; OpenAccount alone writes. The checks reserve nothing, so a number
 * found free can be gone by the time of the insert, whose unique violation then decides.
 * OpenAccount neither commits nor rolls back, so its two rows stand or fall together only through
 * the caller's transaction.
 */
#include "ledger/OpenAccount.h"

#include "ledger/AccountReferences.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"

namespace ledger {

NewAccount OwnedAccount(OwnedKind kind, qint64 number, const QString& title, qint64 parent,
                        const QString& remarks) {
    const bool heading = kind == OwnedKind::Heading;
    // `type` stays empty, which makes OpenAccount look up the parent's type.
    return {.number = number,
            .title = title,
            .nature = heading ? QStringLiteral("General") : QStringLiteral("Detail"),
            .parent = parent,
            .level = heading ? 2 : 3,
            .remarks = remarks,
            .readOnly = true,
            .throughSystemOnly = true};
}

bool AccountNumberTaken(db::Connection& c, qint64 number) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {number},
                    0)
               .toLongLong() > 0;
}

bool AccountAttachable(db::Connection& c, qint64 number, qint64 parent) {
    const bool detailUnderParent =
        parent > 0 &&
        c.scalar(
             QStringLiteral(
                 "SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND AccountNature = 'Detail' "
                 "AND ParentAccount = ?"),
             {number, parent}, 0)
                .toLongLong() > 0;
    // The records naming the account are searched only once the Detail row under `parent` is
    // found.
    return detailUnderParent && AccountNamingRecord(c, number).isEmpty();
}

void OpenAccount(db::Connection& c, const NewAccount& a, qint64 sessionId,
                 const std::optional<db::SaveRefused>& taken) {
    // A type given by the caller wins over the parent's; with neither a type nor a parent, the
    // empty text is stored.
    const QString type = a.type.isEmpty() && a.parent ? GetAccountType(c, *a.parent) : a.type;
    try {
        c.execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel, Remarks, Discontinue, ReadOnly, ThroughSystemOnly) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {a.number, a.title, type, a.nature,
             a.parent ? QVariant(*a.parent) : QVariant(QMetaType(QMetaType::LongLong)), a.level,
             a.remarks, a.discontinue ? 1 : 0, a.readOnly ? 1 : 0, a.throughSystemOnly ? 1 : 0});
    } catch (const db::DbError& e) {
        // Only a unique violation becomes `taken`, and only when the caller gave one; any other
        // error goes on unchanged.
        if (!taken || !e.isUniqueViolation())
            throw;
        throw *taken;
    }
    // This stands outside the try, so a failure here is never reported as a taken number.
    c.execute(
        QStringLiteral(
            "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
            "VALUES (?, ?, 0, 0, 0)"),
        {sessionId, a.number});
}

} // namespace ledger
