/*
 * Builds the checks a bill makes on a patient's stay before it is accepted. One list looks only at
 * the choices in the window, the other asks the database about the patient's admissions.
 */
#include "bill_fixed/BillChecks.h"

#include "admissions/StayDocument.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"

namespace bill_fixed {

// The choices are read while the list is built, so it has to be built anew for each attempt. A
// missing doctor or room also points to the patient box.
QList<frame::Check> StayChoiceChecks(ui::DataCombo* patient, const ui::DataCombo* doctor,
                                     const ui::DataCombo* room) {
    using frame::Check;
    return {Check{patient->hasChoice(), QStringLiteral("Patient Title is Missing..."), patient}
                .critical(),
            Check{doctor->hasChoice(), QStringLiteral("Surgeon / Consultant Title is Missing..."),
                  patient}
                .critical(),
            Check{room->hasChoice(),
                  QStringLiteral("Patient Room/Ward/Bed No Information is Missing..."), patient}
                .critical()};
}

QList<frame::Check> AdmissionChecks(qint64 patient, bool adding, QWidget* patientBox,
                                    QWidget* dischargedFocus) {
    using frame::Check;
    // Gives back a function, not a result, so the count runs when that function is called. The
    // patient number is copied into it and stays valid after this call returns.
    const auto admitted = [patient](bool stillOpen) {
        return [patient, stillOpen] {
            QString sql =
                QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ?");
            if (stillOpen)
                sql += QStringLiteral(" AND DischargeDate IS NULL");
            return db::current().scalar(sql, {patient}, 0).toLongLong() > 0;
        };
    };
    QList<Check> checks{
        Check{admitted(false), admissions::kNoAdmission, patientBox, admissions::kStayRefusalTitle}
            .critical()};
    // Only a new bill needs an open admission; an existing one can still be changed after
    // discharge. A patient with two admissions, both discharged, passes the first check with a
    // count of 2 and fails this one with 0.
    if (adding)
        checks << Check{admitted(true), admissions::kDischarged, dischargedFocus,
                        admissions::kStayRefusalTitle}
                      .critical();
    return checks;
}

} // namespace bill_fixed
