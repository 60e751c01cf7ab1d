#pragma once

#include "frame/MasterDataForm.h"

namespace blocks {
class CodeBlock;
}

class QLineEdit;

// The kinds of party, each with a control account of its own: a new type opens a level-2
// General account under the root account chosen, numbered by the chart's child numbering (or
// takes an account of that number that exists, when the clerk says so); a renamed type renames
// its account and a deleted type deletes it, where that account lies under the type's root.
// Types 1 and 2 are the
// receivable and payable parties the party windows stand on. No menu item opens the window and
// it asks no rights.
class frm_PartyTypeInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_PartyTypeInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_AccountTitle = nullptr;
    QLineEdit* txt_ParentAccountNo = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    QLineEdit* txt_Name = nullptr;

protected:
    db::Statement baseStatement() const override;
    QList<frame::Check> saveChecks() override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;

private:
    void rootChosen();
    qint64 accountNo() const;
    qint64 rootNo() const;
    blocks::CodeBlock* root_ = nullptr;
    // Save's answer to the question on an account number that exists already: attach it.
    bool attachExisting_ = false;
};
