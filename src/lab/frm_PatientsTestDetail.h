#pragma once

#include "lab/LabBookingForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class AmountBox;
class DataCombo;
class DateTimeBox;
} // namespace ui

// The laboratory's result entry: one booking of the session at a time with its lines, the
// result typed into each line, the patient's two previous results of the same test stored beside
// it at every save. Bookings made at the counter are opened by number, edited and updated; the
// update sets the report time to the server's.
class frm_PatientsTestDetail : public LabBookingForm {
    Q_OBJECT
public:
    explicit frm_PatientsTestDetail(QWidget* parent = nullptr);

    ui::DataCombo* dbc_TestCategories = nullptr;
    ui::AmountBox* txt_CategoryRate = nullptr;
    ui::DataCombo* dbc_Tests = nullptr;
    ui::AmountBox* txt_TestRate = nullptr;
    QLineEdit* txt_PatientValue = nullptr;
    QLineEdit* txt_DetailRemarks = nullptr;
    QPushButton* Cmd_TestAdd = nullptr;

    // "&Load": every test of the chosen category as a line.
    void LoadCategoryTests();

private:
    QList<frame::Check> saveChecks() override;
    QList<frame::Check> lineChecks() override;
    void recomputeTotals() override;
    void startNew() override;
    void enableFields(bool enabled) override;
    void showRecord(const db::RecordSet& record) override;
    void completeLine(frame::Line& line) override;
    bool acceptLine(frame::Line& line) override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    // The lines' total: each line's category rate and test rate, rounded after every line.
    double linesTotal() const;

    patients::PatientBlock* patient_ = nullptr;
};
