#pragma once

#include "frame/GridToolWindow.h"
#include "platform/ui/AmountBox.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DataCombo;
} // namespace ui

// The opening balance of one Detail account at a time in the current session: the account is
// picked by number or by title, the balance typed as one signed amount (debit positive, credit
// negative) and written to the account's SessionBalances row; with the print of the current
// session's non-zero openings.
class frm_AccOpening : public frame::GridToolWindow {
    Q_OBJECT
public:
    explicit frm_AccOpening(QWidget* parent = nullptr);
    ~frm_AccOpening() override;

    QLineEdit* txt_AccountNo = nullptr;
    ui::DataCombo* dbc_AccountTitle = nullptr;
    ui::AmountBox* txt_Balance = nullptr;
    QPushButton* Cmd_Update = nullptr;
    QPushButton* Cmd_Print = nullptr;
    QLabel* lbl_CurrentBalance = nullptr;

    // Lists the Detail accounts that are not discontinued and are not the cash account.
    void PopulateAccounts();
    // The stored opening balance of the chosen account, as read when it was chosen.
    double storedBalance() const { return stored_; }

    // The buttons' actions, as their handlers run them.
    void UpdateOpeningBalance();
    void PrintOpeningBalanceList();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void firstActivation();
    void accountChosen();
    void accountNoChanged(const QString& text);
    void balanceChanged(const QString& text);
    void ClearEntry();

    bool activated_ = false;
    double stored_ = 0;
    QString balanceText_;
    bool fixingBalance_ = false;
};
