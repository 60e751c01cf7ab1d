/*
 * Reads, writes and numbers the rows of gen_PatientsInfo, each statement running on the connection
 * the caller passes in. The writers share one path: detailColumns turns the details into two
 * parallel lists, names and values, from which InsertPatient or updateColumns builds its SQL. A
 * new patient needs TakeNextPatientID and then InsertPatient in one transaction, because the
 * insert raises the highest number given and relies on the lock taken before it. A delete needs
 * PatientDeleteRefusal first, as DeletePatient checks nothing itself.
 */
#include "patients/PatientRecords.h"

#include "frame/DeleteGuard.h"
#include "frame/FieldTable.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QStringList>

namespace patients {

namespace {

const QString kPatientTable = QStringLiteral("gen_PatientsInfo");

// The columns and values a writer gives, in the table's order.
void detailColumns(const PatientDetails& d, QStringList& columns, QVariantList& values) {
    // The two lists must grow in step, since a value is bound to its column by position alone.
    // Type is left out on purpose of both updates: only InsertPatient adds it.
    columns << QStringLiteral("PatientName") << QStringLiteral("Age") << QStringLiteral("Gender")
            << QStringLiteral("NICNo") << QStringLiteral("PhoneNo") << QStringLiteral("Address");
    values << d.name << d.age << d.gender << d.nicNo << d.phoneNo << d.address;
    // An unset optional leaves its column out of the statement rather than writing null, so an
    // update keeps what is stored and an insert takes the column's default.
    if (d.panelCompanyId) {
        columns << QStringLiteral("PanelCompanyID");
        values << *d.panelCompanyId;
    }
    if (d.employeeId) {
        columns << QStringLiteral("EmployeeID");
        values << *d.employeeId;
    }
}

// Names no time columns: the entry time is left to the table's default, and the time of a change
// is written by updateColumns' second statement.
frame::AuditColumns patientAudit() {
    frame::AuditColumns a;
    a.insertUser = QStringLiteral("LoginID");
    a.insertHost = QStringLiteral("HostName");
    a.updateUser = QStringLiteral("ModifyID");
    return a;
}

// Sets `columns` of one patient to `values`; an audited update also writes ModifyID, then the
// server time and this workstation in a second statement.
void updateColumns(db::Connection& c, qint64 patientId, const QStringList& columns,
                   QVariantList values, bool audited) {
    QStringList sets;
    for (const QString& column : columns)
        sets << column + QStringLiteral(" = ?");
    if (audited) {
        // An audit expression may carry values of its own, so they are appended in the same order
        // as the expressions to keep each placeholder matched.
        for (const frame::AuditValue& a : frame::auditValues(patientAudit(), false, c)) {
            sets << a.column + QStringLiteral(" = ") + a.expression;
            values += a.values;
        }
    }
    // The WHERE's placeholder comes last in the text, so the number must be bound after every SET
    // value, the audit ones included.
    values << patientId;
    c.execute(QStringLiteral("UPDATE gen_PatientsInfo SET %1 WHERE PatientID = ?")
                  .arg(sets.join(QStringLiteral(", "))),
              values);
    if (!audited)
        return;
    // The stamp of the change: the server's time and this workstation.
    frame::AuditColumns stamp;
    stamp.updateTime = QStringLiteral("ModifyDateTime");
    stamp.updateHost = QStringLiteral("ModifyHostName");
    QStringList stampSets;
    QVariantList stampValues;
    for (const frame::AuditValue& a : frame::auditValues(stamp, false, c)) {
        stampSets << a.column + QStringLiteral(" = ") + a.expression;
        stampValues += a.values;
    }
    stampValues << patientId;
    c.execute(QStringLiteral("UPDATE gen_PatientsInfo SET %1 WHERE PatientID = ?")
                  .arg(stampSets.join(QStringLiteral(", "))),
              stampValues);
}

} // namespace

// Takes no lock, so the number may be gone by the time it is used; a writer calls
// TakeNextPatientID. With 120 the highest patient and 125 the highest given, the result is 126.
// MAX skips nulls, so the result is null, and the number 1, only when both tables yield nothing.
qint64 GetNextPatientID(db::Connection& c) {
    // Past every number ever given, a patient deleted since included, and past every patient's
    // (one typed above the highest given).
    const QVariant max = c.scalar(QStringLiteral(
        "SELECT MAX(n) AS MxVNo FROM (SELECT MAX(PatientID) AS n FROM gen_PatientsInfo "
        "UNION ALL SELECT MAX(HighestPatientID) FROM gen_PatientNumbers) m"));
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

// The lock must come before the read: two transactions reading first would both see the same
// maximum.
qint64 TakeNextPatientID(db::Connection& c) {
    db::lockNumberSeries(c, kPatientTable, QStringLiteral("PatientID"), 0);
    return GetNextPatientID(c);
}

bool PatientExists(db::Connection& c, qint64 patientId) {
    return c.scalar(QStringLiteral(
                        "Select Count(*) as RecCount From gen_PatientsInfo Where PatientID = ?"),
                    {patientId}, 0)
               .toLongLong() > 0;
}

// The no-patient row is turned away before the query, whatever type it is stored with.
bool FindPatient(db::Connection& c, qint64 patientId, int type) {
    if (patientId == kNoPatientID)
        return false;
    return !c.scalar(QStringLiteral(
                         "SELECT PatientID FROM gen_PatientsInfo WHERE PatientID = ? AND Type = ?"),
                     {patientId, type})
                .isNull();
}

// The closing update only ever raises the highest number: with 125 stored, inserting patient 90
// leaves 125, and inserting 130 makes it 130.
void InsertPatient(db::Connection& c, qint64 patientId, const PatientDetails& details) {
    QStringList columns{QStringLiteral("PatientID")};
    QVariantList values{patientId};
    detailColumns(details, columns, values);
    if (details.type) {
        columns << QStringLiteral("Type");
        values << *details.type;
    }
    // One mark for each column gathered so far. The audit columns come after this loop because
    // their place is taken by an expression, not always a plain placeholder.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    for (const frame::AuditValue& a : frame::auditValues(patientAudit(), true, c)) {
        columns << a.column;
        marks << a.expression;
        values += a.values;
    }
    c.execute(QStringLiteral("INSERT INTO gen_PatientsInfo (%1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
    // The number is given now: never again, whatever becomes of the patient. Under the patient
    // numbers' lock, which every writer of a new patient holds; it goes with the next statement.
    c.executeLater(QStringLiteral("UPDATE gen_PatientNumbers SET HighestPatientID = ? WHERE "
                                  "HighestPatientID < ?"),
                   {patientId, patientId});
}

void UpdatePatient(db::Connection& c, qint64 patientId, const PatientDetails& details,
                   bool audited) {
    QStringList columns;
    QVariantList values;
    detailColumns(details, columns, values);
    updateColumns(c, patientId, columns, values, audited);
}

// With only the phone number changed, just PhoneNo and the audit columns are written.
bool UpdateChangedPatientDetails(db::Connection& c, qint64 patientId, const PatientDetails& before,
                                 const PatientDetails& after) {
    QStringList beforeColumns;
    QVariantList beforeValues;
    detailColumns(before, beforeColumns, beforeValues);
    QStringList columns;
    QVariantList values;
    detailColumns(after, columns, values);
    QStringList changed;
    QVariantList changedValues;
    for (int i = 0; i < columns.size(); ++i) {
        // Matched by name, not position, because an optional set on one side only shifts the
        // columns after it. A column only `after` has gives -1 and counts as changed; one only
        // `before` has is not written.
        const int j = int(beforeColumns.indexOf(columns[i]));
        if (j >= 0 && beforeValues[j] == values[i])
            continue;
        changed << columns[i];
        changedValues << values[i];
    }
    // Stops here so that an unchanged patient does not get a new modifying user and time.
    if (changed.isEmpty())
        return false;
    updateColumns(c, patientId, changed, changedValues, true);
    return true;
}

qint64 PatientReceiptCount(db::Connection& c, qint64 patientId) {
    return c
        .scalar(QStringLiteral(
                    "Select Count(*) As RecCount From data_ReceiptsInfo WHERE PatientID = ?"),
                {patientId}, 0)
        .toLongLong();
}

// The first reason found is the one returned, so the order of the checks decides the message. In
// the sales check a CustomerName of " 00101 " loses its blanks, then its leading zeros, and
// matches patient 101.
frame::DeleteGuardResult PatientDeleteRefusal(db::Connection& c, qint64 patientId) {
    if (frame::DeleteGuardResult r =
            frame::ReferencesRefusal(c, kPatientTable, QStringLiteral("PatientID"), patientId))
        return r;
    if (PatientReceiptCount(c, patientId) > 0)
        return frame::DeleteRefusal{
            QStringLiteral("This Patient ID is used in Hospital Vouchers..."), {}, true};
    // A medicine sold on his account names him by the text of his number, and would be his
    // bill's again under a number given anew.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE "
                                "LTRIM(TRIM(CustomerName), '0') = ?"),
                 {QString::number(patientId)}, 0)
            .toLongLong() > 0)
        return frame::DeleteRefusal{
            QStringLiteral("This Patient ID is used in Pharmacy Sale Vouchers..."),
            frame::deleteRefusalTitle()};
    return std::nullopt;
}

// Leaves gen_PatientNumbers alone, which is what keeps the deleted number from being given again.
void DeletePatient(db::Connection& c, qint64 patientId) {
    c.execute(QStringLiteral("Delete From gen_PatientsInfo WHERE PatientID = ?"), {patientId});
}

} // namespace patients
