#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class MemoBox;
}

// The laboratory's test categories: a category groups tests, can be booked as one group test at
// its own rate (rate 0: it only groups) and its display title heads its group of results on the
// lab sheet. Titles are unique, their line breaks apart; a category still used by tests or
// booked lines is kept.
class frm_TestCategoryInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_TestCategoryInfo(QWidget* parent = nullptr);

    QLineEdit* txt_Code = nullptr;
    QCheckBox* chk_discontinue = nullptr;
    ui::MemoBox* txt_Name = nullptr;
    ui::MemoBox* txt_Remarks = nullptr;
    ui::MemoBox* txt_DefaultValue = nullptr;
    QLineEdit* txt_Rate = nullptr;
};
