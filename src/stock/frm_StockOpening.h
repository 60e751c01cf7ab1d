#pragma once

#include "ledger/OpeningGridWindow.h"

#include <QHash>

class QLineEdit;

namespace db {
class RecordSet;
}

namespace ui {
class CellEditor;
} // namespace ui

// The opening stock of every product in a current accounting session as a grid of quantities
// and rates, typed over in place and written back to StockBalances on Update; with the print of
// the current session's opening stock list.
class frm_StockOpening : public ledger::OpeningGridWindow {
    Q_OBJECT
public:
    explicit frm_StockOpening(QWidget* parent = nullptr);
    ~frm_StockOpening() override;

    ui::CellEditor* txt_Grid = nullptr; // its box, while open, is named txt_Grid
    QLineEdit* txt_NetStockIn = nullptr;
    QLineEdit* txt_NetStockOut = nullptr;

    // The buttons' actions, as their handlers run them.
    void SaveStockGrid();
    void PrintStockOpening();

protected:
    void refresh() override { RefreshSessionView(); }
    void save() override { SaveStockGrid(); }
    void print() override { PrintStockOpening(); }
    void search() override { searchProduct(); }
    bool prepare() override;
    void cellStored(int row) override;
    QString navigationStatement() const override;

private:
    // A line's opening as it was read (as stored, signed).
    struct LoadedLine {
        double openingBal = 0;
        double stockRate = 0;
        double stockAmount = 0;
    };
    static LoadedLine loadedLine(const db::RecordSet& row);
    // The stored lines of `products` in `session` (ProductID, OpeningBal, StockRate,
    // StockAmount): what the update compares with what it read, and what a refused line shows.
    db::RecordSet storedLineRows(qint64 session, const QList<qint64>& products) const;
    // The product's line shown again as it is stored now; dropped from the grid when deleted.
    void showStoredLine(qint64 product);

    void RefreshSessionView();
    void LoadStockGrid();
    void UpdateStockTotals();
    void searchProduct();
    double cellNumber(int row, int col) const;

    QHash<qint64, LoadedLine> loaded_;
};
