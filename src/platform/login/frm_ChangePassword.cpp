/*
 * Runs the password dialog in two modes: a user replacing his own password, or the administrator's
 * first one being set. The constructor builds the same widgets for both and leaves the
 * old-password box out of the form in the first-password mode. OK leads to save(), which checks
 * the input in turn, keeps the dialog open while something can be corrected, and writes through
 * the login functions inside one transaction. The dialog is accepted only once that transaction
 * has committed, so the caller can take acceptance as proof that the new password is stored.
 */
#include "platform/login/frm_ChangePassword.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginWidgets.h"
#include "platform/login/Password.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// `userCode` counts in Change mode only: storeFirstPassword takes no user and always writes for
// the administrator.
frm_ChangePassword::frm_ChangePassword(db::Connection& connection, qint64 userCode, Mode mode,
                                       QWidget* parent)
    : QDialog(parent), connection_(connection), userCode_(userCode), mode_(mode) {
    setObjectName(QStringLiteral("frm_ChangePassword"));
    const bool first = mode == Mode::FirstPassword;
    setWindowTitle(first ? QStringLiteral("Set Administrator Password")
                         : QStringLiteral("Change Password"));

    lbl_Caption = ui::make<QLabel>(this, "lbl_Caption",
                                   first ? QStringLiteral("The administrator has no password yet.\n"
                                                          "Please choose one and type it twice.")
                                         : QStringLiteral("Change Your Password"));
    QFont f = lbl_Caption->font();
    f.setBold(true);
    lbl_Caption->setFont(f);

    txt_OldPassword = login::makePasswordBox(QStringLiteral("txt_OldPassword"), this);
    txt_NewPassword = login::makePasswordBox(QStringLiteral("txt_NewPassword"), this);
    txt_ConfirmPassword = login::makePasswordBox(QStringLiteral("txt_ConfirmPassword"), this);
    cmd_OK = login::makeButton(QStringLiteral("cmd_OK"), QStringLiteral("OK"), this);
    cmd_Cancel = login::makeButton(QStringLiteral("cmd_Cancel"), QStringLiteral("Cancel"), this);

    // Made without a parent: the dialog's layout takes ownership of this one and of the button row
    // when they are added to it below.
    auto* form = new QFormLayout;
    if (!first)
        form->addRow(QStringLiteral("&Old Password :"), txt_OldPassword);
    else
        txt_OldPassword->hide();
    form->addRow(QStringLiteral("&New Password :"), txt_NewPassword);
    form->addRow(QStringLiteral("&Confirm Password :"), txt_ConfirmPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_OK);
    buttons->addWidget(cmd_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Caption);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    ui::KeyboardRules::install(this);
    connect(cmd_OK, &QPushButton::clicked, this, &frm_ChangePassword::save);
    connect(cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each check that fails returns with the dialog open; once the write has been tried without a
// database error, the dialog closes either way.
void frm_ChangePassword::save() {
    const QString title = windowTitle();
    // Checked ahead of the new password, so that a wrong old one gets its own message and another
    // try. changeOwnPassword checks it again when it writes.
    if (mode_ == Mode::Change) {
        bool own = false;
        try {
            own = login::ownPasswordIs(connection_, userCode_, txt_OldPassword->text());
        } catch (const db::DbError& e) {
            ui::msgCritical(e.message(), QString(), this);
            return;
        }
        if (!own) {
            ui::msgInformation(QStringLiteral("Invalid Old Password... Please Try Again..."), title,
                               this);
            login::refocus(txt_OldPassword);
            return;
        }
    }
    // Compared as typed, without trimming: a password of blanks alone passes here.
    if (txt_NewPassword->text().isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Enter The New Password"), title, this);
        login::refocus(txt_NewPassword);
        return;
    }
    if (txt_NewPassword->text() != txt_ConfirmPassword->text()) {
        ui::msgInformation(QStringLiteral("The New Password And Its Confirmation Do Not Match"),
                           title, this);
        txt_ConfirmPassword->clear();
        login::refocus(txt_NewPassword);
        return;
    }
    bool stored = false;
    try {
        // Lives only inside the try block, so it has ended before any message below waits for the
        // user.
        db::Transaction transaction(connection_);
        // False means that nothing was written. If two workstations set the first password, the
        // later one finds a password that is no longer empty, changes 0 rows and gets false. In
        // Change mode, a new password over the length limit or an old one changed meanwhile gives
        // false too.
        stored = mode_ == Mode::FirstPassword
                     ? login::storeFirstPassword(connection_, txt_NewPassword->text())
                     : login::changeOwnPassword(connection_, userCode_, txt_OldPassword->text(),
                                                txt_NewPassword->text());
        if (stored)
            transaction.commit();
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
        return;
    }
    if (!stored) {
        ui::msgInformation(
            mode_ == Mode::FirstPassword
                ? QStringLiteral(
                      "The Administrator Password Has Already Been Set. Please Log In With It.")
                : QStringLiteral("The Password Could Not Be Changed."),
            title, this);
        reject();
        return;
    }
    // Emptied before the message, so that no password stays in the boxes while it is open.
    txt_OldPassword->clear();
    txt_NewPassword->clear();
    txt_ConfirmPassword->clear();
    ui::msgInformation(QStringLiteral("Password Changed Successfully"), title, this);
    accept();
}
