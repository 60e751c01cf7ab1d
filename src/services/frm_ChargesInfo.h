#pragma once

#include "frame/MasterDataForm.h"

namespace ui {
class MemoBox;
}

// The hospital's charge types: a title unique among them, remarks, a default rate, the income
// account the discharge bill's posting credits, and the item filter of a fixed slot. Ids 1 to 30
// are the fixed slots of the bill and stay services windows, delivered with the database and
// never deleted; the window treats them otherwise as any charge type.
class frm_ChargesInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_ChargesInfo(QWidget* parent = nullptr);

    ui::MemoBox* txt_CIDString = nullptr;

protected:
    QList<frame::Check> saveChecks() override;
};
