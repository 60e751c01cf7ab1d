#include "frame/GridToolWindow.h"

#include "platform/ui/Make.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace frame {

GridToolWindow::GridToolWindow(QWidget* parent) : QWidget(parent) {}

void GridToolWindow::addButtonRow(QVBoxLayout* layout, const QList<QPushButton*>& buttons) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

void GridToolWindow::addStatusBar(QVBoxLayout* layout) {
    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
}

} // namespace frame
