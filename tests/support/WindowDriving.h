#pragma once

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// A new window, shown and exposed: a data window loads at its first activation.
template <typename Window>
Window* openShown() {
    auto* w = new Window();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

// Deletes the windows a case opened (one closed already is gone). Each is hidden first, as
// closing does: hiding moves the focus, and a box that loses it must still find the whole window
// behind its signals.
inline void deleteWindows(QList<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& w : std::as_const(windows)) {
        if (w)
            w->hide();
        delete w.data();
    }
    windows.clear();
}

// Whether a window that refuses to open closes itself (hidden, or deleted) as the events it
// posted run: waits for that, at most 5 s.
template <typename Window>
bool closedItself(const QPointer<Window>& w) {
    return QTest::qWaitFor([&w] { return w.isNull() || !w->isVisible(); }, 5000);
}

// A control of a window by its object name, as the window declared it; a failure (and nullptr)
// when the window has none of that type.
template <typename T>
T* field(const QWidget* window, const char* name) {
    T* control = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Replaces a box's text as typing would, through its length limit and its change signals.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->clear();
    box->insert(text);
}

// The controls named in `names`, in the order Tab takes them from `start` round the window, each
// once; a name missing from the window is missing from the answer.
inline QStringList tabOrder(QWidget* start, const QStringList& names) {
    QStringList chain;
    QWidget* w = start;
    for (int i = 0; w && i < 1000 && chain.size() < names.size(); ++i, w = w->nextInFocusChain())
        if (names.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
    return chain;
}

// The user goes to another window and comes back to `window`, which is active again: true
// when both activations happened.
inline bool comeBackTo(QWidget* window) {
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace testsupport
