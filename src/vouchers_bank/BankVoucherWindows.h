#pragma once

#include "vouchers_cash/AccountVoucherWindow.h"

namespace vouchers {

// The bank payment and bank receipt vouchers: the typed lines with their patients, and counter
// lines on the voucher's bank account; its panel company named in the print, which shows every
// line stored.
class BankVoucherWindow : public OneSidedVoucherWindow {
    Q_OBJECT
protected:
    explicit BankVoucherWindow(VoucherKind kind, QWidget* parent);
    QList<frame::FieldSpec> ownFields() override;
    QList<frame::LineEntry> entryBlocks() override;
    QList<frame::Row> headerRows() const override;
    frame::Row entryRow() const override;
    frame::Row totalsRow() const override;
    QList<frame::Layout::TabAfter> tabAfter() const override;
    QWidget* newFocus() const override;
    frame::LinePrint printedRows() const override;

    QList<frame::Check> lineChecks() override;
    void completeLine(frame::Line& line) override;
    qint64 counterAccount(db::Connection& c) override;
    qint64 patientOf(const frame::Line& line) const override;

private:
    blocks::CodeBlock* patient_ = nullptr; // the MR # of a line
};

class frm_BankPaymentVoucher : public BankVoucherWindow {
    Q_OBJECT
public:
    explicit frm_BankPaymentVoucher(QWidget* parent = nullptr);
};

// The bank receipt: a printed line's remarks name its patient.
class frm_BankReceiptVoucher : public BankVoucherWindow {
    Q_OBJECT
public:
    explicit frm_BankReceiptVoucher(QWidget* parent = nullptr);

protected:
    QString printedLineRemarks() const override;
};

} // namespace vouchers
