#pragma once

#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QVariantList>

// What each kind of inventory document is, said once: the Type its documents are stored and
// numbered by, the prefix its numbers carry, the stock it moves, whether it posts, and whether it
// is a document of the store itself. The windows' kinds (InventoryKind, by their Type), the
// document store, the posting classes and every statement that shows a document's number with
// its prefix or leaves the store's documents out read them here. A new kind is a row of the list
// (and the Type check of data_SalesInfo).
namespace inventory_master {

// The stock a kind's documents move.
enum class StockMove { In, Out, None };

struct DocumentKind {
    QString type{};         // the Type stored: "SALES"
    QString numberPrefix{}; // a document's number as the ledger and the books show it: "SV-" 12;
                            // empty for a kind that posts nothing and shows its number alone
    StockMove stock = StockMove::Out;
    bool posts = true;          // its documents post to the ledger (a posting class)
    bool storeDocument = false; // a document of the store itself (the stock vouchers)

    bool movesStock() const { return stock != StockMove::None; }
};

// Every kind, in the order the documents table's Type check lists them. The list is checked when
// it is first read (CheckedKinds), so a window is never made over a list that contradicts itself.
const QList<DocumentKind>& DocumentKinds();
// The kind of a Type (compared as the column compares, without regard to case); nullptr for a
// Type that is none of the list.
const DocumentKind* FindDocumentKind(const QString& type);
// The same, a Type none of the list names being a fault of the caller (std::logic_error).
const DocumentKind& DocumentKindOf(const QString& type);

// A list of kinds as a program may rely on it: each Type and each number prefix held once, and a
// kind that moves stock posting it (the ledger's stock accounts follow the stock). The list as
// given; std::logic_error naming the kinds otherwise.
QList<DocumentKind> CheckedKinds(QList<DocumentKind> kinds);

// The Types of the store's own documents (the stock vouchers), which no party's bill and no
// invoice report counts; as values to bind.
QVariantList StoreDocumentTypes();

// "CASE <typeColumn> WHEN ? THEN ? ... END", each kind's Type and number prefix bound: a
// document's prefix by its Type, to be joined to its number ("... || CAST(SalesVNo AS ...)"),
// NULL for a Type none of them names. `partyDocumentsOnly`: the kinds of a party's documents that
// post alone (the sale, the purchase and their returns), as a party's ledger numbers its lines.
db::Statement KindPrefixSql(const QString& typeColumn, bool partyDocumentsOnly = false);
// The number of the inventory document `alias` (a row of data_SalesInfo) with its kind's prefix:
// "SV-7" for sale 7, "SR-7" for sales return 7; NULL for a Type no kind names.
db::Statement DocumentNumberSql(const QString& alias);
// "CASE ... END": -1 for a return of `alias` (a sales or a purchase return, which a party's bills
// count against his sales or purchases), else 1.
QString ReturnSignSql(const QString& alias);

} // namespace inventory_master
