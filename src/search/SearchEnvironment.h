#pragma once

#include <QDate>
#include <QPixmap>
#include <QString>

#include <functional>

namespace search {

// What the search windows read of the program around them: the working date (gDailyDate), the
// cash account (gCashAccount) and the main window's pictures by key (img_Desktop). The frame
// points these at its settings globals and its image list once it has loaded them; until then
// the working date is today, the cash account 0 and there is no background picture.
struct Environment {
    std::function<QDate()> dailyDate;
    std::function<double()> cashAccount;
    std::function<QPixmap(const QString& key)> desktopImage;
};

void setEnvironment(Environment environment);

QDate dailyDate();
double cashAccount();
QPixmap desktopImage(const QString& key);

} // namespace search
