#include "frame/SaveChecks.h"

#include "platform/ui/MessageBox.h"

#include <QWidget>

namespace frame {

bool refuseSave(const QString& message, QWidget* focus, const QString& title) {
    ui::msgInformation(message, title);
    if (focus && focus->isEnabled())
        focus->setFocus();
    return false;
}

bool passChecks(const QList<SaveCheck>& checks) {
    for (const SaveCheck& check : checks)
        if (!check.ok)
            return refuseSave(check.message, check.focus, check.title);
    return true;
}

} // namespace frame
