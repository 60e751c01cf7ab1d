#include "bill_grid/BillFeeColumns.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace bill_grid {

namespace {

// The grid bill's charge slot behind each fee column (the stay windows' meaning of the slots:
// rule of the charge slots). Medicines returned are the slot 15 lines below 0, stored as the
// positive amount returned, as the fixed-field bill stores them.
struct FeeColumn {
    const char* column;
    const char* lines; // the condition on the line `d` that puts it in this column
};
constexpr FeeColumn kFeeColumns[] = {
    {"PackageFee", "d.ChargesID = 9"},
    {"SurgeonFee", "d.ChargesID = 2"},
    {"AssistantSurgeonFee", "d.ChargesID = 3"},
    {"AnesthesiaFee", "d.ChargesID = 4"},
    {"OTCharges", "d.ChargesID = 5"},
    {"Visits", "d.ChargesID = 6"},
    {"RoomCharges", "d.ChargesID IN (7, 14)"},
    {"AdmissionFee", "d.ChargesID = 8"},
    {"ECG", "d.ChargesID = 10"},
    {"Sugar", "d.ChargesID = 11"},
    {"Others", "d.ChargesID = 12"},
    {"Pharmacy", "d.ChargesID = 15 AND d.Amount > 0"},
    {"PharmacyRet", "d.ChargesID = 15 AND d.Amount < 0"},
    {"HService1", "d.ChargesID = 18"},
    {"HService2", "d.ChargesID = 19"},
    {"HService3", "d.ChargesID = 20"},
    {"HService4", "d.ChargesID = 21"},
};

} // namespace

void WriteFeeColumns(db::Connection& c, qint64 admitId) {
    QStringList sets;
    QVariantList params;
    for (const FeeColumn& f : kFeeColumns) {
        const bool returned = QLatin1String(f.column) == QLatin1String("PharmacyRet");
        sets << QStringLiteral("%1 = (SELECT COALESCE(SUM(%2d.Amount), 0) FROM "
                               "data_PatientChargesDetail d WHERE d.AdmitID = ? AND %3)")
                    .arg(QLatin1String(f.column), returned ? QStringLiteral("-") : QString(),
                         QLatin1String(f.lines));
        params << admitId;
    }
    params << admitId;
    c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET %1 WHERE AdmitID = ?")
                  .arg(sets.join(QStringLiteral(", "))),
              params);
}

} // namespace bill_grid
