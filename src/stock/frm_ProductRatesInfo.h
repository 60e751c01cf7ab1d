#pragma once

#include "platform/ui/AmountBox.h"
#include "stock/StockWindows.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace db {
class RecordSet;
}

namespace ui {
class CellEditor;
class DataCombo;
class FlexGrid;
} // namespace ui

// Many products at once, filtered by group, category and product: each one's code, title,
// purchase rate, the two sale rates and its opening stock of the current session, typed over in
// a grid and written back in one transaction; a sale rate A proposed as rate C less a discount;
// a product deleted by a double-click on its row number; the rate list printed.
class frm_ProductRatesInfo : public stock::ActivatedWindow {
    Q_OBJECT
public:
    enum Column { ColID = 0, ColSNo, ColCode, ColTitle, ColPRate, ColSRateA, ColSRateC, ColStock };

    explicit frm_ProductRatesInfo(QWidget* parent = nullptr);
    ~frm_ProductRatesInfo() override;

    ui::DataCombo* dbc_Group = nullptr;
    ui::DataCombo* dbc_Category = nullptr;
    ui::DataCombo* dbc_Product = nullptr;
    QLineEdit* txt_ProductCode = nullptr;
    ui::AmountBox* txt_DiscPercent = nullptr;
    QCheckBox* Chk_ShowZeroBalance = nullptr;
    QCheckBox* chk_OrderBy = nullptr;
    QPushButton* Cmd_Update = nullptr;
    QPushButton* Cmd_Print = nullptr;
    ui::CellEditor* txt_Grid = nullptr;

    void LoadRateGrid();
    void SaveRateGrid();
    void DeleteGridProduct(int row);
    void PrintRateList();
    // The criteria line of the rate list.
    QString criteriaText() const;

private:
    void firstActivation() override;
    void refocus() override { focusCode(); }
    void FillFilterLists();
    void LoadGroups();
    void LoadCategories();
    void PopulateProducts();
    void clearGrid();
    void focusCode();
    void showChosenProduct();
    // The filter conditions Show Data and the print share.
    QString filterConditions(QVariantList& params) const;
    // The first refusal of the typed grid, with its row; empty when every row may be written.
    QString checkGrid(int& badRow) const;
    // A product's row as the grid shows it stored (rate A the stored one), numbered `number`.
    static QStringList storedCells(const db::RecordSet& row, int number);
    // The stored rows of `products` as storedCells gives them (unnumbered), by ProductID; a
    // product deleted is left out.
    QHash<qint64, QStringList> readStored(const QList<qint64>& products) const;
    // The product's row shown again as it is stored now; dropped from the grid when deleted.
    void showStoredRow(qint64 product);

    // Each listed product's cells as they are stored (rate A the stored one, whatever the
    // discount proposed), by ProductID: what Update compares the typed cells and the stored row
    // with.
    QHash<qint64, QStringList> loaded_;
};
