#pragma once

#include "search/SearchWindow.h"

class QLineEdit;

namespace search {

// Finds a lab test booking (kind 5, "Search Window - Lab Tests") by session, doctor, patient and
// test date, newest first. A row's key is the PatientTestID. Each activation puts the focus in
// the patient number box.
class frm_SearchWindowPatients : public SearchWindow {
    Q_OBJECT
public:
    explicit frm_SearchWindowPatients(QWidget* parent = nullptr);

    QString windowName() const override { return QStringLiteral("frm_SearchWindowPatients"); }
    void FillCombo() override;

protected:
    void loadKind() override;
    void firstActivation() override;
    void everyActivation() override;
    bool buildQuery(QString* sql, QVariantList* params) const override;
    QStringList rowCells(const db::RecordSet& rs) const override;
    QString keyColumn() const override { return QStringLiteral("PatientTestID"); }
    void clearFilters() override;

private:
    ui::DataCombo* dbc_Session = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_PartyCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;
};

} // namespace search
