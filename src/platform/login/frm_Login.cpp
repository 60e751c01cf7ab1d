/*
 * Takes a login through in one run of okClicked: name and password are checked against the stored
 * hash, the chosen entry is looked up, the database is opened, and its connection is published in
 * db::gConnection before the main form appears. A refused name or password leaves the window open
 * for another try, while a failed connection closes it and ends the application with exit code 1.
 * SplashForm and MainForm are optional, and null skips their steps.
 */
#include "platform/login/frm_Login.h"

#include "platform/db/Connection.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/login/LoginWidgets.h"
#include "platform/login/Password.h"
#include "platform/registry/Registry.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The connection entries written for the main program.
const QString kApplicationCode = QStringLiteral("Hospital");
} // namespace

frm_Login::frm_Login(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(
        QStringLiteral("                                 User Login Password Information"));

    dbc_Server = ui::make<QComboBox>(this, "dbc_Server");
    dbc_Server->setMinimumWidth(240);
    txtUserName = ui::make<QLineEdit>(this, "txtUserName");
    txtPassword = login::makePasswordBox(QStringLiteral("txtPassword"), this);
    cmdOK = login::makeButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    cmdCancel = login::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Server Name :"), dbc_Server);
    form->addRow(QStringLiteral("&User Name :"), txtUserName);
    form->addRow(QStringLiteral("&Password :"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addLayout(form);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    // Enter moves from the user name to the password and on to OK; every box selects its text.
    ui::KeyboardRules::install(this);
    connect(cmdOK, &QPushButton::clicked, this, &frm_Login::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frm_Login::cancelClicked);
    adjustSize();
    ui::CenterForm(this, parent);
}

QString frm_Login::masterPasswordOption() {
    return QStringLiteral("MasterPassword");
}

// The connection is held by the LoginManager instance and not by this dialog, so the pointer put
// in db::gConnection does not depend on the window's lifetime.
db::Connection& frm_Login::dE() {
    return login::LoginManager::instance().DirectLoginConnection();
}

// Runs at each show event, not just the first, so a window shown again reads the entries anew and
// goes back to the first one.
void frm_Login::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frm_Login::Form_Activate() {
    dbc_Server->clear();
    QVector<login::ConnectionEntry> entries = login::readConnectionEntries(kApplicationCode);
    std::sort(entries.begin(), entries.end(),
              [](const login::ConnectionEntry& a, const login::ConnectionEntry& b) {
                  return a.Alias.compare(b.Alias, Qt::CaseInsensitive) < 0;
              });
    // The ApplicationID goes along as item data, so okClicked can find the entry without relying
    // on its place in the sorted list.
    for (const login::ConnectionEntry& e : entries)
        dbc_Server->addItem(e.Alias, e.ApplicationID);
    // With a single entry there is nothing to choose: it is selected and the box is disabled. An
    // empty list gets index -1, which okClicked turns into id 0.
    dbc_Server->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    dbc_Server->setEnabled(entries.size() > 1);
    txtUserName->setFocus();
}

// The way the name is written decides how the password must be written. For a password whose
// lower-case form is "abc", ADMIN needs "ABC", Admin needs "Abc" and admin needs "abc"; another
// spelling of the name, such as "aDMIN", is refused before the hash is looked at.
bool frm_Login::masterLoginAccepted() const {
    const QString name = txtUserName->text();
    const QString typed = txtPassword->text();
    bool written = false;
    if (name == QLatin1String("ADMIN"))
        written = typed == typed.toUpper();
    else if (name == QLatin1String("Admin"))
        written = !typed.isEmpty() && typed == typed.left(1).toUpper() + typed.mid(1).toLower();
    else if (name == QLatin1String("admin"))
        written = typed == typed.toLower();
    // An empty password equals its own upper and lower case and would pass two of the three
    // comparisons, so it is refused separately.
    if (!written || typed.isEmpty())
        return false;
    // The three spellings share one hash, so the typed text is brought to lower case before it is
    // compared.
    return login::VerifyPassword(typed.toLower(),
                                 registry::GetSetting(masterPasswordOption()).toString());
}

void frm_Login::okClicked() {
    if (!masterLoginAccepted()) {
        // Only an empty name is reported as a wrong name. A name that is filled in but not
        // accepted gets the password message and puts the focus there.
        QLineEdit* box = txtUserName->text().isEmpty() ? txtUserName : txtPassword;
        ui::msgInformation(box == txtUserName
                               ? QStringLiteral("Invalid User Name... Please Try Again...")
                               : QStringLiteral("Invalid Password... Please Try Again..."),
                           QStringLiteral("Login Information"), this);
        login::refocus(box);
        return;
    }
    LoginSucceeded = true;
    if (SplashForm) {
        SplashForm->show();
        // Lets the splash form paint itself now, because the opening below keeps this thread from
        // returning to the event loop.
        QCoreApplication::processEvents();
    }
    const qint64 chosen =
        dbc_Server->currentIndex() >= 0 ? dbc_Server->currentData().toLongLong() : 0;
    // Points into entries, which therefore has to live, unchanged, until the connection has been
    // opened. An entry that has disappeared since the list was filled leaves this null and counts
    // as a failed connection.
    const login::ConnectionEntry* entry = nullptr;
    const QVector<login::ConnectionEntry> entries = login::readConnectionEntries(kApplicationCode);
    for (const login::ConnectionEntry& e : entries)
        if (e.ApplicationID == chosen)
            entry = &e;
    if (!entry) {
        connectionFailure();
        return;
    }
    QString problem;
    QString notice;
    // A specific problem is shown first, and connectionFailure then adds its general message. A
    // notice comes with a successful opening and does not stop the login.
    if (!login::openProgramDatabase(dE(), entry->connectionSettings(), &problem, &notice)) {
        if (!problem.isEmpty())
            ui::msgCritical(problem, QStringLiteral("Connection Failure"), this);
        connectionFailure();
        return;
    }
    if (!notice.isEmpty())
        ui::msgInformation(notice, QStringLiteral("Database"), this);
    // Set before MainForm is shown, so that the form finds the connection in place.
    db::gConnection = &dE();
    txtUserName->clear();
    txtPassword->clear();
    if (SplashForm)
        SplashForm->close();
    accept();
    if (MainForm)
        MainForm->show();
}

// QCoreApplication::exit returns to its caller and only tells the event loop to stop, so okClicked
// has to return right after this call.
void frm_Login::connectionFailure() {
    ui::msgInformation(QStringLiteral("You can't Connect to SQL Server Database "),
                       QStringLiteral("Connection Failure"), this);
    if (SplashForm)
        SplashForm->close();
    reject();
    QCoreApplication::exit(1);
}

// Once LoginSucceeded is set, Cancel just closes the window as accepted and the application goes
// on. Before that it means leaving the program, so it asks first and ends with exit code 0.
void frm_Login::cancelClicked() {
    if (LoginSucceeded) {
        txtUserName->clear();
        txtPassword->clear();
        accept();
        return;
    }
    if (ui::msgQuestion(QStringLiteral("Are You Sure You Want To Exit....."),
                        QStringLiteral("Exit Confirmation"), this)) {
        reject();
        QCoreApplication::exit(0);
    }
}
