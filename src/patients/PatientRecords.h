#pragma once

#include "frame/DeleteGuard.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// The patient record, one row of gen_PatientsInfo, for every window that writes it: the
// patient windows, the receipt books, admissions, laboratory and treatments. Every call works
// inside the caller's transaction and binds every value.
namespace patients {

// The stored "no patient" row the ledger's voucher lines point to: never listed, shown, edited
// or deleted by the patient windows.
constexpr qint64 kNoPatientID = 1;

// The personal columns a writer gives. The optional ones are written only by the writers that
// name them: the panel company by the register, receipt and admission windows, the employee
// and the type by the dependants' window.
struct PatientDetails {
    QString name;
    QString age;    // as typed, for every writer
    int gender = 0; // 0 Male, 1 Female
    QString nicNo;
    QString phoneNo;
    QString address;
    std::optional<qint64> panelCompanyId;
    std::optional<qint64> employeeId;
    std::optional<int> type;
};

// The next MR number: one past the highest ever given (gen_PatientNumbers: a deleted patient's
// number is never given again) and the highest PatientID of both types; 1 for an empty table.
qint64 GetNextPatientID(db::Connection& c);
// Takes the lock of the patient numbers for the rest of the caller's transaction, then the next
// number: two workstations saving a new patient at once never take the same one.
qint64 TakeNextPatientID(db::Connection& c);
// Whether any patient (of either type) has this number.
bool PatientExists(db::Connection& c, qint64 patientId);
// Whether a patient of this type has this number (the no-patient row never).
bool FindPatient(db::Connection& c, qint64 patientId, int type);
// Inserts the row with LoginID the user's code and HostName this workstation; the entry time
// takes its default. The number counts as given from then on (gen_PatientNumbers).
void InsertPatient(db::Connection& c, qint64 patientId, const PatientDetails& details);
// Updates the given columns of one patient; an audited update also writes ModifyID, then the
// server time and this workstation in a second statement.
void UpdatePatient(db::Connection& c, qint64 patientId, const PatientDetails& details,
                   bool audited = true);
// The audited update of only the columns whose value differs between `before` (the details as a
// window showed them) and `after` (as they are now), so a change another window made to the other
// columns meanwhile stays; nothing when none differs. True when the row was written.
bool UpdateChangedPatientDetails(db::Connection& c, qint64 patientId, const PatientDetails& before,
                                 const PatientDetails& after);
// The counter receipts (of any kind) naming the patient.
qint64 PatientReceiptCount(db::Connection& c, qint64 patientId);
// What keeps a patient from being deleted, counted on `c`: the tables that refer to patients
// (TableRelationships), the counter receipts, then the pharmacy's documents made out to him by
// his number (the counter sale's CustomerName, a text: "101", or typed with leading zeros or
// blanks); nothing when nothing names him.
frame::DeleteGuardResult PatientDeleteRefusal(db::Connection& c, qint64 patientId);
// Deletes a patient inside the caller's transaction, which asked PatientDeleteRefusal under the
// patient's lock first.
void DeletePatient(db::Connection& c, qint64 patientId);

} // namespace patients
