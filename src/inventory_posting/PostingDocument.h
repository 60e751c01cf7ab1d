#pragma once

#include "ledger/SystemVouchers.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// What the posting classes of the inventory documents share: the document header as a posting
// reads it, the configured accounts, the party's account and the links.
namespace inventory_posting {

// A data_SalesInfo row as its posting reads it, afresh on every call.
struct PostingDocument {
    qint64 salesId = 0;
    qint64 salesVNo = 0;
    QDate date;
    QVariant sessionId;      // or NULL
    QVariant businessUnitId; // or NULL
    qint64 businessUnit = 0;
    qint64 partyId = 0;
    QVariant remarks; // the document's remarks as stored: NULL, empty or text
    double totalAmount = 0;
    double expense = 0;
    double grossAmount = 0;
    double specialDiscount = 0;
    double cashReceived = 0;
    qint64 accountVoucherId = 0;
    qint64 cashVoucherId = 0;

    // The session whose series numbers the document's cash voucher: its own, the current one
    // when it has none.
    int numberingSession() const;
    // The document's trimmed remarks, or `fixed` when they are NULL (empty stays empty).
    QString remarksOr(const QString& fixed) const;
    // "<text> On dd-MMM-yyyy" of the document's date.
    QString onDate(const QString& text) const;
    // A voucher header of the document's date, session and unit.
    ledger::SystemVoucher header(const QString& voucherRemarks) const;
};

// The document with that SalesID; none when there is no such row.
std::optional<PostingDocument> ReadPostingDocument(db::Connection& c, qint64 salesId);

// A configured account (a settings global) as a whole number; 0 when not configured.
qint64 ConfiguredAccount(double setting);

// Whether a configured account is set: true, or when it is not PostingRefusal with "<name>
// Account is missing in Configuration..." and where the account is set. The posting call that
// reached it returns false with that refusal, nothing shown inside the save.
bool AccountConfigured(double setting, const char* name);

// The party's ledger account; when the party has none that is a number, PostingRefusal with
// "Party Account is missing in Parties Information...".
qint64 PartyAccountOrSay(db::Connection& c, qint64 partyId);

enum class LineSide { Debit, Credit };

// The line of a configured account for an amount above 0 (none for 0 or less): the account
// required first (AccountConfigured; `test` false where the caller has required it already),
// then the amount rounded to 2 decimals written on its side (PostingRefusal for an account
// missing).
bool WriteAccountLine(db::Connection& c, qint64 voucher, double setting, const char* name,
                      double amount, LineSide side, const QString& remarks, bool test = true);

// The line of the party's account for an amount above 0 (none for 0 or less), the amount as it
// is (PostingRefusal for a party without an account).
bool WritePartyLine(db::Connection& c, qint64 voucher, qint64 partyId, double amount, LineSide side,
                    const QString& remarks);

// The lines that close a document's voucher after its goods: the expense on the goods' side,
// the special discount and the party's net (the gross less that discount) on the other, each
// account required just before its line; false after the message of the first one missing.
bool WriteClosingLines(db::Connection& c, qint64 voucher, const PostingDocument& d, LineSide goods,
                       double expenseSetting, const char* expenseName, double discountSetting,
                       const char* discountName, const QString& remarks);

// Writes both links of the document.
void LinkVouchers(db::Connection& c, qint64 salesId, qint64 accountVoucherId, qint64 cashVoucherId);

// Removes both vouchers of a document, with their lines, and clears both links (the links of
// vouchers that no longer exist too). Nothing, and true, when there is no such document.
bool RemovePostedVouchers(db::Connection& c, qint64 salesId);

} // namespace inventory_posting
