#pragma once

#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/DataForm.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

namespace geographytest {

// A fresh database and its administrator logged in with every right, for the geography and
// shift windows, which follow their menu items' rights.
class GeographyTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The rights are the schema's owner's to write; the administrator then logs on.
        login::rebuildRightsObjects(owner(), menu::mainMenuItems());
        login::writeRightsLetters(owner(), 1,
                                  QString(menu::mainMenuItems().size(), QLatin1Char('Q')));
        testsupport::logOnAs(conn(), 1);
        login::LoginManager::instance().SetSession(&conn(), 1, QStringLiteral("test"));
    }
    void TearDown() override {
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        DatabaseTest::TearDown();
    }

    template <typename Window> static Window* open() { return testsupport::openShown<Window>(); }
    static void type(QLineEdit* box, const QString& text) { testsupport::typeInto(box, text); }
    static QString status(const DataForm& f) { return f.stb_Message->currentMessage(); }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params);
    }
    qint64 insert(const QString& sql, const QVariantList& params, const QString& key) {
        return owner().insertReturningId(sql, params, key);
    }
};

} // namespace geographytest
