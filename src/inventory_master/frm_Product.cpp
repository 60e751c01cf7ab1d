#include "inventory_master/frm_Product.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "search/frm_SearchWindowProducts.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kProductsTable = QStringLiteral("gen_ProductsInfo");

MasterDataForm::Options productOptions() {
    MasterDataForm::Options o;
    o.tableName = kProductsTable;
    // A new product's opening stock row is the current session's.
    o.newRecordsInSession = true;
    o.keyColumn = QStringLiteral("ProductID");
    o.menuKey = QStringLiteral("mnuGeneralProducts");
    o.navigationButtons = true;
    o.searchButton = true;
    o.prerequisites = {
        {QStringLiteral("gen_CategoryInfo"),
         QStringLiteral(
             "No Product Category is Defined. Please First Make At least One Product Category.")},
        {QStringLiteral("gen_Units"),
         QStringLiteral("No Product Unit is Defined. Please First Make At least One Unit.")}};
    // A confirmed Cancel starts over from the first brand company, with what other workstations
    // stored meanwhile.
    o.cancelReloadsCombos = true;
    // The code shown since New is a proposal: the save takes the highest code + 1 again, and a
    // code another workstation stored meanwhile without the lock is taken once more.
    o.retryOnDuplicate = true;
    o.master.list = {{QStringLiteral("ProductID"), QStringLiteral("id")},
                     {QStringLiteral("ProductCode"), QStringLiteral("Code"), 1200, 4},
                     {QStringLiteral("ProductTitle"), QStringLiteral("Product Title"), 4500}};
    o.master.listOrder = QStringLiteral("ProductCode");
    o.master.listBeside = true;
    o.master.listTail = 14;
    o.master.saveScroll = {15, 14};
    // A search's choice of a discontinued product, which the browsed products leave out, shows
    // none.
    o.choiceOutsideShowsNone = true;
    return o;
}

} // namespace

frm_Product::frm_Product(QWidget* parent)
    : MasterDataForm(productOptions(), parent), search_(this) {
    setObjectName(QStringLiteral("frm_Product"));
    setWindowTitle(QStringLiteral("* Products Information *"));
    using frame::Input;
    using frame::Lookup;
    using frame::Role;
    // Checked as declared: the brand company, the group, the category, the unit, the code, the
    // title; laid out by their rows. The four combos keep their choices at New; the flag is kept
    // unseen and written back as shown (a product in the browse set is always in use).
    declare({{.input = Input::Lookup,
              .name = "dbc_Company",
              .into = &dbc_Company,
              .column = "CompanyID",
              .caption = "Company Name :",
              .cell = {.row = 0},
              .required = " Please Select The Company Title ",
              .kept = true,
              .lookup = {.entry = Lookup::BrandCompanies}},
             {.input = Input::Lookup,
              .name = "dbc_Group",
              .into = &dbc_Group,
              .column = "GroupID",
              .caption = "Group :",
              .cell = {.row = 1},
              .required = " Please Select The Group Title ",
              .kept = true,
              .lookup = {.entry = Lookup::ProductGroups}},
             {.input = Input::Lookup,
              .name = "dbc_Category",
              .into = &dbc_Category,
              .column = "CategoryID",
              .caption = "Category :",
              .cell = {.row = 2},
              .required = " Please Select The Category ",
              .kept = true,
              .lookup = {.entry = Lookup::ProductCategories},
              .follows = {.parent = "dbc_Group", .column = QStringLiteral("GroupID")}},
             {.input = Input::Lookup,
              .name = "dbc_Unit",
              .into = &dbc_Unit,
              .column = "UnitID",
              .caption = "In Units :",
              .cell = {.row = 5},
              .required = " Please Select The Unit Title ",
              .kept = true,
              .lookup = {.entry = Lookup::Units}},
             {.input = Input::Whole,
              .name = "txt_Code",
              .into = &txt_Code,
              .length = 8,
              .column = "ProductCode",
              .caption = "Product Code :",
              .cell = {.row = 3},
              .required = " Please Enter The Product Code ",
              .role = Role::Code},
             {.input = Input::Memo,
              .name = "txt_Title",
              .into = &txt_Title,
              .length = 100,
              .column = "ProductTitle",
              .caption = "Product Title :",
              .cell = {.row = 4},
              .enterTo = "dbc_Unit",
              .required = " Please Enter The Product Title ",
              .unique = "Product Title Already Exists",
              .lines = 2},
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.elsewhere = true},
              .role = Role::Locked},
             {.input = Input::Number,
              .name = "txt_UnitPrice",
              .length = 9,
              .column = "UnitPrice",
              .caption = "Puchase Price :",
              .cell = {.row = 6}},
             {.input = Input::Number,
              .name = "txt_SPrice",
              .length = 9,
              .column = "SalePrice",
              .caption = "Sale Price :",
              .cell = {.row = 7}},
             {.input = Input::Number,
              .name = "txt_ReOrder",
              .length = 9,
              .column = "ReOrder",
              .caption = "Reorder Level :",
              .cell = {.row = 8}},
             {.input = Input::Remarks,
              .name = "txt_Remarks",
              .into = &txt_Remarks,
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .cell = {.row = 9},
              .saveOnEnter = true,
              .lines = 3}});
    describe({.heading = QStringLiteral("Products Information"),
              .focus = {.afterEdit = txt_Title, .afterCancel = dbc_Category}});
    field("chk_discontinue")->hide();

    // While browsing, a brand company chosen (by the user, the loading of the lists or the search
    // window) is what is browsed, from its newest product; while entering it only names the
    // product's brand company.
    connect(dbc_Company, &ui::DataCombo::choiceChanged, this, [this] {
        if (FormMode() == ModeBrowse && loaded())
            reloadRecords();
    });
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(1200, 520);
}

