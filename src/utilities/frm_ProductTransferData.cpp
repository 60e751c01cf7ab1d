/*
 * Replaces one product by another in the stock rows and the document lines that fall within the
 * chosen session and dates. The base dialog gets its wording and code lookups from two builder
 * functions, and apply() does the work in three steps: lock both products, update the stock rows,
 * then update the lines. That order matters, because the stock rows are found through lines that
 * still name the old product.
 */
#include "utilities/frm_ProductTransferData.h"

#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FormHelpers.h"

namespace {

UtilityDialog::Design productTransferDesign() {
    UtilityDialog::Design d;
    d.windowName = "frm_ProductTransferData";
    d.caption = QStringLiteral(" Transfer Products Data");
    d.heading = QStringLiteral("Transfer Products Data");
    d.background = QStringLiteral("formGraphicsMedium");
    d.menuKey = QStringLiteral("mnuTransferProductsData");
    d.status = QStringLiteral("Accounts Data Shift...");
    // Alt+T is the menu bar's.
    d.runCaption = QStringLiteral("T&ransfer Data");
    d.prerequisites = {
        "SessionInfo",
        "DailyBalances",
        {QStringLiteral("gen_ProductsInfo"),
         QStringLiteral("No Product is Defined. Please First Make At least One Product.")}};
    d.action = QStringLiteral("transferring the products data");
    d.size = {560, 300};
    return d;
}

// entryTypes is not set here, unlike in the account transfer: apply() filters by session and dates
// alone and reads no debit or credit side.
utilities::TransferDialog::Record productRecord() {
    utilities::TransferDialog::Record r;
    r.fromCaption = QStringLiteral("Product From :");
    r.toCaption = QStringLiteral("Product To :");
    r.rows = {.entry = frame::Lookup::Products};
    r.keyOfCode = [](const QString& code) { return GetProductIDByCode(ui::leadingWhole(code)); };
    r.codeOfKey = [](qint64 key) { return GetProductCodeByID(key); };
    r.fromRefusal =
        QStringLiteral("Pleases Select A Valid Product Title From to Transfer its Transactions.");
    r.toRefusal = QStringLiteral("Pleases Select A Valid Product Title To Transfer Transactions.");
    r.sameRefusal = QStringLiteral("Both Accounts are the same..., Pleases Select A Valid Product "
                                   "Title To Transfer Transactions.");
    r.questionOf = QStringLiteral(" Of Product  ");
    r.questionTo = QStringLiteral(" To Product  ");
    r.resultOpening = QStringLiteral(" All The Products Transactions In Given Criteria.....");
    r.resultOf = QStringLiteral(" Of  Product  ");
    return r;
}

} // namespace

frm_ProductTransferData::frm_ProductTransferData(QWidget* parent)
    : TransferDialog(productTransferDesign(), productRecord(), parent) {}

// Only ProductID is written; quantities and amounts stay as they are. A document that already has
// a line of the To product ends with separate lines of it, since nothing is merged.
qint64 frm_ProductTransferData::apply(db::Connection& c) {
    const qint64 from = fromKey();
    const qint64 to = toKey();
    // Both products' locks first, ids ascending, as a document's save takes them before it writes
    // their lines and stock rows: the two wait for each other, never deadlock.
    db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {from, to});
    // The stock rows first, found through the documents' lines while those still name the From
    // product: a document's own stock rows, whatever their own date.
    QVariantList stockValues{to, from};
    // The columns carry the alias d because this text goes inside the subquery, where
    // data_StockInfo has a SessionID of its own.
    const QString stockDocuments =
        criteria(QStringLiteral("d.SessionID"), QStringLiteral("d.SalesDate"), stockValues);
    // The From product is needed a second time, for the last placeholder, the one on the lines. It
    // is added after criteria() so that it follows the session and date values.
    stockValues << from;
    // A stock row belongs to a document only if id, type and session all agree: a row with
    // VoucherID 40 but another type than document 40 is left alone. EXISTS tests and does not
    // join, so two lines of the product in one document still match each stock row once.
    qint64 matched = c.execute(
        QStringLiteral(
            "UPDATE data_StockInfo SET ProductID = ? WHERE ProductID = ? AND EXISTS (SELECT 1 FROM "
            "data_SalesInfo d WHERE d.SalesID = data_StockInfo.VoucherID AND d.Type = "
            "data_StockInfo.Type "
            "AND d.SessionID = data_StockInfo.SessionID") +
            stockDocuments +
            QStringLiteral(
                " AND EXISTS (SELECT 1 FROM data_SalesDetail l WHERE l.SalesID = d.SalesID AND "
                "l.ProductID = ?))"),
        stockValues);
    // Starts a new list, because this statement has no closing placeholder for the From product
    // and its criteria use plain column names.
    QVariantList lineValues{to, from};
    const QString documents =
        criteria(QStringLiteral("SessionID"), QStringLiteral("SalesDate"), lineValues);
    matched += c.execute(
        QStringLiteral(
            "UPDATE data_SalesDetail SET ProductID = ? WHERE ProductID = ? AND SalesID IN "
            "(SELECT SalesID FROM data_SalesInfo WHERE 0 = 0") +
            documents + QStringLiteral(")"),
        lineValues);
    // Adds rows of both tables: one document with 2 lines and 2 stock rows of the product counts
    // as 4.
    return matched;
}
