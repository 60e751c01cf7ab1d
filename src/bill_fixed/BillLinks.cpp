/*
 * Ties a discharge bill to its receipts and expenses, and supplies the list that shows them.
 * Saving first holds the documents and checks that they still exist, and that their amounts match
 * when amounts are given, and only then writes the links. The display query and the list's own
 * loading share one statement, and writing and reading take the grid's type text from the same
 * function. The amounts read from a list can go back into the save as the figures to compare, so
 * they must stay in the same order as the document keys.
 */
#include "bill_fixed/BillLinks.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>

namespace bill_fixed {

// The text is stored in each link row and is also the filter that finds it again, so changing it
// would leave links already saved out of both grids.
QString LinkType(LinkGrid grid) {
    return grid == LinkGrid::Receipts ? QStringLiteral("REC") : QStringLiteral("EXP");
}

// Both refusals are thrown before the first INSERT, so a refused call has written no links of its
// own.
void InsertBillLinks(db::Connection& c, qint64 admitId, const QList<qint64>& receiptIds,
                     LinkGrid grid, const QList<double>& amounts) {
    // The set drops repeated keys, so 5, 5, 7 must match two held rows, not three.
    const QSet<qint64> documents(receiptIds.cbegin(), receiptIds.cend());
    if (db::holdStoredRows(c, QStringLiteral("data_ReceiptsInfo"), QStringLiteral("ReceiptID"),
                           receiptIds)
            .recordCount() != documents.size())
        throw db::SaveRefused(kLinkedDocumentGone, db::SaveRefused::Notice);
    // An empty `amounts` means the caller asks for no comparison, so only the existence of the
    // documents is checked.
    if (!amounts.isEmpty() && !receiptIds.isEmpty()) {
        // Read under the hold: what a receipt window's update left, which it cannot change now.
        QVariantList ids;
        for (const qint64 id : documents)
            ids << id;
        db::Statement s(
            QStringLiteral("SELECT ReceiptID, TotalAmount FROM data_ReceiptsInfo WHERE 1 = 1"));
        s.addIn(QStringLiteral("ReceiptID"), ids);
        // The query sets no order, so the figures are looked up by key and not by position.
        QHash<qint64, double> stored;
        for (db::RecordSet rows = c.query(s); !rows.eof(); rows.moveNext())
            stored.insert(rows.integer(QStringLiteral("ReceiptID")),
                          rows.number(QStringLiteral("TotalAmount")));
        // Key and amount are paired by index. An `amounts` list shorter than the keys reads as 0
        // from there on, which refuses any document whose stored amount is not 0.
        for (qsizetype i = 0; i < receiptIds.size(); ++i)
            if (!db::sameStoredFigure(stored.value(receiptIds.at(i)), amounts.value(i)))
                throw db::SaveRefused(kLinkedDocumentChanged, db::SaveRefused::Notice);
    }
    const QString type = LinkType(grid);
    // Goes over the list and not the set, which keeps the rows' order and writes a repeated key
    // once per row.
    for (const qint64 receiptId : receiptIds)
        c.execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, "
                                 "Type) VALUES (?, ?, ?)"),
                  {admitId, receiptId, type});
}

// No type is given, so the links of both grids go at once. WriteBillUpdate therefore calls this
// before WriteBillDetails writes both again; the other way round the new links would be lost.
void DeleteBillLinks(db::Connection& c, qint64 admitId) {
    c.execute(QStringLiteral("DELETE FROM data_PatientReceiptsDetail WHERE AdmitID = ?"),
              {admitId});
}

db::RecordSet ReadBillLinks(db::Connection& c, qint64 admitId, LinkGrid grid) {
    const db::Statement s = BillLinksStatement(admitId, grid);
    return c.query(s.sql, s.params);
}

frame::DetailListSpec BillLinkList(const char* name, LinkGrid grid, QLineEdit* total,
                                   BillLinkWidths w) {
    using frame::LineKind;
    // The column names are those BillLinksStatement selects, so a column renamed in one place must
    // be renamed in the other. The statement function holds its own copy of `grid`, because it
    // runs later, when a bill's key is known.
    return {
        .name = name,
        .columns = {{.name = "ReceiptID", .caption = "DetailID", .align = 4, .kind = LineKind::Key},
                    {.name = "ReceiptDate",
                     .caption = "Date",
                     .width = w.date,
                     .align = 4,
                     .kind = LineKind::Date},
                    {.name = "ReceiptVNo",
                     .caption = "Rec #",
                     .width = w.number,
                     .align = 4,
                     .kind = LineKind::Key},
                    {.name = "TotalAmount",
                     .caption = "Amount",
                     .width = w.amount,
                     .align = 4,
                     .kind = LineKind::Amount,
                     .decimals = 4,
                     .plain = true},
                    {.name = "ReceiptTypeTitle", .caption = "Type", .width = w.type},
                    {.name = "Remarks", .caption = "Remarks", .width = w.remarks}},
        .statement = [grid](qint64 key) { return BillLinksStatement(key, grid); },
        .total = total,
        .totalColumn = QStringLiteral("TotalAmount"),
        .newestInView = 15};
}

void AppendLinkRow(frame::DetailList* list, const QVariantList& row) {
    frame::Line line = list->lineModel()->blank();
    // Values are matched to columns by position, so this order is the one callers must build their
    // rows in.
    const char* const columns[] = {"ReceiptID",   "ReceiptDate",      "ReceiptVNo",
                                   "TotalAmount", "ReceiptTypeTitle", "Remarks"};
    // A row with fewer than six values leaves the remaining columns with an empty value.
    for (int col = 0; col < 6; ++col)
        line.set(QLatin1String(columns[col]), row.value(col));
    list->append(line);
}

QList<double> ListedAmounts(const frame::DetailList* list) {
    QList<double> amounts;
    const frame::LineModel* rows = list->lineModel();
    for (int i = 0; i < rows->count(); ++i)
        amounts << rows->line(i).number(QStringLiteral("TotalAmount"));
    return amounts;
}

// The CASE puts links without a date last whatever the database's own rule for sorting NULL, and
// ReceiptID settles the order within one date.
db::Statement BillLinksStatement(qint64 admitId, LinkGrid grid) {
    return db::Statement(
        QStringLiteral(
            "SELECT l.ReceiptID, r.ReceiptDate, r.ReceiptVNo, r.TotalAmount, t.ReceiptTypeTitle, "
            "r.Remarks FROM data_PatientReceiptsDetail l "
            "LEFT JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID "
            "LEFT JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
            "WHERE l.AdmitID = ? AND l.Type = ? ORDER BY CASE WHEN r.ReceiptDate IS NULL THEN 1 "
            "ELSE 0 END, r.ReceiptDate, l.ReceiptID"),
        {admitId, LinkType(grid)});
}

} // namespace bill_fixed
