#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The receipt types: what a counter receipt is taken for, the Detail account it is posted to,
// in which receipts it is offered, and its doctor's share, recovery and discontinue flags.
class frm_ReceiptTypeInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_ReceiptTypeInfo(QWidget* parent = nullptr);

    // The keys that reports and windows select receipts by; such a type is never deleted.
    static const QList<qint64>& FixedReceiptTypeIDs();

    QLabel* lbl_Caption = nullptr;
    QLineEdit* txt_Title = nullptr;
    ui::DataCombo* dbc_Account = nullptr;
    QComboBox* Cbo_Type = nullptr;
    QCheckBox* Chk_Percent = nullptr;
    QCheckBox* Chk_ExcludeRecovery = nullptr;
    QCheckBox* chk_Discontinoue = nullptr;
    ui::FlexGrid* Grid = nullptr;

protected:
    QString baseStatement() const override;
    QVariantList gridLayout() const override;
    QString listStatement() const override;
    void addListRow(const db::RecordSet& row) override;
    void showFields(const db::RecordSet& record) override;
    void clearFields() override;
    void enableFields(bool enabled) override;
    QWidget* firstField() const override;
    bool validate() override;
    QList<UniqueField> uniqueFields() const override;
    QList<Prerequisite> prerequisites() const override;
    void fillCombos() override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;

private:
    static Options typeOptions();
    void searchAccount();
    QVariantList recordValues() const;
};
