/*
 * Sets up what login tests run against: a small menu, scripted answers to modal windows, helpers
 * that press buttons and fill boxes, and a fixture around the shared LoginManager. Before each
 * test the fixture gives that one instance the test connection and the small menu, and afterwards
 * it takes the connection away again. Employees, passwords and rights are written through owner(),
 * while the session under test runs on conn(). A test therefore adds a user with a password first
 * and calls actAs after that, since actAs logs on with the password remembered here.
 */
#include "LoginTestSupport.h"

#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/Modal.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace logintest {

menu::MenuItem item(const QString& key, const QString& caption, int level, int order) {
    menu::MenuItem m;
    m.key = key;
    m.caption = caption;
    m.level = level;
    m.order = order;
    // The level alone decides the kind: 1 gives Top, while 2 and 3 both give Item, as does the
    // entry with an empty caption.
    m.kind = level == 1 ? menu::MenuItem::Kind::Top : menu::MenuItem::Kind::Item;
    return m;
}

// No entry names its parent; nesting shows only in level and list position, so the two level 3
// entries belong under mnuAccVouchers just before them. The order starts at 1 again within each
// group.
QVector<menu::MenuItem> smallMenu() {
    return {
        item(QStringLiteral("mnuGeneral"), QStringLiteral("&General"), 1, 1),
        item(QStringLiteral("mnuGeneral_Logoff"), QStringLiteral("&Log Off"), 2, 1),
        item(QStringLiteral("mnuGeneralLine1"), QString(), 2, 2),
        item(QStringLiteral("mnu_General_ShutDown"), QStringLiteral("&Shut Down"), 2, 3),
        item(QStringLiteral("mnuAccounts"), QStringLiteral("&Accounts"), 1, 2),
        item(QStringLiteral("mnuAccVouchers"), QStringLiteral("&Vouchers"), 2, 1),
        item(QStringLiteral("mnuAccCPV"), QStringLiteral("Cash &Payment Voucher"), 3, 1),
        item(QStringLiteral("mnuAccCRV"), QStringLiteral("Cash &Receipt Voucher"), 3, 2),
        item(QStringLiteral("mnuAccCOA"), QStringLiteral("&Chart of Accounts"), 2, 2),
        item(QStringLiteral("mnuSecurity"), QStringLiteral("&Security"), 1, 3),
        item(QStringLiteral("mnuSecurityLoginInfo"), QStringLiteral("&Users Management"), 2, 1),
        item(QStringLiteral("mnuSecurityGroupsManagement"), QStringLiteral("&Group Management"), 2,
             2),
    };
}

struct ModalScript::Scope {
    explicit Scope(ui::ModalHandler h) : handler(std::move(h)) {}
    ui::ScopedModalHandler handler;
};

ModalScript::ModalScript() {
    // The lambda keeps `this`, so the script must stay at its address for as long as scope_ lives.
    scope_ = std::make_unique<Scope>([this](QDialog& dialog) {
        const QString name = dialog.objectName();
        // Counted before the lookup, so windows without a handler are in shown_ as well.
        ++shown_[name];
        const auto it = handlers_.constFind(name);
        if (it == handlers_.constEnd()) {
            // A window nobody scripted is answered with Rejected and counted, so the test goes on
            // instead of waiting for a user.
            ++unhandled_;
            return static_cast<int>(QDialog::Rejected);
        }
        return it.value()(dialog);
    });
}

// Defaulted here because deleting scope_ needs the complete Scope type.
ModalScript::~ModalScript() = default;

// The key is the dialog's objectName, not its title; a later call for the same name wins.
void ModalScript::on(const QString& windowName, std::function<int(QDialog&)> handler) {
    handlers_.insert(windowName, std::move(handler));
}

