#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// The charges of a stay priced from what the database knows of it: one line per active charge
// type of the first 30 by id, each priced as the window that lists it says of its slot, over the
// stay's days and what was ordered for the patient during the stay. The grid discharge bill and
// the stay services window each name their own slots; the pricing is the same for both.
namespace services {

// How the line of a charge slot is priced.
enum class SlotPrice {
    NoLine,         // the slot is not listed
    Plain,          // a line without a figure of its own: the window's plain amount and remark
    DefaultRate,    // the charge type's rate as stored, once (a NULL rate leaves the amount NULL)
    DaysAtRate,     // the stay's days at the charge type's rate
    DaysAtRoomRate, // the stay's days at the admission's room charge
    LabOrders,      // the laboratory orders of the slot's product category; no line without one
    XRayOrders,     // the X-ray orders of the slot's product category, every one without a category
    OrderedServices, // the services ordered of the slot's items, their remarks counted; no line
                     // without items
    Package, // the slot's rate and remarks when the stay's package is the one the slot names
};

// A window's charge slots: how each is priced, by id, and how the rest are.
struct SlotPlan {
    QMap<qint64, SlotPrice> named{};                   // the slots the window names
    SlotPrice otherFixed = SlotPrice::OrderedServices; // the other fixed slots (1 to 30)
    SlotPrice beyondFixed = SlotPrice::NoLine; // a free charge type among the first 30 active
    // What a line without a figure of its own holds.
    QVariant plainAmount{};
    QString plainRemark{};
};

// The slots the grid discharge bill and the stay services window price alike, with the window's
// `own` slots beside them: the days at the charge type's rate (13) and at the room charge (14), the
// laboratory (16) and X-ray (17) orders, a plain line (19) and the ordered services in the other
// fixed slots. A free charge type gets no line and a plain line holds nothing unless the window
// says otherwise.
SlotPlan StaySlots(const QMap<qint64, SlotPrice>& own);

// The stay priced: the registered patient, the admission's moment and the moment the stay is
// priced up to (the discharge, or now), the stay's package (0: none) and the admission's room
// charge by the day. The orders counted are those of the whole days from the admission's day to
// the last one's.
struct PricedStay {
    qint64 patient = 0;
    QDateTime admitted;
    QDateTime until;
    qint64 package = 0;
    double roomRate = 0;
};

// One priced line: the charge type, its title, the remark and the amount (a number, or the
// window's plain amount), unrounded.
struct ChargeLine {
    qint64 chargesId = 0;
    QString title;
    QString remark;
    QVariant amount;
};

// The stay's charge lines in charge type order, read on the current connection.
QList<ChargeLine> StayChargeLines(const PricedStay& stay, const SlotPlan& plan);

} // namespace services
