#pragma once

#include "frame/SaveChecks.h"

#include <optional>

class QLineEdit;

namespace ui {
class DataCombo;
}

namespace patients {

// The boxes of the patient block that the patient cards, the receipt books and the admission
// windows share.
struct PatientBoxes {
    QLineEdit* number;
    ui::DataCombo* name;
    QLineEdit* age;
    QLineEdit* phone;
    QLineEdit* address;
};

// The save checks of a patient block, in their order: the MR number (read by the window's own
// rule, hence `numberGiven`), the name, the age (filled, unless the window says how it reads
// it), the phone and the address.
QList<frame::Check> PatientBlockChecks(const PatientBoxes& boxes, bool numberGiven,
                                           std::optional<bool> ageGiven = std::nullopt);

} // namespace patients
