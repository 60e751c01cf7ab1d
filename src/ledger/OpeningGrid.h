#pragma once

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

// What the session opening grids (the accounts' and the stock's) share: the window's controls
// laid out, and the questions and refusals of their edit.
namespace ledger {

// The controls of an opening grid window, each named as its member.
struct OpeningGrid {
    ui::DataCombo* dbc_Session = nullptr;
    QCheckBox* Chk_OrderBy = nullptr;
    ui::FlexGrid* Grid = nullptr;
    QLineEdit* firstTotal = nullptr;
    QLineEdit* secondTotal = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Print = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* stb_Message = nullptr;
};

// What differs between them: the order box's caption, New's caption, and each total's object
// name and caption.
struct OpeningGridTexts {
    const char* orderBy = "";
    const char* newCaption = "&Update";
    const char* firstTotal = "";
    const char* firstCaption = "";
    const char* secondTotal = "";
    const char* secondCaption = "";
};

// The headline, the session and order row, the grid, the totals (never enabled), the buttons
// (Edit lying under New, which is hidden until the edit starts) and the status bar, in the
// window's layout and tab order.
OpeningGrid LayOutOpeningGrid(QWidget* window, QLabel* headline, const OpeningGridTexts& texts);

// Edit: "Please Select The Proper Record." without a record, otherwise the question; true to edit.
bool ConfirmOpeningEdit(bool hasRecord, QWidget* window);
// Cancel of an edit: the question, No the default; true to drop the changes.
bool ConfirmOpeningCancel(QWidget* window);

} // namespace ledger
