/*
 * Fills in a code box's options so that it looks patients up by number in gen_PatientsInfo.
 */
#include "patients/PatientNumbers.h"

#include "frame/SharedLookups.h"
#include "patients/PatientRecords.h"
#include "platform/ui/FormHelpers.h"

namespace patients {

blocks::CodeBlock::Options PatientNumbers(blocks::CodeBlock::Options o) {
    return blocks::OfKind(std::move(o),
                          {.entry = frame::Lookup::Patients,
                           .table = {.table = QStringLiteral("gen_PatientsInfo"),
                                     .key = QStringLiteral("PatientID"),
                                     .title = QStringLiteral("PatientName"),
                                     .rules = PatientNumberRules(),
                                     .known = [](db::Connection& c, const QString& code) {
                                         // The typed code is text, so leadingWhole turns it into a
                                         // number first; PatientExists then counts rows of either
                                         // type, since the box asks for no particular one.
                                         return PatientExists(c, ui::leadingWhole(code));
                                     }}});
}

} // namespace patients
