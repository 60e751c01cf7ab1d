#pragma once

#include "utilities/TransferDialog.h"

// Moves the document lines of one product to another, within the session and dates chosen of
// their documents, and with them the stock rows those documents wrote for the product, so a
// line and its stock movement never part. Quantities, amounts, the vouchers and the session
// stock figures stay as they are; the window closes after a run.
class frm_ProductTransferData : public utilities::TransferDialog {
    Q_OBJECT
public:
    explicit frm_ProductTransferData(QWidget* parent = nullptr);

protected:
    qint64 apply(db::Connection& connection) override;
};
