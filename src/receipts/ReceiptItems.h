#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// The priced items a counter receipt pays for (laboratory tests, X-ray films): the products of
// one category per item-bearing receipt type, picked in the receipt window and stored as the
// receipt's lines in data_ReceiptDetail. The amount of a receipt is never computed from its
// lines: the window adds the items' rates to the amount on screen, and the lines are written
// apart from it.
namespace receipts {

// The product category whose items a receipt type carries: type 4 the products of category 4,
// type 8 of category 7, type 10 of category 8; no category for any other type.
std::optional<int> ItemCategoryOfType(qint64 receiptTypeId);

struct ReceiptItem {
    qint64 productId = 0;
    QString text; // the title, "-" and the whole-number rate the entry adds to the amount
};

// The items offered for a receipt type, by title, priced for the patient's type as the product
// rate gives it: the sale price for an ordinary patient (0), the unit price for an employee's
// dependant, each rounded to a whole number. Empty for a type that carries no items.
QList<ReceiptItem> ReceiptTypeItems(db::Connection& c, qint64 receiptTypeId, int patientType);

// Writes the receipt's lines, one per product (a product given twice is written once), in the
// order given, each at the product's whole-number sale price when written. Inside the caller's
// transaction.
void SaveReceiptItems(db::Connection& c, qint64 receiptId, const QList<qint64>& productIds);
// Removes every line of the receipt.
void DeleteReceiptItems(db::Connection& c, qint64 receiptId);
// The products of the receipt's stored lines.
QList<qint64> StoredReceiptItems(db::Connection& c, qint64 receiptId);

// The remarks after Insert: the item texts appended, ", " before the first and " + " before
// each later one. `appended` is what the previous Insert added (empty for none); when the
// remarks still end with it, it is replaced, so pressing Insert again never repeats the items.
// Returns the new remarks and sets `appended` to the part added now.
QString RemarksWithItems(const QString& remarks, QString& appended, const QStringList& itemTexts);

} // namespace receipts
