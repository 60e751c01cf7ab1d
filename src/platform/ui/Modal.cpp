#include "platform/ui/Modal.h"

#include <QDialog>

namespace ui {

namespace {
ModalHandler& handler() {
    static ModalHandler h;
    return h;
}
} // namespace

int execModal(QDialog& dialog) {
    if (handler()) {
        const int result = handler()(dialog);
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

void setModalHandler(ModalHandler h) { handler() = std::move(h); }

bool hasModalHandler() { return static_cast<bool>(handler()); }

ScopedModalHandler::ScopedModalHandler(ModalHandler h) : previous_(handler()) {
    handler() = std::move(h);
}

ScopedModalHandler::~ScopedModalHandler() { handler() = std::move(previous_); }

} // namespace ui
