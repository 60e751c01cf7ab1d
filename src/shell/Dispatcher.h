#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class frm_Main;

namespace shell {

// One button of the main toolbar, in toolbar order.
struct ToolbarButton {
    QString key;
    QString caption;
    QString tooltip;
    bool separatorBefore = false;
};
const QVector<ToolbarButton>& toolbarButtons();

// The keys of the main menu and toolbar and what each does: open a window (the setting-chosen
// variant where there are two), log off or shut down, show a login window, arrange the child
// windows, show the version or the printer dialog.
class Dispatcher {
public:
    explicit Dispatcher(frm_Main& main) : main_(main) {}

    // A menu item was chosen: its key is compared exactly (case matters); a key that matches
    // nothing (a menu, a header, a separator) does nothing.
    void MenuItemChosen(const QString& key);
    // A toolbar button was clicked (its key, or the key "JV" that no button carries). Any error
    // while its action runs is reported as " Error Found in Main Form Tool Bar Buttons....".
    void ToolbarButtonClick(const QString& key);

    void ShowPrinterDialog();
    void ShowVersionMessage();

    // The window the key opens with the settings as they stand now; empty when it opens none.
    static QString WindowForKey(const QString& key);
    // Every window the key can open, whatever the settings.
    static QStringList WindowsOfKey(const QString& key);
    // The menu key whose rights decide whether the key's window may open: the key itself for a
    // menu item, else the menu item that opens the same window, else the key itself all the
    // same (no rights object names it, so its window opens for nobody). Empty for a key that
    // opens no window.
    static QString RightsKeyFor(const QString& key);
    // The menu item whose rights a window follows: the first, in menu order, that opens it;
    // empty when no menu item does (a window only other windows open).
    static QString RightsKeyOfWindow(const QString& window);
    // The refusal of a user without a right on the menu item of `rightsKey`: the window's name,
    // the right it needs and who gives it.
    static QString DoorRefusal(const QString& rightsKey);
    // True when choosing the key can do something here: its window is built, or it runs an
    // action of the shell or the login component.
    static bool IsAvailable(const QString& key);

private:
    void perform(const QString& key);
    // Opens `window` for `key` when the user's rights allow it.
    void openWindow(const QString& key, const QString& window);
    bool allowedAtTheDoor(const QString& key);

    frm_Main& main_;
};

} // namespace shell
