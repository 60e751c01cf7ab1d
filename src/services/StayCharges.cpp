/*
 * Turns the active charge types into priced lines in one pass. StaySlots joins the common slots
 * with the window's own into a plan; StayChargeLines works out the days and the date range once,
 * then lets the plan pick the pricing for each row. Order quantities and remarks come from further
 * queries run inside that loop.
 */
#include "services/StayCharges.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "services/ChargeSlots.h"
#include "services/OrderedServices.h"
#include "services/StayDays.h"

namespace services {

namespace {

// The slot's price as the plan names it.
SlotPrice priceOf(const SlotPlan& plan, qint64 id) {
    // A named slot wins over the range test, so a window can also name an id above 30.
    if (const auto slot = plan.named.constFind(id); slot != plan.named.cend())
        return *slot;
    return IsFixedChargeSlot(id) ? plan.otherFixed : plan.beyondFixed;
}

} // namespace

SlotPlan StaySlots(const QMap<qint64, SlotPrice>& own) {
    SlotPlan plan{.named = {{13, SlotPrice::DaysAtRate},
                            {14, SlotPrice::DaysAtRoomRate},
                            {16, SlotPrice::LabOrders},
                            {17, SlotPrice::XRayOrders},
                            {19, SlotPrice::Plain}},
                  .otherFixed = SlotPrice::OrderedServices};
    // Inserted last, so an own entry replaces a common one with the same id.
    plan.named.insert(own);
    return plan;
}

QList<ChargeLine> StayChargeLines(const PricedStay& stay, const SlotPlan& plan) {
    // The first 30 active charge types by id: every fixed slot in use, then the free charge
    // types that take the places of the discontinued ones.
    db::RecordSet charges = db::current().query(
        QStringLiteral("SELECT ChargesID, ChargesTitle, DefaultRate, COALESCE(CIDString, '0') AS "
                       "CIDString, Remarks "
                       "FROM gen_ChargesInfo WHERE Discontinue = 0 ORDER BY ChargesID LIMIT 30"));
    const double days = StayDayCount(stay.admitted, stay.until, stay.package);
    const QDate from = stay.admitted.date();
    const QDate to = stay.until.date();
    const QString patient = QString::number(stay.patient);
    const auto ordered = [&](const char* prefix, const QString& filter) {
        return GetOrderedQuantity(QLatin1String(prefix), from, to, patient, filter);
    };

    QList<ChargeLine> lines;
    for (charges.moveFirst(); !charges.eof(); charges.moveNext()) {
        const qint64 id = charges.integer(QStringLiteral("ChargesID"));
        const QString filter = charges.text(QStringLiteral("CIDString"));
        const double rate = charges.number(QStringLiteral("DefaultRate"));
        ChargeLine line{id, charges.text(QStringLiteral("ChargesTitle")), plan.plainRemark,
                        plan.plainAmount};
        switch (priceOf(plan, id)) {
        case SlotPrice::NoLine:
            // Here continue moves on to the next charge type without a line, while break leaves
            // the switch and adds one.
            continue;
        case SlotPrice::Plain:
            break;
        case SlotPrice::DefaultRate:
            // Taken as the raw value, since rate is a double and cannot carry a NULL.
            line.amount = charges.value(QStringLiteral("DefaultRate"));
            break;
        case SlotPrice::DaysAtRate:
            line.remark = DayChargesRemark(days, rate);
            line.amount = days * rate;
            break;
        case SlotPrice::DaysAtRoomRate:
            line.remark = DayChargesRemark(days, stay.roomRate);
            line.amount = days * stay.roomRate;
            break;
        case SlotPrice::LabOrders:
            // The query reads a NULL filter as '0', which is not empty, so such a slot keeps its
            // line.
            if (filter.isEmpty())
                continue;
            line.remark = QStringLiteral("Total Lab Charges ");
            line.amount = ordered("LT", filter);
            break;
        case SlotPrice::XRayOrders:
            line.remark = QStringLiteral("Total X-Ray Charges ");
            // With an empty filter no item condition is added, so the XR orders of the whole
            // period count.
            line.amount = ordered("XR", filter);
            break;
        case SlotPrice::OrderedServices:
            if (filter.isEmpty())
                continue;
            line.remark = GetOrderRemarksSummary(QStringLiteral("HS"), from, to, patient, filter);
            line.amount = ordered("HS", filter);
            break;
        // A stay with package 5 matches the filter "5"; one with package 0 matches only a blank
        // filter, not the '0' a NULL becomes. Without a match the line stays, with the plain
        // remark and amount.
        case SlotPrice::Package:
            // The slot names its package by id; a slot that names none is the stay without one.
            if (filter.trimmed() ==
                (stay.package > 0 ? QString::number(stay.package) : QString())) {
                line.remark = charges.text(QStringLiteral("Remarks"));
                line.amount = rate;
            }
            break;
        }
        lines << line;
    }
    return lines;
}

} // namespace services
