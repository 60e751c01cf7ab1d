#pragma once

#include "inventory_master/ClassListForm.h"

// The product groups, the upper level of the product classification: every product and every
// category names its group.
class frm_GroupInfo : public ClassListForm {
    Q_OBJECT
public:
    explicit frm_GroupInfo(QWidget* parent = nullptr);
};
