#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// A laptop screen, and the room the main window has on it when maximized: the screen less a
// panel (the task bar) and the window's own title bar, 72 pixels on the usual desktops.
struct LaptopScreen {
    const char* name;
    QSize screen;
    QSize maximizedWindow() const { return {screen.width(), screen.height() - 72}; }
};
inline const LaptopScreen kLaptopScreens[] = {{"1366x768", {1366, 768}}, {"1024x768", {1024, 768}}};

// What keeps a window of its own (a dialog, the wizard) from being used whole on `screen`: the
// least size its layout allows is more than the screen's room, or, laid out at the size it
// opens at bounded by that room, a visible control lies outside the window or is given less
// than the least size it needs (a button's or label's text cut). Empty when it fits.
inline QStringList topWindowFitProblems(QWidget* window, const LaptopScreen& screen) {
    QStringList problems;
    const QSize room = screen.maximizedWindow();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (least.width() > room.width() || least.height() > room.height())
        problems << QStringLiteral("needs at least %1x%2, the screen has %3x%4")
                        .arg(least.width())
                        .arg(least.height())
                        .arg(room.width())
                        .arg(room.height());
    window->resize(window->size().boundedTo(room).expandedTo(least));
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        problems << QStringLiteral("does not show");
    QApplication::processEvents();
    if (window->width() > room.width() || window->height() > room.height())
        problems << QStringLiteral("is %1x%2 on a room of %3x%4")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(room.width())
                        .arg(room.height());
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QLabel*>(w);
        if (!control)
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        const QString name = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className())
                                                       : w->objectName();
        if (!inside.contains(at))
            problems << QStringLiteral("%1 lies outside the window").arg(name);
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        if ((button && !button->text().isEmpty()) ||
            (label && !label->text().isEmpty() && !label->wordWrap())) {
            if (w->width() < w->minimumSizeHint().width())
                problems << QStringLiteral("%1 \"%2\" is cut: %3 px of %4")
                                .arg(name, button ? button->text() : label->text())
                                .arg(w->width())
                                .arg(w->minimumSizeHint().width());
        }
    }
    return problems;
}

} // namespace testsupport
