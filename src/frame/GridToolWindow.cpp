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

void AddButtonRow(QVBoxLayout* layout, const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

QStatusBar* AddStatusBar(QWidget* window, QVBoxLayout* layout) {
    auto* status = ui::make<QStatusBar>(window, "StatusBar1");
    status->setSizeGripEnabled(false);
    layout->addWidget(status);
    return status;
}

GridToolWindow::GridToolWindow(QWidget* parent) : QWidget(parent) {}

void GridToolWindow::addButtonRow(QVBoxLayout* layout, const QList<QPushButton*>& buttons) {
    AddButtonRow(layout, buttons);
}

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
    addButtonRow(outer, layout.buttons);
    // A grid hidden until it is filled leaves its room under the buttons.
    if (Grid)
        outer->addStretch(0);
    addStatusBar(outer);

    QList<QWidget*> order = builder.order();
    for (QPushButton* b : std::as_const(layout.buttons))
        order << b;
    if (Grid) {
        QWidget* after = layout.gridAfter ? layout.gridAfter
                                          : (layout.buttons.isEmpty() ? nullptr : layout.buttons.first());
        const qsizetype at = order.indexOf(after);
        order.insert(at < 0 ? order.size() : at + 1, Grid);
    }
    Keys keys = std::move(layout.keys);
    keys.tabOrder = order;
    for (const FormBuilder::EnterRule& r : builder.enterRules())
        keys.enter << Keys::Enter{.field = r.field, .to = r.target};
    applyKeys(this, keys);
}

void GridToolWindow::addStatusBar(QVBoxLayout* layout) { StatusBar1 = AddStatusBar(this, layout); }

} // namespace frame
