/*
 * Reads a patient block's boxes at the moment of the call and pairs each result with its message
 * and box.
 */
#include "patients/PatientChecks.h"

#include "platform/ui/DataCombo.h"

#include <QLineEdit>

namespace patients {

QList<frame::Check> PatientBlockChecks(const PatientBoxes& boxes, bool numberGiven,
                                           std::optional<bool> ageGiven) {
    // Spaces alone count as empty.
    const auto filled = [](const QString& text) { return !text.trimmed().isEmpty(); };
    // The age box is read even when ageGiven is set, because value_or evaluates its argument
    // first, so every box but number must be non-null.
    return {
        {numberGiven, QStringLiteral("Invalid or Missing Patient ID"), boxes.number},
        {filled(boxes.name->currentText()), QStringLiteral("Patient Name is missing..."), boxes.name},
        {ageGiven.value_or(filled(boxes.age->text())), QStringLiteral("Invalid or Missing Age"), boxes.age},
        {filled(boxes.phone->text()), QStringLiteral("Invalid or Missing Phone No"), boxes.phone},
        {filled(boxes.address->text()), QStringLiteral("Invalid or Missing Address"), boxes.address},
    };
}

} // namespace patients
