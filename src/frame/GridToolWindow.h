#pragma once

#include "frame/FormLayout.h"
#include "frame/WindowKeys.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;

namespace ui {
class FlexGrid;
} // namespace ui

namespace frame {

// A tool window's description: the rows over its grid (their cells in tab order, Enter as the
// cells say), the buttons of its foot, and its keys. The grid takes its stop in the tab order
// right after `gridAfter` (by default the first button, the one that fills it).
struct ToolLayout {
    QList<Row> rows{};
    QList<QPushButton*> buttons{};
    QWidget* gridAfter = nullptr;
    Keys keys{};
};

// What the filter-and-grid tool windows (not data windows) have in common: the caption over
// their filters, the grid the filters fill, the Show Data and Close buttons in a row at the
// right, and the status bar at the foot. A window makes its controls and describes them once:
// the caption, its rows, the grid (where it has one), the button row and the status bar are
// laid out from the description, and so are the tab order and Enter.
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

    // Lays the window out from its description (lbl_Caption, when set, over the rows; Grid, when
    // made, under them; the buttons; StatusBar1) and sets its tab order and keys.
    void describe(ToolLayout layout);
};

} // namespace frame
