#pragma once

#include "frame/UtilityDialog.h"
#include "inventory_posting/Cls_PReturn.h"
#include "inventory_posting/Cls_Purchase.h"
#include "inventory_posting/Cls_SReturn.h"
#include "inventory_posting/Cls_Sales.h"

class QComboBox;
class QLineEdit;

namespace ui {
class DataCombo;
}

// Gives one inventory document (a purchase, a sale or a return of either, by its number in a
// session) to another party and re-posts it through its posting class in the same transaction,
// so its vouchers carry the new party's account. A posting that refuses (a configured account
// missing) undoes the whole run.
class frm_PartyTransferData : public UtilityDialog {
    Q_OBJECT
public:
    explicit frm_PartyTransferData(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Session = nullptr;
    QLineEdit* txt_PartyIDTo = nullptr;
    ui::DataCombo* dbc_PartyTitleTo = nullptr;
    QComboBox* Cbo_Type = nullptr;
    QLineEdit* txt_VNo = nullptr;

protected:
    void defaults() override;
    QList<Check> checks() override;
    QString question() const override;
    qint64 apply(db::Connection& connection) override;
    QString result() const override;
    QString resultTitle() const override { return QStringLiteral("Transfer Data Confirmation"); }

private:
    QString party() const;

    Cls_Purchase purchasePosting_;
    Cls_PReturn purchaseReturnPosting_;
    Cls_Sales salesPosting_;
    Cls_SReturn salesReturnPosting_;
};
