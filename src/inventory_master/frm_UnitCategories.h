#pragma once

#include "inventory_master/ClassListForm.h"

// The unit categories that group the units of measure.
class frm_UnitCategories : public ClassListForm {
    Q_OBJECT
public:
    explicit frm_UnitCategories(QWidget* parent = nullptr);
};
