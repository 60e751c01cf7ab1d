#pragma once

#include "search/SearchWindow.h"

class QLineEdit;

namespace search {

// Finds an inventory document (kinds 0 purchases, 1 purchase returns, 2 sales, 3 sales returns,
// 4 stock issues, 5 stock receipts, 6 daily sales reports, 7 net cash sales: the last seven days,
// dates fixed) by number, session, business unit, party, salesman and dates, or a receipt book
// voucher (8 income, 9 expense, 10 patient journal) by number, session, doctor and dates, or (11)
// a pending sale invoice of the workstation's cash party. A row's key is the SalesID (kinds 0 to
// 7 and 11) or the ReceiptID (8 to 10).
class frm_SearchWindowSystem : public SearchWindow {
    Q_OBJECT
public:
    explicit frm_SearchWindowSystem(QWidget* parent = nullptr);

    QString windowName() const override { return QStringLiteral("frm_SearchWindowSystem"); }
    void FillCombo() override;

protected:
    void loadKind() override;
    void firstActivation() override;
    bool buildQuery(QString* sql, QVariantList* params) const override;
    QStringList rowCells(const db::RecordSet& rs) const override;
    QString keyColumn() const override;
    void clearFilters() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool receiptKind() const { return gSelectedSearchWindow >= 8 && gSelectedSearchWindow <= 10; }

    ui::DataCombo* dbc_Session = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    QLineEdit* txt_PartyCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    QLineEdit* txt_EmployeeCode = nullptr;
    ui::DataCombo* dbc_Employee = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_refNo = nullptr;
};

} // namespace search
