#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace db {
class Connection;
}

namespace login {
class RightsGrid;
}

// "Group Management": named sets of rights letters (one per menu item) that the users window can
// give to a user. Saving a new group needs ADD NEW, changing one EDIT and deleting one DELETE on
// the window's own menu item, for the user working in it, asked inside the save.
class frm_GroupsManagement : public QDialog {
    Q_OBJECT
public:
    frm_GroupsManagement(db::Connection& connection, qint64 actingUser, QWidget* parent = nullptr);

    QTableWidget* grd_Groups = nullptr;
    QLineEdit* txt_GroupName = nullptr;
    login::RightsGrid* grd_Rights = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Save = nullptr;
    QPushButton* cmd_Delete = nullptr;
    QPushButton* cmd_Close = nullptr;

    // Selects the group of this name in the list; false when there is none.
    bool selectGroup(const QString& groupName);

private:
    void loadGroups(qint64 selectId);
    void showGroup(int row);
    void newGroup();
    void save();
    void remove();

    db::Connection& connection_;
    qint64 actingUser_;
    qint64 currentId_ = 0;
};
