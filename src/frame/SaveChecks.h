#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace frame {

// One check of a save: when it fails, its message is shown (under its title) and the focus goes
// to its box when the box can take it.
struct SaveCheck {
    bool ok;
    QString message;
    QWidget* focus = nullptr;
    QString title = QString();
};

// Shows a save's refusal and puts the focus on `focus` when it can take it. Always false, so a
// check can end with `return refuseSave(...)`.
bool refuseSave(const QString& message, QWidget* focus, const QString& title = QString());

// Refuses with the first failing check, in their order; true when every check passes.
bool passChecks(const QList<SaveCheck>& checks);

} // namespace frame
