/*
 * Numbers, writes, logs and deletes the rows of data_ReceiptsInfo. A save takes its number with
 * TakeNextReceiptVNo and hands it to InsertReceipt among the extra columns, within one
 * transaction, so that the lock still holds when the row is written. The log copies the row out of
 * the table itself, so it has to run after a write but before DeleteReceiptRows. The series
 * functions keep the Type values, the lock name and the SQL condition in step with each other.
 */
#include "receipts/ReceiptRecords.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"

#include <QSysInfo>

namespace receipts {

namespace {

const QString kReceiptTable = QStringLiteral("data_ReceiptsInfo");

// The receipt's columns the log keeps a copy of.
const QString kLoggedColumns =
    QStringLiteral("ReceiptID, ReceiptDate, ReceiptVNo, SessionID, ShiftID, BUID, PatientID, "
                   "PartyID, ReceiptTypeID, "
                   "PanelCompanyID, XOpr, XSize, Letter, Amount, Concession, TotalAmount, "
                   "DrPercent, DrAmount, NetAmount, "
                   "Remarks, Paid, Type, OPD, ReadOnly, AccountVoucherID, CashVoucherID, LoginID, "
                   "EntryDateTime, HostName, "
                   "ModifyID, ModifyDateTime, ModifyHostName");

} // namespace

// Type is matched without regard to case, so "dr" counts as a journal. Whatever is neither Dr nor
// Cr, an empty text included, falls into the receipts' series.
ReceiptSeries SeriesOfType(const QString& type) {
    return type.compare(QLatin1String("Dr"), Qt::CaseInsensitive) == 0 ||
                   type.compare(QLatin1String("Cr"), Qt::CaseInsensitive) == 0
               ? ReceiptSeries::Journals
               : ReceiptSeries::Receipts;
}

QString SeriesLockName(ReceiptSeries series) {
    return series == ReceiptSeries::Journals ? QStringLiteral("JOURNAL")
                                             : QStringLiteral("RECEIPT");
}

QStringList SeriesTypes(ReceiptSeries series) {
    return series == ReceiptSeries::Journals
               ? QStringList{QStringLiteral("Dr"), QStringLiteral("Cr")}
               : QStringList{QStringLiteral("REC"), QStringLiteral("EXP")};
}

QString SeriesCondition(ReceiptSeries series) {
    // For the journals this gives Type IN ('Dr', 'Cr'). The quotes around the first and last value
    // come from the pattern, those between from the separator.
    return QStringLiteral("Type IN ('%1')").arg(SeriesTypes(series).join(QStringLiteral("', '")));
}

qint64 GetNextReceiptVNo(db::Connection& c, std::optional<qint64> sessionId, ReceiptSeries series) {
    QString sql = QStringLiteral("SELECT MAX(ReceiptVNo) FROM data_ReceiptsInfo WHERE (%1)")
                      .arg(SeriesCondition(series));
    QVariantList params;
    if (sessionId) {
        sql += QStringLiteral(" AND SessionID = ?");
        params << *sessionId;
    }
    const QVariant max = c.scalar(sql, params);
    // MAX over no rows is NULL, so an empty series starts at 1; a highest number of 41 gives 42.
    // Numbers missing below the highest are not filled.
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

qint64 TakeNextReceiptVNo(db::Connection& c, qint64 sessionId, ReceiptSeries series) {
    // The lock has to come before the read: taken afterwards, two savers could both have read the
    // same highest number.
    db::lockNumberSeries(c, kReceiptTable, SeriesLockName(series), sessionId);
    return GetNextReceiptVNo(c, sessionId, series);
}

// Insert and update share this one description, so a change to a column name here reaches both
// statements.
frame::AuditColumns ReceiptAudit() {
    frame::AuditColumns a;
    a.insertUser = QStringLiteral("LoginID");
    a.updateUser = QStringLiteral("ModifyID");
    a.updateTime = QStringLiteral("ModifyDateTime");
    a.updateHost = QStringLiteral("ModifyHostName");
    return a;
}

qint64 InsertReceipt(db::Connection& c, const frame::FieldTable& fields,
                     const QList<frame::ColumnValue>& extra) {
    const db::Statement s = fields.insertStatement(kReceiptTable, ReceiptAudit(), c, extra);
    return c.insertReturningId(s.sql, s.params, QStringLiteral("ReceiptID"));
}

void UpdateReceipt(db::Connection& c, qint64 receiptId, const frame::FieldTable& fields,
                   const QList<frame::ColumnValue>& extra) {
    const db::Statement s = fields.updateStatement(kReceiptTable, QStringLiteral("ReceiptID"),
                                                   receiptId, ReceiptAudit(), c, extra);
    c.execute(s.sql, s.params);
}

void sp_InsertIntoReceiptInfoLog(db::Connection& c, qint64 receiptId, LogAction action) {
    // Both %1 markers receive the same list, which keeps the target and source columns in the same
    // order; a column added to it must exist in both tables. As the values come from a SELECT, an
    // id without a receipt logs nothing and raises no error here.
    c.execute(
        QStringLiteral("INSERT INTO data_ReceiptsInfoLog (LogAction, LogUserID, LogHostName, %1) "
                       "SELECT ?, ?, ?, %1 FROM data_ReceiptsInfo WHERE ReceiptID = ?")
            .arg(kLoggedColumns),
        {static_cast<int>(action), login::LoginManager::instance().UserCode(),
         QSysInfo::machineHostName(), receiptId});
}

bool TypeCalculatesShare(db::Connection& c, qint64 receiptTypeId) {
    const QVariant calculate =
        c.scalar(QStringLiteral(
                     "SELECT CalculateDrPercent FROM gen_ReceiptTypesInfo WHERE ReceiptTypeID = ?"),
                 {receiptTypeId});
    // A type that isn't found and a NULL setting both arrive as a null value and count as no
    // share.
    return !calculate.isNull() && calculate.toInt() != 0;
}

bool ReceiptLinkedToBill(db::Connection& c, qint64 receiptId) {
    return c.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE ReceiptID = ?"),
                    {receiptId}, 0)
               .toLongLong() > 0;
}

void DeleteReceiptRows(db::Connection& c, qint64 receiptId) {
    // Checked before the first DELETE, so a refusal leaves the item lines as well as the receipt
    // in place.
    if (ReceiptLinkedToBill(c, receiptId))
        throw db::SaveRefused(kLinkedToBill);
    c.execute(QStringLiteral("DELETE FROM data_ReceiptDetail WHERE ReceiptID = ?"), {receiptId});
    c.execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {receiptId});
}

} // namespace receipts
