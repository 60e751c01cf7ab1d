#pragma once

// The rows of a posted document as the posting tests compare them: the two voucher links of the
// document, a voucher's header and its lines, each as one short text. Header only.
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>

namespace testsupport {

struct VoucherLinks {
    qint64 account = 0; // AccountVoucherID, 0 for NULL
    qint64 cash = 0;    // CashVoucherID, 0 for NULL
};

// The links of the document whose `keyColumn` is `id` in `table`.
inline VoucherLinks voucherLinks(db::Connection& c, const QString& table, const QString& keyColumn,
                                 qint64 id) {
    const db::RecordSet rs =
        c.query(QStringLiteral("SELECT AccountVoucherID, CashVoucherID FROM %1 WHERE %2 = ?")
                    .arg(table, keyColumn),
                {id});
    const auto link = [&](const char* f) {
        return rs.isNull(QLatin1String(f)) ? qint64(0) : rs.integer(QLatin1String(f));
    };
    return {link("AccountVoucherID"), link("CashVoucherID")};
}

// "VoucherNo|dd-MMM-yyyy|session|unit|read-only|remarks" of a voucher's header; empty when there
// is none.
inline QString voucherHeader(db::Connection& c, qint64 voucherId) {
    const db::RecordSet rs =
        c.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (rs.isEmpty())
        return {};
    return QStringList{
        rs.text(QStringLiteral("VoucherNo")),
        rs.date(QStringLiteral("VoucherDate")).toString(QStringLiteral("dd-MMM-yyyy")),
        rs.text(QStringLiteral("SessionID")),
        rs.text(QStringLiteral("BusinessUnitID")),
        rs.text(QStringLiteral("ReadOnly")),
        rs.text(QStringLiteral("Remarks"))}
        .join(QLatin1Char('|'));
}

// "account side amount" of each line of a voucher, in the order written.
inline QStringList voucherLines(db::Connection& c, qint64 voucherId) {
    QStringList out;
    db::RecordSet rs =
        c.query(QStringLiteral("SELECT AccountNo, DrOrCr, Amount FROM VoucherDetails "
                               "WHERE VoucherID = ? ORDER BY VoucherDetailID"),
                {voucherId});
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1 %2 %3")
                   .arg(rs.text(QStringLiteral("AccountNo")), rs.text(QStringLiteral("DrOrCr")))
                   .arg(rs.number(QStringLiteral("Amount")), 0, 'f', 2);
    return out;
}

} // namespace testsupport
