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
        return result;
    }
    return dialog.exec();
}

FocusKeeper::FocusKeeper() : control_(QApplication::focusWidget()) {}

FocusKeeper::~FocusKeeper() {
    QWidget* control = control_.data();
    if (!control)
        return;
    QWidget* now = QApplication::focusWidget();
    // The focus stayed in the window it left, or the answer moved it on there: left alone.
    if (now && now->window() == control->window() && QApplication::activeWindow() == control->window())
        return;
    if (!control->isVisible() || !control->isEnabled())
        return;
    // Once its window is active again, which hands the focus round its children first.
    QWidget* window = control->window();
    window->activateWindow();
    for (int i = 0; i < 20 && QApplication::activeWindow() != window; ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (control_)
        control_->setFocus(Qt::ActiveWindowFocusReason);
}

void setModalHandler(ModalHandler h) { handler() = std::move(h); }

bool hasModalHandler() { return static_cast<bool>(handler()); }

ScopedModalHandler::ScopedModalHandler(ModalHandler h) : previous_(handler()) {
    handler() = std::move(h);
}

ScopedModalHandler::~ScopedModalHandler() { handler() = std::move(previous_); }

} // namespace ui
