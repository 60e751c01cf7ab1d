#pragma once

#include "inventory_posting/DocumentHeader.h"
#include "platform/db/LockedRow.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>
#include <utility>

class DocumentPosting;

namespace db {
class Connection;
}

// The inventory document store: how every inventory window writes its documents, a header row
// of data_SalesInfo and its data_SalesDetail lines, with one stock row per line (but on pending
// sales) and the document's posting. Each call runs inside the window's own transaction and
// opens none; on false the window shows its posting message and rolls the whole transaction
// back, so nothing of the document stays. A failed statement throws db::DbError, a refused
// voucher or line db::SaveRefused.
namespace inventory_posting {

struct InventoryKind;

// A product's prices as a window showed them: its purchase price (UnitPrice) and its sale price
// (SalePrice), NULL where none is stored.
struct ProductPrices {
    QVariant unitPrice{};
    QVariant salePrice{};
};

// One line of a document as the window holds it.
struct InventoryLine {
    qint64 productId = 0;
    double quantity = 0;
    double unitRate = 0;
    QString remarks{};    // stored trimmed; stock voucher lines store none
    QDate expiryDate{};   // purchase lines
    double salePrice = 0; // purchase lines: the product's sale price from now on
    // The line's amount as the window holds it (a line filled from another document keeps its
    // unrounded quantity times rate), which its stock row records; none: the quantity times the
    // rate to the cent.
    std::optional<double> amount{};
    // The product's title as the line shows it, which the save's refusals name; empty for a line
    // that named no product on file when it came in (a package's product no longer there),
    // which the save takes as it stands.
    QString title{};
    // The line passed the line entry's stock check with the stock in hand (no shortage allowed
    // for it): the save holds it to the stock again, under the product's lock, and refuses it
    // when another save has taken that stock meanwhile. A line whose shortage the user accepted,
    // one that no stock check saw (a package's, one filled from another document, one stored
    // before) is not held.
    bool stockHeld = false;
    // A purchase line: which of its product's prices it sets, the purchase price from its rate
    // and the sale price from `salePrice`. The window sets them for a line this save adds or
    // whose rate the clerk changed, and only where the rate is not the product's price as shown;
    // a line as it was read sets none.
    bool setsUnitPrice = true;
    bool setsSalePrice = true;
};

// A document as the window holds it: what its fields show, before the rules of its kind.
// The shared header columns are those of DocumentHeader.
struct InventoryDocument : DocumentHeader {
    // The kind the document is of: the Type it is stored and numbered by and the store's rules
    // for it. The store refuses a document naming none.
    const InventoryKind* kind = nullptr;
    qint64 packageId = 0;   // net cash sale and pending sale (0 stored as NULL)
    QString customerName{}; // the customer name box as typed
    QString patientId{};    // the patient id box (net cash sale, sales return, pending sale)
    QString remarks{};      // as typed (a null text is stored as NULL)
    qint64 entryLoginId = 0;
    // The header columns of the kind's own fields (InventoryDesign::ownFields) with the values
    // they store, written with the shared ones by every insert and update; a column the store
    // writes itself is refused (std::logic_error).
    QList<std::pair<QString, QVariant>> ownColumns{};
    QList<InventoryLine> lines{};
    // A purchase: the prices of its products as the window showed them. A product whose prices a
    // line sets is written only while they are still stored so; one without an entry here is
    // written without that compare.
    QHash<qint64, ProductPrices> shownPrices{};
    // The refusal of a held line whose stock another save has taken (%1 the line's title).
    QString shortStock = QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ]");
};

// Refuses a badly built kind (std::logic_error naming it): its Type none of the kinds' list
// (DocumentKinds.h), a posting missing where its facts say it posts or given where they say it
// posts nothing, or one of `ownColumns` (the header columns its own fields store) a column the
// store writes itself. An inventory window checks its kind so when it is made, so that a kind
// built so is found before any document of it is entered.
void CheckKind(const InventoryKind& kind, const QStringList& ownColumns);

// The next document number of a kind in a session: the highest SalesVNo of the session's
// documents of that Type + 1, 1 for the first ("SALES" is one series for the sales invoice and
// the net cash sale). Inside a transaction it first takes the series' lock, held until the
// transaction ends, so two workstations saving at once never take one number; outside one the
// number is only a proposal.
qint64 GetNextSalesVNo(db::Connection& c, qint64 sessionId, const QString& type);

// The refusal of a line whose product no longer exists (%1 the line's title).
inline const QString kProductGone =
    QStringLiteral("The Product [ %1 ] No Longer Exists, So This Entry Can't Be Saved...");

// Saves a new document: the series' lock taken with the locks of the lines' products
// (db::lockNumberSeries on gen_ProductsInfo, in the same statement), then the header inserted with
// the number GetNextSalesVNo would give (taken by the insert itself and set into `document`) and
// its SalesID read back, the lines in one statement and their stock rows in another, the lines
// checked, and last the kind's posting (`posting`'s add; none for a kind that moves no stock). The
// check, in one statement under the locks: a line showing a product that no longer exists is
// refused (db::SaveRefused, kProductGone), and so is a held line of a kind that takes stock out
// when the stock of its product in the document's session is now below 0 (`shortStock`). A
// product's delete takes the same lock before it looks for lines of the product, so the two never
// pass each other. A purchase writes the prices its lines set (InventoryLine::setsUnitPrice,
// setsSalePrice) under those locks, each from the last line that sets it, and only while the
// product's stored prices are those of `shownPrices`: else inventory_master::ProductChanged
// naming the product, before anything of the prices is written. The new SalesID; 0 when the
// posting refused.
qint64 SaveNewDocument(db::Connection& c, InventoryDocument& document, DocumentPosting* posting);

// Saves an edited document: the stored document locked and read again first (db::lockStoredRow;
// db::RecordGone when it is no longer stored, or stored as another kind than the document's),
// then the products of its stored lines and of the new ones locked, ids ascending; the header
// rewritten (the returns keep their number, the net cash sale and the pending sale their Paid),
// the document's stock rows cleared, its lines replaced with their stock rows and checked as a
// new document's (a purchase's prices as a new one's: only those its lines set), and last the
// posting's update. False when the posting refused.
bool SaveEditedDocument(db::Connection& c, qint64 salesId, const InventoryDocument& document,
                        DocumentPosting* posting);
// The same for a document the caller's transaction has locked already (a window's edit takes its
// record first): `stored` its row of data_SalesInfo as the lock read it, with its Type and
// SessionID; the document is not locked again. A row of another table, or one whose lock the
// transaction open on `c` does not hold, is a fault of the caller (std::logic_error).
bool SaveEditedDocument(db::Connection& c, const db::LockedRow& stored,
                        const InventoryDocument& document, DocumentPosting* posting);

// Deletes a document of `kind` (the window's): the stored document locked and read again, the
// products of its lines locked, ids ascending, then the posting's delete, the stock rows, the
// lines, the header. False when the posting refused; db::RecordGone for an id without a document
// or with a document of another kind, before anything is written.
bool DeleteDocument(db::Connection& c, qint64 salesId, const InventoryKind& kind,
                    DocumentPosting* posting);
// The same for a document the caller's transaction has locked already, as SaveEditedDocument
// takes it.
bool DeleteDocument(db::Connection& c, const db::LockedRow& stored, const InventoryKind& kind,
                    DocumentPosting* posting);

} // namespace inventory_posting
