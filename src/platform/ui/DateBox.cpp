#include "platform/ui/DateBox.h"

#include <QLocale>

namespace ui {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

QString formatDate(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedKingdom)
        .toString(date, QStringLiteral("dd-MMM-yyyy"));
}

} // namespace ui
