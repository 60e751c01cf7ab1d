#pragma once

#include "search/SearchWindow.h"

#include <optional>

class QLineEdit;

namespace search {

// One list of account vouchers as their window's kind says it: the window's caption and the
// number prefix its vouchers are found by ("CP-"), shown before the number typed.
struct AccountVoucherList {
    QString caption{};
    QString prefix{};
};

// Finds an account voucher by session, business unit, date and number: a voucher window's list
// (AccountVoucherList, each row's key its VoucherID), or by the numbered kinds 6 to 8 the staff
// advance, advance return and salary vouchers (keyed by AdvanceID for 6 and 7, SalaryID for 8),
// which no window opens. Esc does not close this window.
class frm_SearchWindowAccounts : public SearchWindow {
    Q_OBJECT
public:
    explicit frm_SearchWindowAccounts(QWidget* parent = nullptr);
    explicit frm_SearchWindowAccounts(AccountVoucherList list, QWidget* parent = nullptr);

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
    // What the window lists: a voucher window's vouchers, or one of the staff lists.
    enum class Listed { Vouchers, Advances, AdvanceReturns, Salaries, Nothing };
    Listed listed() const;
    // The caption and the prefix of what it lists.
    std::optional<AccountVoucherList> shownList() const;

    std::optional<AccountVoucherList> list_;
    ui::DataCombo* dbc_Session = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_refNo = nullptr;
};

} // namespace search
