#pragma once

#include "frame/DocumentForm.h"
#include "frame/FormLayout.h"

namespace ui {
class DataCombo;
}

namespace treatments {

// What the treatment and follow-up windows share: the three prerequisites, who entered the
// record and where, no search, Save and Update both needing ADD NEW, the ReadOnly and working
// date locks, the date up to the working date, the session fixed at load, and the print style
// back on "Style-1" with every record shown.
DocumentForm::Options PatientDocumentOptions(const QString& table, const QString& keyColumn,
                                             const QString& menuKey);

// The rows of their descriptions: the session and the number, the date and the shift on top,
// then the window's own rows as one group under them.
QList<frame::Row> PatientDocumentRows(ui::DataCombo* shift, const QList<frame::Row>& body);

// The join of a follow-up `f` with its patient's latest treatment voucher `t` (the highest key):
// one row per follow-up however many packages the patient had; none needed.
QString LatestTreatmentJoin();
// The patient `p`'s gender as the prints show it.
QString PatientGenderText();

// The receipt type under which treatment (lithotripsy) payments are taken.
constexpr int kTreatmentReceiptType = 3;

} // namespace treatments
