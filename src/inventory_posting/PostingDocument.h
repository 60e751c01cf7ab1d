#pragma once

#include "inventory_posting/DocumentHeader.h"
#include "ledger/WholeVoucher.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
class RecordSet;
} // namespace db

// What the posting classes of the inventory documents share: the document header as a posting
// reads it, the configured accounts, the party's account and the links.
namespace inventory_posting {

// A data_SalesInfo row as its posting reads it, afresh on every call: its shared header columns
// (NULL read as 0), its remarks and its voucher links, and with them, in the same statement, what
// its vouchers' lines take of its party and its business unit.
struct PostingDocument : DocumentHeader {
    qint64 salesId = 0;
    QVariant remarks; // the document's remarks as stored: NULL, empty or text
    qint64 accountVoucherId = 0;
    qint64 cashVoucherId = 0;
    // The party's ledger account as ledger::GetPartyAccountNo gives it ("" for none), and the
    // unit's cash account as stored (NULL for none).
    QString partyAccountNo;
    QVariant unitCashAccount;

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

// The document with that SalesID; none when there is no such row. A document the open
// transaction has just inserted (WrittenDocument) is taken as its insert gave it back, not read.
std::optional<PostingDocument> ReadPostingDocument(db::Connection& c, qint64 salesId);

// The select list of what a posting reads of a data_SalesInfo row (the table named as such), for
// a read of it or the RETURNING of its insert.
QString PostingDocumentColumns();

// A document inserted by the open transaction on `c`, as its insert returned it
// (PostingDocumentColumns and its SalesID): while this lives, its posting in the same transaction
// reads it from here, since nothing else has written the row meanwhile.
class WrittenDocument {
public:
    WrittenDocument(db::Connection& c, const db::RecordSet& returned);
    ~WrittenDocument();
    WrittenDocument(const WrittenDocument&) = delete;
    WrittenDocument& operator=(const WrittenDocument&) = delete;
};

// The cost of a sale's or a return's goods as its save wrote it into their stock rows, in the
// open transaction on `c`: while this lives, the posting of that document in the same
// transaction takes it from here (AddCostLines) rather than reading the rows back. Nothing for no
// cost (another kind).
class WrittenCost {
public:
    WrittenCost(db::Connection& c, qint64 salesId, std::optional<double> cost);
    ~WrittenCost();
    WrittenCost(const WrittenCost&) = delete;
    WrittenCost& operator=(const WrittenCost&) = delete;
};

// A configured account (a settings global) as a whole number; 0 when not configured.
qint64 ConfiguredAccount(double setting);

// Whether a configured account is set: true, or when it is not PostingRefusal with "<name>
// Account is missing in Configuration..." and where the account is set. The posting call that
// reached it returns false with that refusal, nothing shown inside the save.
bool AccountConfigured(double setting, const char* name);

// The document's party's ledger account; when the party has none that is a number,
// PostingRefusal with "Party Account is missing in Parties Information...".
qint64 PartyAccountOrSay(const PostingDocument& d);

// The cash account of the document's unit: `cashAccount` (callers pass gCashAccount) when the unit
// is missing or has none, as ledger::GetBusinessUnitCashAccount gives it.
qint64 UnitCashAccount(const PostingDocument& d, qint64 cashAccount);

enum class LineSide { Debit, Credit };

// The voucher's lines as a posting class gathers them before the ledger takes them whole.
using VoucherLines = QList<ledger::VoucherLine>;

// The line of a configured account for an amount above 0 (none for 0 or less): the account
// required first (AccountConfigured; `test` false where the caller has required it already),
// then the amount rounded to 2 decimals on its side (PostingRefusal for an account missing).
void AddAccountLine(VoucherLines& lines, double setting, const char* name, double amount,
                    LineSide side, const QString& remarks, bool test = true);

// The line of the document's party's account for an amount above 0 (none for 0 or less), the
// amount as it is (PostingRefusal for a party without an account).
void AddPartyLine(VoucherLines& lines, const PostingDocument& d, double amount, LineSide side,
                  const QString& remarks);

// The lines that close a document's voucher after its goods: the expense on the goods' side,
// the special discount and the party's net (the gross less that discount) on the other, each
// account required just before its line (PostingRefusal for the first one missing).
void AddClosingLines(VoucherLines& lines, const PostingDocument& d, LineSide goods,
                     double expenseSetting, const char* expenseName, double discountSetting,
                     const char* discountName, const QString& remarks);

// The cost of the document's goods, with cost posting on (gAutoPostCGSVoucher; nothing when off):
// the purchase and the cost of goods sold accounts required, in that order, then the cost its
// stock rows carry (WrittenCost, or ledger::GetCostOfSales: what its save costed them at, so that
// a document posted again posts the cost it posted), or the document's total when they carry
// none, on two lines: for goods going out (`out`) the purchase account credited and the CGS
// account debited, for goods coming back the other way round.
void AddCostLines(db::Connection& c, VoucherLines& lines, const PostingDocument& d, bool out,
                  const QString& remarks);

// Where a document of data_SalesInfo links its vouchers.
ledger::DocumentVoucherLinks DocumentLinks(qint64 salesId);

// Removes both vouchers of a document, with their lines, and clears both links (the links of
// vouchers that no longer exist too). Nothing when there is no such document.
void RemovePostedVouchers(db::Connection& c, qint64 salesId);

} // namespace inventory_posting
