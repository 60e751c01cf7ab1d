#pragma once

#include "parties/TitleListForm.h"

// The work shifts the hospital documents record. The documents that keep a shift are named by
// the delete guard's rules.
class frm_ShiftInfo : public TitleListForm {
    Q_OBJECT
public:
    explicit frm_ShiftInfo(QWidget* parent = nullptr);
};
