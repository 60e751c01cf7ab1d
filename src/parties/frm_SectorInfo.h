#pragma once

#include "frame/MasterDataForm.h"

// The sectors, the third level of the party geography: each belongs to an area and holds
// parties. A sector settles two things for its parties: the control account under which their
// ledger accounts are opened, and whether they count as the hospital's doctors. The region and
// area combos choose which sectors are listed and browsed; a new sector takes the area chosen.
class frm_SectorInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_SectorInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Region = nullptr;
    ui::DataCombo* dbc_Area = nullptr;

protected:
    db::Statement baseStatement() const override;
    db::Statement listStatement() const override;
    void enableFields(bool entering) override;
    QList<frame::Check> saveChecks() override;
    void updateRecord(db::Connection& c, qint64 key) override;

private:
    // The areas of the chosen region (every active area when none is chosen), the first chosen.
    // `select` (ending in a WHERE clause) restricted to the chosen region and area.
    db::Statement underChoice(const QString& select) const;
};
