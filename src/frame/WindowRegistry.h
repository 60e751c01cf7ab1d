#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace frame {

// The windows the main menu and toolbar can open, by window class name ("frm_RegionInfo").
// Each subsystem library registers its own windows from a registration function that the
// Hospital program calls at start-up, so neither the frame nor the shell depends on the
// subsystems; a menu item whose windows are not registered stays visible but disabled.
using WindowFactory = std::function<QWidget*()>;

// Registers (or replaces) the factory that makes a new instance of the window.
void RegisterWindow(const QString& windowName, WindowFactory factory);
// Forgets a window (tests).
void UnregisterWindow(const QString& windowName);
bool IsWindowRegistered(const QString& windowName);
QStringList RegisteredWindows();
// A new instance of the window; nullptr when it is not registered.
QWidget* CreateRegisteredWindow(const QString& windowName);

} // namespace frame
