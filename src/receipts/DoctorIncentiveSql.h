#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QtGlobal>

#include <optional>

// The record sources of the doctor incentive report: the income receipts with the doctor's share
// listed, counted per day and fee, totalled and listed per receipt type, and the cases of a
// receipt type counted per month (treatments and admissions for their two types).
namespace receipts {

enum class IncentiveStyle {
    A = 0,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
};

// The filters as the report window's controls give them; an unset one adds no condition.
struct IncentiveFilters {
    int style = 0; // the entry of the style list; outside 0-10 the statement is empty
    // The period; `from` null: no period at all. `to` null: the one day `from`.
    QDate from;
    QDate to;
    std::optional<qint64> region;
    std::optional<qint64> area;
    std::optional<qint64> sector;
    std::optional<qint64> party;
    std::optional<qint64> receiptType;
    std::optional<qint64> shift;
    // The patient number typed in the box, read as its leading number (0 without one), when the
    // box is not blank.
    std::optional<qint64> typedPatient;
    std::optional<qint64> businessUnit;
};

// The receipt types whose cases are counted from other documents: treatments and admissions.
inline constexpr qint64 kTreatmentCasesType = 3;
inline constexpr qint64 kAdmissionCasesType = 9;

// A part of the rows of a listing that comes by its doctors' or its receipt types' titles first
// (IncentiveOrder): the receipts of the keys listed, or every other receipt, those without a
// title (no doctor, a doctor or type that is not there or has none) among them.
struct IncentivePiece {
    QVariantList keys;
    bool others = false;
};

// The statement of the style the filters name, every value bound; an empty statement for a
// style outside 0-10. The dialect spells the month of the case counts. `piece`: only those of
// its rows, in the same order (the listings of IncentiveOrder alone).
db::Statement DoctorIncentiveSQL(const IncentiveFilters& filters, const db::Dialect& dialect,
                                 const IncentivePiece* piece = nullptr);

// What a style's rows come by first, so that they may be read in pieces whose rows one after the
// other are the whole statement's: its doctors' titles (A, I, J), its receipt types' titles (C,
// E), its dates (B, F); None: a few rows, read whole.
enum class IncentiveOrder { None, Doctors, Types, Dates };
IncentiveOrder IncentiveOrderOf(int style);

// The keys of the style's order (Doctors, Types) that the statement's rows may belong to, with
// their titles, in the statement's order: key, title. Never an untitled one.
db::Statement IncentiveKeysByTitle(const IncentiveFilters& filters);
// Every key of the style's order with that title.
db::Statement IncentiveKeysOfTitle(const IncentiveFilters& filters, const QVariant& title);

} // namespace receipts
