#pragma once

#include "frame/FormLayout.h"

#include <QList>

#include <functional>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace frame {

// A window's keyboard where it is not a data window's: its tab order and the keys that do more
// than the next stop, given once beside its controls and carried out by one set of filters.
struct Keys {
    // The tab order (a window laid out by a description takes its cells' order instead).
    QList<QWidget*> tabOrder{};
    // Enter in `field`: the focus goes to `to` (nowhere when it cannot take it), or `runs` runs
    // with the focus left where it is; with neither it is the window's Enter (the default button
    // where there is one, else the next tab stop). While `passesWhen` holds, the control keeps its
    // own Enter (a look-up without a choice opens its search list).
    struct Enter {
        QWidget* field = nullptr;
        FocusTarget to{};
        std::function<void()> runs{};
        std::function<bool()> passesWhen{};
    };
    QList<Enter> enter{};
    // Enter anywhere else in the window presses the button that has the focus, or else this one
    // (when it is enabled): the window's Show Data.
    QPushButton* defaultButton = nullptr;
    // Other keys of a control: `key` pressed in `control` runs `runs` and goes no further; while
    // `when` is given and does not hold, the key is the control's own. With `key` 0 every key
    // comes to `takes`, which answers whether it took it (a grid whose typing opens its cell
    // editor). The rules of a control are asked in their order.
    struct Key {
        QWidget* control = nullptr;
        int key = 0;
        std::function<void()> runs{};
        std::function<bool()> when{};
        std::function<bool(QKeyEvent*)> takes{};
    };
    QList<Key> keys{};
    // The text boxes of `enter` select their whole text when they get the focus.
    bool selectOnFocus = false;
    // An Enter that no control takes moves on to the next tab stop; on a button it presses it.
    bool enterMovesOn = false;
};

// Chains the tab order and installs the window's key rules. Call it once the controls are made
// (and after `ui::KeyboardRules::install`, whose Enter the rules then come before).
void applyKeys(QWidget* window, const Keys& keys);

// Enter in `field` gives the focus to the control `target` picks at the key press, when that
// control can take it; the key goes no further either way.
void enterGoesTo(QWidget* field, std::function<QWidget*()> target);

} // namespace frame
