#pragma once

#include "platform/menu/MenuItems.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace login {
class RightsGrid;
}

// "Users Management": the users' login names, passwords and rights letters per menu item. A
// rights group's letters can be copied onto the user shown; "Rebuild Rights Objects" opens the
// rights objects builder for the menu table given. Every save is checked against the rights of
// the user working in the window (login::checkAccountChange), inside its transaction.
class frm_UsersManagement : public QDialog {
    Q_OBJECT
public:
    frm_UsersManagement(db::Connection& connection, qint64 actingUser,
                        const QVector<menu::MenuItem>* menuItems, QWidget* parent = nullptr);

    QTableWidget* grd_Users = nullptr;
    QLabel* lbl_User = nullptr;
    QLineEdit* txt_LoginName = nullptr;
    QLineEdit* txt_Password = nullptr;
    QLineEdit* txt_ConfirmPassword = nullptr;
    QComboBox* dbc_Group = nullptr;
    QPushButton* cmd_ApplyGroup = nullptr;
    login::RightsGrid* grd_Rights = nullptr;
    QPushButton* cmd_RightsObjects = nullptr;
    QPushButton* cmd_Save = nullptr;
    QPushButton* cmd_Close = nullptr;

    // Selects the user with this EmployeeCode in the list; false when there is none.
    bool selectUser(qint64 employeeCode);

private:
    void loadUsers();
    void loadGroups();
    void showUser(int row);
    void applyGroup();
    void save();
    void rebuildRightsObjects();

    db::Connection& connection_;
    qint64 actingUser_;
    const QVector<menu::MenuItem>* menuItems_;
    qint64 currentCode_ = 0;
};
