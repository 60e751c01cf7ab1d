#pragma once

#include <functional>

class QDialog;

namespace ui {

// Every modal window a form opens (search lists, the login, pickers) is run through execModal,
// so a test can answer it: the handler gets the dialog, fills or picks what a user would, and
// returns the dialog's result (QDialog::Accepted / Rejected) without an event loop.
using ModalHandler = std::function<int(QDialog&)>;

int execModal(QDialog& dialog);

// Installs a handler for the modal windows that follow (an empty one: real modal windows).
void setModalHandler(ModalHandler handler);
bool hasModalHandler();

// Installs a handler for the lifetime of a scope.
class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler handler);
    ~ScopedModalHandler();
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

private:
    ModalHandler previous_;
};

} // namespace ui
