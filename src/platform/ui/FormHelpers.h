#pragma once

#include <QObject>
#include <QVariantList>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {

class FlexGrid;

// True when the control can take the focus by Enter: it takes focus by Tab, is enabled and
// visible. Labels, frames and pictures never are.
bool IsTabStopControl(QWidget* control);

// Enter in a data window: gives the focus to the next tab stop after the active control in the
// window's focus order, without wrapping from the last control to the first. A text box entered
// this way gets its whole text selected. Nothing happens when the active control is no tab stop.
void MoveToNextControl(QWidget* window, QWidget* active);

// Lays out a grid's columns from triples (caption, width in twips, alignment code: 1 left,
// 4 centred, 7 right); a width of 0 hides the column; elements past the last whole triple are
// ignored. Leaves only the caption row.
void SetGridColumns(FlexGrid* grid, const QVariantList& layout);

// Centres a window in the main window's client area (or on the screen when it has no main
// window); the size is not changed.
void CenterForm(QWidget* window, QWidget* mainWindow);
// True only at a window's first show (`shown` remembers it), when the window is also centred on
// the main window: the moment a window loads its data, once.
bool CenterOnFirstShow(QWidget* window, bool& shown);

// A numeric box refuses a typed character unless the text with it appended reads as a number;
// the blank, "$", "+", "," and "-" are always refused (Backspace and Enter always pass).
void NumericKeyFilter(QLineEdit* box);
bool IsNumericBox(const QLineEdit* box);

// A several-line text box that takes at most `maxLength` characters, typed or pasted (what goes
// past it is cut off), as a one-line box's maxLength does.
void LimitTextLength(QPlainTextEdit* box, int maxLength);
// Whether `text` + `typed` is accepted by a numeric box.
bool NumericKeyAccepts(const QString& text, const QString& typed);

// The keyboard rules of every data window, as one event filter installed on the window and its
// children: Enter moves to the next tab stop (a control may still send the focus elsewhere
// after it), a text box selects its whole text when it gets the focus, numeric boxes filter
// their keys.
class KeyboardRules : public QObject {
    Q_OBJECT
public:
    // Installs the rules on `window` and on every child it has now or gets later.
    static KeyboardRules* install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardRules(QWidget* window);
    void watch(QObject* object);
    QWidget* window_;
    // True while an Enter is handed to its control: an Enter the control ignores travels up to
    // its parents, and none of them may move the focus a second time.
    bool forwardingEnter_ = false;
};

// Twips (1/1440 inch) in pixels of the screen, for widths given in twips.
int twipsToPixels(int twips);

} // namespace ui
