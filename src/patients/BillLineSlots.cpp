/*
 * Builds SQL fragments that tell a fixed-field bill's own fee lines from ordinary charge lines;
 * the title and the key both test the same slot condition, so they agree on which lines those are.
 */
#include "patients/BillLineSlots.h"

namespace patients {

QString FixedBillCondition(const QString& bill) {
    return QStringLiteral("(%1.AccountVoucherID IS NOT NULL)").arg(bill);
}

QString FixedSlotCondition(const QString& bill, const QString& line) {
    return QStringLiteral("(%1 AND %2.ChargesID IN (9, 13, 14, 16, 17))")
        .arg(FixedBillCondition(bill), line);
}

namespace {

// Must match the IN list above and the captions below: the inner CASE has no ELSE, so a slot
// missing here would read a NULL title.
constexpr qint64 kFixedSlots[] = {9, 13, 14, 16, 17};

} // namespace

QString FixedSlotTitle(qint64 slot) {
    switch (slot) {
    case 9:
        return QStringLiteral("Recovery Charges");
    case 13:
        return QStringLiteral("Refill Charges");
    case 14:
        return QStringLiteral("Service Charges");
    case 16:
        return QStringLiteral("Others Const. Visit Charges");
    case 17:
        return QStringLiteral("B.T/ Other Procedures");
    default:
        return QString();
    }
}

QString BillLineTitle(const QString& bill, const QString& line, const QString& chargesTitle) {
    // The captions are constants of the program, written into the statement as literals.
    QString cases;
    for (const qint64 slot : kFixedSlots)
        cases += QStringLiteral(" WHEN %1 THEN '%2'").arg(slot).arg(FixedSlotTitle(slot));
    return QStringLiteral("(CASE WHEN %1 THEN (CASE %2.ChargesID%3 END) ELSE %4 END)")
        .arg(FixedSlotCondition(bill, line), line, cases, chargesTitle);
}

// ChargesID 9 gives 1009 on a bill with a voucher and 9 on one without.
QString BillLineSlotKey(const QString& bill, const QString& line) {
    return QStringLiteral("(CASE WHEN %1 THEN 1000 + %2.ChargesID ELSE %2.ChargesID END)")
        .arg(FixedSlotCondition(bill, line), line);
}

} // namespace patients
