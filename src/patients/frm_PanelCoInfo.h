#pragma once

#include "frame/MasterDataForm.h"

// The panel companies: the employers and insurers that pay for their people, one panel group at
// a time. A company has a code (the highest of all groups + 1 when it is made), a name unique
// among all companies, its receivable account, remarks and a discontinue flag; it stays in the
// group whose list it was made in.
class frm_PanelCoInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_PanelCoInfo(QWidget* parent = nullptr);
};
