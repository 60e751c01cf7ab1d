#include "frame/GridToolWindow.h"

#include "platform/ui/Make.h"

#include <QHBoxLayout>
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

void GridToolWindow::addStatusBar(QVBoxLayout* layout) { StatusBar1 = AddStatusBar(this, layout); }

} // namespace frame
