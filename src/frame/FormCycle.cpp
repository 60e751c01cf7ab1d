#include "frame/FormCycle.h"

#include "frame/Navigation.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/MessageBox.h"

#include <QPushButton>

namespace formcycle {

db::Connection& conn() {
    if (!db::gConnection)
        throw db::DbError(QStringLiteral("The database connection is not open."), QString());
    return *db::gConnection;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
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
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t.trimmed();
}

qint64 moveAfterDelete(qint64 deletedKey, double lowestKey, double highestKey) {
    if (deletedKey > lowestKey)
        return NavPrevious;
    if (deletedKey >= highestKey)
        return NavNewest;
    return NavNext;
}

void reportError(const QString& action, const std::exception& e) {
    if (const auto* refused = dynamic_cast<const db::SaveRefused*>(&e)) {
        // A refusal is no error of the program: its own words, nothing added.
        ui::msgCritical(refused->message());
        if (QWidget* w = ui::mainWindow())
            w->setEnabled(true);
        return;
    }
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    const QString reason = dbError ? dbError->message() : QString::fromLocal8Bit(e.what());
    ui::msgCritical(QStringLiteral("An error occurred while %1:\n%2").arg(action, reason));
    if (QWidget* w = ui::mainWindow())
        w->setEnabled(true);
}

} // namespace formcycle
