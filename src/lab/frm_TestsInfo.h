#pragma once

#include "frame/MasterDataForm.h"

namespace ui {
class MemoBox;
}

// The laboratory's tests, category by category: the category chosen lists its tests and gives a
// new test its category. A test carries what the lab sheet prints beside its result (normal
// value, unit, notes), the result written in advance into every booked line (default value) and
// its own price. A name already used anywhere is allowed after a warning.
class frm_TestsInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_TestsInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Group = nullptr;
    ui::MemoBox* txt_Title = nullptr;

protected:
    // After an update the list's last test is its current row.

private:
    QList<frame::Check> saveChecks() override;
    // The warning of a name another test has: Yes saves it again.
    bool nameMayRepeat();
};
