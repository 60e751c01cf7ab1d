#pragma once

#include "ledger/OpeningGridWindow.h"

#include <QHash>
#include <QVariant>

class QLineEdit;

namespace ui {
class CellEditor;
} // namespace ui

// The opening balances of the Detail accounts of one session as a grid of debit and credit
// amounts, typed over in place through a small editor laid over the cell and written back to
// SessionBalances on Update; with the print of the session's non-zero openings.
class frm_AccountsOpening : public ledger::OpeningGridWindow {
    Q_OBJECT
public:
    explicit frm_AccountsOpening(QWidget* parent = nullptr);
    ~frm_AccountsOpening() override;

    ui::CellEditor* txt_Grid = nullptr; // its box, while open, is named txt_Grid
    QLineEdit* txt_NetDebit = nullptr;
    QLineEdit* txt_NetCredit = nullptr;

    // The buttons' actions, as their handlers run them.
    void Update();
    void Print();

protected:
    void refresh() override { RefreshGrid(); }
    void save() override { Update(); }
    void print() override { Print(); }
    void search() override { searchAccount(); }
    bool prepare() override;
    QString navigationStatement() const override;
    bool gridKey(QKeyEvent* key) override;
    void cellStored(int) override { CalculateTotals(); }

private:
    // The amounts of a row as it was read from the database.
    struct StoredRow {
        double openingBal = 0;
        double drAmount = 0;
        double crAmount = 0;
    };

    void RefreshGrid();
    void PopulateGrid();
    void reorderTypedRows();
    void CalculateTotals();
    bool UpdateBalances();
    void PrintOpeningBalances();
    void searchAccount();
    void jumpToChosenAccount();
    void scrollToLastRows();
    double cellNumber(int row, int col) const;

    // The stored amounts of each listed account, as they were when the grid was loaded.
    QHash<qint64, StoredRow> stored_;
    // The value last chosen in the account search list opened from the grid.
    QVariant searchedAccount_;
};
