#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// The statements of the patient-wise ledger report: one builder per report style, each a set of
// parts (one per kind of document) that take only the filters their kind has.
namespace patients {

enum class LedgerStyle {
    ServicesBill = 0,
    HospitalTransactions = 1,
    HospitalLedger = 2,
    PharmacyLedger = 3,
    ReceiptsSummary = 4,
    ReceiptsDetail = 5,
    BillsSummary = 6,
    BillsDetail = 7,
};

// The filters as the window's controls give them; an unset filter adds no clause.
struct LedgerFilters {
    // The period, whole days from `from` to the day after `to` (`to` null: the day `from`);
    // no date clause when `from` is null.
    QDate from;
    QDate to;
    qint64 patientId = 0; // the patient chosen in the list; 0: none
    // The patient number box read as a number, when the box is not blank.
    std::optional<qint64> patientBox;
    // The sales' customer: the chosen patient's number as text; empty: no customer clause.
    QString customer;
    qint64 doctorId = 0;
    qint64 receiptTypeId = 0;
    qint64 shiftId = 0;
    // The receipt types that are pharmacy receipts; none: no receipt is one.
    QList<qint64> pharmacyReceiptTypes;
};

// The receipt types with the place of their title in the titles' order (TitleOrder; equal
// titles but for case share it), joined in the place of gen_ReceiptTypesInfo by a listing
// ordered by the types' titles. On PostgreSQL the title's rank: the listing's rows sorted by a
// number, where its case-insensitive type lowers both texts again at every comparison of a sort.
// On SQLite the title itself, whose collation ignores case at no cost, in a form its planner
// joins as the table (a ranked list it would read the receipts once for each type of).
QString ReceiptTypesByTitle();

// The statement of a style, every value bound.
db::Statement BuildReportSQL(LedgerStyle style, const LedgerFilters& filters);

// The first receipts of a listing of receipts, read ahead of it so that the listing is read in
// two pieces and shows its first page once the first piece is read: the keys of the first
// `count` receipts in the listing's order, and the last one's type's TitleOrder where the
// listing goes by the types' titles. `keys` selects the receipt's key (and then the TitleOrder)
// in that order, without a LIMIT, over the receipts alone, narrowed by the listing's own
// conditions on the receipt or fewer: it may give receipts the listing leaves out, never leave
// out one it lists. Nothing when the listing has no more receipts than `count` (read whole), nor
// when the last one's type has no title (untitled types sort first on one engine and last on
// the other).
struct FirstReceipts {
    QVariantList keys;
    bool byTitle = false;
    QVariant lastOrder;
};
std::optional<FirstReceipts> FirstReceiptsOf(db::Connection& connection, db::Statement keys,
                                             qsizetype count);
// The conditions of the two pieces on `r` (and `rt`, by title): the first piece's receipts, the
// rest after the last of them in the listing's order.
db::Statement FirstPieceOf(const FirstReceipts& first);
db::Statement RestAfter(const FirstReceipts& first);
// The statement of a style as pieces read one after the other (BuildReportSQL's rows in its
// order), the first `firstReceipts` long at most (a batch of a row stream); none: read whole.
QVector<db::Statement> BuildReportPieces(db::Connection& connection, LedgerStyle style,
                                         const LedgerFilters& filters,
                                         qsizetype firstReceipts = 256);

} // namespace patients
