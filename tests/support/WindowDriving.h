#pragma once

#include "Keyboard.h"
#include "PendingEvents.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// A new window, shown and exposed: a data window loads at its first activation.
template <typename Window> Window* openShown() {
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

// The width a line edit has for its text: its contents less the style's frame, its text margins
// and the two pixels a side it keeps clear, less the cursor.
inline int lineEditRoom(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth =
        e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2 - 1;
}

// Whether a window that refuses to open closes itself (hidden, or deleted) as the events it
// posted run: waits for that, at most 5 s.
template <typename Window> bool closedItself(const QPointer<Window>& w) {
    return QTest::qWaitFor([&w] { return w.isNull() || !w->isVisible(); }, 5000);
}

// A control of a window by its object name, as the window declared it; a failure (and nullptr)
// when the window has none of that type.
template <typename T> T* field(const QWidget* window, const char* name) {
    T* control = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Replaces a box's text as typing would, through its length limit and its change signals.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->clear();
    box->insert(text);
}

// The object names of `order` joined by blanks, those `among` names alone when it names any.
inline std::string namesOf(const QList<QWidget*>& order, const QStringList& among = {}) {
    QStringList names;
    for (const QWidget* w : order)
        if (among.isEmpty() || among.contains(w->objectName()))
            names << w->objectName();
    return names.join(QLatin1Char(' ')).toStdString();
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

// The clerk's keyboard path: what he types goes to the control with the focus, then Enter. The
// control each Enter was pressed on is answered, by its object name.
inline QString typeAndEnter(const QString& text = {}) {
    QWidget* at = QApplication::focusWidget();
    if (!at)
        return QStringLiteral("(no focus)");
    const QString name = at->objectName();
    if (!text.isEmpty())
        testsupport::keyClicks(at, text);
    testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return name;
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
