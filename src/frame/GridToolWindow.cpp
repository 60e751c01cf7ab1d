/*
 * Builds a tool window's layout and keyboard order in one pass from a ToolLayout. The caption and
 * grid must be made before describe() runs, because it places them only when their pointers are
 * set, while the status bar is made here. FormBuilder lays the rows and afterwards yields their
 * tab order and Enter rules, which go with the buttons and grid into applyKeys() last.
 */
#include "frame/GridToolWindow.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Make.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace frame {

GridToolWindow::GridToolWindow(QWidget* parent) : QWidget(parent) {}

void GridToolWindow::describe(ToolLayout layout) {
    auto* outer = new QVBoxLayout(this);
    if (lbl_Caption)
        outer->addWidget(lbl_Caption);
    auto* rows = new QGridLayout();
    FormBuilder builder(this, [](frame::Slot) { return SlotParts{}; });
    builder.build(rows, layout.rows);
    outer->addLayout(rows);
    if (Grid)
        outer->addWidget(Grid, 1);
    else
        outer->addStretch(1);
    // The buttons at the right of one row.
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    for (QPushButton* b : std::as_const(layout.buttons))
        buttons->addWidget(b);
    outer->addLayout(buttons);
    // A grid hidden until it is filled leaves its room under the buttons.
    if (Grid)
        outer->addStretch(0);
    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);

    QList<QWidget*> order = builder.order();
    for (QPushButton* b : std::as_const(layout.buttons))
        order << b;
    if (Grid) {
        QWidget* after = layout.gridAfter
                             ? layout.gridAfter
                             : (layout.buttons.isEmpty() ? nullptr : layout.buttons.first());
        // With fields A, B and buttons X, Y, the default puts the grid after X: A, B, X, Grid, Y.
        // When the widget isn't in the order, the grid goes last.
        const qsizetype at = order.indexOf(after);
        order.insert(at < 0 ? order.size() : at + 1, Grid);
    }
    Keys keys = std::move(layout.keys);
    keys.tabOrder = order;
    for (const FormBuilder::EnterRule& r : builder.enterRules())
        keys.enter << Keys::Enter{.field = r.field, .to = r.target};
    applyKeys(this, keys);
}

} // namespace frame
