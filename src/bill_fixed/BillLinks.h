#pragma once

#include "frame/DetailList.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
class RecordSet;
} // namespace db

// The links of a discharge bill to the receipts and expense receipts of the stay it accounts for
// (data_PatientReceiptsDetail), for both bill windows. A link has no key of its own and is
// written without looking for one already there: a document in two bills has a link for each.
// A linked document stays while a bill links it (the receipt windows refuse to delete it).
// Every call works inside the caller's transaction and binds every value.
namespace bill_fixed {

// The grid of the bill a document stands in: its receipts ('REC') or its expenses ('EXP').
enum class LinkGrid { Receipts, Expenses };
QString LinkType(LinkGrid grid);

// One link per grid row, in the rows' order: the bill's key, the document's ReceiptID. A bill
// never counts a document that is gone: the documents are first held until the caller's
// transaction ends (a receipt window's delete waits for it, then finds them linked and refuses),
// and one deleted since the grid was filled refuses the save with db::SaveRefused and
// kLinkedDocumentGone.
// With `amounts` (one per document, the amount its row listed) the stored amounts are compared
// under that hold too: a document whose amount was changed since the grid was filled refuses the
// save with kLinkedDocumentChanged, so that the bill's totals are always its documents'.
void InsertBillLinks(db::Connection& c, qint64 admitId, const QList<qint64>& receiptIds,
                     LinkGrid grid, const QList<double>& amounts = {});
inline const QString kLinkedDocumentGone =
    QStringLiteral("A Receipt or Expense Listed in This Bill Was Deleted Since the Stay Was "
                   "Loaded, So the Bill Was Not Saved. Please Load the Stay Again...");
inline const QString kLinkedDocumentChanged =
    QStringLiteral("A Receipt or Expense Listed in This Bill Was Changed Since the Stay Was "
                   "Loaded, So the Bill Was Not Saved. Please Load the Stay Again...");
// Every link of a bill (its update writes them again; its delete drops them).
void DeleteBillLinks(db::Connection& c, qint64 admitId);

// The bill's links of one grid for display: ReceiptID (the link's), ReceiptDate, ReceiptVNo,
// TotalAmount, ReceiptTypeTitle and Remarks, by date and then ReceiptID. A link whose document
// is gone still gives its row, with the document's columns NULL, after the others.
db::RecordSet ReadBillLinks(db::Connection& c, qint64 admitId, LinkGrid grid);
db::Statement BillLinksStatement(qint64 admitId, LinkGrid grid);

// A bill's list of the documents of one grid, as both bill windows show it: the document's key
// (hidden), date, number, amount (totalled into `total`), type and remarks, each column as wide
// as `widths` says (in twips: date, number, amount, type, remarks; 0 hides one), the newest rows
// in view past 15 rows; the rows shown with a bill are its links.
struct BillLinkWidths {
    int date = 0;
    int number = 0;
    int amount = 0;
    int type = 0;
    int remarks = 0;
};
frame::DetailListSpec BillLinkList(const char* name, LinkGrid grid, QLineEdit* total,
                                   BillLinkWidths widths);
// Appends a row to such a list: the document's key, date, number, amount, type and remarks.
void AppendLinkRow(frame::DetailList* list, const QVariantList& row);
// The amounts such a list shows, in its rows' order (a row without one: 0).
QList<double> ListedAmounts(const frame::DetailList* list);

} // namespace bill_fixed
