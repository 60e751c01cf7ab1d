#include "inventory_posting/PostingDocument.h"

#include "frame/DocumentPosting.h"
#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DateBox.h"

#include <cmath>

namespace inventory_posting {

namespace {

qint64 documentWholeOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0 : rs.integer(field);
}

double documentAmount(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0.0 : rs.number(field);
}

double signedFor(double amount, LineSide side) {
    return side == LineSide::Credit ? amount : -amount;
}

} // namespace

int PostingDocument::numberingSession() const {
    return static_cast<int>(sessionId.isNull() ? gCurrentSessionID : sessionId.toLongLong());
}

QString PostingDocument::remarksOr(const QString& fixed) const {
    return remarks.isNull() ? fixed : remarks.toString().trimmed();
}

QString PostingDocument::onDate(const QString& text) const {
    return text + QStringLiteral(" On ") + ui::formatDate(date);
}

ledger::SystemVoucher PostingDocument::header(const QString& voucherRemarks) const {
    return {date.isValid() ? QVariant(date) : QVariant(), sessionId, businessUnitId,
            voucherRemarks};
}

std::optional<PostingDocument> ReadPostingDocument(db::Connection& c, qint64 salesId) {
    const db::RecordSet rs = c.query(
        QStringLiteral(
            "SELECT SalesVNo, SalesDate, SessionID, BusinessUnitID, PartyID, Remarks, TotalAmount, "
            "Expense, GrossAmount, SpecialDiscount, CashReceived, AccountVoucherID, CashVoucherID "
            "FROM data_SalesInfo WHERE SalesID = ?"),
        {salesId});
    if (rs.isEmpty())
        return std::nullopt;
    PostingDocument d;
    d.salesId = salesId;
    d.salesVNo = documentWholeOrZero(rs, QStringLiteral("SalesVNo"));
    d.date = rs.date(QStringLiteral("SalesDate"));
    if (!rs.isNull(QStringLiteral("SessionID")))
        d.sessionId = rs.integer(QStringLiteral("SessionID"));
    d.businessUnit = documentWholeOrZero(rs, QStringLiteral("BusinessUnitID"));
    if (!rs.isNull(QStringLiteral("BusinessUnitID")))
        d.businessUnitId = d.businessUnit;
    d.partyId = documentWholeOrZero(rs, QStringLiteral("PartyID"));
    if (!rs.isNull(QStringLiteral("Remarks")))
        d.remarks = rs.text(QStringLiteral("Remarks"));
    d.totalAmount = documentAmount(rs, QStringLiteral("TotalAmount"));
    d.expense = documentAmount(rs, QStringLiteral("Expense"));
    d.grossAmount = documentAmount(rs, QStringLiteral("GrossAmount"));
    d.specialDiscount = documentAmount(rs, QStringLiteral("SpecialDiscount"));
    d.cashReceived = documentAmount(rs, QStringLiteral("CashReceived"));
    d.accountVoucherId = documentWholeOrZero(rs, QStringLiteral("AccountVoucherID"));
    d.cashVoucherId = documentWholeOrZero(rs, QStringLiteral("CashVoucherID"));
    return d;
}

qint64 ConfiguredAccount(double setting) {
    return static_cast<qint64>(std::llround(setting));
}

bool AccountConfigured(double setting, const char* name) {
    if (ConfiguredAccount(setting) != 0)
        return true;
    throw PostingRefusal(ConfiguredAccountMissing(
        QString::fromLatin1(name) + QStringLiteral(" Account is missing in Configuration...")));
}

qint64 PartyAccountOrSay(db::Connection& c, qint64 partyId) {
    bool isNumber = false;
    const qint64 account = ledger::GetPartyAccountNo(c, partyId).trimmed().toLongLong(&isNumber);
    if (isNumber && account != 0)
        return account;
    throw PostingRefusal(QStringLiteral("Party Account is missing in Parties Information..."));
}

bool WriteAccountLine(db::Connection& c, qint64 voucher, double setting, const char* name,
                      double amount, LineSide side, const QString& remarks, bool test) {
    if (amount <= 0)
        return true;
    if (test && !AccountConfigured(setting, name))
        return false;
    ledger::AddVoucherDetail(c, voucher, ConfiguredAccount(setting),
                             signedFor(db::roundAmount(amount), side), remarks, 0);
    return true;
}

bool WritePartyLine(db::Connection& c, qint64 voucher, qint64 partyId, double amount, LineSide side,
                    const QString& remarks) {
    if (amount <= 0)
        return true;
    const qint64 party = PartyAccountOrSay(c, partyId);
    if (party == 0)
        return false;
    ledger::AddVoucherDetail(c, voucher, party, signedFor(amount, side), remarks, 0);
    return true;
}

bool WriteClosingLines(db::Connection& c, qint64 voucher, const PostingDocument& d, LineSide goods,
                       double expenseSetting, const char* expenseName, double discountSetting,
                       const char* discountName, const QString& remarks) {
    const LineSide other = goods == LineSide::Debit ? LineSide::Credit : LineSide::Debit;
    return WriteAccountLine(c, voucher, expenseSetting, expenseName, d.expense, goods, remarks) &&
           WriteAccountLine(c, voucher, discountSetting, discountName, d.specialDiscount, other,
                            remarks) &&
           WritePartyLine(c, voucher, d.partyId, d.grossAmount - d.specialDiscount, other, remarks);
}

void LinkVouchers(db::Connection& c, qint64 salesId, qint64 accountVoucherId,
                  qint64 cashVoucherId) {
    ledger::LinkDocumentVouchers(c, QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"),
                                 salesId, accountVoucherId, cashVoucherId);
}

bool RemovePostedVouchers(db::Connection& c, qint64 salesId) {
    ledger::RemoveDocumentVouchers(c, QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"),
                                   salesId);
    return true;
}

} // namespace inventory_posting