db::Statement frm_Product::ofCompany(const QString& select) const {
    db::Statement s(select + QStringLiteral(" WHERE Discontinue = 0"));
    if (dbc_Company->hasChoice())
        s.add(QStringLiteral(" AND CompanyID = ?"), {dbc_Company->boundId()});
    return s;
}

db::Statement frm_Product::baseStatement() const {
    return ofCompany(QStringLiteral("SELECT * FROM gen_ProductsInfo"));
}

db::Statement frm_Product::listStatement() const {
    return ofCompany(
               QStringLiteral("SELECT ProductID, ProductCode, ProductTitle FROM gen_ProductsInfo"))
        .add(QStringLiteral(" ORDER BY ProductCode"));
}

void frm_Product::enableFields(bool) {
    // The brand company is the browse filter: always open.
    dbc_Company->setEnabled(true);
}

QList<frame::Check> frm_Product::saveChecks() {
    // A new product's code is taken again by the save itself; an update keeps its code, which no
    // other product may hold.
    const bool adding = FormMode() == ModeNew;
    const qint64 key = currentKey();
    return {frame::Check::RequiredFields,
            frame::Check(
                [this, adding, key] {
                    return adding ||
                           db::current()
                                   .scalar(
                                       QStringLiteral("SELECT COUNT(*) FROM gen_ProductsInfo "
                                                      "WHERE ProductCode = ? AND ProductID <> ?"),
                                       {ui::leadingWhole(txt_Code->text()), key}, 0)
                                   .toInt() == 0;
                },
                QStringLiteral("Product Code Already Exists"), nullptr,
                QStringLiteral("Repetation Discouraged")),
            frame::Check::UniqueValues};
}

void frm_Product::updateRecord(db::Connection& c, qint64 key) {
    MasterDataForm::updateRecord(c, key);
    // An update keeps the remarks' lines apart: each line break becomes a blank.
    QString remarks = txt_Remarks->toPlainText();
    remarks.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    remarks.replace(QLatin1Char('\r'), QLatin1Char(' '));
    remarks.replace(QLatin1Char('\n'), QLatin1Char(' '));
    c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET Remarks = ? WHERE ProductID = ?"),
              {remarks.trimmed(), key});
}

void frm_Product::afterWrite(db::Connection& c, qint64 key, bool adding) {
    if (!adding)
        return;
    // The new product's opening row in the current session; later sessions seed their own.
    c.execute(QStringLiteral(
                  "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut) "
                  "VALUES (?, ?, 0, 0, 0)"),
              {gCurrentSessionID, key});
}

namespace {

const QString kUsedInVouchers = QStringLiteral("This Product is Used in System Vouchers...");

} // namespace

frame::DeleteGuardResult frm_Product::deleteGuard(db::Connection& c, qint64 key) {
    if (frame::DeleteGuardResult r = MasterDataForm::deleteGuard(c, key))
        return r;
    if (c.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM StockBalances WHERE ProductID = ? AND OpeningBal <> 0"),
                 {key}, 0)
            .toInt() > 0) {
        const db::RecordSet stored =
            c.query(QStringLiteral("SELECT ProductCode, ProductTitle FROM gen_ProductsInfo WHERE "
                                   "ProductID = ?"),
                    {key});
        return frame::DeleteRefusal{
            QStringLiteral("This Product Stock  ") + QStringLiteral("(") +
                stored.text(QStringLiteral("ProductCode")) + QStringLiteral(" - ") +
                stored.text(QStringLiteral("ProductTitle")).trimmed() + QStringLiteral(")") +
                QStringLiteral(
                    "  Have Some Opening Stock. First Delete its Opening Stock from Stock "
                    "Opening Balances Form and Then Try Again Later..... "),
            frame::deleteRefusalTitle()};
    }
    // Counted again inside the delete's transaction under the product's lock (lockBeforeRecord),
    // which a save of lines naming it holds until it ends: a line saved meanwhile is found, and a
    // save still to come finds the product gone.
    return frame::UsedInRefusal(c, QStringLiteral("data_SalesDetail"), QStringLiteral("ProductID"),
                                key, kUsedInVouchers);
}

void frm_Product::lockBeforeRecord(db::Connection& c, qint64 key) {
    // The product's lock before its row, as a document's save takes them (it holds the lock of
    // every product its lines name before it writes a product's prices).
    db::lockRows(c, QStringLiteral("gen_ProductsInfo"), {key});
}

void frm_Product::deleteRecord(db::Connection& c, qint64 key) {
    // Every session's opening row goes with the product.
    c.execute(QStringLiteral("DELETE FROM StockBalances WHERE ProductID = ?"), {key});
    MasterDataForm::deleteRecord(c, key);
}

void frm_Product::openSearch() {
    search_.open<search::frm_SearchWindowProducts>(0);
}

std::optional<qint64> frm_Product::takeSearchAnswer() {
    // The search window has chosen the product's brand company already, which is browsed now.
    if (const std::optional<qint32> id = search_.takeSelectedId())
        return *id;
    return std::nullopt;
}
