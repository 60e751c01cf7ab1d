#pragma once

#include <functional>

#include <QKeySequence>
#include <QSize>

class QAbstractButton;
class QMdiSubWindow;
class QObject;
class QWidget;

namespace ui {

// Every form opens as a child window of the main window. The main window installs the host that
// puts a form into its multiple-document area; until then (and in tests that need no main
// window) a form is shown as a window of its own.
using ChildWindowHost = std::function<void(QWidget* form)>;

void setChildWindowHost(ChildWindowHost host);
// Shows `form` as a child window of the main window (or on its own when there is none yet).
void showChildWindow(QWidget* form);

// Closes a form's child window (the frame the host put it in, or the form itself).
void closeChildWindow(QWidget* form);

// A form goes into its child window's frame inside a scroll area: a form larger than the room
// its frame has (a small screen, a tiled arrangement) scrolls inside the frame, whose title bar
// stays in view, instead of growing past the main window's area or being cut. The scroll area
// gives the frame the form's title, icon and modified mark, hands a close to the form (which
// may refuse it), hides with the form and scrolls the field that gets the focus into view; it
// takes no focus and no keys of its own. What goes into the frame is what this returns.
QWidget* scrollingFrameContent(QWidget* form);
// The button that closes a form: its Close button (cmd_Close), or the one shown as "Close" or
// "Cancel", when it is shown and enabled; Esc that the form leaves clicks it.
QAbstractButton* closeButtonOf(QWidget* form);
// The same for a window of its own, outside the main window's area.
void closeOnEscape(QWidget* form);
// Esc does nothing in `form`: neither its frame nor its own watcher clicks its Close or Cancel
// button (a window whose Cancel drops what was typed without a question: the settings).
void keepOpenOnEscape(QWidget* form);
// Whether Esc that `form` leaves clicks its Close or Cancel button (keepOpenOnEscape not asked).
bool closesOnEscape(const QWidget* form);
// The frame a form has in the main window's area; nullptr for a form shown on its own.
QMdiSubWindow* childFrame(const QWidget* form);
// The form a child window's frame holds; nullptr when it holds none.
QWidget* childForm(const QMdiSubWindow* frame);
// Whether a form is the one the user works in: the active child of the main window's area, or
// a form shown on its own (a child behind the active one hears of the main window's
// activations too).
bool isActiveChild(const QWidget* form);
// `changed(true)` each time the frame becomes the active child of the main window's area,
// `changed(false)` each time it stops being it; the connection lives as long as `context`.
void watchFrameActivation(QMdiSubWindow* frame, QObject* context,
                          std::function<void(bool active)> changed);

// The room child windows have: the main window's multiple-document area; without one, the
// screen's available area.
QSize childWindowArea();

// Keys of the main menu that a window takes for itself while the focus is in it (the report
// viewer's Ctrl+P and Ctrl+S); everywhere else the main menu's keys are its own.
void claimMenuKeys(QWidget* scope, const QList<QKeySequence>& keys);
// Whether the widget with the focus, or a window around it, claims `key`.
bool claimsMenuKey(const QObject* focus, const QKeySequence& key);

// The main window, for forms that centre themselves in it or disable it while they work;
// nullptr when there is none.
void setMainWindow(QWidget* mainWindow);
QWidget* mainWindow();

// While the main window closes every child window at once (the program's exit, a log-off): a
// child that refuses to close then names itself in its refusal, the user having asked for no
// window in particular.
class ClosingEveryChild {
public:
    ClosingEveryChild();
    ~ClosingEveryChild();
    ClosingEveryChild(const ClosingEveryChild&) = delete;
    ClosingEveryChild& operator=(const ClosingEveryChild&) = delete;
    static bool underway();
};

} // namespace ui
