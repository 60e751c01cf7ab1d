#pragma once

#include "frame/DocumentForm.h"
#include "frame/FormLayout.h"
#include "platform/db/Statement.h"

#include <optional>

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

// A derived table of the patients' treatment payments in whole days from `from` to `to` (no
// date condition when `from` is null), of `patient` alone when one is given: per PatientID,
// Received, what he paid as his balance counts it (vw_PatientCurrentBalance): the receipts
// ('REC') and the 'Dr' patient journals of the treatment receipt type that were not paid at the
// counter (a paid one is charged and paid at once), and the money he paid by a voucher (a bank
// receipt naming him, vw_PatientVoucherLines); and Charged, what raises what he owes besides
// his packages: the 'Cr' treatment journals and the money paid to him by a voucher.
db::Statement TreatmentPayments(const QDate& from, const QDate& to,
                                std::optional<qint64> patient = std::nullopt);

} // namespace treatments
