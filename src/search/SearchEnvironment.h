#pragma once

#include <QDate>
#include <QPixmap>
#include <QString>

namespace search {

// What the search windows read of the program around them, from the frame: the working date
// (gDailyDate), the cash account (gCashAccount) and the main window's pictures by key
// (img_Desktop; none without a main window).
QDate dailyDate();
double cashAccount();
QPixmap desktopImage(const QString& key);

} // namespace search
