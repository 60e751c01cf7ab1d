#pragma once

#include "inventory_master/ClassListForm.h"

// The units of measure products are counted in, shown by their unit category, which the category
// combo chooses.
class frm_UnitsInformation : public ClassListForm {
    Q_OBJECT
public:
    explicit frm_UnitsInformation(QWidget* parent = nullptr);
};
