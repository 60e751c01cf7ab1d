#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The areas, the second level of the party geography: each belongs to a region. The region
// combo chooses whose areas are listed and browsed, and gives a new area its region.
class frm_AreaInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_AreaInfo(QWidget* parent = nullptr);

    QLabel* lbl_TerminalName = nullptr;
    ui::DataCombo* dbc_Region = nullptr;
    QLabel* lbl_TerminalCode = nullptr;
    QLineEdit* txt_Title = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QCheckBox* chk_Discontinoue = nullptr;

protected:
    db::Statement baseStatement() const override;
    db::Statement listStatement() const override;
    QList<frame::Check> saveChecks() override;
    bool refuseDelete(qint64 key) override;

private:
    // The restriction to the chosen region ("" when none is chosen).
    db::Statement regionRestriction() const;
};
