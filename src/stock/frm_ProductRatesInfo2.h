#pragma once

#include "platform/ui/AmountBox.h"
#include "stock/StockWindows.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class RecordSet;
}

namespace ui {
class DataCombo;
} // namespace ui

// One product at a time: its code and title, its current stock in the current session, its
// purchase rate and sale rate C, and a stock adjustment added to its opening stock of the
// current session, written in one transaction on Update.
class frm_ProductRatesInfo2 : public stock::ActivatedWindow {
    Q_OBJECT
public:
    explicit frm_ProductRatesInfo2(QWidget* parent = nullptr);
    ~frm_ProductRatesInfo2() override;

    QLineEdit* txt_ProductCode = nullptr;
    ui::DataCombo* dbc_Product = nullptr;
    QLabel* lbl_StockQty = nullptr;
    ui::AmountBox* txt_UnitPrice = nullptr;
    ui::AmountBox* txt_SPrice = nullptr;
    ui::AmountBox* txt_Stock = nullptr;
    QLabel* lbl_NewStock = nullptr;
    QPushButton* Cmd_Update = nullptr;

    // The product's stock in the current session, as shown; 0 while none is chosen.
    double currentStock() const { return stock_; }

    void UpdateProductRates();
    void ClearProductFields();

private:
    void firstActivation() override;
    void refocus() override { focusCode(); }
    void productChosen();
    void LoadProductRates();
    void showNewStock();
    void focusCode();

    // The chosen product's code and rates as the boxes showed them when it was read: what Update
    // compares the stored product with, and tells a box typed over by.
    struct Shown {
        QString code;
        QString unitPrice;
        QString salePrice;
    };
    static Shown shownRates(const db::RecordSet& row);

    double stock_ = 0;
    // The rates shown, when they are the chosen product's own (its row was found).
    std::optional<Shown> shown_;
};
