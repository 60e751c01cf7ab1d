/*
 * Runs one check of a save and, when it fails, shows the refusal and leads the user to the box
 * concerned. A check made from a condition passes through its message, icon and focus box to
 * refuseSave, which shows the message first and then brings the box into view. A step shows its
 * own refusal, so only its false result is passed on. The remaining functions word the refusals of
 * dates, reading the session's title and bounds and the working date from shared globals at the
 * moment of the call.
 */
#include "frame/SaveChecks.h"

#include "frame/Settings.h"
#include "platform/ui/DateBox.h"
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

// Box kinds not handled here, a combo that is not editable among them, keep their content.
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
    // The climb goes on past the first stack found, so a box on a tab inside another tab gets both
    // pages shown.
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
        // Asked only after the pages are switched: a box on a hidden page is not visible until
        // then and would miss the focus.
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
    // A check built from a Named value holds no condition, so it passes here; the caller has to
    // tell it by isNamed() and carry it out itself.
    if (!condition_ || condition_())
        return true;
    if (step_)
        return false;
    // Emptying does not depend on the box being able to take the focus: a disabled one is cleared
    // too.
    if (emptied_ && focus_)
        empty(focus_);
    refuseSave(message_, focus_, title_, icon_);
    return false;
}

namespace {

// The current session, as the messages name it: by its title where it has one, and its days.
QString sessionNamed(bool first) {
    const QString title = gSessionTitle.trimmed();
    // The title goes in by an inner arg and the dates by one outer call, so a title containing
    // "%2" is not taken for a placeholder.
    return QStringLiteral("%1 (%2 to %3)")
        .arg(title.isEmpty() ? (first ? QStringLiteral("The current session")
                                      : QStringLiteral("the current session"))
                             : (first ? QStringLiteral("The session \"%1\"")
                                      : QStringLiteral("the session \"%1\""))
                                   .arg(title),
             ui::formatDate(gSessionFrom), ui::formatDate(gSessionTo));
}

} // namespace

QString afterSessionEnd(const QString& words, const QDate& date, bool dateFixed) {
    if (dateFixed)
        return words + QStringLiteral("\n%1 has ended: today, %2, belongs to the "
                                      "next session, which is not started yet.\nAsk the "
                                      "administrator, or a user with the right on Utilities > "
                                      "Session Information, to start the new session there; "
                                      "then save again (the entry stays as it is).")
                           .arg(sessionNamed(true), ui::formatDate(date));
    // Here arg applies to the literal alone, so a percent sign in the check's own words stays as
    // it is.
    return words + QStringLiteral("\nThe date %1 is after the end of %2.\nType a "
                                  "date of the session.")
                       .arg(ui::formatDate(date), sessionNamed(false));
}

QString afterWorkingDate(const QString& words, const QDate& date) {
    return words + QStringLiteral("\nThe date %1 is after the working date, %2.\nType a date up "
                                  "to %2.")
                       .arg(ui::formatDate(date), ui::formatDate(gDailyDate));
}

QString beforeSessionStart(const QString& words, const QDate& date) {
    return words + QStringLiteral("\nThe date %1 is before the start of %2.\nType a "
                                  "date of the session.")
                       .arg(ui::formatDate(date), sessionNamed(false));
}

} // namespace frame
