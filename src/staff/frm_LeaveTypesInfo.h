#pragma once

#include "frame/MasterDataForm.h"

class QLineEdit;

// The leave types that attendance lines record, each with its leave criterion (a number of 0 or
// more, decimals allowed). Every leave type is listed, discontinued ones too.
class frm_LeaveTypesInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_LeaveTypesInfo(QWidget* parent = nullptr);

    QLineEdit* txt_LeaveCriteria = nullptr;

protected:
    QList<frame::Check> saveChecks() override;
};
