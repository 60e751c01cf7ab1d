#pragma once

#include <QString>

namespace search {

// One list of the document search window, as the owner of the documents says it: the window
// is opened with the list and the documents' Types (bound as values, never written into the
// statement).
struct DocumentList {
    // Where the documents stand: inventory documents (data_SalesInfo, chosen by SalesID) or
    // receipt book vouchers (data_ReceiptsInfo, chosen by ReceiptID).
    enum class Table { Inventory, Receipts };

    QString caption{}; // the window's caption: "Search Window - Purchase Vouchers"
    QString prefix{};  // shown before the number, never searched: "PV-"
    Table table = Table::Inventory;
    // What the list asks beyond the Type: SQL of the owner's over the table's columns, starting
    // " AND " (never typed text).
    QString condition{};
    bool cashPartyOnly = false; // only the documents of the workstation's cash party
    bool lastWeekOnly = false;  // dates fixed to the seven days up to the working date
};

} // namespace search
