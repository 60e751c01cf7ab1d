#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace ui {
class DataCombo;
}

// The options of this workstation, kept in its own registry section "Options": whether the main
// window shows its toolbar, whether the receipt books show the doctor's percentage, and the
// business unit the workstation works for. Saving applies them at once through a settings reload.
class frm_RegistryConfigration : public QWidget {
    Q_OBJECT
public:
    explicit frm_RegistryConfigration(QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    QCheckBox* Chk_ShowMainToolBar = nullptr;
    QCheckBox* Chk_ShowDrPercentage = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    QPushButton* cmd_Transfer = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Shows the options as last loaded; runs on every activation, so choices not yet saved
    // give way to the current settings.
    void ShowRegistryOptions();
    void Transfer();

private:
    void FillBusinessUnitList();
    void activated();
};
