#pragma once

#include "frame/Navigation.h"
#include "ledger/OpenAccount.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class DataCombo;
}

// The chart of accounts as a three-level tree (roots, level-2 headings, Detail accounts) with
// the fields of the account clicked. New adds a child under a General account with its number,
// nature and type proposed from the parent; Edit changes the title and remarks, and the number
// of a Detail account that nothing refers to; Delete removes an account that nothing refers to;
// Print shows the whole chart.
class frm_HirearichalChartofAccounts : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1, ModeNew = 2 };

    explicit frm_HirearichalChartofAccounts(QWidget* parent = nullptr);

    int FormMode() const { return mode_; }
    const NavigationState& navigation() const { return nav_; }
    const QString& rightsText() const { return rights_; }
    // The tree node of an account; nullptr when the tree has none.
    QTreeWidgetItem* nodeOf(qint64 accountNo) const;

    // Shows the chart in a new report viewer window.
    void PrintVoucherCOA();

    QLabel* lbl_Caption = nullptr;
    QTreeWidget* TV = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    QLineEdit* txt_Title = nullptr;
    QComboBox* Cbo_Type = nullptr;
    QComboBox* Cbo_Nature = nullptr;
    ui::DataCombo* dbc_Parent = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QCheckBox* chk_Discontinoue = nullptr;
    QStatusBar* stb_Message = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_Delete = nullptr;
    QPushButton* cmd_Close = nullptr;
    QPushButton* Cmd_Print = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum FieldState { FieldsEntry = 0, FieldsBrowse = 1, FieldsClear = 2 };

    void LoadChart();
    void FillParentAccounts();
    // The tree built anew. Built again after a save or a delete, it keeps the branches that were
    // open, selects the account shown and opens the branch of `saved` (an account just saved)
    // to show it; built first, every branch is closed.
    void BuildAccountTree(qint64 saved = 0);
    // After a save or a delete the focus is on the tree.
    void backToTree();
    // `again`: the node of the account shown clicked, which reads it and counts afresh.
    void onNodeChosen(QTreeWidgetItem* node, bool again = false);
    void navigate(Move move);
    void navigateTo(qint64 key);
    // The counters of a move that left its count to follow (over a thousand accounts) counted
    // now, and the read counted (`reads_`).
    void countNow();
    // The counters counted afresh over the browse set as it is, the account shown kept: where
    // the window cannot know what other workstations added or deleted since its last move.
    void recount();
    void SetButtonState(int mode);
    void SetFieldState(int state);
    void ShowRecord();
    void onNew();
    void NewAccount();
    bool ValidateAccountFields();
    void SaveNewAccount();
    void EditAccount();
    void SaveEditedAccount();
    void DeleteAccount();
    void onClose();
    bool allowed(const char* right) const;
    bool shownIsDetail() const;
    int levelFor(const QString& nature) const;
    ledger::NewAccount accountRow(qint64 number) const;

    int mode_ = ModeBrowse;
    bool activated_ = false;
    bool treeGuard_ = false;
    // The shown account is discontinued, so outside the browse set: nothing but New applies.
    bool outsideBrowseSet_ = false;
    // An edit found the account changed or deleted meanwhile: Cancel reads it again.
    bool reloadAtCancel_ = false;
    int shownLevel_ = 2;
    // The accounts read so far, and as many as had been read when the tree was last pressed:
    // a click that read nothing was on the account shown.
    int reads_ = 0;
    int readsAtPress_ = -1;
    QString rights_;
    NavigationState nav_;
};
