#pragma once

// The inventory postings' database with a main window to disable, every right granted, and the
// utility windows a test opens shown, active and deleted after it.
#include "../inventory_posting/PostingFixture.h"
#include "WindowDriving.h"

#include "platform/login/LoginManager.h"
#include "platform/ui/ChildWindows.h"

#include <QPointer>

class UtilityWindowTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        ui::setMainWindow(&mainWindow_);
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
    }
    void TearDown() override {
        for (const QPointer<QWidget>& w : std::as_const(windows_))
            delete w.data();
        ui::setMainWindow(nullptr);
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        PostingTest::TearDown();
    }

    template <typename Window> Window* open() {
        auto* w = testsupport::openShown<Window>();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        windows_ << w;
        return w;
    }

    // The user comes back to the window from another one.
    static void comeBack(QWidget* w) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
    }

    QWidget mainWindow_;
    QList<QPointer<QWidget>> windows_;
};
