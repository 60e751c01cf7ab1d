#pragma once

#include <QString>
#include <QVector>

namespace menu {

// One row of the program's menu: the one table from which the menu bar is built and from which
// the rights objects are numbered (separators included, since rights positions count them).
struct MenuItem {
    enum class Kind { Top, Item, Separator };
    QString key;      // menu key ("mnuPatientInfo"); separators carry their own key too
    QString caption;  // "&Patient Information"
    QString shortcut; // QKeySequence text ("Ctrl+R"), empty for none
    Kind kind = Kind::Item;
    QString parent;   // key of the menu it belongs to; empty for a top-level menu
    int order = 0;    // position among its siblings
};

// The main menu, in menu order (each menu followed by its items, depth first).
const QVector<MenuItem>& mainMenuItems();

} // namespace menu
