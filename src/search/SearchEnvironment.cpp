#include "search/SearchEnvironment.h"

namespace search {

namespace {
Environment& current() {
    static Environment e;
    return e;
}
} // namespace

void setEnvironment(Environment environment) {
    current() = std::move(environment);
}

QDate dailyDate() {
    return current().dailyDate ? current().dailyDate() : QDate::currentDate();
}

double cashAccount() {
    return current().cashAccount ? current().cashAccount() : 0.0;
}

QPixmap desktopImage(const QString& key) {
    return current().desktopImage ? current().desktopImage(key) : QPixmap();
}

} // namespace search
