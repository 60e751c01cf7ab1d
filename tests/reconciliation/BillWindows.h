#pragma once

// The clerk's paths through the admission, receipt book and bill windows that the bills' days
// take, each typed into the window's own boxes and saved by its buttons.
#include "Hospital.h"

#include <QString>

namespace reconciliation {

// Admission window A: a new admission of `patient` into `room` under the hospital's doctor;
// the admission's key.
qint64 admitThroughWindow(Hospital& h, qint64 patient, qint64 room);

// Receipt book A: an income receipt of `amount` of the receipt type for `patient`; its key.
qint64 receiptThroughWindow(Hospital& h, qint64 patient, qint64 type, const QString& amount);

// The fixed-field bill: New, the patient, Load, then each fee box typed over ({box, amount}),
// the discount, Save; the bill's key.
struct TypedBox {
    const char* box;
    const char* amount;
};
qint64 fixedBillThroughWindow(Hospital& h, qint64 patient, const QList<TypedBox>& fees,
                              const QString& discount);

// The grid bill: New, the patient, Load, then the amount cell of each charge slot typed over
// ({slot, amount}), Save; the bill's key.
struct TypedSlot {
    int slot;
    const char* amount;
};
qint64 gridBillThroughWindow(Hospital& h, qint64 patient, const QList<TypedSlot>& typedSlots);

// The stay window 2A on the newest stay: Edit, one service of that charge type and amount
// entered in its entry row and saved, then Update.
void stayServiceThroughWindow(Hospital& h, const QString& charge, const QString& amount);

} // namespace reconciliation
