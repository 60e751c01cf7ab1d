#pragma once

#include <QApplication>
#include <QChar>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

// Keys as a keyboard sends them: to the window system's window of the control, through the
// platform's own path (QWindowSystemInterface, as QTest's window keys go), so the application's
// event filters see the key at the top-level window first, the shortcut override is asked of the
// focused widget from there, and the application's shortcut map takes a key nobody claims, as
// it does for a key pressed on a keyboard. A key sent straight to a widget skips all of that.
//
// The key is meant for `at`: its window is made the active one and `at` given the focus when
// neither it nor a control inside it holds it (as the clerk's click into a box leaves it). A
// key for a control that cannot take the focus (hidden, disabled, under a modal window) fails
// the case, naming the control: a keyboard cannot type there either.
namespace testsupport {

namespace keyboard {

inline std::string nameOf(const QWidget* w) {
    if (!w)
        return "(none)";
    const QString name =
        w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
    return name.toStdString();
}

// Whether the focus is in `at`, or in the control `at` hands its focus to (a combo for its
// text box).
inline bool holdsFocus(const QWidget* at, const QWidget* focus) {
    const QWidget* to = at;
    while (to->focusProxy())
        to = to->focusProxy();
    return focus &&
           (focus == at || at->isAncestorOf(focus) || focus == to || to->isAncestorOf(focus));
}

// The window the keys for `at` go to, ready as described above; nullptr after a failure.
inline QWindow* windowFor(QWidget* at) {
    if (!at) {
        ADD_FAILURE() << "a key typed for no control";
        return nullptr;
    }
    QWidget* top = at->window();
    // A modal window a case answers (ui::ScopedModalHandler) is handed over before it is shown:
    // the keys typed into it go to it shown, as the clerk sees it. Its run hides it again.
    if (auto* dialog = qobject_cast<QDialog*>(top); dialog && !dialog->isVisible()) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog)) {
            ADD_FAILURE() << "a key typed into " << nameOf(at) << ", whose window "
                          << nameOf(dialog) << " does not show";
            return nullptr;
        }
    }
    if (!top->isVisible() || !top->windowHandle()) {
        ADD_FAILURE() << "a key typed into " << nameOf(at) << ", whose window is not shown";
        return nullptr;
    }
    // A popup open (a list's drop-down, a completer) has the keyboard: the key goes to it
    // whatever window it is sent to, as a real key does.
    if (QApplication::activePopupWidget())
        return top->windowHandle();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top, 5000)) {
            ADD_FAILURE() << "a key typed into " << nameOf(at) << ", whose window " << nameOf(top)
                          << " cannot be made active (a modal window is "
                          << nameOf(QApplication::activeModalWidget()) << ")";
            return nullptr;
        }
    }
    if (at != top && !holdsFocus(at, top->focusWidget())) {
        at->setFocus(Qt::OtherFocusReason);
        if (!holdsFocus(at, top->focusWidget())) {
            ADD_FAILURE() << "a key typed into " << nameOf(at)
                          << ", which cannot take the focus (it stays at "
                          << nameOf(top->focusWidget()) << ")";
            return nullptr;
        }
    }
    // A key pressed comes after what the window posted before it (a box entered selects its
    // text once the focus event is over): that runs first, as it does before a clerk's key.
    QCoreApplication::processEvents();
    return top->windowHandle();
}

inline Qt::Key keyOf(QChar c) {
    if (c.unicode() < 0x80)
        return QTest::asciiToKey(static_cast<char>(c.unicode()));
    return static_cast<Qt::Key>(c.toUpper().unicode());
}

} // namespace keyboard

// One key pressed and released, with its modifiers held.
inline void keyClick(QWidget* at, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWindow* window = keyboard::windowFor(at))
        QTest::keyClick(window, key, modifiers);
}

// The key that types the character `ascii`.
inline void keyClick(QWidget* at, char ascii, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWindow* window = keyboard::windowFor(at))
        QTest::keyClick(window, ascii, modifiers);
}

// The text typed character by character, each as its key with the character as its text.
inline void keyClicks(QWidget* at, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* window = keyboard::windowFor(at);
    for (const QChar c : text) {
        if (!window)
            return;
        QTest::sendKeyEvent(QTest::Click, window, keyboard::keyOf(c), QString(c), modifiers);
        // A character may open a window (a search list): the next goes where the focus went.
        window = QGuiApplication::focusWindow();
    }
}

} // namespace testsupport
