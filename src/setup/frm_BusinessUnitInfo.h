#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The business units: a unit's title, remarks and discontinue flag. The unit's cash account and
// cash party come with the database and are edited by no window.
class frm_BusinessUnitInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_BusinessUnitInfo(QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    QLineEdit* txt_Name = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QCheckBox* chk_discontinue = nullptr;
    ui::FlexGrid* Grid = nullptr; // the list of all units

protected:
    QString baseStatement() const override;
    QVariantList gridLayout() const override;
    QString listStatement() const override;
    void showFields(const db::RecordSet& record) override;
    void clearFields() override;
    void enableFields(bool enabled) override;
    QWidget* firstField() const override;
    bool validate() override;
    QList<UniqueField> uniqueFields() const override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    bool refuseDelete(qint64 key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Options unitOptions();
    bool CheckUnitInStores(qint64 key);
};
