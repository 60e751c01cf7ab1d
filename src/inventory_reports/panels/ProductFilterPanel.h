#pragma once

#include "frame/ReportRegistry.h"

#include <QString>

namespace inventory_reports {

// Where the panel's product list is read from: the product table, or the products view (the
// products information report); products in use either way.
enum class ProductListSource { Table, View };
struct ProductPanelOptions {
    ProductListSource products = ProductListSource::Table;
    bool titleSearch = true; // F1 in the product combo opens the title search list
};

// The product filter panel the inventory report windows share: group, category, the product
// code box and the product, each a look-up of the report description. A group narrows the
// categories and the products, a category the products; a typed code chooses its product (a
// code no listed product has chooses none) and a chosen product writes its code; F1 in the
// product combo opens the product title search. The windows place the parts where their tab
// order wants them (a session combo stands after the category) and add the dates themselves;
// their From rule sends To back to the working date after any From not past To, a From past
// the working date included (fromPastWorkingDateMovesTo = false).
class ProductFilterPanel {
public:
    using Filter = frame::ReportSpec::Filter;
    using Criterion = frame::ReportSpec::Criterion;

    using ProductSource = ProductListSource;
    using Options = ProductPanelOptions;

    static inline const QString kGroup = QStringLiteral("dbc_Group");
    static inline const QString kCategory = QStringLiteral("dbc_Category");
    static inline const QString kProduct = QStringLiteral("dbc_Product");
    static inline const QString kCode = QStringLiteral("txt_PCode");

    // Group and category, in that order.
    static QList<Filter> classification();
    // The code box with the product combo.
    static Filter product(const Options& options = {});
    // Group, category, code box and product.
    static QList<Filter> filters(const Options& options = {});
    // The criteria parts of the three combos, in the panel's order.
    static QList<Criterion> criteria();

    // The columns the choices compare; an empty one adds no condition.
    struct Columns {
        QString group;
        QString category;
        QString product;
    };
    // Adds " AND column = ?" for each combo with a choice, in the order group, category,
    // product, each id bound.
    static void addConditions(db::Statement& statement, const frame::ReportWindow& window,
                              const Columns& columns);

    // The chosen product's id; 0 without a choice.
    static qint64 chosenProduct(const frame::ReportWindow& window);
};

} // namespace inventory_reports
