#include "admissions/MedicineBalance.h"

#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"

double GetPatientBalance(qint64 patientID, int amountKind, int statusFilter,
                         const QList<qint64>& pharmacyReceiptIDs) {
    if (patientID <= 0 || amountKind < 0 || amountKind > 3 || statusFilter < 0 || statusFilter > 1)
        return 0;
    db::Connection& c = db::current();
    const QString patientText = QString::number(patientID);

    QVariantList receiptTypes;
    for (qint64 id : pharmacyReceiptIDs)
        receiptTypes << id;
    db::Statement recoveryOf(
        QStringLiteral("SELECT COALESCE(SUM(IncomeReceipt), 0) - COALESCE(SUM(ExpReceipt), 0) "
                       "FROM vw_PatientsIncome WHERE PatientID = ?"),
        {patientID});
    recoveryOf.addIn(QStringLiteral("ReceiptTypeID"), receiptTypes);
    const double recovery = c.scalar(recoveryOf.sql, recoveryOf.params, 0.0).toDouble();

    // Only documents not settled in cash at the counter count, each with its whole net amount;
    // a document settled to the ten-thousandth is settled (99.90 - 0.30 - 99.60 is binary noise
    // on SQLite).
    const QString medicines =
        QStringLiteral("SELECT COALESCE(SUM(GrossAmount), 0) - COALESCE(SUM(SpecialDiscount), 0) "
                       "FROM data_SalesInfo WHERE SalesID > 0 AND Type = ? AND CustomerName = ? "
                       "AND ROUND(COALESCE(GrossAmount, 0) - COALESCE(SpecialDiscount, 0) - "
                       "COALESCE(CashReceived, 0), 4) <> 0");
    const double net = c.scalar(medicines, {QStringLiteral("SALES"), patientText}, 0.0).toDouble();
    const double netReturn =
        c.scalar(medicines, {QStringLiteral("SRETURN"), patientText}, 0.0).toDouble();

    const QString status = statusFilter == 0
                               ? QStringLiteral("Type = 'ADMIT' AND DischargeDate IS NULL")
                               : QStringLiteral("Type = 'DISCHARGE'");
    const int rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_PatientsCurrentStatus "
                                             "WHERE PatientID = ? AND %1")
                                  .arg(status),
                              {patientID})
                         .toInt();
    if (rows == 0)
        return 0; // no stay of that status: an out-patient has no medicine balance here

    double figure = 0;
    switch (amountKind) {
    case 0:
        figure = net - (recovery + netReturn);
        break;
    case 1:
        figure = net;
        break;
    case 2:
        figure = recovery + netReturn;
        break;
    case 3:
        figure = netReturn;
        break;
    }
    return db::roundWhole(figure);
}
