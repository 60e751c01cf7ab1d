#pragma once

#include <QtGlobal>

namespace db {
class Connection;
class RecordSet;
} // namespace db

namespace inventory_posting {

class InventoryHeader;
class PartFields;
class PartLines;
struct InventoryKind;

// Filling an inventory document from elsewhere: from the document of the kind's `fillsFrom`
// (a return from its invoice), from a pending sale invoice and from a package; each puts its
// lines in place of those shown, without the line checks. It writes the window's `fields`, the
// header's party and the `lines`.
class DocumentFill {
public:
    DocumentFill(PartFields& fields, PartLines& lines, const InventoryKind& kind,
                 const InventoryHeader& header);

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
    // The focus on a control of the window that takes it.
    void focusOn(const char* name) const;

    PartFields& fields_;
    PartLines& lines_;
    const InventoryKind& kind_;
    const InventoryHeader& header_;
};

} // namespace inventory_posting
