#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>

namespace ui {

namespace {
ModalHandler& handler() {
    static ModalHandler h;
    return h;
}
} // namespace

int execModal(QDialog& dialog) {
    const FocusKeeper keep;
    if (handler()) {
        const int result = handler()(dialog);
        dialog.setResult(result);
        // A window the handler showed (to type into it) closes as its run would.
        if (dialog.isVisible())
            dialog.hide();
        return result;
    }
    return dialog.exec();
}

FocusKeeper::FocusKeeper() : control_(QApplication::focusWidget()) {}

FocusKeeper::~FocusKeeper() {
    QWidget* control = control_.data();
    if (!control)
        return;
    QWidget* window = control->window();
    // The window's own focus control counts, not the application's: whether the window manager
    // has made the window active again yet is a matter of timing, and the same keys must give
    // the same focus every time. A control the modal window's answer moved it to keeps it.
    QWidget* now = window->focusWidget();
    if ((!now || now == control || !now->isVisible() || !now->isEnabled()) &&
        control->isVisible() && control->isEnabled())
        control->setFocus(Qt::ActiveWindowFocusReason); // it has it once its window is active
    // Made active again when the window manager says so: the focus is decided already.
    if (QApplication::activeWindow() != window)
        window->activateWindow();
}

void setModalHandler(ModalHandler h) {
    handler() = std::move(h);
}

bool hasModalHandler() {
    return static_cast<bool>(handler());
}

ScopedModalHandler::ScopedModalHandler(ModalHandler h) : previous_(handler()) {
    handler() = std::move(h);
}

ScopedModalHandler::~ScopedModalHandler() {
    handler() = std::move(previous_);
}

} // namespace ui
