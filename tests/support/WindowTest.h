#pragma once

#include "TestDatabase.h"
#include "WindowDriving.h"

#include "platform/login/LoginManager.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/ChildWindows.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace testsupport {

// The fixture of tests that drive windows on their own: a stand-in main window the windows
// disable while they write, and the windows a case opened, deleted with it; the user logged
// out after the case.
class WindowTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ui::setMainWindow(&mainWindow);
    }
    void TearDown() override {
        deleteWindows(opened);
        ui::setMainWindow(nullptr);
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        DatabaseTest::TearDown();
    }
    // A new window, shown; deleted with the case.
    template <typename Window> Window* openWindow() {
        auto* w = openShown<Window>();
        opened.push_back(w);
        return w;
    }

    // The report viewers a print opened.
    static QList<frm_ReportViewer*> reportViewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }

    QWidget mainWindow;
    QList<QPointer<QWidget>> opened;
};

} // namespace testsupport
