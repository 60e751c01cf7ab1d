#pragma once

#include "utilities/DateRangeDialog.h"

class QRadioButton;

// Moves what was recorded on one day of the current session to another day: the hand-entered
// vouchers, the inventory documents with their stock rows and vouchers, or both with every
// voucher of the day. Numbers do not change; the moved vouchers take the new day's working date.
class frm_AccountDateChange : public utilities::DateRangeDialog {
    Q_OBJECT
public:
    explicit frm_AccountDateChange(QWidget* parent = nullptr);

    QRadioButton* Opt_Accounts = nullptr;
    QRadioButton* Opt_Inventory = nullptr;
    QRadioButton* Opt_Both = nullptr;

protected:
    QList<Check> checks() override;
    QString question() const override;
    qint64 apply(db::Connection& connection) override;
    QString result() const override;
};
