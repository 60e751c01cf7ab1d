#pragma once

#include "frame/FormLayout.h"
#include "inventory_posting/InventoryDesign.h"
#include "inventory_posting/PartFields.h"
#include "platform/db/Statement.h"

#include <QLineEdit>

namespace blocks {
class CodeBlock;
}

namespace inventory_posting {

class InventoryDesign;
struct InventoryKind;

// The party condition of the kind's documents, its value bound.
void addPartyCondition(db::Statement& s, const InventoryDesign& design);

// The header of an inventory document: the customer's name, the party by code, list or F1 with
// its balance (none for a store document), the remarks and the number of the document to fill
// from, which the design's header() lays out with the session, the business unit, the date, the
// number and what the kind adds.
class InventoryHeader {
public:
    // The header among the window's `fields`, of the design's kind.
    InventoryHeader(PartFields& fields, const InventoryDesign& design);

    // Declares the header's fields, the party first; a store document has no party.
    void declare(bool withParty);
    // The cells of the header's own fields, each caption above its field, for the design's
    // header().
    HeaderCells cells();
    // The party block; none for a store document.
    blocks::CodeBlock* party() const { return party_; }
    // The customer's name (none for a store document), the remarks and the number to fill from
    // (none for a kind that fills from no document).
    QLineEdit* customerName() const { return fields_.find<QLineEdit>("txt_CustomerName"); }
    QLineEdit* remarks() const { return fields_.find<QLineEdit>("txt_Remarks"); }
    QLineEdit* fillNumber() const { return fields_.find<QLineEdit>("txt_SVNo"); }

private:
    void declareParty();

    PartFields& fields_;
    const InventoryDesign& design_;
    const InventoryKind& kind_;
    blocks::CodeBlock* party_ = nullptr;
};

} // namespace inventory_posting
