#include "patients/BillLineSlots.h"

namespace patients {

QString FixedBillCondition(const QString& bill) {
    return QStringLiteral("(%1.AccountVoucherID IS NOT NULL)").arg(bill);
}

QString FixedSlotCondition(const QString& bill, const QString& line) {
    return QStringLiteral("(%1 AND %2.ChargesID IN (9, 13, 14, 16, 17))")
        .arg(FixedBillCondition(bill), line);
}

// The captions of the fixed-field bill's fee boxes.
QString BillLineTitle(const QString& bill, const QString& line, const QString& chargesTitle) {
    return QStringLiteral("(CASE WHEN %1 THEN (CASE %2.ChargesID WHEN 9 THEN 'Recovery Charges' "
                          "WHEN 13 THEN 'Refill Charges' WHEN 14 THEN 'Service Charges' "
                          "WHEN 16 THEN 'Others Const. Visit Charges' "
                          "ELSE 'B.T/ Other Procedures' END) "
                          "ELSE %3 END)")
        .arg(FixedSlotCondition(bill, line), line, chargesTitle);
}

QString BillLineSlotKey(const QString& bill, const QString& line) {
    return QStringLiteral("(CASE WHEN %1 THEN 1000 + %2.ChargesID ELSE %2.ChargesID END)")
        .arg(FixedSlotCondition(bill, line), line);
}

} // namespace patients
