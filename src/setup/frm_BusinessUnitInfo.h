#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLineEdit;

// The business units: a unit's title, remarks and discontinue flag. The unit's cash account and
// cash party come with the database and are edited by no window.
class frm_BusinessUnitInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_BusinessUnitInfo(QWidget* parent = nullptr);

    QLineEdit* txt_Name = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QCheckBox* chk_discontinue = nullptr;

protected:
    bool refuseDelete(qint64 key) override;
};
