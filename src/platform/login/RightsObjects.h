#pragma once

#include "platform/menu/MenuItems.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QPushButton;

namespace db {
class Connection;
}

namespace login {

// A menu item with the position of its letter in every rights string.
struct NumberedMenuItem {
    int ObjectId = 0;
    QString key;
    QString caption;
};

// The items of a menu table numbered 1, 2, 3 ... depth first: an item, then its sub-items (each
// followed by its own), then the next item; top-level menus, headers and separators all count.
// An item of level n belongs to the nearest item of level n - 1 above it in the table; siblings
// go by their order. Items of level 5 are numbered but their sub-items are not visited; items
// that no top-level menu reaches are left out.
QVector<NumberedMenuItem> numberMenuItems(const QVector<menu::MenuItem>& items);

// Replaces sec_RightsObjects by the numbered items, scrambled, and moves every user's and every
// rights group's letters to the new positions of their menu keys, so that nobody gains or loses
// a right when items move. A key that had no position before gets "N", for the administrator
// (user code 1) "Q". Runs inside the caller's transaction.
void rebuildRightsObjects(db::Connection& connection, const QVector<menu::MenuItem>& items);

// Replaces the plain-text twin RightsObjects by the same numbered items, unscrambled.
void rebuildPlainRightsObjects(db::Connection& connection, const QVector<menu::MenuItem>& items);

// "Rebuild Rights Objects...": one of the two above (`scrambled`: the first) for `actingUser`,
// who needs EDIT on "Users Management"; refused (db::SaveRefused) without it. On PostgreSQL
// through the owner's function, which checks the same and, as the workstation hands it the list,
// takes the list on no trust: it refuses one that is not numbered as the program numbers its
// menu, lacks either security window or leaves out a key the rights objects hold, and one that
// would leave no user with every right on the two security windows. Runs inside the caller's
// transaction.
void rebuildRightsObjectsFor(db::Connection& connection, qint64 actingUser,
                             const QVector<menu::MenuItem>& items, bool scrambled);

// The numbered items as the owner's functions take them: a JSON array of objects with "id",
// "menu" and "caption".
QString rightsObjectsText(const QVector<menu::MenuItem>& items);

} // namespace login

// The maintenance window that rebuilds the rights objects from a menu table: "Start" fills
// sec_RightsObjects (scrambled, with the users' letters moved along), "Rights Objects Table"
// fills the plain-text RightsObjects. Each press runs in one transaction, for the user logged in
// (rebuildRightsObjectsFor).
class frmCreateRightsObjects : public QDialog {
    Q_OBJECT
public:
    // By default the program's own menu table (menu::mainMenuItems).
    explicit frmCreateRightsObjects(const QVector<menu::MenuItem>& items = menu::mainMenuItems(),
                                    QWidget* parent = nullptr);

    QPushButton* cmdStart = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void build(bool scrambled);

    QVector<menu::MenuItem> items_;
};
