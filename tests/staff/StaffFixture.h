#pragma once

#include "TestDatabase.h"
#include "WindowDriving.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace stafftest {

// A fresh database with a logged-in user, the clerk (an employee, code kUser, as whoever logs on
// is), holding every right of the staff windows (and, when asked, of the users window), and the
// current session 1.
class StaffTest : public testsupport::DatabaseTest {
protected:
    static constexpr qint64 kUser = 4711;

    void SetUp() override;
    void TearDown() override;

    // The user's rights: every staff window; the users window too when `usersWindow`.
    void grant(bool usersWindow);

    // The window shown; a window the case leaves open is deleted when it ends.
    template <typename Window> Window* open() {
        Window* w = testsupport::openShown<Window>();
        opened_ << w;
        return w;
    }
    static void type(QLineEdit* box, const QString& text) { testsupport::typeInto(box, text); }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params);
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toLongLong();
    }

private:
    qint64 savedSession_ = 0;
    QList<QPointer<QWidget>> opened_;
};

} // namespace stafftest
