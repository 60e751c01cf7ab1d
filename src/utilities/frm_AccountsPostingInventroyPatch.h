#pragma once

#include "frame/UtilityDialog.h"
#include "receipt_expenses/Cls_Purchase2.h"
#include "receipts/Cls_Sales2.h"

class QProgressBar;

namespace ui {
class DataCombo;
}

// Re-posts the counter receipts of one session dated 24 Jun 2014 to 28 Feb 2015 from their
// present values and the present configuration: income receipts through their posting class,
// expense receipts through theirs, other kinds skipped. One transaction: the first receipt whose
// posting refuses undoes the whole run. No menu item opens it.
class frm_AccountsPostingInventroyPatch : public UtilityDialog {
    Q_OBJECT
public:
    explicit frm_AccountsPostingInventroyPatch(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Session = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lbl_Progress = nullptr;

protected:
    void defaults() override;
    QList<Check> checks() override;
    QString question() const override;
    qint64 apply(db::Connection& connection) override;
    QString result() const override;

private:
    Cls_Sales2 incomePosting_;
    Cls_Purchase2 expensePosting_;
};
