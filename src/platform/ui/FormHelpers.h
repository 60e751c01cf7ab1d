#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantList>

class QLineEdit;
class QPixmap;
class QPlainTextEdit;
class QStatusBar;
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
// The same move from `control`, whether or not it could take the focus itself (the focus leaves
// a group of controls for what follows it).
void MoveToControlAfter(QWidget* window, QWidget* control);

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

// A window of its own opens at `wanted`, or smaller on a screen that has less room (a 1024x768
// laptop), its title bar and frame included: its layout then shares out what there is (a list
// or grid scrolls) and no button lies off the screen.
void OpenAtMost(QWidget* window, QSize wanted);

// A multi-line box that holds at most `maxChars` characters, as a line edit's maximum length:
// what is typed or pasted beyond it is dropped (the characters just before the cursor), and a
// longer text put in is cut at its end.
void LimitLength(QPlainTextEdit* box, int maxChars);

// A numeric box refuses a typed character unless the box's whole text with it appended reads as
// an unsigned decimal number ("12", "12.", "0.5"; never ".5", "1e5" or "inf"), wherever the caret
// stands; typed over a selection, the text judged has the character in the selection's place
// (an amount selected on the focus is typed over). The blank, "$", "+" and "-" are always
// refused (Backspace and Enter always pass). A comma is never dropped while the digits after it
// close up: the keypad's decimal key types the point, and so does the comma key where the
// workstation's language writes decimals after a comma; elsewhere a comma is refused in words.
// The same holds for a signed box. One filter for every number box of every window. With
// `maxDecimals` 0 or more, a number with more decimals than that is refused too (an amount box
// of money takes no third decimal).
void NumericKeyFilter(QLineEdit* box, int maxDecimals = -1);
bool IsNumericBox(const QLineEdit* box);
// A box of a signed number (an opening balance, a stock adjustment): the window's keyboard rules
// refuse a typed character unless the box's text with it typed at the caret (or over the
// selection) is digits with at most one point and a minus only in front. Set after an amount
// box is made, it replaces the box's unsigned rules.
void SignedKeyFilter(QLineEdit* box);
bool SignedKeyAccepts(const QString& text, int cursor, int selectionStart, int selectionLength,
                      const QString& typed);
// A box that takes at most `maxChars` typed characters (a key that would make its text longer
// is refused) while a text the window puts in stays whole: a figure the window computes or shows
// from a record is never cut, as a line edit's maximum length would cut it. 0: no limit.
void TypingLimit(QLineEdit* box, int maxChars);
int TypingLimitOf(const QLineEdit* box);
// The one reading of a number typed in a box: the number its text begins with ("12.5 kg" is
// 12.5, " -3" is -3, "12abc" is 12), 0 when it begins with none ("abc", "", "- 3", "$5").
double leadingNumber(const QString& text);
// The same number as a whole number, its fraction dropped ("12.7" is 12), read exactly to 18
// digits: an MR number, a code, a document number.
qint64 leadingWhole(const QString& text);
// Whether the number a box's text begins with has a fraction ("2.5"; "12." and "12" have none).
bool leadingNumberHasFraction(const QString& text);

// The plain text of a number as the boxes show a computed amount: a point, no grouping, no
// fixed decimals, no exponent, at most 15 significant digits, whatever the locale (0, 750.5,
// 2250, -0.25, 1234567890123450000).
QString plainNumber(double value);
// A computed amount as the boxes show it: rounded to 2 decimals, halves to the even digit, as
// plain number text (0, 750.5, 2250).
QString plainAmount(double value);
// A stored value as a box or a grid cell shows it: NULL empty, a number as plain number text,
// anything else its text.
QString plainValue(const QVariant& value);

// Makes a box never narrower than `sample` needs to show whole (a code box: its longest code).
void ShowsWhole(QLineEdit* box, const QString& sample);

// A one-line box named `name` that takes at most `maxLength` characters.
QLineEdit* makeLine(QWidget* parent, const char* name, int maxLength);
// A remarks box named `name`: several lines with the scroll bar always shown, `height` pixels
// high, at most `maxLength` characters (LimitLength).
QPlainTextEdit* makeRemarks(QWidget* parent, const char* name, int maxLength, int height);
// Whether `text` + `typed` is accepted by a numeric box (of at most `maxDecimals` decimals when
// that is 0 or more).
bool NumericKeyAccepts(const QString& text, const QString& typed, int maxDecimals = -1);

// A list's count on its status bar: "Total Records Found....N" where it found rows; nothing
// where it found none, so the number of the list shown before it never stays.
void ShowFoundCount(QStatusBar* status, int found);

// The Enter a control handles refuses to move on: the focus stays on the control (a date box
// whose typed date was refused). KeyboardRules takes the mark at that Enter.
void KeepFocusAfterEnter(QWidget* control);

// The keyboard rules of every data window, as one event filter installed on the window and its
// children: Enter moves to the next tab stop (a control may still send the focus elsewhere
// after it) and presses a button that has the focus, a text box selects its whole text when it
// gets the focus, numeric boxes filter their keys.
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

// Paints a window's background with a picture scaled to cover the window at every size (it
// keeps its proportions and is cut at the far edges), so no repeat of it shows a seam. A null
// picture leaves the background as it is.
void SetBackgroundPicture(QWidget* window, const QPixmap& picture);

// `picture` scaled smoothly to cover `size`, keeping its proportions. Smooth scaling a window's
// picture costs more than opening the window, and the same windows open again at the same
// sizes: the scaled pictures are kept a while (Qt's pixmap cache) for the next one.
QPixmap ScaledToCover(const QPixmap& picture, QSize size);

// `picture` scaled smoothly to fit whole within `size`, keeping its proportions, centred, the
// room beside or above it continuing its edges: nothing of it is cut at any size (the main
// window's background).
QPixmap ScaledToFit(const QPixmap& picture, QSize size);

// Twips (1/1440 inch) in pixels of the screen, for widths given in twips.
int twipsToPixels(int twips);

} // namespace ui
