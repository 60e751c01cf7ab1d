#include "ledger/SystemVouchers.h"

#include "ledger/Posting.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <algorithm>

namespace ledger {

qint64 InsertSystemVoucher(db::Connection& connection, const QString& voucherNo,
                           const SystemVoucher& header) {
    return connection.insertReturningId(
        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, "
                       "Remarks, ReadOnly) "
                       "VALUES (?, ?, ?, ?, ?, 1)"),
        {header.date, voucherNo, header.sessionId, header.businessUnitId,
         header.remarks.isNull() ? QStringLiteral("") : header.remarks},
        QStringLiteral("VoucherID"));
}

bool SystemVoucherExists(db::Connection& connection, qint64 voucherId) {
    return voucherId != 0 &&
           !connection
                .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE VoucherID = ?"),
                        {voucherId})
                .isNull();
}

bool SystemVoucherInOtherSession(db::Connection& connection, qint64 voucherId,
                                 const QVariant& sessionId) {
    if (voucherId == 0)
        return false;
    const db::RecordSet rs = connection.query(
        QStringLiteral("SELECT SessionID FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (rs.isEmpty())
        return false;
    const QVariant own = rs.value(QStringLiteral("SessionID"));
    if (own.isNull() || sessionId.isNull())
        return own.isNull() != sessionId.isNull();
    return own.toLongLong() != sessionId.toLongLong();
}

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
    if (!voucherNo.isEmpty()) {
        sql += QStringLiteral(", VoucherNo = ?");
        values << voucherNo;
    }
    values << voucherId;
    const int rewritten = connection.execute(sql + QStringLiteral(" WHERE VoucherID = ?"), values);
    if (rewritten == 0)
        return false;
    DeleteVoucher(connection, voucherId, false);
    return true;
}

int NextCashVoucherSerial(db::Connection& connection, const QString& prefix, int numberingSession) {
    return prefix == QLatin1String("CP-") ? GetNextCPVNo(connection, numberingSession)
                                          : GetNextCRVNo(connection, numberingSession);
}

namespace {

// The series NextCashVoucherSerial numbers a cash voucher of `prefix` from.
QString cashSeries(const QString& prefix) {
    return prefix == QLatin1String("CP-") ? QStringLiteral("CP-") : QStringLiteral("CR-");
}

} // namespace

db::Statement CashVoucherNumber(const QString& prefix, int numberingSession) {
    db::Statement number(QStringLiteral("? || CAST("), {prefix});
    number.add(NextVoucherSerialValue(cashSeries(prefix), numberingSession));
    number.add(QStringLiteral(" AS TEXT)"));
    return number;
}

QList<qint64> InsertSystemVouchers(db::Connection& connection,
                                   const QList<NewSystemVoucher>& vouchers) {
    db::Statement insert(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                                        "BusinessUnitID, Remarks, ReadOnly) VALUES "));
    for (qsizetype i = 0; i < vouchers.size(); ++i) {
        const NewSystemVoucher& v = vouchers.at(i);
        insert.add(i == 0 ? QStringLiteral("(?, ") : QStringLiteral(", (?, "), {v.header.date});
        insert.add(v.number);
        insert.add(QStringLiteral(", ?, ?, ?, 1)"),
                   {v.header.sessionId, v.header.businessUnitId,
                    v.header.remarks.isNull() ? QStringLiteral("") : v.header.remarks});
    }
    insert.add(QStringLiteral(" RETURNING VoucherID"));
    // The keys are given in the order of the rows: the ids ascending.
    QList<qint64> ids;
    for (db::RecordSet rs = connection.query(insert); !rs.eof(); rs.moveNext())
        ids << rs.integer(QStringLiteral("VoucherID"));
    std::sort(ids.begin(), ids.end());
    if (ids.size() != vouchers.size())
        throw db::DbError(QStringLiteral("The insert gave back no key."), insert.sql);
    return ids;
}

qint64 MakeCashVoucher(db::Connection& connection, const QString& prefix, int numberingSession,
                       const SystemVoucher& header, const CashVoucherLines& lines) {
    LockVoucherSeries(connection, numberingSession, {cashSeries(prefix)});
    const qint64 id =
        InsertSystemVouchers(connection, {{CashVoucherNumber(prefix, numberingSession), header}})
            .first();
    lines(id, true);
    return id;
}

qint64 SettleCashVoucher(db::Connection& connection, qint64 linkedId, bool wanted,
                         const QString& prefix, int numberingSession, const SystemVoucher& header,
                         const CashVoucherLines& lines) {
    if (wanted && ResetSystemVoucher(connection, linkedId, header)) {
        lines(linkedId, false);
        return linkedId;
    }
    // Not wanted, or vanished: it goes, with any lines left under its id.
    if (linkedId != 0)
        DeleteVoucher(connection, linkedId, true);
    return wanted ? MakeCashVoucher(connection, prefix, numberingSession, header, lines) : 0;
}

void LinkDocumentVouchers(db::Connection& connection, const QString& table,
                          const QString& keyColumn, qint64 documentId, qint64 accountVoucherId,
                          qint64 cashVoucherId) {
    connection.execute(
        QStringLiteral("UPDATE %1 SET AccountVoucherID = ?, CashVoucherID = ? WHERE %2 = ?")
            .arg(table, keyColumn),
        {db::nullIfZero(accountVoucherId), db::nullIfZero(cashVoucherId), documentId});
}

void RemoveDocumentVouchers(db::Connection& connection, const QString& table,
                            const QString& keyColumn, qint64 documentId) {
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
    LinkDocumentVouchers(connection, table, keyColumn, documentId, 0, 0);
}

} // namespace ledger
