#pragma once

#include "frame/ReportRegistry.h"
#include "frame/WindowRegistry.h"
#include "platform/report/frm_ReportViewer.h"

#include <QApplication>

#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

// The report window a description makes, registered and opened by its name as the menu opens
// it, shown and exposed (its lists fill at its first activation).
inline frame::ReportWindow* openReport(const frame::ReportSpec& spec) {
    frame::RegisterReport(spec);
    auto* w = qobject_cast<frame::ReportWindow*>(frame::CreateRegisteredWindow(spec.name));
    EXPECT_NE(w, nullptr) << spec.name.toStdString();
    if (!w)
        return nullptr;
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

// A control of a window by its name; a failure when the window has none.
template <typename T> T* named(const QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The report viewers open, each a window of its own.
inline QList<frm_ReportViewer*> openViewers() {
    QList<frm_ReportViewer*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frm_ReportViewer*>(w))
            out << v;
    return out;
}

} // namespace testsupport
