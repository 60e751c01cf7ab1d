#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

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

// Replaces a box's text as typing would, through its length limit and its change signals.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->clear();
    box->insert(text);
}

} // namespace testsupport
