#pragma once

#include "frame/MasterDataForm.h"

class QLineEdit;

namespace ui {
class DateBox;
}

// The accounting sessions: one session shown at a time above the list of all sessions. Saving a
// new session starts it: the session that was current is closed and its balances and stock are
// carried forward, and the window closes. Editing changes only a session's title and dates.
class frm_SessionClosing : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_SessionClosing(QWidget* parent = nullptr);

    QLineEdit* txt_SessionTitle = nullptr;
    ui::DateBox* dtp_DateFrom = nullptr;
    ui::DateBox* dtp_DateTo = nullptr;

protected:
    void clearRecord() override;
    QList<frame::Check> saveChecks() override;
    void save() override;
    void showEvent(QShowEvent* event) override;
};
