#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace report {
struct PrintJob;
}

namespace frame {

// The heading label of a data window (bold, larger than the window's font), named lbl_Caption.
QLabel* makeCaptionLabel(QWidget* window, const QString& text);

// Entry boxes in bold type on a ground of their own colour (a master window's light green boxes);
// a point size above 0 sets their size too.
void dressEntryBoxes(const QList<QWidget*>& boxes, const QColor& ground, int pointSize = 0);

// Paints the widget's background with the main window's picture of that key (img_Desktop);
// nothing happens when there is no main window or no such picture.
void setDesktopBackground(QWidget* window, const QString& imageKey);

// For a window that reads its lists again whenever the user comes back to it: `activated` runs
// at the window's first show (the window centred in the main window first) and at each later
// activation, inside the main window when its child frame is activated, on its own at each
// activation that is not only the return from a message box.
void runOnEveryActivation(QWidget* window, std::function<void()> activated);

// Panel 2 of the main window's status bar (report progress, the date); nothing without one.
void setStatusPanel(const QString& text);

// The rights text of a user with every right.
inline const QString kEveryRight = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
// The logged-in user's rights text for a window by its name: the rights of the menu item of the
// main window that opens it; every right for a window no menu item opens, or without a main
// window.
QString windowRights(const QString& windowName);
// True when those rights hold PRINT.
bool windowMayPrint(const QString& windowName);
// Runs `job` from `window`: the viewer a child of the window, printing and saving as PDF for a
// user whose rights on the window hold PRINT, `printButton` disabled while the routine runs.
void runWindowPrint(report::PrintJob job, QWidget* window, QWidget* printButton);
// A window's Print button: enabled only for a user who may print in the window (its object name
// set), and `print` runs on a click only while he may: a button's state is no proof of the right.
// A window that enables its buttons by mode asks windowMayPrint again there.
void connectPrintButton(QWidget* window, QPushButton* button, std::function<void()> print);

} // namespace frame
