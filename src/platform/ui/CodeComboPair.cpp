#include "platform/ui/CodeComboPair.h"

#include "platform/ui/DataCombo.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {
const char* const kPairProperty = "codeComboPair";
}

CodeComboPair* CodeComboPair::pair(QLineEdit* box, DataCombo* combo, CodePairRules rules) {
    return new CodeComboPair(box, combo, std::move(rules));
}

CodeComboPair* CodeComboPair::of(const QLineEdit* box) {
    return box ? qobject_cast<CodeComboPair*>(box->property(kPairProperty).value<QObject*>())
               : nullptr;
}

CodeComboPair::CodeComboPair(QLineEdit* box, DataCombo* combo, CodePairRules rules)
    : QObject(box), box_(box), combo_(combo), rules_(std::move(rules)) {
    box->setProperty(kPairProperty, QVariant::fromValue<QObject*>(this));
    connect(combo, &DataCombo::choiceChanged, this, &CodeComboPair::comboChanged);
    connect(box, &QLineEdit::textChanged, this, &CodeComboPair::boxChanged);
    if (rules_.enterTarget)
        box->installEventFilter(this);
}

void CodeComboPair::run(const std::function<void()>& work) const {
    if (rules_.guard)
        rules_.guard(work);
    else
        work();
}

namespace {

// Whether `w` is its window's focused control, whether or not the window is active yet: a choice
// made in a search list lands before the window manager has made the window active again.
bool holdsWindowFocus(const QWidget* w) {
    return w->window()->focusWidget() == w;
}

} // namespace

void CodeComboPair::comboChanged() {
    if (rules_.active && !rules_.active())
        return;
    // A choice the box itself just made leaves what the user typed alone, unless the rules
    // rewrite it.
    const bool typed = syncing_ || holdsWindowFocus(box_);
    // The combo may signal a change that leaves the choice as it was (none for none).
    if (typed && (!rules_.rewritesTypedCode || combo_->currentIndex() == choiceBefore_))
        return;
    if (!typed && !rules_.followEveryChoice && !holdsWindowFocus(combo_))
        return;
    run([this] {
        QString code;
        if (combo_->hasChoice())
            code = rules_.codeOfChoice ? rules_.codeOfChoice(combo_) : combo_->BoundText();
        if (code == box_->text())
            return;
        rewriting_ = true;
        box_->setText(code);
        rewriting_ = false;
    });
}

void CodeComboPair::boxChanged(const QString& text) {
    if (rewriting_ || !box_->hasFocus() || (rules_.active && !rules_.active()))
        return;
    choose(text);
}

void CodeComboPair::takeCode() {
    if (!rules_.active || rules_.active())
        choose(box_->text());
}

void CodeComboPair::choose(const QString& text) {
    syncing_ = true;
    choiceBefore_ = combo_->currentIndex();
    const QString code = text.trimmed();
    if (code.isEmpty()) {
        combo_->clearChoice();
    } else {
        run([&] {
            const QString key = rules_.keyOfCode ? rules_.keyOfCode(code) : code;
            combo_->setBoundText(key);
            if (key.isEmpty() || combo_->BoundText() != key)
                combo_->clearChoice();
        });
    }
    syncing_ = false;
}

void CodeComboPair::enter(QWidget* target) {
    if (!combo_->hasChoice() || !target) {
        combo_->setFocus(Qt::TabFocusReason);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (rules_.enterPressesTarget && button && button->isEnabled())
        button->click();
    else
        target->setFocus(Qt::TabFocusReason);
}

bool CodeComboPair::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter(rules_.enterTarget);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
