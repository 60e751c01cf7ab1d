#pragma once

#include "ledger/WholeVoucher.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Connection;
}

// What the postings of a counter receipt share, the income receipt's (Cls_Sales2) and the
// expense receipt's (Cls_Purchase2): the receipt read afresh as a posting needs it, the header
// of its vouchers and where it links them; each posting hands its vouchers whole to the ledger
// (ledger::PostVouchers). Each runs inside the caller's transaction and opens none.
namespace receipts {

// A data_ReceiptsInfo row as its posting reads it; NULL keys and accounts read as 0.
struct ReceiptToPost {
    QString receiptVNo;
    QVariant date;      // the day, or NULL
    QVariant sessionId; // the receipt's session, or NULL
    int numberingSession =
        0; // where its cash voucher's serial is taken: its session, else the current one
    qint64 businessUnit = 0;
    QVariant businessUnitId; // the unit, or NULL for none
    QString patientId;       // as stored, "" for none
    QVariant patientName;    // the registered patient's name, or NULL
    QVariant remarks;        // the receipt's own remarks, or NULL
    QString typeTitle;
    qint64 typeAccount = 0; // the receipt type's own account
    QString partyTitle;     // the doctor's
    qint64 doctorAccount = 0;
    double total = 0;    // as stored
    double drAmount = 0; // as stored
    qint64 accountVoucherId = 0;
    qint64 cashVoucherId = 0;

    // The header of each of the receipt's vouchers: its day, session and unit, with `text`.
    ledger::SystemVoucher header(const QString& text) const {
        return {date, sessionId, businessUnitId, text};
    }
};

// The receipt `receiptId` as it now stands; none when no receipt has that id.
std::optional<ReceiptToPost> ReadReceiptToPost(db::Connection& c, qint64 receiptId);

// Where a receipt links its vouchers (AccountVoucherID and CashVoucherID of data_ReceiptsInfo).
ledger::DocumentVoucherLinks ReceiptLinks(qint64 receiptId);

} // namespace receipts
