/*
 * Keeps the voucher rows that the program itself writes for a document: it checks that one exists,
 * rewrites one in place, inserts several in one statement, and removes those a document row links
 * to. Rewriting and removing both hand over to DeleteVoucher, with a different last argument. No
 * function here begins or commits a transaction, so several calls belong together only if the
 * caller makes them so.
 */
#include "ledger/SystemVouchers.h"

#include "ledger/Posting.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <algorithm>
#include <stdexcept>

namespace ledger {

bool SystemVoucherExists(db::Connection& connection, qint64 voucherId) {
    return voucherId != 0 &&
           !connection
                .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherID = ?"),
                        {voucherId})
                .isNull();
}

// Rewrites the header under the same VoucherID, so links to it stay valid. False means no header
// was rewritten, either because the id is 0 or because no row has it. An empty `voucherNo` keeps
// the stored number.
bool ResetSystemVoucher(db::Connection& connection, qint64 voucherId, const SystemVoucher& header,
                        const QString& voucherNo) {
    if (voucherId == 0)
        return false;
    // The session and the number change in one statement: the old number never meets the
    // unique index in the new session.
    QString sql = QStringLiteral(
        "UPDATE Voucher SET VoucherDate = ?, SessionID = ?, BusinessUnitID = ?, Remarks = ?, "
        "ReadOnly = 1");
    QVariantList values{header.date, header.sessionId, header.businessUnitId,
                        header.remarks.isNull() ? QStringLiteral("") : header.remarks};
    // Without a bank account the column is left out of the SET list, so the stored one stays
    // rather than becoming NULL.
    if (header.bankAccountId) {
        sql += QStringLiteral(", BankAccountID = ?");
        values << *header.bankAccountId;
    }
    if (!voucherNo.isEmpty()) {
        sql += QStringLiteral(", VoucherNo = ?");
        values << voucherNo;
    }
    // The id goes last because its mark is in the WHERE clause, after the optional columns.
    values << voucherId;
    const int rewritten = connection.execute(sql + QStringLiteral(" WHERE VoucherID = ?"), values);
    if (rewritten == 0)
        return false;
    DeleteVoucher(connection, voucherId, false);
    return true;
}

// `keys` runs parallel to `vouchers`: the key at index i becomes the VoucherID of the voucher at
// i.
void InsertSystemVouchers(db::Connection& connection, const QList<NewSystemVoucher>& vouchers,
                          const QList<qint64>& keys) {
    if (keys.size() != vouchers.size())
        throw std::logic_error("the vouchers to insert have a key each");
    // All rows share one column list, so a single voucher with a bank account gives every row that
    // column; the others bind a null there.
    const bool banked = std::any_of(vouchers.cbegin(), vouchers.cend(), [](const auto& v) {
        return v.header.bankAccountId.has_value();
    });
    db::Statement insert(banked ? QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, "
                                                 "VoucherNo, SessionID, BusinessUnitID, "
                                                 "BankAccountID, Remarks, ReadOnly) VALUES ")
                                : QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, "
                                                 "VoucherNo, SessionID, BusinessUnitID, Remarks, "
                                                 "ReadOnly) VALUES "));
    for (qsizetype i = 0; i < vouchers.size(); ++i) {
        const NewSystemVoucher& v = vouchers.at(i);
        insert.add(i == 0 ? QStringLiteral("(?, ?, ") : QStringLiteral(", (?, ?, "),
                   {keys.at(i), v.header.date});
        // The number is appended as a piece of the statement between the date and the session, so
        // a row without a bank account reads (?, ?, number, ?, ?, ?, 1).
        insert.add(v.number);
        QVariantList values{v.header.sessionId, v.header.businessUnitId};
        if (banked)
            values << (v.header.bankAccountId ? QVariant(*v.header.bankAccountId) : QVariant());
        values << (v.header.remarks.isNull() ? QStringLiteral("") : v.header.remarks);
        insert.add(banked ? QStringLiteral(", ?, ?, ?, ?, 1)") : QStringLiteral(", ?, ?, ?, 1)"),
                   values);
    }
    // Nothing waits for its answer: the keys are known.
    connection.executeLater(insert.sql, insert.params);
}

void RemoveDocumentVouchers(db::Connection& connection, const QString& table,
                            const QString& keyColumn, qint64 documentId) {
    // The links are read first, since the final UPDATE clears them. Table and column names cannot
    // be bound as values, so they are put into the SQL text and must be fixed names from the code.
    const db::RecordSet links = connection.query(
        QStringLiteral("SELECT AccountVoucherID, CashVoucherID FROM %1 WHERE %2 = ?")
            .arg(table, keyColumn),
        {documentId});
    if (links.isEmpty())
        return;
    for (const QString& link :
         {QStringLiteral("AccountVoucherID"), QStringLiteral("CashVoucherID")})
        if (!links.isNull(link) && links.integer(link) != 0)
            DeleteVoucher(connection, links.integer(link), true);
    connection.execute(
        QStringLiteral("UPDATE %1 SET AccountVoucherID = NULL, CashVoucherID = NULL WHERE %2 = ?")
            .arg(table, keyColumn),
        {documentId});
}

} // namespace ledger
