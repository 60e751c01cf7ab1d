#pragma once

#include "LedgerFixture.h"

#include "frame/Settings.h"

#include <QCoreApplication>

// The ledger fixture with the settings loaded, as a workstation has them: the fixture's second
// session is the current one.
class SessionTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadApplicationSettings());
        ASSERT_EQ(gCurrentSessionID, session2);
    }
};

// Lets queued work run and deletes the windows that have closed themselves.
inline void settleWindows() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
