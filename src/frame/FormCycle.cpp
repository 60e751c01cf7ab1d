#include "frame/FormCycle.h"

#include "frame/FieldTable.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QPushButton>

namespace formcycle {

db::Connection& conn() {
    return db::current();
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = ui::make<QPushButton>(parent, name, caption);
    b->setAutoDefault(false);
    return b;
}

MainWindowBusy::MainWindowBusy() : w_(ui::mainWindow()) {
    if (w_)
        w_->setEnabled(false);
}

MainWindowBusy::~MainWindowBusy() {
    if (w_)
        w_->setEnabled(true);
}

QString cleanText(const QString& text) {
    return frame::cleanText(text);
}

void reportError(const QString& action, const std::exception& e) {
    // Refused for a session closed since the settings were loaded: loaded again now that the
    // save's transaction is over, so the next New works in the current session.
    if (dynamic_cast<const frame::SessionClosed*>(&e))
        LoadApplicationSettingsQuietly();
    if (const auto* refused = dynamic_cast<const db::SaveRefused*>(&e)) {
        // A refusal is no error of the program: its own words, nothing added.
        if (refused->isNotice())
            ui::msgInformation(refused->message(), refused->title());
        else
            ui::msgCritical(refused->message(), refused->title());
        if (QWidget* w = ui::mainWindow())
            w->setEnabled(true);
        return;
    }
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    if (dbError && frame::WaitedForSessionStart(*dbError)) {
        ui::msgInformation(frame::sessionStartWaitText());
    } else if (dbError && dbError->isStop()) {
        // Stopped by a lock wait or a time-out, nothing written: the words alone, as a notice.
        ui::msgInformation(dbError->message());
    } else {
        const QString reason = dbError ? dbError->message() : QString::fromLocal8Bit(e.what());
        ui::msgCritical(QStringLiteral("An error occurred while %1:\n%2").arg(action, reason));
    }
    if (QWidget* w = ui::mainWindow())
        w->setEnabled(true);
}

bool refuseCloseWhileEntering(QCloseEvent* event, bool entering, QWidget* window,
                              const QString& title) {
    if (!entering)
        return false;
    // In front, on the field being typed, before it speaks (the main window brings a child back
    // on the field it left).
    ui::showChildWindow(window);
    QString refusal = QStringLiteral("Current Entry Must be Save or Cancel ? ");
    // Every window closing at once (the exit): the window holding the entry says which it is.
    if (ui::ClosingEveryChild::underway() && !window->windowTitle().trimmed().isEmpty())
        refusal += QStringLiteral("\nThe Entry Is In The Window \"%1\".")
                       .arg(window->windowTitle().trimmed());
    ui::msgInformation(refusal, title, window);
    event->ignore();
    return true;
}

} // namespace formcycle
