/*
 * Posts the ledger vouchers of stock issues and stock receipts. Each of the two is described once
 * by a DocumentVoucherKind, built by stockKind from its accounts, texts and line rule, and the
 * methods pass that description to PostDocument or RepostDocument. AddVoucher and UpdateVoucher
 * read the document's stored type to choose between the two, so the document row must be written
 * before they are called. The caller supplies the connection; nothing here begins or commits a
 * transaction.
 */
#include "inventory_posting/Cls_Issue.h"

#include "frame/Settings.h"
#include "inventory_posting/DocumentVouchers.h"
#include "inventory_posting/StockKinds.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"

namespace inventory_posting {
namespace {

// The accounts of a stock voucher's two lines: the first credited (or debited) with the gross
// amount, the second the other way round.
struct StockLines {
    // Points at the setting instead of copying it: the kinds below are built once and kept, and
    // reading through the pointer at posting time picks up an account set or changed since.
    double* firstSetting;
    bool firstCredited;
    double* secondSetting;
};

// One kind of stock voucher.
DocumentVoucherKind stockKind(const InventoryKind& kind, const char* autoText, double* firstTested,
                              const char* firstName, double* secondTested, const char* secondName,
                              StockLines lines) {
    // Held as QString values that the lambdas copy, because they run long after this function has
    // returned.
    const QString fixed = QString::fromLatin1(autoText);
    const QString voucherPrefix = kind.facts().numberPrefix;
    return {
        .prefix = voucherPrefix,
        .cashPrefix = {},
        .cashReceived = false,
        .headerRemarks = [fixed](const PostingDocument& d) { return d.remarksOr(fixed); },
        .repostedHeaderRemarks = [fixed](const PostingDocument& d) { return d.remarksOr(fixed); },
        .lineRemarks =
            [voucherPrefix](const PostingDocument& d) {
                // The line text carries the document's number, unlike the fixed header text:
                // prefix X and number 12 give " Auto X12" before the date is put in.
                return d.remarksOr(d.onDate(QStringLiteral(" Auto ") + voucherPrefix +
                                            QString::number(d.salesVNo)));
            },
        .cashText = {},
        .before =
            [=](const PostingDocument&, bool) {
                // Both accounts are tested before lines are made. The order of testing is separate
                // from the order of the lines: a receipt tests stock out first, though its first
                // line is stock in.
                AccountConfigured(*firstTested, firstName);
                AccountConfigured(*secondTested, secondName);
            },
        .lines = [lines](db::Connection&, const PostingDocument& d, const QString& remarks,
                         bool) -> VoucherLines {
            // A document of zero or negative gross amount gives no lines.
            if (d.grossAmount <= 0)
                return {};
            // A credit is positive and a debit negative, and the second line takes the opposite
            // sign, so the two sum to 0. A gross of 500 gives an issue +500 on purchase and -500
            // on stock out, and a receipt -500 on stock in and +500 on stock out.
            const double first = lines.firstCredited ? d.grossAmount : -d.grossAmount;
            return {{ConfiguredAccount(*lines.firstSetting), first, remarks, 0},
                    {ConfiguredAccount(*lines.secondSetting), -first, remarks, 0}};
        },
    };
}

// The purchase account credited, the stock out account debited.
const DocumentVoucherKind& issueKind() {
    static const DocumentVoucherKind kind =
        stockKind(StockIssueKind(), "Auto S.Issue Voucher", &gPurchaseAccount, "Purchase",
                  &gStockOutAccount, "Stock Out", {&gPurchaseAccount, true, &gStockOutAccount});
    return kind;
}

// The stock in account debited, the stock out account credited.
const DocumentVoucherKind& receiveKind() {
    static const DocumentVoucherKind kind =
        stockKind(StockReceiveKind(), "Auto S.Receive Voucher", &gStockOutAccount, "Stock Out",
                  &gStockInAccount, "Stock In", {&gStockInAccount, false, &gStockOutAccount});
    return kind;
}

// Every type other than the receive type gives false, so AddVoucher and UpdateVoucher treat such a
// document as an issue.
bool isReceive(db::Connection& c, qint64 salesId) {
    return c.scalar(QStringLiteral("SELECT Type FROM data_SalesInfo WHERE SalesID = ?"), {salesId})
               .toString()
               .compare(StockReceiveKind().type, Qt::CaseInsensitive) == 0;
}

} // namespace
} // namespace inventory_posting

bool Cls_Issue::Add_IssueAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::PostDocument(c, pVoucherID, inventory_posting::issueKind());
        return true;
    });
}

bool Cls_Issue::Update_IssueAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::issueKind());
        return true;
    });
}

// Needs only the document's id and no kind, so issues and receipts share it. It does not go
// through `refusing` as the other postings do, so an error thrown by the removal reaches the
// caller directly.
bool Cls_Issue::Delete_StockAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    inventory_posting::RemovePostedVouchers(c, pVoucherID);
    return true;
}

bool Cls_Issue::Add_ReceiveAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::PostDocument(c, pVoucherID, inventory_posting::receiveKind());
        return true;
    });
}

bool Cls_Issue::Update_ReceiveAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::receiveKind());
        return true;
    });
}

bool Cls_Issue::AddVoucher(db::Connection& c, qint64 documentId) {
    return inventory_posting::isReceive(c, documentId) ? Add_ReceiveAccountVoucher(c, documentId)
                                                       : Add_IssueAccountVoucher(c, documentId);
}

// Goes by the type stored now, not by the one the voucher was first posted under.
bool Cls_Issue::UpdateVoucher(db::Connection& c, qint64 documentId) {
    return inventory_posting::isReceive(c, documentId) ? Update_ReceiveAccountVoucher(c, documentId)
                                                       : Update_IssueAccountVoucher(c, documentId);
}
