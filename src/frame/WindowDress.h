#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace frame {

// The heading label of a data window (bold, larger than the window's font), named lbl_Caption.
QLabel* makeCaptionLabel(QWidget* window, const QString& text);

// Paints the widget's background with the main window's picture of that key (img_Desktop);
// nothing happens when there is no main window or no such picture.
void setDesktopBackground(QWidget* window, const QString& imageKey);

// Panel 2 of the main window's status bar (report progress, the date); nothing without one.
void setStatusPanel(const QString& text);

} // namespace frame
