#pragma once

#include "frame/SaveChecks.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace ui {
class DataCombo;
}

// The save checks both discharge bills (the fixed-field bill and the grid bill) make of the stay
// they close, each with the critical icon, in the bills' order.
namespace bill_fixed {

// The patient, the surgeon or consultant and the room chosen; each refusal goes to the patient.
QList<frame::Check> StayChoiceChecks(ui::DataCombo* patient, const ui::DataCombo* doctor,
                                     const ui::DataCombo* room);
// The patient's admission on record (its refusal to `patientBox`) and, for a new bill, a stay of
// his still open (its refusal to `dischargedFocus`, none when null); both read when reached.
QList<frame::Check> AdmissionChecks(qint64 patient, bool adding, QWidget* patientBox,
                                    QWidget* dischargedFocus);

} // namespace bill_fixed
