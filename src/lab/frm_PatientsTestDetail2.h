#pragma once

#include "lab/LabBookingForm.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class DataCombo;
} // namespace ui

// The counter's lab test booking: a booking taken from an OPD receipt, an in-door lab order or
// a panel journal voucher (its patient, doctor, amount, session, shift, entry time and
// remarks), with the group tests and single tests marked in two lists; each booked test one
// line with its default result. An update keeps what the laboratory entered since.
class frm_PatientsTestDetail2 : public LabBookingForm {
    Q_OBJECT
public:
    explicit frm_PatientsTestDetail2(QWidget* parent = nullptr);

    QComboBox* Cbo_OPD = nullptr;
    QLineEdit* txt_RecNo = nullptr;
    QPushButton* Cmd_Recpt = nullptr;
    // Each entry carries its category's or test's key; any number of them are marked.
    QListWidget* Lst_Group = nullptr;
    QListWidget* Lst_Test = nullptr;

    // Go beside the source number: the booking's header from the receipt, order or panel
    // receipt of that number.
    void LoadFromReceipt();

private:
    db::Statement baseStatement() const override;
    void fillCombos() override;
    QList<frame::Check> saveChecks() override;
    void startNew() override;
    void enableFields(bool enabled) override;
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    // Marks the groups and single tests the booking's lines name.
    void MarkBookedTests(qint64 key);

    patients::PatientBlock* patient_ = nullptr;
    // The session the window was loaded in: its bookings are the ones browsed.
    qint64 browsedSession_ = 0;
};
