#pragma once

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// A click as a mouse gives it: to the window system's window of the control, through the
// platform's own path (QWindowSystemInterface, as QTest's window clicks go), so the application
// gives the focus as a click does before the control sees the press, and a control that takes
// the focus away first (a date box refusing what was typed) acts before the press lands. A click
// sent straight to a widget reaches only that widget.
namespace testsupport {

// A left click at `pos` of `at` (its middle when none is given), in a shown window.
inline void mouseClick(QWidget* at, QPoint pos = QPoint()) {
    if (!at || !at->isVisible() || !at->window()->windowHandle()) {
        ADD_FAILURE() << "a click on a control that is not shown";
        return;
    }
    QWindow* window = at->window()->windowHandle();
    const QPoint local = pos.isNull() ? at->rect().center() : pos;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      window->mapFromGlobal(at->mapToGlobal(local)));
}

} // namespace testsupport
