/*
 * Carries what the stock windows share: first and later activations, filling and searching a
 * product grid, pairing a code box with its combo, and reporting failures. In an ActivatedWindow,
 * showEvent picks out the first show, and event() lets refocus() run once activated_ is set. The
 * grid helpers count the header as row 0, so the first product is row 1 and an empty list has
 * rows() equal to 1. Work handed to Guarded or RunFirstActivation runs inside a try block, so a
 * standard exception thrown there ends in a report and does not reach Qt's event loop.
 */
#include "stock/StockWindows.h"

#include "frame/FormCycle.h"
#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>

namespace stock {

void ActivatedWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ui::CenterOnFirstShow(this, activated_))
        firstActivation();
}

bool ActivatedWindow::event(QEvent* e) {
    RefocusOnActivate(this, e, activated_, [this] { refocus(); });
    return QWidget::event(e);
}

bool StockPrerequisitesMet(QWidget* window) {
    const std::pair<const char*, const char*> needed[] = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"gen_ProductsInfo", "No Products is  Defined. Please First Make At least One Product."}};
    for (const auto& [table, message] : needed) {
        if (formcycle::conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, 0)
                .toInt() == 0) {
            ui::msgInformation(QLatin1String(message), QString(), window);
            // The close is queued because this runs while the window is still being shown. With
            // the window as context, Qt drops the call if the window is destroyed first.
            QMetaObject::invokeMethod(
                window, [window] { ui::closeChildWindow(window); }, Qt::QueuedConnection);
            return false;
        }
    }
    return true;
}

QString CategoryProductCriteria(const ui::DataCombo* category, const ui::DataCombo* product,
                                const QDate& asOn) {
    QString text;
    if (category->hasChoice())
        text += QStringLiteral("Category : ") + category->currentText();
    if (product->hasChoice()) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QStringLiteral("Product Name : ") + product->currentText();
    }
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    return text + QStringLiteral(" As On Date : ") + ui::formatDate(asOn);
}

void RunFirstActivation(QWidget* window, const std::function<void()>& load,
                        const std::function<void()>& focus) {
    try {
        // Inside the try block, so a failing count query is reported like a failing load. The
        // return also skips focus(), whereas a caught failure falls through to it.
        if (!StockPrerequisitesMet(window))
            return;
        load();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the products"), e);
    }
    focus();
}

void RefocusOnActivate(QWidget* window, QEvent* e, bool activated,
                       const std::function<void()>& focus) {
    const bool fromMessageBox = ui::returnsFromMessageBox(window, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && activated)
        focus();
}

void AppendProductRows(ui::FlexGrid* grid, db::RecordSet& rows,
                       const std::function<void(int row, qint64 product)>& fill) {
    const QSignalBlocker block(grid);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Taken before the grid grows, rows() is the new row's number: 1 when only the header is
        // there. The record set still stands on this record when fill runs, so fill can read its
        // other fields.
        const int r = grid->rows();
        grid->setRows(r + 1);
        fill(r, rows.value(QStringLiteral("ProductID")).toLongLong());
    }
}

void SelectSearchedProduct(ui::FlexGrid* grid, int column) {
    search::ShowSearchList({.entry = frame::Lookup::Products});
    const qint64 wanted = search::Zerv_Search().SelectedValue().toLongLong();
    for (int r = 1; r < grid->rows(); ++r) {
        // A value of 0 means that nothing was chosen, and it must not match a row whose cell is
        // blank, which also converts to 0.
        if (wanted != 0 && grid->textMatrix(r, column).toLongLong() == wanted) {
            // QTableWidget counts from 0 without the header, hence r - 1, while textMatrix and
            // setTopRow use the grid's own numbering. The current cell is set first because that
            // can change the selection by itself.
            grid->setCurrentCell(r - 1, column);
            grid->clearSelection();
            grid->setRangeSelected(QTableWidgetSelectionRange(r - 1, 0, r - 1, grid->cols() - 1),
                                   true);
            grid->setTopRow(r);
            return;
        }
    }
    if (grid->rows() > 21)
        grid->setTopRow(grid->rows() - 20);
}

void ShowFoundRows(ui::FlexGrid* grid, QStatusBar* status) {
    // With 24 rows, header included, the top row becomes 2, which leaves rows 2 to 23, the last 22
    // products, in view.
    if (grid->rows() > 23)
        grid->setTopRow(grid->rows() - 22);
    ui::ShowFoundCount(status, grid->rows() - 1);
}

void Guarded(const QString& doing, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        formcycle::reportError(doing, e);
    }
}

void PairProductCode(QLineEdit* code, ui::DataCombo* product, QWidget* enterTarget,
                     const std::function<void()>& afterCodeList) {
    ui::CodePairRules rules = ProductCodeRules();
    if (enterTarget)
        rules.enterTarget = enterTarget;
    rules.guard = [](const std::function<void()>& work) {
        Guarded(QStringLiteral("finding the product"), work);
    };
    ui::CodeComboPair::pair(code, product, rules);
    search::ConnectSearchList(code, {.entry = frame::Lookup::Products}, frame::ListKind::Codes,
                              false, [code, afterCodeList] {
                                  // The code must be taken first, since afterCodeList may read the
                                  // product that the combo then holds.
                                  ui::CodeComboPair::of(code)->takeCode();
                                  if (afterCodeList)
                                      afterCodeList();
                              });
    search::ConnectSearchList(product, {.entry = frame::Lookup::Products});
}

void FocusIfEnabled(QWidget* target) {
    if (target->isEnabled())
        target->setFocus();
}

} // namespace stock
