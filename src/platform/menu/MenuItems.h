#pragma once

#include <QString>
#include <QVector>

namespace menu {

// One row of the program's menu: the one table from which the menu bar is built and from which
// the rights objects are numbered (separators included, since rights positions count them).
struct MenuItem {
    // Top: a menu of the bar; Submenu: a header inside a menu that opens its own items;
    // Item: a command; Separator: a line between items.
    enum class Kind { Top, Item, Separator, Submenu };
    QString key;      // menu key ("mnuPatientInfo"); separators carry their own key too; the one
                      // header "Products Information" under "General" has none
    QString caption;  // "&Patient Information"; empty for a separator
    QString shortcut; // QKeySequence text ("Ctrl+R"), empty for none
    Kind kind = Kind::Item;
    QString parent; // key of the menu it belongs to; empty for a top-level menu and for the
                    // items of the header without a key (their level and place say where)
    int order = 0;  // position among its siblings, from 1
    int level = 1;  // 1 a menu of the bar, 2 its items, 3 the items of a header
};

// The main menu, in menu order: each menu or header followed by its items, depth first. An
// item of level n belongs to the nearest item of level n - 1 above it. The rights objects are
// numbered from it: a key that no menu item carries has no rights object, so nobody holds it.
const QVector<MenuItem>& mainMenuItems();

} // namespace menu
