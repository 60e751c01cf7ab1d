#pragma once

#include "TestDatabase.h"

#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/menu/MenuItems.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace logintest {

inline login::LoginManager& manager() {
    return login::LoginManager::instance();
}

// A menu item of `level` (1 a menu of the bar); it belongs to the nearest item of the level
// above it in the list.
menu::MenuItem item(const QString& key, const QString& caption, int level = 1, int order = 0);

// A small menu: File (Log off, separator, Shut down), Accounts (Vouchers (Cash payment,
// Cash receipt), Chart of accounts), Security (Users, Groups).
QVector<menu::MenuItem> smallMenu();

// Handles the modal windows by their object name; a window without a handler is rejected and
// counted.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    void on(const QString& windowName, std::function<int(QDialog&)> handler);
    int unhandled() const { return unhandled_; }
    int shown(const QString& windowName) const { return shown_.value(windowName); }

private:
    QHash<QString, std::function<int(QDialog&)>> handlers_;
    QHash<QString, int> shown_;
    int unhandled_ = 0;
    struct Scope;
    std::unique_ptr<Scope> scope_;
};

// A connection entry of the program ("Hospital") for the database `c` is using.
login::ConnectionEntry entryFor(const db::Connection& c, const QString& alias);

// Clicks a named button of a window.
void click(QWidget& window, const QString& buttonName);
// Types into a named text box (replacing its text).
void type(QWidget& window, const QString& boxName, const QString& text);

// The database, the message stand-in and a login component reset to the test's connection, with
// the small menu as its menu table.
class LoginTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an employee (and user) with a login name and, unless empty, the hash of `password`.
    void addUser(qint64 code, const QString& name, const QString& loginName,
                 const QString& password);
    // Stores the hash of `password` as the user's (as the test's owner connection may).
    void setPassword(qint64 code, const QString& password);
    // Numbers the small menu into sec_RightsObjects.
    void buildSmallMenuObjects();
    // The user's letters for the small menu, one per key in menu order, written as stored.
    void giveLetters(qint64 code, const QString& letters);
    QString storedPassword(qint64 code);
    // The login component's session as the user `code`, logged on through the program's log-on
    // with the password addUser or setPassword gave him (on PostgreSQL the owner's functions
    // then act for him).
    void actAs(qint64 code);

private:
    QHash<qint64, QString> passwords_;
};

} // namespace logintest
