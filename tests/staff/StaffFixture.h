#pragma once

#include "TestDatabase.h"

#include <QLineEdit>
#include <QTest>

namespace stafftest {

// A fresh database with a logged-in user holding every right of the staff windows (and, when
// asked, of the users window), and the current session 1.
class StaffTest : public testsupport::DatabaseTest {
protected:
    static constexpr qint64 kUser = 4711;

    void SetUp() override;
    void TearDown() override;

    // The user's rights: every staff window; the users window too when `usersWindow`.
    void grant(bool usersWindow);

    template <typename Window>
    Window* open() {
        auto* w = new Window();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params, 0).toLongLong(); }

private:
    qint64 savedSession_ = 0;
};

} // namespace stafftest
