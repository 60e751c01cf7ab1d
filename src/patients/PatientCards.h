#pragma once

#include "frame/DocumentForm.h"
#include "patients/PatientBlock.h"

#include <QDateTime>

class QComboBox;
class QLineEdit;

namespace ui {
class DataCombo;
class MemoBox;
} // namespace ui

namespace patients {

// The printed number of a birth or death card: the hospital's initials, the card's year and
// month (no leading zero), four zeros and the serial as it is ("KLV/2005/3/00007").
QString CardNumber(const QDateTime& date, qint64 serial);

// The birth and death cards: one card per document for a registered patient, numbered within
// the accounting session, dated to the second, never posted and never deleted. The patient is
// chosen by MR number or name and shown from the patient register; the card stores only the
// MR number. Configured as the birth card or as the death card.
class PatientCardForm : public DocumentForm, public PatientFields {
    Q_OBJECT
public:
    enum class Kind { Birth, Death };

    ui::DataCombo* dbc_Shift = nullptr;
    QComboBox* Cbo_Religion = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;
    QComboBox* Cbo_Sex = nullptr; // birth cards

protected:
    PatientCardForm(Kind kind, QWidget* parent);

private:
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    QList<frame::Check> saveChecks() override;
    std::optional<report::PrintJob> printJob() override;

    Kind kind_;
    PatientBlock* patient_ = nullptr;
};

class frm_PatientBirthInfo : public PatientCardForm {
    Q_OBJECT
public:
    explicit frm_PatientBirthInfo(QWidget* parent = nullptr)
        : PatientCardForm(Kind::Birth, parent) {}
};

class frm_PatientDeathInfo : public PatientCardForm {
    Q_OBJECT
public:
    explicit frm_PatientDeathInfo(QWidget* parent = nullptr)
        : PatientCardForm(Kind::Death, parent) {}
};

} // namespace patients
