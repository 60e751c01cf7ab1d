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
    QList<frame::Check> saveChecks() override;
    void updateRecord(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;

private:
    // The income account stored with the charge type shown, and whether it shows as none for not
    // being listed any more (discontinued, or no longer a Detail account): an update that leaves
    // the combo showing none keeps it.
    QVariant storedAccount_;
    bool unlistedAccount_ = false;
};
