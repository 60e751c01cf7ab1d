#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ui {
class DataCombo;
}

// Moves one party to another area and sector. Only the party's two geography columns change:
// its code, its account and the account's parent stay as they are, so the party's whole history
// is reported under its new sector. The window closes itself after one shift.
class frm_PartyAreaSectorChange : public QWidget {
    Q_OBJECT
public:
    explicit frm_PartyAreaSectorChange(QWidget* parent = nullptr);

    // The shift, as the Transfer button runs it.
    void Transfer();

    QLabel* lbl_Caption = nullptr;
    QLabel* Label1 = nullptr;
    ui::DataCombo* dbc_Area = nullptr;
    QLabel* Label6 = nullptr;
    ui::DataCombo* dbc_Sector = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txt_PCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    QPushButton* cmd_Transfer = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    // Every activation: the prerequisites, then the three lists filled again.
    void activated();
    bool prerequisitesMet();
    void setBusy(bool busy);

    bool closing_ = false;
    bool mayShift_ = false;
};
