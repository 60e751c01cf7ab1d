#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QEvent;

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

// A stock window's first activation: the prerequisites, then `load` (a failure reported as one
// loading the products), then `focus`; nothing after a missing prerequisite closes the window.
void RunFirstActivation(QWidget* window, const std::function<void()>& load, const std::function<void()>& focus);

// A stock window's later activations: `focus` runs on each return to `window` after its first
// activation, except a return from one of its own message boxes. Called from the window's event().
void RefocusOnActivate(QWidget* window, QEvent* e, bool activated, const std::function<void()>& focus);

// Focus `target` where it is enabled.
void FocusIfEnabled(QWidget* target);

} // namespace stock
