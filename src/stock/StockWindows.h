#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace ui {
class DataCombo;
}

namespace stock {

// A stock window's first activation: a session, a working date and a product must exist. The
// first that does not shows its message and closes `window`; false then.
bool StockPrerequisitesMet(QWidget* window);

// A print's criteria line: the chosen category and product, each where chosen, then the date.
QString CategoryProductCriteria(const ui::DataCombo* category, const ui::DataCombo* product, const QDate& asOn);

} // namespace stock
