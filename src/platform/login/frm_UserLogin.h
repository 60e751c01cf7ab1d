#pragma once

#include "platform/menu/MenuItems.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

// The login window of the login component: login name and password, checked against the
// employees. A wrong name or password gives one message that does not say which was wrong. The
// delivered administrator, who has no password yet, is asked for a new one (typed twice) before
// going on. After a login the database gets what its first use needs (the rights objects of the
// delivered menu, every right for the administrator).
class frm_UserLogin : public QDialog {
    Q_OBJECT
public:
    frm_UserLogin(db::Connection& connection, const QString& applicationTitle,
                  const QString& serverCaption, const QVector<menu::MenuItem>* menuItems,
                  QWidget* parent = nullptr);

    // The EmployeeCode of the user who logged in; 0 while nobody has.
    qint64 loggedInCode() const { return userCode_; }

    QLabel* lbl_Caption = nullptr;
    QLabel* lbl_Server = nullptr;
    QLineEdit* txt_LoginName = nullptr;
    QLineEdit* txt_Password = nullptr;
    QPushButton* cmd_OK = nullptr;
    QPushButton* cmd_Cancel = nullptr;

private:
    void tryLogin();
    bool finishLogin(qint64 userCode);

    db::Connection& connection_;
    const QVector<menu::MenuItem>* menuItems_;
    qint64 userCode_ = 0;
};
