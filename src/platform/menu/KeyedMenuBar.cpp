#include "platform/menu/KeyedMenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace menu {

KeyedMenuBar::KeyedMenuBar(QWidget* parent) : QMenuBar(parent) {}

void KeyedMenuBar::build(const QVector<MenuItem>& items) {
    using Kind = MenuItem::Kind;
    QMenu* open[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const MenuItem& it : items) {
        QMenu* parentMenu = it.level > 1 ? open[it.level - 1] : nullptr;
        QAction* action = nullptr;
        switch (it.kind) {
        case Kind::Top:
        case Kind::Submenu: {
            QMenu* m = parentMenu ? parentMenu->addMenu(it.caption) : addMenu(it.caption);
            m->setObjectName(it.key);
            if (it.level < 4)
                open[it.level] = m;
            action = m->menuAction();
            break;
        }
        case Kind::Separator:
            if (parentMenu)
                action = parentMenu->addSeparator();
            break;
        case Kind::Item:
            if (!parentMenu)
                break;
            action = parentMenu->addAction(it.caption);
            if (!it.shortcut.isEmpty())
                action->setShortcut(QKeySequence(it.shortcut, QKeySequence::PortableText));
            connect(action, &QAction::triggered, this,
                    [this, key = it.key] { emit itemChosen(key); });
            break;
        }
        if (!action)
            continue;
        action->setObjectName(it.key);
        if (!it.key.isEmpty())
            items_.insert(it.key, action);
    }
}

QAction* KeyedMenuBar::item(const QString& key) const {
    return items_.value(key, nullptr);
}

QMenu* KeyedMenuBar::menu(const QString& key) const {
    QAction* a = item(key);
    return a ? a->menu() : nullptr;
}

QStringList KeyedMenuBar::itemKeys(const QString& menuKey) const {
    QStringList keys;
    if (QMenu* m = menu(menuKey)) {
        for (QAction* a : m->actions())
            keys << a->objectName();
    }
    return keys;
}

namespace {

// The menu widget is switched, not only its entry in the bar: a menu is a child widget of the
// bar, so enabling the main window again (after a save has disabled it) enables every menu
// that is not disabled itself, and an enabled menu enables its entry.
void setMenuOffered(QMenu* menu, bool offered) {
    menu->setEnabled(offered);
    menu->menuAction()->setEnabled(offered);
}

// True when the menu offers a command that can be chosen; disables the menus below it that
// offer none, depth first.
bool offersSomething(QMenu* menu) {
    bool any = false;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (QMenu* inner = a->menu()) {
            const bool offers = offersSomething(inner);
            setMenuOffered(inner, offers);
            any = any || offers;
        } else {
            any = any || a->isEnabled();
        }
    }
    return any;
}

} // namespace

void KeyedMenuBar::updateMenuStates() {
    for (QAction* top : actions())
        if (QMenu* m = top->menu())
            setMenuOffered(m, offersSomething(m));
}

bool KeyedMenuBar::removeItem(const QString& key) {
    QAction* action = item(key);
    if (!action)
        return false;
    // A menu takes its entries with it.
    if (action->menu()) {
        const QStringList inner = itemKeys(key);
        for (const QString& k : inner)
            if (!k.isEmpty())
                removeItem(k);
    }
    items_.remove(key);
    const auto widgets = action->associatedObjects();
    for (QObject* o : widgets)
        if (auto* w = qobject_cast<QWidget*>(o))
            w->removeAction(action);
    if (QMenu* m = action->menu())
        m->deleteLater();
    else
        action->deleteLater();
    return true;
}

} // namespace menu