login::ConnectionEntry entryFor(const db::Connection& c, const QString& alias) {
    login::ConnectionEntry e;
    e.ApplicationCodeName = QStringLiteral("Hospital");
    e.Alias = alias;
    e.ServerType = QStringLiteral("ReadnWrite");
    const db::ConnectionSettings s = c.settings();
    e.Engine = s.engine;
    if (s.engine == db::Engine::SQLite) {
        // The path is split in two and its last suffix dropped: /tmp/a/test.db gives the server
        // name /tmp/a and the database test.
        e.ServerName = QFileInfo(s.database).absolutePath();
        e.DefaultDB = QFileInfo(s.database).completeBaseName();
    } else {
        e.ServerName = s.host;
        e.Port = s.port;
        e.DefaultDB = s.database;
        e.UserName = s.user;
    }
    return e;
}

// A failed ASSERT leaves only this helper, and the calling test runs on unless it checks for the
// failure. The enabled check matters because click() on a disabled button silently does nothing.
void click(QWidget& window, const QString& buttonName) {
    auto* button = window.findChild<QPushButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    ASSERT_TRUE(button->isEnabled()) << buttonName.toStdString();
    button->click();
}

void type(QWidget& window, const QString& boxName, const QString& text) {
    auto* box = window.findChild<QLineEdit*>(boxName);
    ASSERT_NE(box, nullptr) << boxName.toStdString();
    // setText replaces the whole content and emits textChanged but not textEdited, so slots on the
    // latter do not run.
    box->setText(text);
}

void LoginTest::SetUp() {
    DatabaseTest::SetUp();
    auto& lm = login::LoginManager::instance();
    // The manager outlives each test, so whatever an earlier one left in it is reset here.
    lm.ReLoginMode = false;
    lm.StartupOption = false;
    lm.MainForm = nullptr;
    lm.SplashForm = nullptr;
    lm.SetSession(&conn(), 0, QStringLiteral("Test server"));
    lm.SetMenuItems(smallMenu());
}

void LoginTest::TearDown() {
    auto& lm = login::LoginManager::instance();
    // Done before the base class tears down, so that the manager no longer holds conn() by then.
    lm.SetSession(nullptr, 0, QString());
    lm.DatabaseConnection()->close();
    lm.MainForm = nullptr;
    lm.SplashForm = nullptr;
    DatabaseTest::TearDown();
}

// The accounts are set up as the schema's owner: the workstations' role writes no login name,
// password or rights row itself.
void LoginTest::addUser(qint64 code, const QString& name, const QString& loginName,
                        const QString& password) {
    owner().execute(
        QStringLiteral(
            "INSERT INTO Employees (EmployeeCode, EmployeeName, LoginName) VALUES (?, ?, ?)"),
        {code, name, loginName});
    // With an empty password the employee gets no sec_Passwords row at all, rather than a row for
    // an empty password.
    if (!password.isEmpty())
        setPassword(code, password);
}

void LoginTest::setPassword(qint64 code, const QString& password) {
    // The plain text is kept for actAs, which cannot log on with the stored form.
    passwords_.insert(code, password);
    // Deleting first lets the same call set a first password or replace an old one, leaving one
    // row per employee.
    owner().execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = ?"), {code});
    owner().execute(
        QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (?, ?)"),
        {code, login::storedPasswordFor(owner(), password)});
}

void LoginTest::buildSmallMenuObjects() {
    db::Transaction t(owner());
    // Built from the same menu that SetUp gives the manager, so both work from the same keys.
    login::rebuildRightsObjects(owner(), smallMenu());
    t.commit();
}

void LoginTest::giveLetters(qint64 code, const QString& letters) {
    login::writeRightsLetters(owner(), code, letters);
}

QString LoginTest::storedPassword(qint64 code) {
    // The verifiers are the owner's alone to read.
    return owner()
        .scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = ?"), {code})
        .toString();
}

void LoginTest::actAs(qint64 code) {
    // The database logon comes before the manager is told of the employee. A code without a
    // remembered password logs on with an empty one.
    testsupport::logOnAs(conn(), code, passwords_.value(code));
    manager().SetSession(&conn(), code, QStringLiteral("Test server"));
}

} // namespace logintest
