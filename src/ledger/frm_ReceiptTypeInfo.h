#pragma once

#include "frame/MasterDataForm.h"

// The receipt types: what a counter receipt is taken for, the Detail account it is posted to,
// in which receipts it is offered, and its doctor's share, recovery and discontinue flags.
class frm_ReceiptTypeInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_ReceiptTypeInfo(QWidget* parent = nullptr);

    // The keys that reports and windows select receipts by; such a type is never deleted.
    static const QList<qint64>& FixedReceiptTypeIDs();
};
