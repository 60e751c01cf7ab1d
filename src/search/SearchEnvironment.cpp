/*
 * Passes on values held by the frame, falling back to today's date or an empty picture when the
 * frame has none.
 */
#include "search/SearchEnvironment.h"

#include "frame/MainWindowPort.h"
#include "frame/Settings.h"

namespace search {

QDate dailyDate() {
    return gDailyDate.isValid() ? gDailyDate : QDate::currentDate();
}

double cashAccount() {
    return gCashAccount;
}

QPixmap desktopImage(const QString& key) {
    const frame::MainWindowPort* main = frame::mainWindowPort();
    return main ? main->desktopPicture(key) : QPixmap();
}

} // namespace search
