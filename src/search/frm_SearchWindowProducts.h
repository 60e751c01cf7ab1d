#pragma once

#include "search/SearchWindow.h"

class QLabel;
class QLineEdit;

namespace search {

// Finds a product (kind 0) by group, category, unit and product, or a receivable (kind 1) or
// payable (kind 2) party by region, area, sector and party. Every filter change empties the
// list; an empty result is answered with "No Data Found...."; a chosen row also sets the
// classification combos of the calling window (the product's company, group and category; the
// party's area and sector) before the caller moves to the record.
class frm_SearchWindowProducts : public SearchWindow {
    Q_OBJECT
public:
    explicit frm_SearchWindowProducts(QWidget* parent = nullptr);

    QString windowName() const override { return QStringLiteral("frm_SearchWindowProducts"); }
    // Fills dbc_Group for the kind.
    void FillCombo() override;

protected:
    void loadKind() override;
    void firstActivation() override;
    bool buildQuery(QString* sql, QVariantList* params) const override;
    QStringList rowCells(const db::RecordSet& rs) const override;
    QString keyColumn() const override;
    void clearFilters() override;
    void afterChoice() override;
    void afterEmptyShow() override;

private:
    bool products() const { return gSelectedSearchWindow == 0; }
    void fillCategory();
    void fillUnit();
    void fillProduct();
    // " And <column> = ?" with the combo's bound value, when it has a choice.
    static void addChoice(QString* sql, QVariantList* params, const char* condition,
                          const ui::DataCombo* combo);

    QLabel* lbl_Group = nullptr;
    QLabel* lbl_Category = nullptr;
    QLabel* lbl_Unit = nullptr;
    QLabel* lbl_Product = nullptr;
    ui::DataCombo* dbc_Group = nullptr;
    ui::DataCombo* dbc_Category = nullptr;
    ui::DataCombo* dbc_Unit = nullptr;
    ui::DataCombo* dbc_Product = nullptr;
    QLineEdit* txt_PCode = nullptr;
};

} // namespace search
