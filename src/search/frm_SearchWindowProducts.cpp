/*
 * Searches products or parties with one set of controls, the shared gSelectedSearchWindow deciding
 * which: 0 gives products, 1 and 2 give parties. The four combos form a cascade from group to
 * category, unit and product, or from region to area, sector and party, and a change higher up
 * clears and refills those below. loadKind prepares the grid and baseQuery_, firstActivation fills
 * the combos and words the labels, buildQuery adds the choices to baseQuery_, and rowCells
 * supplies the cells. The grid's column order is shared by loadKind, rowCells and afterChoice, so
 * a change to it touches all three.
 */
#include "search/frm_SearchWindowProducts.h"

#include "frame/SharedLookups.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace search {

namespace {

QLabel* newLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

frm_SearchWindowProducts::frm_SearchWindowProducts(QWidget* parent) : SearchWindow(parent) {
    setObjectName(QStringLiteral("frm_SearchWindowProducts"));
    dbc_Group = newControl<ui::DataCombo>("dbc_Group");
    dbc_Category = newControl<ui::DataCombo>("dbc_Category");
    dbc_Unit = newControl<ui::DataCombo>("dbc_Unit");
    dbc_Product = newControl<ui::DataCombo>("dbc_Product");
    txt_PCode = newControl<QLineEdit>("txt_PCode");
    txt_PCode->setFixedWidth(80);
    lbl_Group = newLabel(this, "lbl_Group", "&Group :", dbc_Group);
    lbl_Category = newLabel(this, "lbl_Category", "Category :", dbc_Category);
    lbl_Unit = newLabel(this, "lbl_Unit", "Unit :", dbc_Unit);
    lbl_Product = newLabel(this, "lbl_Product", "&Product :", dbc_Product);

    QGridLayout* f = filterLayout();
    f->addWidget(lbl_Group, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    f->addWidget(dbc_Group, 0, 1);
    f->addWidget(lbl_Category, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    f->addWidget(dbc_Category, 0, 3);
    f->addWidget(lbl_Unit, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    f->addWidget(dbc_Unit, 1, 1);
    f->addWidget(lbl_Product, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    f->addWidget(sideBySide(txt_PCode, dbc_Product), 2, 1, 1, 3);

    // The cascade counts only the user's changes, made while the combo has the focus.
    connect(dbc_Group, &ui::DataCombo::choiceChanged, this, [this] {
        // Clearing or refilling a combo from code can change its choice too. Without this test a
        // new group would set off the category and unit handlers as well, and the lower lists
        // would be filled several times over.
        if (!dbc_Group->hasFocus())
            return;
        emptyList();
        // The choices go before the refills because the fill methods read them: an old category
        // left in place would narrow the new group's product list.
        dbc_Category->clearChoice();
        dbc_Unit->clearChoice();
        dbc_Product->clearChoice();
        fillCategory();
        fillUnit();
        fillProduct();
        // Lets pending events, such as repaints, run before the handler returns. User input can
        // arrive here as well, so the call comes last, when all the combos are already refilled.
        QCoreApplication::processEvents();
    });
    // A category or area change leaves the group alone and works only downwards, on the unit and
    // product combos.
    connect(dbc_Category, &ui::DataCombo::choiceChanged, this, [this] {
        if (!dbc_Category->hasFocus())
            return;
        emptyList();
        dbc_Unit->clearChoice();
        dbc_Product->clearChoice();
        fillUnit();
        fillProduct();
        QCoreApplication::processEvents();
    });
    // For parties, the refill narrows the party combo to the chosen sector.
    connect(dbc_Unit, &ui::DataCombo::choiceChanged, this, [this] {
        if (!dbc_Unit->hasFocus())
            return;
        emptyList();
        dbc_Product->clearChoice();
        fillProduct();
    });
    // Whatever changed the product (the user, the code box, the search list) empties the list.
    connect(dbc_Product, &ui::DataCombo::choiceChanged, this, [this] { emptyList(); });
    pairCodeBox(
        txt_PCode, dbc_Product,
        [this](const ui::DataCombo* c) {
            // The kind is read at each call, not when the window is built, so the same pairing
            // serves product codes and party codes.
            return products() ? GetProductCodeByID(c->boundId()) : GetPartyCodeByID(c->boundId());
        },
        [this](const QString& code) {
            // Party codes are looked up as text and need not be numbers, unlike product codes
            // below.
            if (!products())
                return QString::number(GetPartyIDByCode(code));
            bool ok = false;
            // The whole text has to be a number: "125" is looked up as 125, while "12x" or an
            // empty box fails the conversion and yields an empty string, which stands for no
            // product.
            const double n = code.toDouble(&ok);
            return ok ? QString::number(GetProductIDByCode(static_cast<qint64>(db::roundWhole(n))))
                      : QString();
        },
        true);
    connectComboSearch(
        dbc_Product,
        [this] {
            if (gSelectedSearchWindow == 0) {
                ShowSearchList({.entry = frame::Lookup::Products});
            } else {
                // The same ShowIn values as in fillProduct: 0 and 2 for kind 1, 0 and 1 for kind
                // 2. Keep both places alike, or the search list could offer a party that the combo
                // does not hold.
                const QVariantList sides =
                    gSelectedSearchWindow == 1 ? QVariantList{0, 2} : QVariantList{0, 1};
                ShowSearchList(
                    {.entry = frame::Lookup::Parties,
                     .listWhere = {{.column = QStringLiteral("ShowIn"), .anyOf = sides}}});
            }
        },
        false);

    setFocusOrder({dbc_Group, dbc_Category, dbc_Unit, txt_PCode, dbc_Product, cmd_Show, cmd_Clear,
                   Cmd_Cancel, Grid});
    resize(720, 560);
    finishSetup(dbc_Group);
}

// The caption, the columns and baseQuery_ are set together for the kind, so that the view queried
// has the fields that rowCells and keyColumn name.
void frm_SearchWindowProducts::loadKind() {
    setBackground(QStringLiteral("formGraphicsLarge"));
    if (products()) {
        setCaption(QStringLiteral("Search Window - Products"));
        // Nine columns, counted from 0. afterChoice reads the category ID from column 3, the group
        // ID from 5 and the company ID from 7; they have width 0 but must keep their places.
        layoutGrid({"ID",    0, 1, "Code",     1300, 4, "Product Title", 5000, 1,
                    "C.I.D", 0, 1, "Category", 3250, 4, "G.I.D",         0,    1,
                    "Group", 0, 1, "C.I.D",    0,    1, "Company",       0,    1},
                   375);
        baseQuery_ = QStringLiteral("SELECT * FROM vw_ProductsInfo");
    } else {
        setCaption(QStringLiteral("Search Window - Parties"));
        // Seven columns, counted from 0. afterChoice reads the sector ID from column 3 and the
        // area ID from 5.
        layoutGrid({"ID",     0,    1, "Code",   1300, 4, "Party Title", 5000, 1, "Sector", 0, 1,
                    "Sector", 3250, 4, "AreaID", 0,    1, "Area",        0,    1},
                   375);
        baseQuery_ = QStringLiteral("SELECT * FROM vw_PartiesInfo");
    }
}

// The combos are filled from the top down, since each later fill may read the choices of the
// combos above it. The labels get their words here because the constructor gives them the product
// wording whatever the kind.
void frm_SearchWindowProducts::firstActivation() {
    FillCombo();
    fillCategory();
    fillUnit();
    fillProduct();
    QCoreApplication::processEvents();
    setStatus(QStringLiteral("Ready"));
    const bool p = products();
    lbl_Group->setText(p ? QStringLiteral("Group :") : QStringLiteral("Region :"));
    lbl_Category->setText(p ? QStringLiteral("Category :") : QStringLiteral("Area :"));
    lbl_Unit->setText(p ? QStringLiteral("Unit :") : QStringLiteral("Sector :"));
    lbl_Product->setText(p ? QStringLiteral("Product :") : QStringLiteral("Party :"));
}

// Condition and value are added together or not at all, which keeps the placeholders and params in
// step. With group 4 chosen and no category, two calls add one condition and the single value 4.
// The condition must start with " AND", so the query passed in needs a WHERE already.
void frm_SearchWindowProducts::addChoice(QString* sql, QVariantList* params, const char* condition,
                                         const ui::DataCombo* combo) {
    if (!combo->hasChoice())
        return;
    *sql += QLatin1String(condition);
    *params << combo->boundId();
}

// The same combo holds groups or regions, so the rest of the class reads dbc_Group for both and
// changes only the column name it compares.
void frm_SearchWindowProducts::FillCombo() {
    if (products())
        fillCombo(
            dbc_Group,
            QStringLiteral("SELECT GroupID, GroupTitle FROM gen_GroupInfo ORDER BY GroupTitle"), {},
            QStringLiteral("GroupTitle"), QStringLiteral("GroupID"), false);
    else
        fillCombo(
            dbc_Group,
            QStringLiteral("SELECT RegionID, RegionTitle FROM gen_RegionInfo ORDER BY RegionTitle"),
            {}, QStringLiteral("RegionTitle"), QStringLiteral("RegionID"), false);
}

void frm_SearchWindowProducts::fillCategory() {
    QVariantList params;
    if (products()) {
        // The condition 0 = 0 is true for every row; it is there so that addChoice can append its
        // " AND" whether or not a group is chosen.
        QString sql =
            QStringLiteral("SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo WHERE 0 = 0");
        addChoice(&sql, &params, " AND GroupID = ?", dbc_Group);
        fillCombo(dbc_Category, sql + QStringLiteral(" ORDER BY CategoryTitle"), params,
                  QStringLiteral("CategoryTitle"), QStringLiteral("CategoryID"), false);
    } else {
        // The area 0 row is no real area.
        QString sql = QStringLiteral("SELECT AreaID, AreaTitle FROM gen_AreaInfo WHERE AreaID > 0");
        addChoice(&sql, &params, " AND RegionID = ?", dbc_Group);
        fillCombo(dbc_Category, sql + QStringLiteral(" ORDER BY AreaTitle"), params,
                  QStringLiteral("AreaTitle"), QStringLiteral("AreaID"), false);
    }
}

// Units are one flat list, independent of group and category. Sectors are narrowed by region and
// area.
void frm_SearchWindowProducts::fillUnit() {
    if (products()) {
        fillCombo(dbc_Unit,
                  QStringLiteral("SELECT UnitID, UnitTitle FROM gen_Units ORDER BY UnitTitle"), {},
                  QStringLiteral("UnitTitle"), QStringLiteral("UnitID"), false);
        return;
    }
    QString sql =
        QStringLiteral("SELECT SectorID, SectorTitle FROM gen_SectorInfo WHERE SectorID > 0");
    QVariantList params;
    // The region is reached through gen_AreaInfo by way of the sector's AreaID. With region 3 and
    // no area chosen, the sectors of all areas in region 3 are listed; choosing area 8 as well
    // leaves only those of area 8.
    addChoice(&sql, &params, " AND AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE RegionID = ?)",
              dbc_Group);
    addChoice(&sql, &params, " AND AreaID = ?", dbc_Category);
    fillCombo(dbc_Unit, sql + QStringLiteral(" ORDER BY SectorTitle"), params,
              QStringLiteral("SectorTitle"), QStringLiteral("SectorID"), false);
}

// Offers only entries that are not discontinued. buildQuery adds no such condition of its own, so
// the combo and the result list can differ.
void frm_SearchWindowProducts::fillProduct() {
    QVariantList params;
    if (products()) {
        QString sql = QStringLiteral("SELECT ProductID, ProductCode, ProductTitle FROM "
                                     "gen_ProductsInfo WHERE (Discontinue = 0)");
        addChoice(&sql, &params, " AND GroupID = ?", dbc_Group);
        addChoice(&sql, &params, " AND CategoryID = ?", dbc_Category);
        fillCombo(dbc_Product, sql + QStringLiteral(" ORDER BY ProductTitle"), params,
                  QStringLiteral("ProductTitle"), QStringLiteral("ProductID"), false);
        return;
    }
    // The party list offers the show-in side of the kind, whatever the party's type.
    QString sql =
        QStringLiteral("SELECT PartyID, PartyCode, PartyTitle FROM vw_PartiesInfo "
                       "WHERE (Discontinue = 0) AND ShowIn IN ") +
        (gSelectedSearchWindow == 1 ? QStringLiteral("(0, 2)") : QStringLiteral("(0, 1)"));
    // The three choices add up: a party has to match the region, the area and the sector, and a
    // level with no choice sets no limit.
    addChoice(&sql, &params, " AND RegionID = ?", dbc_Group);
    addChoice(&sql, &params, " AND AreaID = ?", dbc_Category);
    addChoice(&sql, &params, " AND SectorID = ?", dbc_Unit);
    fillCombo(dbc_Product, sql + QStringLiteral(" ORDER BY PartyTitle"), params,
              QStringLiteral("PartyTitle"), QStringLiteral("PartyID"), false);
}

// Answers false for a kind outside 0 to 2, before *sql or *params is touched. Otherwise *sql is
// replaced while *params is appended to, so the list has to come in empty.
bool frm_SearchWindowProducts::buildQuery(QString* sql, QVariantList* params) const {
    const int kind = gSelectedSearchWindow;
    if (kind < 0 || kind > 2)
        return false;
    *sql = baseQuery_;
    // Products have their own view and columns, and this branch finishes the query. The parties
    // below use the kind itself as the PartyTypeID, so kind 2 lists the rows with PartyTypeID 2.
    if (kind == 0) {
        *sql += QStringLiteral(" WHERE (vw_ProductsInfo.ProductID > 0)");
        addChoice(sql, params, " AND vw_ProductsInfo.GroupID = ?", dbc_Group);
        addChoice(sql, params, " AND vw_ProductsInfo.CategoryID = ?", dbc_Category);
        addChoice(sql, params, " AND vw_ProductsInfo.ProductID = ?", dbc_Product);
        addChoice(sql, params, " AND vw_ProductsInfo.UnitID = ?", dbc_Unit);
        *sql += QStringLiteral(" ORDER BY vw_ProductsInfo.ProductTitle");
        return true;
    }
    *sql += QStringLiteral(" WHERE (vw_PartiesInfo.PartyTypeID = ?)");
    *params << kind;
    // The kind is already the first parameter, matching the first placeholder; the choices follow
    // in the order of their conditions.
    addChoice(sql, params, " AND vw_PartiesInfo.RegionID = ?", dbc_Group);
    addChoice(sql, params, " AND vw_PartiesInfo.AreaID = ?", dbc_Category);
    addChoice(sql, params, " AND vw_PartiesInfo.SectorID = ?", dbc_Unit);
    addChoice(sql, params, " AND vw_PartiesInfo.PartyID = ?", dbc_Product);
    *sql += QStringLiteral(" ORDER BY vw_PartiesInfo.PartyTitle");
    return true;
}

// The fields are named in grid order, hidden IDs included. Moving a name here moves the value that
// afterChoice reads by column number.
QStringList frm_SearchWindowProducts::rowCells(const db::RecordSet& rs) const {
    QStringList fields;
    if (products())
        fields = {"ProductID", "ProductCode", "ProductTitle", "CategoryID",  "CategoryTitle",
                  "GroupID",   "GroupTitle",  "CompanyID",    "CompanyTitle"};
    else
        fields = {"PartyID",     "PartyCode", "PartyTitle", "SectorID",
                  "SectorTitle", "AreaID",    "AreaTitle"};
    QStringList cells;
    for (const QString& f : fields)
        cells << fieldText(rs, f);
    return cells;
}

QString frm_SearchWindowProducts::keyColumn() const {
    return products() ? QStringLiteral("ProductID") : QStringLiteral("PartyID");
}

void frm_SearchWindowProducts::clearFilters() {
    // The lists keep what they hold; only the choices go.
    dbc_Unit->clearChoice();
    dbc_Group->clearChoice();
    dbc_Category->clearChoice();
    txt_PCode->clear();
    dbc_Product->clearChoice();
}

// Copies the classification IDs of the current grid row into the calling window's combos, found by
// object name. A caller without one of these combos is simply not changed there, and with no
// calling object nothing happens.
void frm_SearchWindowProducts::afterChoice() {
    if (!gCallingObject)
        return;
    const int row = Grid->row();
    auto setCallerCombo = [this, row](const char* name, int column) {
        if (auto* combo = gCallingObject->findChild<ui::DataCombo*>(QLatin1String(name)))
            combo->setBoundText(Grid->textMatrix(row, column));
    };
    if (products()) {
        // For a product row, column 7 is the CompanyID, 5 the GroupID and 3 the CategoryID, as
        // rowCells orders them.
        setCallerCombo("dbc_Company", 7);
        setCallerCombo("dbc_Group", 5);
        setCallerCombo("dbc_Category", 3);
    } else {
        // For a party row, column 5 is the AreaID and 3 the SectorID.
        setCallerCombo("dbc_Area", 5);
        setCallerCombo("dbc_Sector", 3);
    }
}

void frm_SearchWindowProducts::afterEmptyShow() {
    ui::msgInformation(QStringLiteral("No Data Found...."));
}

} // namespace search
