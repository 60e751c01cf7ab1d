/*
 * Gathers in one query what the postings need to know of a receipt and names the columns that tie
 * it to its vouchers. ReadReceiptToPost turns the joined row into a ReceiptToPost, settling on the
 * way which NULLs become 0 and which stay NULL. ReceiptLinks touches no database: it only
 * describes the table, key column and id for the ledger.
 */
#include "receipts/ReceiptPosting.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QDate>

namespace receipts {

namespace {

qint64 postedWholeOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0 : rs.integer(field);
}

} // namespace

std::optional<ReceiptToPost> ReadReceiptToPost(db::Connection& c, qint64 receiptId) {
    // The outer joins keep the receipt when its doctor, type or patient is not found; those
    // columns then come back NULL, and accounts read from them become 0.
    const db::RecordSet rs = c.query(
        QStringLiteral(
            "SELECT r.ReceiptVNo, r.ReceiptDate, r.SessionID, r.BUID, r.Remarks, r.PatientID, "
            "p.PatientName, d.AccountNo AS DoctorAccountNo, d.PartyTitle, t.ReceiptTypeTitle, "
            "t.ReceiptAccountNo, r.TotalAmount, r.DrAmount, r.AccountVoucherID, r.CashVoucherID "
            "FROM data_ReceiptsInfo r "
            "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = r.PartyID "
            "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
            "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = r.PatientID "
            "WHERE r.ReceiptID = ?"),
        {receiptId});
    if (rs.isEmpty())
        return std::nullopt;
    ReceiptToPost r;
    r.receiptVNo = rs.text(QStringLiteral("ReceiptVNo"));
    // An unreadable or missing day leaves `date` a null QVariant, which the voucher header passes
    // on.
    if (const QDate day = rs.date(QStringLiteral("ReceiptDate")); day.isValid())
        r.date = day;
    if (!rs.isNull(QStringLiteral("SessionID")))
        r.sessionId = rs.integer(QStringLiteral("SessionID"));
    // Must follow the reading of sessionId. A receipt of session 12 gives 12; one without a
    // session takes gCurrentSessionID here, while sessionId itself stays NULL.
    r.numberingSession =
        static_cast<int>(r.sessionId.isNull() ? gCurrentSessionID : r.sessionId.toLongLong());
    r.businessUnit = postedWholeOrZero(rs, QStringLiteral("BUID"));
    // A unit of 0, stored or read from NULL, leaves businessUnitId NULL, so the header carries no
    // unit rather than unit 0.
    if (r.businessUnit > 0)
        r.businessUnitId = r.businessUnit;
    r.patientId = rs.text(QStringLiteral("PatientID"));
    if (!rs.isNull(QStringLiteral("PatientName")))
        r.patientName = rs.text(QStringLiteral("PatientName"));
    if (!rs.isNull(QStringLiteral("Remarks")))
        r.remarks = rs.text(QStringLiteral("Remarks"));
    r.typeTitle = rs.text(QStringLiteral("ReceiptTypeTitle"));
    r.typeAccount = postedWholeOrZero(rs, QStringLiteral("ReceiptAccountNo"));
    r.partyTitle = rs.text(QStringLiteral("PartyTitle"));
    r.doctorAccount = postedWholeOrZero(rs, QStringLiteral("DoctorAccountNo"));
    r.total = rs.number(QStringLiteral("TotalAmount"));
    r.drAmount = rs.number(QStringLiteral("DrAmount"));
    r.accountVoucherId = postedWholeOrZero(rs, QStringLiteral("AccountVoucherID"));
    r.cashVoucherId = postedWholeOrZero(rs, QStringLiteral("CashVoucherID"));
    return r;
}

ledger::DocumentVoucherLinks ReceiptLinks(qint64 receiptId) {
    return {QStringLiteral("data_ReceiptsInfo"), QStringLiteral("ReceiptID"), receiptId};
}

} // namespace receipts
