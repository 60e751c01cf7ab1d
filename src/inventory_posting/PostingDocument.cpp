/*
 * Turns a data_SalesInfo row into a PostingDocument and builds from it the voucher lines a posting
 * hands to the ledger. The row, and likewise the cost of the goods, comes from a thread-local slot
 * when that slot matches the caller's connection, running transaction and SalesID, and from the
 * database otherwise. WrittenDocument and WrittenCost fill those slots and empty them when they
 * end, so they must outlive the posting they serve. The Add functions append to the caller's list,
 * and a PostingRefusal thrown midway leaves the lines already appended in it.
 */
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

// Voucher amounts carry their side in the sign: 250 on the credit side stays 250, on the debit
// side it becomes -250.
double signedFor(double amount, LineSide side) {
    return side == LineSide::Credit ? amount : -amount;
}

} // namespace

int PostingDocument::numberingSession() const {
    return static_cast<int>(sessionId == 0 ? gCurrentSessionID : sessionId);
}

QString PostingDocument::remarksOr(const QString& fixed) const {
    return remarks.isNull() ? fixed : remarks.toString().trimmed();
}

QString PostingDocument::onDate(const QString& text) const {
    return text + QStringLiteral(" On ") + ui::formatDate(date);
}

// The 0 that stands for a NULL session or unit in the document goes through nullIfZero here, and
// an invalid date becomes a null variant.
ledger::SystemVoucher PostingDocument::header(const QString& voucherRemarks) const {
    return {date.isValid() ? QVariant(date) : QVariant(), db::nullIfZero(sessionId),
            db::nullIfZero(businessUnitId), voucherRemarks};
}

// The party and unit values are scalar subqueries, so a document whose party or unit is missing
// still gives its row, with NULL there. The aliases are the names postingDocumentOf reads by.
QString PostingDocumentColumns() {
    return QStringLiteral("%1, Remarks, AccountVoucherID, CashVoucherID, "
                          "(SELECT p.AccountNo FROM gen_PartiesInfo p WHERE p.PartyID = "
                          "data_SalesInfo.PartyID) AS PartyAccountNo, "
                          "(SELECT u.CashAccount FROM gen_BusinessUnitsInfo u WHERE "
                          "u.BusinessUnitID = data_SalesInfo.BusinessUnitID) AS UnitCashAccount")
        .arg(HeaderColumnNames());
}

namespace {

// The document the open transaction has just inserted, where it was written.
struct Written {
    const db::Connection* connection = nullptr;
    // A 0 here never matches, so what was noted under that number is read from the database
    // instead.
    quint64 transaction = 0;
    qint64 salesId = 0;
    db::RecordSet row;
};
thread_local std::optional<Written> gWrittenDocument;

PostingDocument postingDocumentOf(const db::RecordSet& rs, qint64 salesId) {
    PostingDocument d;
    // Assigning through the base reference fills only the shared header part; the posting's own
    // fields follow.
    static_cast<DocumentHeader&>(d) = ReadDocumentHeader(rs);
    d.salesId = salesId;
    // Left null for a NULL column, since remarksOr falls back to its fixed text only then and
    // keeps an empty remark empty.
    if (!rs.isNull(QStringLiteral("Remarks")))
        d.remarks = rs.text(QStringLiteral("Remarks"));
    d.accountVoucherId = documentWholeOrZero(rs, QStringLiteral("AccountVoucherID"));
    d.cashVoucherId = documentWholeOrZero(rs, QStringLiteral("CashVoucherID"));
    d.partyAccountNo = ledger::PartyAccountNoOf(rs.value(QStringLiteral("PartyAccountNo")));
    d.unitCashAccount = rs.value(QStringLiteral("UnitCashAccount"));
    return d;
}

} // namespace

WrittenDocument::WrittenDocument(db::Connection& c, const db::RecordSet& returned) {
    gWrittenDocument = Written{&c, c.transactionNumber(),
                               returned.integer(QStringLiteral("SalesID")), returned.clone()};
}

WrittenDocument::~WrittenDocument() {
    gWrittenDocument.reset();
}

namespace {

// The cost a save wrote into a document's stock rows in the open transaction.
struct CostWritten {
    const db::Connection* connection = nullptr;
    quint64 transaction = 0;
    qint64 salesId = 0;
    double cost = 0;
};
thread_local std::optional<CostWritten> gWrittenCost;

// The cost of the document's goods: as its save wrote it in this transaction, else read from
// its stock rows.
double costOfGoods(db::Connection& c, qint64 salesId) {
    // The transaction number is compared as well, so a cost noted in an earlier transaction is not
    // used even while its WrittenCost still lives.
    if (const std::optional<CostWritten>& w = gWrittenCost;
        w && w->connection == &c && w->salesId == salesId && w->transaction != 0 &&
        w->transaction == c.transactionNumber())
        return w->cost;
    return ledger::GetCostOfSales(c, salesId);
}

} // namespace

