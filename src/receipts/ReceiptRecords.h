#pragma once

#include "frame/FieldTable.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// The counter document record, one row of data_ReceiptsInfo, for every window that writes it:
// the receipt books, the expense receipts and the patient journal. Every call works inside the
// caller's transaction and binds every value.
namespace receipts {

// The two number series of the table within a session: income and expense receipts ("REC",
// "EXP") share one, patient journal vouchers ("Dr", "Cr") have their own.
enum class ReceiptSeries { Receipts, Journals };
ReceiptSeries SeriesOfType(const QString& type);
// The series' name for the numbering lock, the same for every writer of the series.
QString SeriesLockName(ReceiptSeries series);
// The series' Types, and its condition over the table's Type column (SQL of ours, never typed
// text).
QStringList SeriesTypes(ReceiptSeries series);
QString SeriesCondition(ReceiptSeries series);

// The highest number of the series in the session + 1 (1 for none); with no session, over every
// session. Outside a transaction a proposal only.
qint64 GetNextReceiptVNo(db::Connection& c, std::optional<qint64> sessionId, ReceiptSeries series);
// Takes the series' lock in the session for the rest of the caller's transaction, then the next
// number: two workstations saving at once never store the same number.
qint64 TakeNextReceiptVNo(db::Connection& c, qint64 sessionId, ReceiptSeries series);

// Who wrote a row and when: LoginID on insert; ModifyID, the server time and the workstation on
// update.
frame::AuditColumns ReceiptAudit();
// Inserts a row from a window's fields and `extra` columns (number, session, Type); returns its
// ReceiptID.
qint64 InsertReceipt(db::Connection& c, const frame::FieldTable& fields,
                     const QList<frame::ColumnValue>& extra);
// Rewrites a row from a window's fields, with its modify stamp.
void UpdateReceipt(db::Connection& c, qint64 receiptId, const frame::FieldTable& fields,
                   const QList<frame::ColumnValue>& extra = {});

// The receipt log: one row of data_ReceiptsInfoLog with a copy of the receipt as it stands, the
// action, the user, the time and the workstation. Called after an insert (and its posting) and
// after an update, and first of all in a delete.
enum class LogAction { Added = 0, Edited = 1, Deleted = 2 };
void sp_InsertIntoReceiptInfoLog(db::Connection& c, qint64 receiptId, LogAction action);

// Whether receipts of the type carry a doctor's share (CalculateDrPercent); false for no type.
bool TypeCalculatesShare(db::Connection& c, qint64 receiptTypeId);

// Whether a discharge bill counts the receipt (a row of data_PatientReceiptsDetail).
bool ReceiptLinkedToBill(db::Connection& c, qint64 receiptId);
inline const QString kLinkedToBill =
    QStringLiteral("This Receipt is Linked With a Hospital Bill, So it Can't Be Deleted...");
// An update that changes the amount of a document a discharge bill counts, in the delete's words.
inline const QString kAmountLinkedToBill = QStringLiteral(
    "This Receipt is Linked With a Hospital Bill, So its Amount Can't Be Changed...");

// The rows that go with a receipt after its log entry and its postings: its item lines
// (data_ReceiptDetail), then the row itself. Refused with db::SaveRefused and kLinkedToBill while
// a discharge bill counts the document, whatever its kind: the bill's stored totals and its
// voucher count it, so only deleting the bill (which removes its links) releases it.
void DeleteReceiptRows(db::Connection& c, qint64 receiptId);

} // namespace receipts
