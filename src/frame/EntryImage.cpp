/*
 * Flattens what a window's controls show into one list of values, so that two moments of the same
 * window compare with a plain list comparison. The walk covers the window's descendants at any
 * depth and appends for each recognised control its name and its state; a grid adds its shape and
 * cells through the helper. Equality is by position, so it means something only between images of
 * the same window taken with the same controls left out.
 */
#include "frame/EntryImage.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace frame {

namespace {

void addCells(const QAbstractItemModel* model, QVariantList& values) {
    if (!model)
        return;
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    // The shape goes in before the cells, so that a grid of 2 rows by 3 columns differs from one
    // of 3 by 2 even when the cells read the same in sequence.
    values << rows << columns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex at = model->index(row, column);
            // The check state is taken beside the text, because ticking a row changes no text. A
            // cell without a mark gives an invalid value, which still holds its place in the list.
            values << model->data(at, Qt::DisplayRole) << model->data(at, Qt::CheckStateRole);
        }
    }
}

} // namespace

EntryImage EntryImage::of(const QWidget* window, const QList<const QWidget*>& left) {
    EntryImage image;
    QVariantList& v = image.values_;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (left.contains(w))
            continue;
        // Each control by its name as well, so that two controls trading values differ.
        if (const auto* box = qobject_cast<const QLineEdit*>(w))
            v << w->objectName() << box->text();
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
            v << w->objectName() << memo->toPlainText();
        else if (const auto* text = qobject_cast<const QTextEdit*>(w))
            v << w->objectName() << text->toPlainText();
        else if (const auto* list = qobject_cast<const QComboBox*>(w))
            v << w->objectName() << list->currentIndex() << list->currentText();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
            v << w->objectName() << spin->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w);
                 button && button->isCheckable())
            v << w->objectName() << button->isChecked();
        else if (const auto* grid = qobject_cast<const QAbstractItemView*>(w)) {
            v << w->objectName();
            addCells(grid->model(), v);
        }
    }
    return image;
}

} // namespace frame
