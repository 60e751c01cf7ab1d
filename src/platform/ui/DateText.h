#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates as the program shows, prints and stores them as text: its own month names ("Sep", never a
// locale's "Sept"), the rest in English, on every workstation.
namespace ui {

// The month's name (1 January ... 12 December), "Sep" or with `full` "September".
QString monthName(int month, bool full = false);

// "05-Jan-2025": the system's way of showing a date.
QString formatDate(const QDate& date);
// A date or a moment in `format` as QDate::toString reads a format, each MMM and MMMM naming the
// month as monthName does, day names and AM/PM in English.
QString formatDate(const QDate& date, const QString& format);
QString formatDateTime(const QDateTime& moment, const QString& format);

// The locale a date box shows and reads its dates in: English, with the program's own month
// names (the C locale's; the first English locale whose names are those where the C locale's are
// not).
const QLocale& dateLocale();

} // namespace ui
