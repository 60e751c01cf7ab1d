#pragma once

#include "platform/report/PrintRoutine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace inventory_posting {

class InventoryDesign;
class InventoryDocumentForm;
struct InventoryKind;

// The print styles every inventory window offers and the layouts they open.
inline const QStringList kInvoiceStyles{QStringLiteral("Style-1"), QStringLiteral("Style-2"),
                                        QStringLiteral("Style-3"), QStringLiteral("Style-4")};
QString InvoiceLayoutOf(const QString& style);

// The entry time of a document as the printed invoices show it: "Jan 5 2025 3:07PM".
QString EntryTimeText(const QDateTime& at);

// The print of the document an inventory window shows: one record source for the four invoice
// layouts, one row per line with each line's amount and the document's net, the party's title
// as the kind prints it, the layout of the style chosen in the print style list.
class InventoryPrint {
public:
    explicit InventoryPrint(const InventoryDocumentForm& window);

    report::PrintJob job() const;

private:
    const InventoryDocumentForm& w_;
    const InventoryDesign& design_;
    const InventoryKind& kind_;
};

} // namespace inventory_posting
