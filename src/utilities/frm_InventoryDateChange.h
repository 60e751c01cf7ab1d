#pragma once

#include "utilities/DateRangeDialog.h"

// Takes the daily closing's read-only mark off every inventory document dated in a range of
// days, of every kind and session, so that back-dated documents can be modified. Only where
// the configuration allows back-dated changes.
class frm_InventoryDateChange : public utilities::DateRangeDialog {
    Q_OBJECT
public:
    explicit frm_InventoryDateChange(QWidget* parent = nullptr);

protected:
    QString question() const override;
    qint64 apply(db::Connection& connection) override;
    QString result() const override;
};
