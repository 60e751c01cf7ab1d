#pragma once

#include "search/DocumentList.h"
#include "search/SearchWindow.h"

#include <QStringList>

class QLineEdit;

namespace search {

// Finds the documents of one list (DocumentList): inventory documents by number, session,
// business unit, party, salesman and dates, or receipt book vouchers by number, session, doctor
// and dates. A row's key is the SalesID or the ReceiptID.
class frm_SearchWindowSystem : public SearchWindow {
    Q_OBJECT
public:
    // The list's documents of `types`; no Type lists nothing.
    frm_SearchWindowSystem(DocumentList list, QStringList types, QWidget* parent = nullptr);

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
    bool receiptKind() const { return list_.table == DocumentList::Table::Receipts; }

    const DocumentList list_;
    const QStringList types_;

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
