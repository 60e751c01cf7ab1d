#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

namespace ui {
class FlexGrid;
} // namespace ui

namespace frame {

// A tool window's foot: the buttons, in their order, at the right of one row added to the
// layout; then StatusBar1, without a size grip, under it.
void AddButtonRow(QVBoxLayout* layout, const QList<QPushButton*>& buttons);
QStatusBar* AddStatusBar(QWidget* window, QVBoxLayout* layout);

// What the filter-and-grid tool windows (not data windows) have in common: the caption over
// their filters, the grid the filters fill, the Show Data and Close buttons in a row at the
// right, and the status bar at the foot. A window makes its own controls in its own order and
// places the row and the status bar through the helpers.
class GridToolWindow : public QWidget {
    Q_OBJECT
public:
    QLabel* lbl_Caption = nullptr;
    QPushButton* cmd_ShowReport = nullptr;
    QPushButton* cmd_Close = nullptr;
    ui::FlexGrid* Grid = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    explicit GridToolWindow(QWidget* parent);

    // The buttons, in their order, at the right of one row added to the layout.
    static void addButtonRow(QVBoxLayout* layout, const QList<QPushButton*>& buttons);
    // Makes StatusBar1, without a size grip, at the foot of the layout.
    void addStatusBar(QVBoxLayout* layout);
};

} // namespace frame