WrittenCost::WrittenCost(db::Connection& c, qint64 salesId, std::optional<double> cost) {
    // A cost of 0 is noted too, and AddCostLines then falls back to the document's total; no cost
    // at all leaves the slot untouched.
    if (cost)
        gWrittenCost = CostWritten{&c, c.transactionNumber(), salesId, *cost};
}

WrittenCost::~WrittenCost() {
    gWrittenCost.reset();
}

std::optional<PostingDocument> ReadPostingDocument(db::Connection& c, qint64 salesId) {
    if (const std::optional<Written>& w = gWrittenDocument;
        w && w->connection == &c && w->salesId == salesId && w->transaction != 0 &&
        w->transaction == c.transactionNumber())
        return postingDocumentOf(w->row, salesId);
    const db::RecordSet rs =
        c.query(QStringLiteral("SELECT %1 FROM data_SalesInfo WHERE SalesID = ?")
                    .arg(PostingDocumentColumns()),
                {salesId});
    if (rs.isEmpty())
        return std::nullopt;
    return postingDocumentOf(rs, salesId);
}

qint64 ConfiguredAccount(double setting) {
    // Rounded, not truncated: a setting held as 1204.9999999 gives account 1205, where a plain
    // cast would give 1204.
    return static_cast<qint64>(std::llround(setting));
}

bool AccountConfigured(double setting, const char* name) {
    if (ConfiguredAccount(setting) != 0)
        return true;
    throw PostingRefusal(ConfiguredAccountMissing(
        QString::fromLatin1(name) + QStringLiteral(" Account is missing in Configuration...")));
}

qint64 PartyAccountOrSay(const PostingDocument& d) {
    bool isNumber = false;
    // Text that is not wholly a number fails the conversion: " 1205 " gives 1205, while "12-05",
    // an empty text and "0" are refused.
    const qint64 account = d.partyAccountNo.trimmed().toLongLong(&isNumber);
    if (isNumber && account != 0)
        return account;
    throw PostingRefusal(QStringLiteral("Party Account is missing in Parties Information..."));
}

qint64 UnitCashAccount(const PostingDocument& d, qint64 cashAccount) {
    return ledger::BusinessUnitCashAccountOf(d.unitCashAccount, cashAccount);
}

void AddAccountLine(VoucherLines& lines, double setting, const char* name, double amount,
                    LineSide side, const QString& remarks, bool test) {
    // Tested before the account, so a document without this amount posts even where the account is
    // not configured.
    if (amount <= 0)
        return;
    // With `test` false an unset account would go into the line as 0, hence the caller's duty to
    // have required it.
    if (test)
        AccountConfigured(setting, name);
    lines.append(
        {ConfiguredAccount(setting), signedFor(db::roundAmount(amount), side), remarks, 0});
}

void AddPartyLine(VoucherLines& lines, const PostingDocument& d, double amount, LineSide side,
                  const QString& remarks) {
    if (amount <= 0)
        return;
    lines.append({PartyAccountOrSay(d), signedFor(amount, side), remarks, 0});
}

void AddClosingLines(VoucherLines& lines, const PostingDocument& d, LineSide goods,
                     double expenseSetting, const char* expenseName, double discountSetting,
                     const char* discountName, const QString& remarks) {
    // With goods on the credit side, a gross of 1050, expense 50 and discount 30 give +50, -30 and
    // -1020 for the party. They sum to -1000, which goods lines of +1000 balance.
    const LineSide other = goods == LineSide::Debit ? LineSide::Credit : LineSide::Debit;
    AddAccountLine(lines, expenseSetting, expenseName, d.expense, goods, remarks);
    AddAccountLine(lines, discountSetting, discountName, d.specialDiscount, other, remarks);
    AddPartyLine(lines, d, d.grossAmount - d.specialDiscount, other, remarks);
}

void AddCostLines(db::Connection& c, VoucherLines& lines, const PostingDocument& d, bool out,
                  const QString& remarks) {
    if (!gAutoPostCGSVoucher)
        return;
    // Both accounts are required before either line is appended, so a refusal never leaves half of
    // the pair.
    AccountConfigured(gPurchaseAccount, "Purchase");
    AccountConfigured(gCGSAccount, "CGS");
    const double cost = costOfGoods(c, d.salesId);
    const double amount = cost > 0 ? cost : d.totalAmount;
    // Goods going out at a cost of 800 give purchase +800 and CGS -800, goods coming back the
    // reverse; the pair sums to 0 either way.
    const double purchase = out ? amount : -amount;
    lines.append({ConfiguredAccount(gPurchaseAccount), purchase, remarks, 0});
    lines.append({ConfiguredAccount(gCGSAccount), -purchase, remarks, 0});
}

ledger::DocumentVoucherLinks DocumentLinks(qint64 salesId) {
    return {QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"), salesId};
}

void RemovePostedVouchers(db::Connection& c, qint64 salesId) {
    const ledger::DocumentVoucherLinks links = DocumentLinks(salesId);
    ledger::RemoveDocumentVouchers(c, links.table, links.keyColumn, salesId);
}

} // namespace inventory_posting
