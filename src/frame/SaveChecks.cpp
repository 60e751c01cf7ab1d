#include "frame/SaveChecks.h"

#include "platform/ui/MessageBox.h"

#include <QWidget>

namespace frame {

bool refuseSave(const QString& message, QWidget* focus, const QString& title) {
    ui::msgInformation(message, title);
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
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
    if (!step_)
        refuseSave(message_, focus_, title_);
    return false;
}

} // namespace frame
