#pragma once

#include "platform/report/PrintRoutine.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace inventory_posting {

class InventoryDesign;

// The print styles every inventory window offers and the layouts they open.
inline const QStringList kInvoiceStyles{QStringLiteral("Style-1"), QStringLiteral("Style-2"),
                                        QStringLiteral("Style-3"), QStringLiteral("Style-4")};
QString InvoiceLayoutOf(const QString& style);

// The entry time of a document as the printed invoices show it: "Jan 5 2025 3:07PM".
QString EntryTimeText(const QDateTime& at);

// The document an inventory window shows, as its print takes it.
struct PrintedDocument {
    qint64 salesId = 0;
    qint64 partyId = 0;          // 0: none
    bool firstStyle = true;      // the first of the print styles is chosen
    QString style{};             // the style chosen
    QString customerShown{};     // the customer's name as the window shows it
    std::optional<QString> unit; // the business unit's title shown, where the window has one
    QDate date{};
};

// The print of a document of the design's kind: one record source for the four invoice
// layouts, one row per line with each line's amount and the document's net, the party's title
// as the kind prints it, the layout of the style chosen.
report::PrintJob InventoryPrintJob(const InventoryDesign& design, const PrintedDocument& document);

} // namespace inventory_posting
