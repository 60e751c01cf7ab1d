#pragma once

#include <QtGlobal>

namespace db {
class Connection;
class RecordSet;
} // namespace db

namespace inventory_posting {

class InventoryDocumentForm;
struct InventoryKind;

// Filling an inventory document from elsewhere: from the document of the kind's `fillsFrom`
// (a return from its invoice), from a pending sale invoice and from a package; each puts its
// lines in place of those shown, without the line checks.
class DocumentFill {
public:
    explicit DocumentFill(InventoryDocumentForm& window);

    // Fills the document being entered from the document of the kind's `fillsFrom` whose number
    // is in txt_SVNo, in the document's session: its session, business unit, party, customer
    // name, expense, gross, discount and cash, then its lines in place of every line shown (each
    // at its own quantity and rate, its remark the line's remark, its amount unrounded, without
    // the line checks), the totals worked out again, the focus on Save. Nothing links the two.
    void FillFromDocument();
    // The stored lines of a document in place of every line shown, each at its own quantity and
    // rate, its amount unrounded, without the line checks; how many came.
    int fillLinesFrom(db::Connection& c, qint64 salesId);
    // A pending invoice's lines (none: salesId 0) in place of those shown; how many came.
    int fillFromPending(db::Connection& c, qint64 salesId);
    // A package's products (the rows of PackageLines) in place of every line entered.
    void fillFromPackage(const db::RecordSet& rows);

private:
    InventoryDocumentForm& w_;
    const InventoryKind& kind_;
};

} // namespace inventory_posting
