#include "bill_fixed/BillLinks.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace bill_fixed {

QString LinkType(LinkGrid grid) {
    return grid == LinkGrid::Receipts ? QStringLiteral("REC") : QStringLiteral("EXP");
}

void InsertBillLinks(db::Connection& c, qint64 admitId, const QList<qint64>& receiptIds, LinkGrid grid) {
    const QString type = LinkType(grid);
    for (const qint64 receiptId : receiptIds)
        c.execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, Type) VALUES (?, ?, ?)"),
                  {admitId, receiptId, type});
}

void DeleteBillLinks(db::Connection& c, qint64 admitId) {
    c.execute(QStringLiteral("DELETE FROM data_PatientReceiptsDetail WHERE AdmitID = ?"), {admitId});
}

void DeleteDocumentLinks(db::Connection& c, qint64 receiptId) {
    c.execute(QStringLiteral("DELETE FROM data_PatientReceiptsDetail WHERE ReceiptID = ?"), {receiptId});
}

db::RecordSet ReadBillLinks(db::Connection& c, qint64 admitId, LinkGrid grid) {
    return c.query(QStringLiteral("SELECT l.ReceiptID, r.ReceiptDate, r.ReceiptVNo, r.TotalAmount, t.ReceiptTypeTitle, "
                                  "r.Remarks FROM data_PatientReceiptsDetail l "
                                  "LEFT JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID "
                                  "LEFT JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
                                  "WHERE l.AdmitID = ? AND l.Type = ? ORDER BY CASE WHEN r.ReceiptDate IS NULL THEN 1 ELSE 0 END, r.ReceiptDate, l.ReceiptID"),
                   {admitId, LinkType(grid)});
}

} // namespace bill_fixed
