#pragma once

#include "inventory_master/ClassListForm.h"

// The product categories, the lower level of the product classification: each belongs to one
// group, which the group combo chooses; codes and titles run over the whole table.
class frm_CategoryInfo : public ClassListForm {
    Q_OBJECT
public:
    explicit frm_CategoryInfo(QWidget* parent = nullptr);
};
