#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QtGlobal>

#include <QVector>

#include <optional>

namespace db {
class Connection;
}

// The record sources of the receipt-book vouchers report: income receipts, expense receipts and
// patient journal vouchers listed, counted and totalled in ten styles, two of which add the
// in-door laboratory charges of the discharge bills.
namespace receipts {

enum class ReceiptBookStyle {
    DetailA = 0,        // income and expense receipts listed
    DetailB = 1,        // documents counted per day, party and amount
    Summary = 2,        // receipts less expenses per receipt type
    SummaryJV = 3,      // journal debits less credits per receipt type
    DetailC = 4,        // every document per receipt type, ordered by the type
    DetailD = 5,        // the same, in the order the database gives
    JVDetail = 6,       // journal vouchers listed
    CounterSummary = 7, // document numbers and amounts per receipt type and document type
    LabSummary = 8,     // laboratory totals: OPD receipts, panel journals, in-door charges
    LabDetail = 9,      // laboratory documents and in-door charges listed
};

// The filters as the report window's controls give them; an unset one adds no condition.
struct ReceiptBookFilters {
    int style = 0;       // the entry of the style list; outside 0-9 the statement is empty
    int patientKind = 2; // 0 OPD, 1 in-door, 2 (or any other) every document
    // The period; `from` null: no period at all. `to` null: the one day `from`.
    QDate from;
    QDate to;
    std::optional<qint64> region;
    std::optional<qint64> xRayOperator;
    std::optional<qint64> filmSize;
    std::optional<qint64> letter;
    std::optional<qint64> party;
    std::optional<qint64> receiptType;
    std::optional<qint64> shift;
    // The patient number typed in the box, read as its leading number (0 without one), when the
    // box is not blank; the receipt-book parts are narrowed by it.
    std::optional<qint64> typedPatient;
    std::optional<qint64> businessUnit;
    std::optional<qint64> panelGroup;
    std::optional<qint64> panelCompany;
    // The patient chosen in the list; only the in-door parts are narrowed by it.
    std::optional<qint64> patient;
};

// The laboratory receipt types and the in-door laboratory charge of the lab styles.
inline constexpr qint64 kLabReceiptTypes[] = {8, 16, 33};
inline constexpr qint64 kInDoorLabCharge = 16;

// The statement of the style the filters name, every value bound; an empty statement for a
// style outside 0-9.
db::Statement ReceiptBookReportSQL(const ReceiptBookFilters& filters);
// The statement of the listings of many rows (Receipt Detail A, C and D) as two pieces read one
// after the other, whose rows are the statement's in its order, the first `firstReceipts` long
// at most (a batch of a row stream), found by a read on `connection`; none for the other styles,
// or a listing no longer than that.
QVector<db::Statement> ReceiptBookReportPieces(db::Connection& connection,
                                               const ReceiptBookFilters& filters,
                                               qsizetype firstReceipts = 256);

} // namespace receipts
