#pragma once

#include "frame/ShiftForm.h"

// Moves one product into another group and category. Only the product's two classification
// columns change: its lines and stock rows name it by its key, so its whole history follows it
// into the new group and category. The window closes itself after one shift.
class frm_ProductGroupChange : public ShiftForm {
    Q_OBJECT
public:
    explicit frm_ProductGroupChange(QWidget* parent = nullptr);

    ui::DataCombo*& dbc_Group = dbc_Parent;
    ui::DataCombo*& dbc_Category = dbc_Child;
    ui::DataCombo*& dbc_Product = dbc_Record;
};
