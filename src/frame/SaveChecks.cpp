#include "frame/SaveChecks.h"

#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace frame {

namespace {

void empty(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->isEditable())
        combo->setEditText(QString());
}

// A box on a tab page (or any page of a stack) not shown brings its page forward.
void bringForward(QWidget* box) {
    for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack || stack->indexOf(w) < 0)
            continue;
        // A tab widget's own stack follows its tabs.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
            tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

} // namespace

bool refuseSave(const QString& message, QWidget* focus, const QString& title,
                ui::MessageIcon icon) {
    switch (icon) {
    case ui::MessageIcon::Critical:
        ui::msgCritical(message, title);
        break;
    case ui::MessageIcon::Exclamation:
        ui::msgExclamation(message, title);
        break;
    case ui::MessageIcon::None:
        ui::msgPlain(message, title);
        break;
    case ui::MessageIcon::Information:
    case ui::MessageIcon::Question:
        ui::msgInformation(message, title);
        break;
    }
    if (focus && focus->isEnabled()) {
        bringForward(focus);
        if (focus->isVisible())
            focus->setFocus();
    }
    return false;
}

Check Check::step(std::function<bool()> run) {
    Check c;
    c.condition_ = std::move(run);
    c.step_ = true;
    return c;
}

bool Check::run() const {
    if (!condition_ || condition_())
        return true;
    if (step_)
        return false;
    if (emptied_ && focus_)
        empty(focus_);
    refuseSave(message_, focus_, title_, icon_);
    return false;
}

} // namespace frame
