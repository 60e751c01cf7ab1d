#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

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

// The receipt types with the place of their title among the titles (TitleRank: equal titles
// share a place), joined in the place of gen_ReceiptTypesInfo by a listing ordered by the
// types' titles. Sorting the listing's rows by the number, not by the case-insensitive title
// itself, keeps their order and spares PostgreSQL's lowering both sides of every comparison.
inline const QString kReceiptTypesByTitle = QStringLiteral(
    "(SELECT ReceiptTypeID, ReceiptTypeTitle, RANK() OVER (ORDER BY ReceiptTypeTitle) AS "
    "TitleRank FROM gen_ReceiptTypesInfo)");

// The statement of a style, every value bound.
db::Statement BuildReportSQL(LedgerStyle style, const LedgerFilters& filters);

} // namespace patients
