#include "inventory_posting/Cls_Sales.h"

#include "frame/Settings.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_posting/DocumentVouchers.h"
#include "platform/db/Connection.h"

namespace inventory_posting {
namespace {

const QString kSalesAuto = QStringLiteral("Auto Sales Voucher");

// The sales voucher's lines. The sales account is tested here only in the first posting: a
// re-posting tests it before anything.
VoucherLines salesLines(db::Connection& c, const PostingDocument& d, const QString& remarks,
                        bool adding) {
    VoucherLines lines;
    AddAccountLine(lines, gSalesAccount, "Sales", d.totalAmount, LineSide::Credit, remarks, adding);
    // Lines without a cost post the goods at their sale total, so the cost is never left out.
    AddCostLines(c, lines, d, true, remarks);
    AddClosingLines(lines, d, LineSide::Credit, gSalesExpenseAccount, "Sales Expense",
                    gSalesDiscountAccount, "Sales Discount", remarks);
    return lines;
}

const DocumentVoucherKind& salesKind() {
    static const DocumentVoucherKind kind{
        .prefix = inventory_master::DocumentKindOf(QStringLiteral("SALES")).numberPrefix,
        .cashPrefix = QStringLiteral("CR-"),
        .cashReceived = true,
        .headerRemarks = [](const PostingDocument& d) { return d.remarksOr(kSalesAuto); },
        .repostedHeaderRemarks = [](const PostingDocument& d) { return d.onDate(kSalesAuto); },
        .lineRemarks = [](const PostingDocument& d) { return d.remarksOr(kSalesAuto); },
        .cashText = kSalesAuto,
        // A re-posting requires the sales account whatever the total.
        .before =
            [](const PostingDocument&, bool adding) {
                if (!adding)
                    AccountConfigured(gSalesAccount, "Sales");
            },
        .lines = salesLines,
    };
    return kind;
}

} // namespace
} // namespace inventory_posting

bool Cls_Sales::Add_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::PostDocument(c, pVoucherID, inventory_posting::salesKind());
        return true;
    });
}

bool Cls_Sales::Update_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::salesKind());
        return true;
    });
}

bool Cls_Sales::Delete_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    inventory_posting::RemovePostedVouchers(c, pVoucherID);
    return true;
}
