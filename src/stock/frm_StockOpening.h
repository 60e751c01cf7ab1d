#pragma once

#include "frame/Navigation.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ui {
class CellEditor;
class DataCombo;
class FlexGrid;
} // namespace ui

// The opening stock of every product in a current accounting session as a grid of quantities
// and rates, typed over in place and written back to StockBalances on Update; with the print of
// the current session's opening stock list.
class frm_StockOpening : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1 };

    explicit frm_StockOpening(QWidget* parent = nullptr);
    ~frm_StockOpening() override;

    int FormMode() const { return mode_; }

    QLabel* lbl_Caption = nullptr;
    ui::DataCombo* dbc_Session = nullptr;
    QCheckBox* Chk_OrderBy = nullptr;
    ui::FlexGrid* Grid = nullptr;
    ui::CellEditor* txt_Grid = nullptr; // its box, while open, is named txt_Grid
    QLineEdit* txt_NetStockIn = nullptr;
    QLineEdit* txt_NetStockOut = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Print = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* stb_Message = nullptr;

    // The buttons' actions, as their handlers run them.
    void Edit();
    void SaveStockGrid();
    void Close();
    void PrintStockOpening();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A line's opening as it was read.
    struct LoadedLine {
        double openingBal = 0;
        double stockRate = 0;
    };

    void firstActivation();
    void sessionChanged();
    void navigateSession();
    void SetButtonState(int mode);
    void RefreshSessionView();
    void LoadStockGrid();
    void UpdateStockTotals();
    void cellStored(int row);
    void toBrowse();
    void searchProduct();
    bool mayEdit() const;
    qint64 chosenSession() const;
    double cellNumber(int row, int col) const;

    int mode_ = ModeBrowse;
    bool activated_ = false;
    NavigationState nav_;
    QHash<qint64, LoadedLine> loaded_;
};
