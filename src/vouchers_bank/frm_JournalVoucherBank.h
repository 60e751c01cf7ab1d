#pragma once

#include "vouchers_cash/AccountVoucherWindow.h"

namespace vouchers {

// The bank journal voucher: a journal of the "BJ-" series that names its business unit, its
// date before the unit and its description last, Auto Print between the totals, and an update
// that writes the number shown again.
class frm_JournalVoucherBank : public JournalVoucherWindow {
    Q_OBJECT
public:
    explicit frm_JournalVoucherBank(QWidget* parent = nullptr);

protected:
    QList<frame::Row> headerRows() const override;
    frame::Row totalsRow() const override;
    QList<frame::Layout::TabAfter> tabAfter() const override { return {}; }
    void updateRecord(db::Connection& c, qint64 key) override;
};

} // namespace vouchers
