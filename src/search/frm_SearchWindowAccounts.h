#pragma once

#include "search/SearchWindow.h"

class QLineEdit;

namespace search {

// Finds an account voucher by session, business unit, date and number for the six voucher
// windows (kinds 0 cash payment, 1 cash receipt, 2 bank payment, 3 bank receipt, 4 journal,
// 5 bank journal); kinds 6 to 8 list staff advance, advance return and salary vouchers. A row's
// key is the VoucherID (AdvanceID for 6 and 7, SalaryID for 8). Esc does not close this window.
class frm_SearchWindowAccounts : public SearchWindow {
    Q_OBJECT
public:
    explicit frm_SearchWindowAccounts(QWidget* parent = nullptr);

    QString windowName() const override { return QStringLiteral("frm_SearchWindowAccounts"); }
    void FillCombo() override;
    // Lays out the result grid (the same steps as SetGridColumns).
    void GridColumns(ui::FlexGrid* grid, const QVariantList& layout);

protected:
    void loadKind() override;
    void firstActivation() override;
    bool buildQuery(QString* sql, QVariantList* params) const override;
    QStringList rowCells(const db::RecordSet& rs) const override;
    QString keyColumn() const override;
    void clearFilters() override;
    bool escCancels() const override { return false; }

private:
    ui::DataCombo* dbc_Session = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_refNo = nullptr;
};

} // namespace search
