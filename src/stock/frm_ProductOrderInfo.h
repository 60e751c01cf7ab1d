#pragma once

#include "platform/db/Statement.h"
#include "stock/StockWindows.h"

#include <QHash>
#include <QWidget>

class QPushButton;

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

namespace stock {
struct StockFilter;
}

// The re-ordering list: products of the current session with their available stock up to the
// working date and their Discontinue and Display In Order flags, toggled in the grid and written
// back in one transaction; with the purchase order report of the products to display.
class frm_ProductOrderInfo : public stock::ActivatedWindow {
    Q_OBJECT
public:
    enum Column { ColID = 0, ColTitle, ColDiscontinue, ColDisplay, ColStock };

    explicit frm_ProductOrderInfo(QWidget* parent = nullptr);
    ~frm_ProductOrderInfo() override;

    ui::DataCombo* dbc_Category = nullptr;
    ui::DataCombo* dbc_Product = nullptr;
    QPushButton* Cmd_Update = nullptr;
    QPushButton* Cmd_Print = nullptr;

    void LoadOrderGrid();
    void ToggleFlag(int row, int column);
    void SaveOrderFlags();
    void PrintOrderList();
    // The record source of the purchase order report.
    db::Statement OrderReportStatement() const;
    QString criteriaText() const;

private:
    void firstActivation() override;
    void refocus() override { focusProduct(); }
    void LoadCategories();
    void PopulateProducts();
    void focusProduct();
    stock::StockFilter stockFilter() const;
    // The two flags of each product as stored now, as the grid shows them; a product no longer
    // stored has none.
    QHash<qint64, std::pair<QString, QString>> storedFlags(const QList<qint64>& products) const;
    // The grid row of a product (0: none) and the title it shows.
    int rowOf(qint64 product) const;
    QString titleShown(qint64 product) const;
    // A product refused as changed meanwhile: its row shows its flags as stored (or goes, when the
    // product is gone), and they are what the next update compares with.
    void showStoredRow(qint64 product);

    // Each listed product's two flags as they were read, by ProductID.
    QHash<qint64, std::pair<QString, QString>> loaded_;
};
