#pragma once

#include "platform/menu/MenuItems.h"

#include <QHash>
#include <QMenuBar>
#include <QString>

class QAction;
class QMenu;

namespace menu {

// The menu bar built from a table of menu items. Every entry (menu, header, command and
// separator) is a QAction whose objectName is its key; choosing a command emits itemChosen with
// its key; any entry can be removed by key.
class KeyedMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit KeyedMenuBar(QWidget* parent = nullptr);

    // Adds the items (in table order: each menu or header followed by its own items).
    void build(const QVector<MenuItem>& items);

    // The entry with this key (for a menu or header, its menu action); nullptr when there is none
    // or it was removed.
    QAction* item(const QString& key) const;
    // The menu a top menu or header opens; nullptr for anything else.
    QMenu* menu(const QString& key) const;
    // The keys of a menu's entries in display order (entries without a key give "").
    QStringList itemKeys(const QString& menuKey) const;

    // Removes the entry (with everything under it); false when there is no such entry.
    bool removeItem(const QString& key);

    // A menu or header none of whose commands can be chosen (every one disabled, or none left)
    // is disabled itself, so it does not look as if it offered something; one with a command
    // that can be chosen is enabled. Run after the commands' states change.
    void updateMenuStates();

signals:
    void itemChosen(const QString& key);

private:
    QHash<QString, QAction*> items_;
};

} // namespace menu
