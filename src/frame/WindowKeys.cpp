#include "frame/WindowKeys.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace frame {

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Enter in one field goes to a chosen control (the last field of a window to its Save button),
// or to the one a rule picks at the key press; a target that cannot take the focus keeps it.
class EnterTarget : public QObject {
public:
    EnterTarget(QWidget* field, std::function<QWidget*()> target)
        : QObject(field), target_(std::move(target)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isEnter(key) && key->modifiers() == Qt::NoModifier) {
                // A look-up without a choice opens its search list first, as Enter does in every
                // look-up; only a choice goes on. A name typed whole is chosen by this Enter.
                if (auto* combo = qobject_cast<ui::DataCombo*>(watched);
                    combo && combo->takeTypedChoice())
                    return true;
                if (auto* combo = qobject_cast<ui::DataCombo*>(watched);
                    combo && combo->enterAsksForList()) {
                    combo->askForList();
                    if (!combo->hasChoice())
                        return true;
                }
                QWidget* target = target_();
                if (target && target->isEnabled() && target->isVisible())
                    target->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QWidget*()> target_;
};

// One window's rules: the Enter of its fields, its default button and its other keys.
class KeyRules : public QObject {
public:
    KeyRules(QWidget* window, Keys keys)
        : QObject(window), window_(window), keys_(std::move(keys)) {
        QList<QWidget*> watched;
        const auto watch = [&watched](QWidget* w) {
            if (w && !watched.contains(w))
                watched << w;
        };
        for (const Keys::Enter& e : std::as_const(keys_.enter))
            watch(e.field);
        for (const Keys::Key& k : std::as_const(keys_.keys))
            watch(k.control);
        if (keys_.enterMovesOn)
            watch(window);
        if (keys_.defaultButton) {
            for (QWidget* w : window->findChildren<QWidget*>())
                watch(w);
        }
        for (QWidget* w : std::as_const(watched))
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (event->type() == QEvent::FocusIn && keys_.selectOnFocus && enterOf(widget)) {
            if (auto* box = qobject_cast<QLineEdit*>(widget))
                // Selecting inside the focus event is undone by the mouse press that follows it.
                QTimer::singleShot(0, box, [box] {
                    if (box->hasFocus())
                        box->selectAll();
                });
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        for (const Keys::Key& k : std::as_const(keys_.keys)) {
            if (k.control != widget || (k.key != 0 && k.key != key->key()) || (k.when && !k.when()))
                continue;
            if (k.key == 0) {
                if (k.takes && k.takes(key))
                    return true;
                continue;
            }
            k.runs();
            return true;
        }
        if (!isEnter(key))
            return false;
        if (widget == window_ && keys_.enterMovesOn) {
            // An Enter no control took: a button with the focus is pressed, from elsewhere the
            // focus moves on.
            if (auto* focused = qobject_cast<QPushButton*>(window_->focusWidget())) {
                if (focused->isEnabled())
                    focused->click();
                return true;
            }
            ui::MoveToNextControl(window_, window_->focusWidget());
            return true;
        }
        if (const Keys::Enter* e = enterOf(widget)) {
            if (e->passesWhen && e->passesWhen())
                return false;
            // A name typed whole into a look-up is chosen by this Enter; the next one goes on.
            if (auto* combo = qobject_cast<ui::DataCombo*>(widget);
                combo && combo->takeTypedChoice())
                return true;
            if (e->runs) {
                e->runs();
                return true;
            }
            if (e->to) {
                if (QWidget* target = e->to.control(); target && target->isEnabled())
                    target->setFocus();
                return true;
            }
            if (!keys_.defaultButton) {
                ui::MoveToNextControl(window_, widget);
                return true;
            }
        }
        if (!keys_.defaultButton || widget->window() != window_->window() ||
            !window_->isAncestorOf(widget))
            return false;
        if (auto* focused = qobject_cast<QPushButton*>(widget)) {
            focused->click();
            return true;
        }
        if (keys_.defaultButton->isEnabled())
            keys_.defaultButton->click();
        return true;
    }

private:
    const Keys::Enter* enterOf(const QWidget* w) const {
        for (const Keys::Enter& e : keys_.enter)
            if (e.field == w)
                return &e;
        return nullptr;
    }

    QPointer<QWidget> window_;
    Keys keys_;
};

} // namespace

void applyKeys(QWidget* window, const Keys& keys) {
    if (!keys.tabOrder.isEmpty())
        chainTabOrder(window, keys.tabOrder);
    if (!keys.enter.isEmpty() || !keys.keys.isEmpty() || keys.defaultButton || keys.enterMovesOn)
        new KeyRules(window, keys);
}

void enterGoesTo(QWidget* field, std::function<QWidget*()> target) {
    new EnterTarget(field, std::move(target));
}

} // namespace frame
