#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace ui {

// Every modal window a form opens (search lists, the login, pickers) is run through execModal,
// so a test can answer it: the handler gets the dialog, fills or picks what a user would, and
// returns the dialog's result (QDialog::Accepted / Rejected) without an event loop.
using ModalHandler = std::function<int(QDialog&)>;

int execModal(QDialog& dialog);

// The focus of the window a modal window opened from, kept while the modal window is open and
// given back once it closes: to the control that had it (a combo whose search list closed, the
// field a message named), in its window, which is made active again. A control the modal
// window's answer moved the focus to keeps it.
class FocusKeeper {
public:
    FocusKeeper();
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    QPointer<QWidget> control_;
};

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
