#pragma once

#include "frame/MasterDataForm.h"

#include <QVariant>

class QCheckBox;
class QLineEdit;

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
    ui::DataCombo* dbc_Account = nullptr;
    QLineEdit* txt_Name = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QLineEdit* txt_DefaultRate = nullptr;
    QCheckBox* chk_discontinue = nullptr;

protected:
    void showRecord(const db::RecordSet& record) override;
    void clearRecord() override;
    void startEdit() override;
    QList<frame::Check> saveChecks() override;
    void updateRecord(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;

private:
    // The income account stored with the charge type shown, and whether the user has touched
    // the account combo since Edit: an account no longer listed shows as none, and an update the
    // user left it alone in keeps it.
    QVariant storedAccount_;
    bool accountTouched_ = false;
};
