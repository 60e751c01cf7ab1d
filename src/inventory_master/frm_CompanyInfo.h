#pragma once

#include "inventory_master/ClassListForm.h"

// The brand companies under whose names products are sold.
class frm_CompanyInfo : public ClassListForm {
    Q_OBJECT
public:
    explicit frm_CompanyInfo(QWidget* parent = nullptr);
};
