#pragma once

#include "frame/FormLayout.h"
#include "platform/db/Statement.h"

namespace blocks {
class CodeBlock;
}

namespace inventory_posting {

class InventoryDesign;
class InventoryDocumentForm;
struct InventoryKind;

// The party condition of the kind's documents, its value bound.
void addPartyCondition(db::Statement& s, const InventoryDesign& design);

// The header of an inventory document: the customer's name, the party by code, list or F1 with
// its balance (none for a store document), the remarks and the number of the document to fill
// from, laid out with the session, the business unit, the date, the number and the counter
// kinds' pieces.
class InventoryHeader {
public:
    explicit InventoryHeader(InventoryDocumentForm& window);

    // Declares the header's fields, the party first; a store document has no party.
    void declare(bool withParty);
    // The header's cell, in two rows of captions over their fields.
    frame::Cell cell();
    // The party block; none for a store document.
    blocks::CodeBlock* party() const { return party_; }

private:
    void declareParty();

    InventoryDocumentForm& w_;
    const InventoryDesign& design_;
    const InventoryKind& kind_;
    blocks::CodeBlock* party_ = nullptr;
};

} // namespace inventory_posting
