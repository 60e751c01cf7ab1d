#pragma once

#include <QString>

#include <exception>

class QCloseEvent;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}

// Pieces of the save cycle that the master and the document windows share.
namespace formcycle {

// The one open connection; an error when there is none.
db::Connection& conn();

// A push button named as its member, that never turns into the default button.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);

// The main window stays disabled while a record is written, and usable again whatever happens.
class MainWindowBusy {
public:
    MainWindowBusy();
    ~MainWindowBusy();
    MainWindowBusy(const MainWindowBusy&) = delete;
    MainWindowBusy& operator=(const MainWindowBusy&) = delete;

private:
    QWidget* w_;
};

// Cleaned typed text: trimmed, line breaks removed.
QString cleanText(const QString& text);

// A database error during a save: the transaction was rolled back by its guard; the message
// names the action and the engine's reason, and the main window is usable again. A save
// refused by a shared procedure (db::SaveRefused) shows the refusal's own text, and a statement
// stopped by a lock wait or the command time-out (db::DbError::isStop) its words alone (a wait
// for a session start under way: frame::sessionStartWaitText()). A save refused because its
// session was closed meanwhile (frame::SessionClosed) loads the settings again first.
void reportError(const QString& action, const std::exception& e);

// A window asked to close while an entry is under way in it (`entering`) refuses: it comes to
// the front with the focus back on the field being typed, so the user sees which window holds
// the entry, then says "Current Entry Must be Save or Cancel ? " (titled `title`) and ignores
// the close. False, and nothing done, when no entry is under way.
bool refuseCloseWhileEntering(QCloseEvent* event, bool entering, QWidget* window,
                              const QString& title);

} // namespace formcycle
