/*
 * Describes the window that moves one product to another group and category. The design supplies
 * texts, row sources and small callbacks, and ShiftForm receives it and drives them. The chosen
 * group narrows the categories, and the product is found through its combo or a typed code, which
 * two callbacks translate to and from the key. The last callback writes the shift under the
 * product's lock.
 */
#include "inventory_master/frm_ProductGroupChange.h"

#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "platform/ui/FormHelpers.h"

namespace {

ShiftForm::Design productShiftDesign() {
    ShiftForm::Design d;
    d.windowName = "frm_ProductGroupChange";
    d.caption = QStringLiteral(" Product Group Category Shifting");
    d.heading = QStringLiteral("Product Group Category Shifting");
    d.menuKey = QStringLiteral("mnuProductGroupCategoryShifting");
    d.status = QStringLiteral("Products Data Shifting...");
    // Only the product table brings its own message; the first two are given by table name alone.
    d.prerequisites = {
        {QStringLiteral("SessionInfo")},
        {QStringLiteral("DailyBalances")},
        {QStringLiteral("gen_ProductsInfo"),
         QStringLiteral("No Products is  Defined. Please First Make At least One Product.")}};
    // Every group and category, discontinued ones too, are targets; nothing is chosen at first.
    d.parent = {.label = "Label1",
                .caption = QStringLiteral("Group :"),
                .name = "dbc_Group",
                .rows = {.statement = QStringLiteral(
                             "SELECT GroupID, GroupTitle FROM gen_GroupInfo WHERE 0 = 0"),
                         .key = QStringLiteral("GroupID"),
                         .text = QStringLiteral("GroupTitle"),
                         .order = QStringLiteral(" ORDER BY GroupTitle")},
                .refusal = QStringLiteral("Pleases Select a Valid Group Title...")};
    d.child = {.label = "Label6",
               .caption = QStringLiteral("Category :"),
               .name = "dbc_Category",
               .rows = {.statement = QStringLiteral(
                            "SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo WHERE 0 = 0"),
                        .key = QStringLiteral("CategoryID"),
                        .text = QStringLiteral("CategoryTitle"),
                        .order = QStringLiteral(" ORDER BY CategoryTitle")},
               .refusal = QStringLiteral("Pleases Select a Valid Category Title...")};
    // The GroupID column of gen_CategoryInfo ties a category to the group chosen above. The child
    // statement does not select it, but its WHERE 0 = 0 leaves room for a condition on it.
    d.childFollows = QStringLiteral("GroupID");
    // A category chosen under the previous group would not belong to the new one, so the choice
    // does not outlive a change of group.
    d.childClearedByParent = true;
    // A category read before it stood under another group is refused, not written.
    d.childTable = QStringLiteral("gen_CategoryInfo");
    // With childTable and childFollows this identifies the stored row to compare: the one with the
    // chosen CategoryID must still carry the chosen GroupID.
    d.childKey = QStringLiteral("CategoryID");
    d.record = {.caption = QStringLiteral("Product :"),
                .name = "dbc_Product",
                .rows = {.entry = frame::Lookup::Products},
                .refusal = QStringLiteral(
                    "Pleases Select A Valid Product To Shifts Its Group And Category.")};
    d.codeLabel = "Label2";
    // The typed number, rounded to a whole code; a discontinued product's code chooses nothing,
    // as the list holds only products in use. The box then shows the stored code.
    d.keyOfCode = [](const QString& code) {
        // For example, " 12.3 " is trimmed, read as 12.3 and rounded to 12, and the product with
        // code 12 is looked up.
        return GetProductIDByCode(qint64(db::roundWhole(ui::leadingNumber(code.trimmed()))));
    };
    // The reverse of keyOfCode: in the example above, the box that held 12.3 then shows 12.
    d.codeOfKey = [](qint64 key) { return GetProductCodeByID(key); };
    d.rewritesTypedCode = true;
    d.question = QStringLiteral(
        "Are You Sure..... You Want to Change The All Transaction Of Given Product in "
        "Selected Group And Category...");
    d.action = QStringLiteral("shifting the product");
    // Product, group and category are all qint64, so exchanging two of them would still compile
    // and would write wrong keys; the order here must match the caller's.
    d.shift = [](db::Connection& c, qint64 product, qint64 group, qint64 category) {
        // The product's lock first, as a document's save takes it before it writes the row.
        db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {product});
        // Both columns change in one statement, so the product never stands in the new group with
        // its old category. A count of 0 means no product has this key any more, and the exception
        // keeps that from passing as a completed shift.
        if (c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ?, CategoryID = ? "
                                     "WHERE ProductID = ?"),
                      {group, category, product}) == 0)
            throw db::RecordGone();
    };
    d.shiftedOpening = QStringLiteral(" All The Products Transactions In Given Criteria.....");
    d.shiftedOf = QStringLiteral(" Of  Product  ");
    d.size = {520, 250};
    return d;
}

} // namespace

// The header's dbc_Group, dbc_Category and dbc_Product are references to the base's own pointers.
// They are bound only after the ShiftForm constructor has finished, so nothing that runs during it
// may use them.
frm_ProductGroupChange::frm_ProductGroupChange(QWidget* parent)
    : ShiftForm(productShiftDesign(), parent) {}
