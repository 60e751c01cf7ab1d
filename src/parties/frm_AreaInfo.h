#pragma once

#include "frame/MasterDataForm.h"

// The areas, the second level of the party geography: each belongs to a region. The region
// combo chooses whose areas are listed and browsed, and gives a new area its region.
class frm_AreaInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_AreaInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Region = nullptr;

protected:
    db::Statement baseStatement() const override;
    db::Statement listStatement() const override;
};
