#pragma once

#include "frame/MasterDataForm.h"

// The business units: a unit's title, remarks and discontinue flag. The unit's cash account and
// cash party come with the database and are edited by no window.
class frm_BusinessUnitInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_BusinessUnitInfo(QWidget* parent = nullptr);

protected:
    bool refuseDelete(qint64 key) override;
};
