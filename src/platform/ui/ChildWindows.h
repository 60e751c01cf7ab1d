#pragma once

#include <functional>

#include <QSize>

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

// The room child windows have: the main window's multiple-document area; without one, the
// screen's available area.
QSize childWindowArea();

// The main window, for forms that centre themselves in it or disable it while they work;
// nullptr when there is none.
void setMainWindow(QWidget* mainWindow);
QWidget* mainWindow();

} // namespace ui
