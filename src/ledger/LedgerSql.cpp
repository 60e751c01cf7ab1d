#include "ledger/LedgerSql.h"

namespace ledger {

QString sideAmountSql(const QString& alias, const QString& side) {
    const QString other = side == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr");
    return QStringLiteral("(CASE WHEN CAST(%1.DrOrCr AS TEXT) = '%2' THEN %1.Amount "
                          "WHEN CAST(%1.DrOrCr AS TEXT) = '%3' THEN NULL "
                          "WHEN %1.DrOrCr = '%2' THEN %1.Amount END)")
        .arg(alias, side, other);
}

QString signedAmountSql(const QString& alias) {
    return QStringLiteral("(CASE WHEN CAST(%1.DrOrCr AS TEXT) = 'Dr' THEN %1.Amount "
                          "WHEN CAST(%1.DrOrCr AS TEXT) = 'Cr' THEN -%1.Amount "
                          "WHEN %1.DrOrCr = 'Dr' THEN %1.Amount "
                          "WHEN %1.DrOrCr = 'Cr' THEN -%1.Amount END)")
        .arg(alias);
}

} // namespace ledger
