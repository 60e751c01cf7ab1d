/*
 * Asks for a login name and password and closes as accepted only when the login is complete.
 * tryLogin sorts the outcomes of checkLogin: a refusal keeps the window open, a first password
 * goes through frm_ChangePassword, and an accepted user goes on to finishLogin. finishLogin stores
 * the first-use data before it sets userCode_, so loggedInCode stays 0 after a failure at any
 * step. The connection and the menu list are kept by reference and pointer and must outlive the
 * window.
 */
#include "platform/login/frm_UserLogin.h"

#include "platform/db/Connection.h"
#include "platform/login/LoginWidgets.h"
#include "platform/login/UserAccounts.h"
#include "platform/login/frm_ChangePassword.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Also the title for a server refusal that brings none of its own.
const QString kTitle = QStringLiteral("Login Information");
const QString kRefused = QStringLiteral("Invalid Login Name or Password... Please Try Again...");
} // namespace

frm_UserLogin::frm_UserLogin(db::Connection& connection, const QString& applicationTitle,
                             const QString& serverCaption, const QVector<menu::MenuItem>* menuItems,
                             QWidget* parent)
    : QDialog(parent), connection_(connection), menuItems_(menuItems) {
    setObjectName(QStringLiteral("frm_UserLogin"));
    const QString product = applicationTitle.isEmpty() ? ui::productName() : applicationTitle;
    setWindowTitle(product + QStringLiteral(" - User Login"));

    lbl_Caption = ui::make<QLabel>(this, "lbl_Caption", product);
    // Scaled from the label's own font and not set to a fixed size: a 10 point font becomes 16
    // points.
    QFont big = lbl_Caption->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lbl_Caption->setFont(big);
    lbl_Server = ui::make<QLabel>(
        this, "lbl_Server",
        serverCaption.isEmpty() ? QString() : QStringLiteral("Server : ") + serverCaption);

    txt_LoginName = ui::make<QLineEdit>(this, "txt_LoginName");
    txt_LoginName->setMaxLength(login::kLoginNameLength);
    txt_LoginName->setMinimumWidth(220);
    txt_Password = login::makePasswordBox(QStringLiteral("txt_Password"), this);
    cmd_OK = login::makeButton(QStringLiteral("cmd_OK"), QStringLiteral("OK"), this);
    cmd_Cancel = login::makeButton(QStringLiteral("cmd_Cancel"), QStringLiteral("Cancel"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Login Name :"), txt_LoginName);
    form->addRow(QStringLiteral("&Password :"), txt_Password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_OK);
    buttons->addWidget(cmd_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(lbl_Caption);
    layout->addWidget(lbl_Server);
    layout->addSpacing(10);
    layout->addLayout(form);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    ui::KeyboardRules::install(this);
    connect(cmd_OK, &QPushButton::clicked, this, &frm_UserLogin::tryLogin);
    connect(cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    txt_LoginName->setFocus();
}

// A try ends in one of three ways: an early return with a message, a return to the login name
// after a cancelled first password, or accept. The window stays open in the first two, so the user
// can try again at once.
void frm_UserLogin::tryLogin() {
    login::LoginResult result;
    try {
        result = login::checkLogin(connection_, txt_LoginName->text(), txt_Password->text());
    } catch (const db::SaveRefused& e) {
        // The server's own words: a name that must wait after wrong passwords, an administrator
        // whose first password only whoever prepares the server sets.
        txt_Password->clear();
        ui::msgInformation(e.message(), e.title().isEmpty() ? kTitle : e.title(), this);
        // Refused too: the password is typed again where it is never shown.
        txt_Password->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const db::DbError& e) {
        // A database error says nothing about the password, so it stays in the box and OK can be
        // pressed again without typing.
        ui::msgCritical(e.message(), QString(), this);
        return;
    }
    if (result.check == login::LoginCheck::FirstPassword) {
        // The new password is set in a window of its own, for the user code that checkLogin found.
        // If it is cancelled, nobody is logged in and the focus goes back to the login name.
        frm_ChangePassword first(connection_, result.userCode,
                                 frm_ChangePassword::Mode::FirstPassword, this);
        if (ui::execModal(first) != QDialog::Accepted) {
            txt_Password->clear();
            login::refocus(txt_LoginName);
            return;
        }
        // The first password has just been chosen, so the user is not asked to log in with it
        // again; the result now takes the same path as an ordinary accepted login.
        result.check = login::LoginCheck::Accepted;
    }
    // Cleared before the result is looked at, so the password is gone from the box on acceptance
    // as well as on refusal.
    txt_Password->clear();
    if (result.check != login::LoginCheck::Accepted) {
        ui::msgInformation(kRefused, kTitle, this);
        // The password is typed again where it is never shown: the emptied password box, the
        // login name kept above it.
        txt_Password->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A failure in finishLogin has already been shown there, so the window simply stays open.
    if (finishLogin(result.userCode))
        accept();
}

// Returns false after showing the error, and the caller then does not close the window.
bool frm_UserLogin::finishLogin(qint64 userCode) {
    try {
        login::storeFirstUse(connection_, userCode, menuItems_);
    } catch (const db::SaveRefused& e) {
        // The connection lost at the COMMIT, and the rights not stored (or not known to be).
        ui::msgCritical(e.message(), QString(), this);
        return false;
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
        return false;
    }
    // Reached only when storeFirstUse came back without an exception; set earlier, the code would
    // name a logged-in user after a failed login.
    userCode_ = userCode;
    return true;
}
