#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class MemoBox;
}

// The panel companies: the employers and insurers that pay for their people, one panel group at
// a time. A company has a code (the highest of all groups + 1 when it is made), a name unique
// among all companies, its receivable account, remarks and a discontinue flag; it stays in the
// group whose list it was made in.
class frm_PanelCoInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_PanelCoInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Group = nullptr; // the panel group shown, and the group of a new company
    QLineEdit* txt_Code = nullptr;
    QCheckBox* chk_Discontinoue = nullptr;
    QLineEdit* txt_Title = nullptr;
    ui::DataCombo* dbc_Account = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;

protected:
};
