#pragma once

#include "utilities/TransferDialog.h"

// Moves the voucher lines of one Detail account to another, within the session, the dates and
// the side chosen. With every side ("ALL") between two party accounts the From party's
// documents of the same session and dates go to the To party too; a side alone moves only
// lines, so no document parts from its posting. Nothing is re-posted; the window stays open.
class frm_AccountTransferData : public utilities::TransferDialog {
    Q_OBJECT
public:
    explicit frm_AccountTransferData(QWidget* parent = nullptr);

protected:
    qint64 apply(db::Connection& connection) override;
    void afterRun() override;
};
