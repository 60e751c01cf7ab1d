#include "admissions/MedicineBalance.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"

#include <QDateTime>

namespace {

// The days a stay's medicine account covers, whole days as the documents are dated (a sale
// carries its day alone): from its admission day to its discharge day (an open stay has no
// end). The day a patient's earlier stay was discharged is that stay's, whose bill counted its
// documents: a stay begun that same day counts from the next. Invalid `from`: no such stay.
struct StayPeriod {
    QDate from;
    QDate until; // the day after the last; invalid: open
};

StayPeriod stayPeriod(db::Connection& c, qint64 patientID, int statusFilter, qint64 billId) {
    db::RecordSet stay;
    if (statusFilter == 0)
        stay = c.query(QStringLiteral("SELECT AdmitDate, DischargeDate FROM data_PatientAdmitInfo "
                                      "WHERE PatientID = ? AND Type = 'ADMIT' AND DischargeDate "
                                      "IS NULL ORDER BY AdmitID DESC"),
                       {patientID});
    else if (billId > 0)
        stay = c.query(QStringLiteral("SELECT AdmitDate, DischargeDate FROM data_PatientAdmitInfo "
                                      "WHERE AdmitID = ? AND PatientID = ? AND Type = "
                                      "'DISCHARGE'"),
                       {billId, patientID});
    else
        stay = c.query(QStringLiteral("SELECT AdmitDate, DischargeDate FROM data_PatientAdmitInfo "
                                      "WHERE PatientID = ? AND Type = 'DISCHARGE' ORDER BY "
                                      "AdmitID DESC"),
                       {patientID});
    StayPeriod p;
    if (stay.isEmpty() || stay.value(QStringLiteral("AdmitDate")).isNull())
        return p;
    const QDateTime admitted = stay.dateTime(QStringLiteral("AdmitDate"));
    p.from = admitted.date();
    const QVariant before = c.scalar(
        QStringLiteral("SELECT MAX(DischargeDate) FROM data_PatientAdmitInfo WHERE PatientID = ? "
                       "AND Type = 'ADMIT' AND DischargeDate IS NOT NULL AND DischargeDate <= ?"),
        {patientID, admitted});
    if (before.isValid() && !before.isNull() && db::toDateTime(before).date() == p.from)
        p.from = p.from.addDays(1);
    if (statusFilter == 1 && !stay.value(QStringLiteral("DischargeDate")).isNull())
        p.until = stay.dateTime(QStringLiteral("DischargeDate")).date().addDays(1);
    return p;
}

void addPeriod(db::Statement& s, const QString& column, const StayPeriod& p) {
    s.add(QStringLiteral(" AND %1 >= ?").arg(column), {p.from});
    if (p.until.isValid())
        s.add(QStringLiteral(" AND %1 < ?").arg(column), {p.until});
}

} // namespace

double GetPatientBalance(qint64 patientID, int amountKind, int statusFilter,
                         const QList<qint64>& pharmacyReceiptIDs, qint64 billId) {
    if (patientID <= 0 || amountKind < 0 || amountKind > 3 || statusFilter < 0 || statusFilter > 1)
        return 0;
    db::Connection& c = db::current();
    // Only the stay's own documents count: an earlier stay's medicines, returns and receipts
    // were its own bill's.
    const StayPeriod period = stayPeriod(c, patientID, statusFilter, billId);
    if (!period.from.isValid())
        return 0; // no stay of that status: an out-patient has no medicine balance here
    const QString patientText = QString::number(patientID);

    QVariantList receiptTypes;
    for (qint64 id : pharmacyReceiptIDs)
        receiptTypes << id;
    db::Statement recoveryOf(
        QStringLiteral("SELECT COALESCE(SUM(IncomeReceipt), 0) - COALESCE(SUM(ExpReceipt), 0) "
                       "FROM vw_PatientsIncome WHERE PatientID = ?"),
        {patientID});
    recoveryOf.addIn(QStringLiteral("ReceiptTypeID"), receiptTypes);
    addPeriod(recoveryOf, QStringLiteral("ReceiptDate"), period);
    const double recovery = c.scalar(recoveryOf.sql, recoveryOf.params, 0.0).toDouble();

    // Only documents not settled in cash at the counter count, each with its whole net amount;
    // a document settled to the ten-thousandth is settled (99.90 - 0.30 - 99.60 is binary noise
    // on SQLite).
    const auto medicines = [&](const QString& type) {
        db::Statement s(
            QStringLiteral(
                "SELECT COALESCE(SUM(GrossAmount), 0) - COALESCE(SUM(SpecialDiscount), 0) "
                "FROM data_SalesInfo WHERE SalesID > 0 AND Type = ? AND CustomerName = ? "
                "AND ROUND(COALESCE(GrossAmount, 0) - COALESCE(SpecialDiscount, 0) - "
                "COALESCE(CashReceived, 0), 4) <> 0"),
            {type, patientText});
        addPeriod(s, QStringLiteral("SalesDate"), period);
        return c.scalar(s.sql, s.params, 0.0).toDouble();
    };
    const double net = medicines(QStringLiteral("SALES"));
    const double netReturn = medicines(QStringLiteral("SRETURN"));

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
