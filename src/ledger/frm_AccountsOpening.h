#pragma once

#include "frame/Navigation.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

// The opening balances of the Detail accounts of one session as a grid of debit and credit
// amounts, typed over in place through a small editor laid over the cell and written back to
// SessionBalances on Update; with the print of the session's non-zero openings.
class frm_AccountsOpening : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1 };

    explicit frm_AccountsOpening(QWidget* parent = nullptr);
    ~frm_AccountsOpening() override;

    int FormMode() const { return mode_; }

    QLabel* lbl_Caption = nullptr;
    ui::DataCombo* dbc_Session = nullptr;
    QCheckBox* Chk_OrderBy = nullptr;
    ui::FlexGrid* Grid = nullptr;
    QLineEdit* txt_Grid = nullptr;
    QLineEdit* txt_NetDebit = nullptr;
    QLineEdit* txt_NetCredit = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Print = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* stb_Message = nullptr;

    // Lists the sessions marked current, newest first, and chooses the newest.
    void FillCombo();

    // The buttons' actions, as their handlers run them.
    void Edit();
    void Update();
    void Close();
    void Print();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The amounts of a row as it was read from the database.
    struct StoredRow {
        double openingBal = 0;
        double drAmount = 0;
        double crAmount = 0;
    };

    void firstActivation();
    void sessionChanged();
    void navigateSession();
    void RefreshGrid();
    void PopulateGrid();
    void reorderTypedRows();
    void CalculateTotals();
    void ShowGridEditor();
    void hideEditor(bool keepPending);
    bool storeEditor(); // false when the editor was not open
    void applyPendingEdit();
    bool UpdateBalances();
    void PrintOpeningBalances();
    void SetButtonsState(int mode);
    void toBrowse();
    void moveAfterStore(int key);
    void focusUpdateButton();
    void searchAccount();
    void jumpToChosenAccount();
    void scrollToLastRows();
    bool editorKey(QKeyEvent* key);
    bool gridKey(QKeyEvent* key);
    void editorTextChanged(const QString& text);
    qint64 chosenSession() const;
    double cellNumber(int row, int col) const;

    int mode_ = ModeBrowse;
    bool activated_ = false;
    NavigationState nav_;
    // The stored amounts of each listed account, as they were when the grid was loaded.
    QHash<qint64, StoredRow> stored_;
    // The cell the editor is open on, and a value typed there that Update or a reorder still
    // takes after the editor lost the focus to them.
    int editRow_ = 0;
    int editCol_ = 0;
    bool pending_ = false;
    int pendingRow_ = 0;
    int pendingCol_ = 0;
    QString pendingText_;
    QString editorText_;
    // The value last chosen in the account search list opened from the grid.
    QVariant searchedAccount_;
    bool fixingText_ = false;
};
