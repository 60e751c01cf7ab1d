#pragma once

#include "frame/MasterDataForm.h"

namespace blocks {
class CodeBlock;
}

class QLineEdit;

// The staff groups: a group's title and remarks, the number of its control account (a General
// account of the chart under which each of its employees gets an account of his own) and the
// top-level account chosen as that account's parent. The window stores the numbers only: it
// opens, renames and deletes no account.
class frm_StaffGroupInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_StaffGroupInfo(QWidget* parent = nullptr);

    QLineEdit* txt_ParentAccountNo = nullptr;
    ui::DataCombo* dbc_AccountTitle = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    QLineEdit* txt_AccountTitle = nullptr;

protected:
    db::Statement baseStatement() const override;
    QList<frame::Check> saveChecks() override;

private:
    void showAccountTitle();
    blocks::CodeBlock* parent_ = nullptr;
};
