#pragma once

#include "inventory_master/ClassListForm.h"

// The stores of the business units, shown by the business unit the unit combo chooses; a store's
// unit never changes.
class frm_StoreInfo : public ClassListForm {
    Q_OBJECT
public:
    explicit frm_StoreInfo(QWidget* parent = nullptr);
};
