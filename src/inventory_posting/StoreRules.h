#pragma once

#include <QString>

namespace inventory_posting {

// How the document store writes a kind's documents beyond the facts of its kind
// (inventory_master/DocumentKinds.h: the stock they move, whether they post, whether they are the
// store's own): the header columns they leave out or keep and the customer name they store. Each
// kind carries its own (InventoryKind).
struct StoreRules {
    // A document of the store (the stock vouchers) has one total, no party, no line remarks, its
    // remarks on one line, this customer name, no entry login and no Paid.
    QString storeName{};
    // The returns keep their number through an edit.
    bool keepsNumber = false;
    // The counters (the net cash sale and the pending sale): a package, always paid, the Paid
    // an edit keeps.
    bool counter = false;
    // The customer name is the patient's id; `noPatient` the id stored without one (0: the
    // typed name, NULL when blank), as for a blank name and, `idNamesPatient`, for an id of 0
    // (the counter keeps a name on the screen when its id is emptied: that names no patient).
    int noPatient = 0;
    bool idNamesPatient = false;
    // The purchase: each line's batch weight and expiry, and its product's prices from now on.
    bool setsPrices = false;
};

} // namespace inventory_posting
