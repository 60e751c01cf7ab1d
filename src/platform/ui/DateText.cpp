/*
 * Turns dates into text with the month names of the db tables, whatever the workstation's locale.
 * The formatters first write the month's name into the format as quoted text, then let the C
 * locale fill in the rest. Date boxes also read text back, so they instead get a whole locale,
 * picked by comparing its names with the same tables.
 */
#include "platform/ui/DateText.h"

#include "platform/db/MonthNames.h"

#include <initializer_list>

namespace ui {

namespace {

// `format` with each month name (MMM, MMMM) written out as quoted text, the quoted text in it
// kept as it stands.
QString withMonthNames(const QString& format, int month) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('M')) {
            out += c;
            ++i;
            continue;
        }
        // For January, dd-MMM-yyyy becomes dd-'Jan'-yyyy; unquoted, the M of "Mar" would be read
        // as a month number again. Runs of other lengths, such as MM, stay for toString to fill
        // in.
        qsizetype run = 0;
        while (i + run < format.size() && format.at(i + run) == QLatin1Char('M'))
            ++run;
        out += run == 3 || run == 4
                   ? QLatin1Char('\'') + monthName(month, run == 4) + QLatin1Char('\'')
                   : QString(run, QLatin1Char('M'));
        i += run;
    }
    return out;
}

bool hasProgramNames(const QLocale& l) {
    for (int m = 1; m <= 12; ++m)
        for (const QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
            const QString own = monthName(m, f == QLocale::LongFormat);
            if (l.monthName(m, f) != own || l.standaloneMonthName(m, f) != own)
                return false;
        }
    return true;
}

} // namespace

QString monthName(int month, bool full) {
    if (month < 1 || month > 12)
        return {};
    return QLatin1String(full ? db::kMonthNames.at(month - 1) : db::kShortMonthNames.at(month - 1));
}

QString formatDate(const QDate& date) {
    return formatDate(date, QStringLiteral("dd-MMM-yyyy"));
}

QString formatDate(const QDate& date, const QString& format) {
    // An invalid date has month 0, which names no month, so it ends here as an empty string.
    if (!date.isValid())
        return {};
    return QLocale::c().toString(date, withMonthNames(format, date.month()));
}

QString formatDateTime(const QDateTime& moment, const QString& format) {
    if (!moment.isValid())
        return {};
    return QLocale::c().toString(moment, withMonthNames(format, moment.date().month()));
}

const QLocale& dateLocale() {
    // Chosen once, at the first call, so the reference returned stays good; with no match the C
    // locale serves.
    static const QLocale chosen = [] {
        for (const QLocale& l : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                 QLocale(QLocale::English, QLocale::UnitedKingdom)})
            if (hasProgramNames(l))
                return l;
        return QLocale::c();
    }();
    return chosen;
}

} // namespace ui
