#pragma once

#include "frame/GridToolWindow.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

class QEvent;
class QShowEvent;
class QLineEdit;
class QStatusBar;
class QWidget;

namespace db {
class RecordSet;
}

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

namespace stock {

// A stock window's activations: its first show centres it and runs firstActivation(); each later
// return to it, except from one of its own message boxes, runs refocus().
class ActivatedWindow : public frame::GridToolWindow {
    Q_OBJECT
public:
    using frame::GridToolWindow::GridToolWindow;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

    virtual void firstActivation() = 0;
    virtual void refocus() = 0;

private:
    bool activated_ = false;
};

// A stock window's first activation: a session, a working date and a product must exist. The
// first that does not shows its message and closes `window`; false then.
bool StockPrerequisitesMet(QWidget* window);

// A print's criteria line: the chosen category and product, each where chosen, then the date.
QString CategoryProductCriteria(const ui::DataCombo* category, const ui::DataCombo* product,
                                const QDate& asOn);

// A stock window's first activation: the prerequisites, then `load` (a failure reported as one
// loading the products), then `focus`; nothing after a missing prerequisite closes the window.
void RunFirstActivation(QWidget* window, const std::function<void()>& load,
                        const std::function<void()>& focus);

// A stock window's later activations: `focus` runs on each return to `window` after its first
// activation, except a return from one of its own message boxes. Called from the window's event().
void RefocusOnActivate(QWidget* window, QEvent* e, bool activated,
                       const std::function<void()>& focus);

// Appends a row to `grid` for each record of `rows`, the grid's signals blocked meanwhile, and
// has `fill` write it: the row's number and the record's ProductID.
void AppendProductRows(ui::FlexGrid* grid, db::RecordSet& rows,
                       const std::function<void(int row, qint64 product)>& fill);

// F1 in a product grid: the search list by title, then the row whose `column` holds the listed
// product chosen, selected whole and scrolled to; none such, the grid's last 20 rows in view
// from 22.
void SelectSearchedProduct(ui::FlexGrid* grid, int column);

// A filled product list: where it has rows, its last 22 in view from 23 on and their number on
// `status`; where it has none, nothing on `status`.
void ShowFoundRows(ui::FlexGrid* grid, QStatusBar* status);

// Runs `work`; a failure is reported as one `doing` ("reading the products" ...).
void Guarded(const QString& doing, const std::function<void()>& work);

// A product code box paired with its combo: the products' code rules (Enter past a chosen product
// to `enterTarget` where given), a failure reported as one finding the product, and the search
// lists by code on the box (the listed code taken, then `afterCodeList`) and by title on the combo.
void PairProductCode(QLineEdit* code, ui::DataCombo* product, QWidget* enterTarget = nullptr,
                     const std::function<void()>& afterCodeList = {});

// Focus `target` where it is enabled.
void FocusIfEnabled(QWidget* target);

} // namespace stock
