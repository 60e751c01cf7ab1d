/*
 * Builds SQL text, and patterns to bind in it, and runs none of it: the expressions passed in go
 * as they stand into a template, often picked by engine_, the only state kept. No order of calls
 * is needed. Some results build on others: the month's name on its number, the "contains" pattern
 * on the literal one, the joined and labelled texts on one helper that turns blank into Null.
 */
#include "platform/db/Dialect.h"

#include "platform/db/MonthNames.h"

#include <QStringList>

namespace db {

QString Dialect::currentDate() const {
    // SQLite's 'now' is UTC; without 'localtime' the date would be a day off in the hours when the
    // local day differs from it.
    return engine_ == Engine::SQLite ? QStringLiteral("date('now','localtime')")
                                     : QStringLiteral("CURRENT_DATE");
}

QString Dialect::currentDateTime() const {
    return engine_ == Engine::SQLite
               ? QStringLiteral("strftime('%Y-%m-%dT%H:%M:%S','now','localtime')")
               : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Dialect::year(const QString& e) const {
    // QString::arg fills only a '%' followed by a digit, so strftime's own '%Y' stays as it is,
    // here and in the templates below.
    return engine_ == Engine::SQLite
               ? QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e)
               : QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(e);
}

QString Dialect::month(const QString& e) const {
    // strftime gives March as the text '03'; the cast makes it the number 3.
    return engine_ == Engine::SQLite
               ? QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(e)
               : QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(e);
}

QString Dialect::monthName(const QString& e) const {
    QString cases;
    for (int m = 0; m < 12; ++m)
        cases +=
            QStringLiteral(" WHEN %1 THEN '%2'").arg(m + 1).arg(QLatin1String(kMonthNames.at(m)));
    // With no ELSE branch, a Null date gives a Null name.
    return QStringLiteral("(CASE %1%2 END)").arg(month(e), cases);
}

QString Dialect::day(const QString& e) const {
    return engine_ == Engine::SQLite
               ? QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(e)
               : QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(e);
}

QString Dialect::addDays(const QString& e, const QString& days) const {
    // SQLite takes the shift as a text such as '-3 days'. The brackets keep a sum whole, since ||
    // binds tighter than + and -.
    return engine_ == Engine::SQLite
               ? QStringLiteral("date(%1, (%2) || ' days')").arg(e, days)
               : QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))").arg(e, days);
}

QString Dialect::daysBetween(const QString& from, const QString& to) const {
    // In both templates `to` stands before `from`, so when both are '?' the value of `to` is bound
    // first. date() drops the time of day, which leaves a whole difference: 2024-02-28 to
    // 2024-03-01 gives 2.
    return engine_ == Engine::SQLite
               ? QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)")
                     .arg(from, to)
               : QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(from, to);
}

QString Dialect::dateOf(const QString& e) const {
    return engine_ == Engine::SQLite ? QStringLiteral("date(%1)").arg(e)
                                     : QStringLiteral("CAST(%1 AS DATE)").arg(e);
}

QString Dialect::dayMonthYear(const QString& e) const {
    return engine_ == Engine::SQLite ? QStringLiteral("strftime('%d/%m/%Y', %1)").arg(e)
                                     : QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(e);
}

QString Dialect::dayMonthNameYearTime(const QString& e) const {
    // The month's name by its number, never by the server's language.
    QStringList names;
    for (const char* name : kShortMonthNames)
        names << QStringLiteral("'%1'").arg(QLatin1String(name));
    // PostgreSQL arrays count from 1, so the month's number is the index itself.
    if (engine_ == Engine::PostgreSQL)
        return QStringLiteral("to_char(%1, 'DD-') || (ARRAY[%2])[EXTRACT(MONTH FROM %1)::int] || "
                              "to_char(%1, '-YYYY HH24:MI:SS')")
            .arg(e, names.join(QLatin1Char(',')));
    // Each name is three letters: the month's is the third of the list's text from 3 * m - 2.
    QString all;
    for (const char* name : kShortMonthNames)
        all += QLatin1String(name);
    // For March, 3 * 3 - 2 = 7, and characters 7 to 9 of "JanFebMar..." are "Mar".
    return QStringLiteral("strftime('%d-', %1) || substr('%2', 3 * CAST(strftime('%m', %1) AS "
                          "INTEGER) - 2, 3) || strftime('-%Y %H:%M:%S', %1)")
        .arg(e, all);
}

QString Dialect::likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar ch : text) {
        // The backslash is escaped too, or a typed one would take away the meaning of the
        // character after it. "5%_" becomes "5\%\_".
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

QString Dialect::likeContains(const QString& text) {
    return QLatin1Char('%') + likeLiteral(text) + QLatin1Char('%');
}

QString Dialect::like(const QString& e, const QString& pattern) {
    // Both engines read the literal '\' as one backslash (PostgreSQL with its standard
    // conforming strings, the default since 9.1).
    return QStringLiteral("(%1 LIKE %2 ESCAPE '\\')").arg(e, pattern);
}

QString Dialect::likeNoCase(const QString& e, const QString& pattern) const {
    // SQLite's LIKE ignores the case of ASCII letters by default; PostgreSQL needs ILIKE for that.
    return engine_ == Engine::SQLite
               ? QStringLiteral("(%1 LIKE %2 ESCAPE '\\')").arg(e, pattern)
               : QStringLiteral("(CAST(%1 AS TEXT) ILIKE %2 ESCAPE '\\')").arg(e, pattern);
}

QString Dialect::toText(const QString& e) const {
    return QStringLiteral("CAST(%1 AS TEXT)").arg(e);
}

QString Dialect::toInteger(const QString& e) const {
    // PostgreSQL refuses to cast '' to a number, so it is made Null first; going through NUMERIC
    // also accepts a text such as '2.0'.
    return engine_ == Engine::SQLite ? QStringLiteral("CAST(%1 AS INTEGER)").arg(e)
                                     : QStringLiteral("CAST(NULLIF(CAST(%1 AS TEXT), '') AS "
                                                      "NUMERIC)::INTEGER")
                                           .arg(e);
}

QString Dialect::substring(const QString& e, const QString& start, const QString& length) const {
    return QStringLiteral("substr(%1, %2, %3)").arg(e, start, length);
}

namespace {

// A fixed text of the program as an SQL literal.
QString textLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Null, '' and spaces alone all end as Null, the one sign of "nothing to show" that joinedText and
// labelledText rely on.
QString trimmedOrNull(const QString& expr) {
    return QStringLiteral("NULLIF(TRIM(CAST(%1 AS TEXT)), '')").arg(expr);
}

} // namespace

QString Dialect::joinedText(const QStringList& parts, const QString& separator) {
    // Every part that shows something, each with the separator before it; the first
    // separator is cut off again.
    QStringList withSeparators;
    // A Null part makes its separator || part Null as well, and COALESCE turns the pair into ''.
    for (const QString& part : parts)
        withSeparators << QStringLiteral("COALESCE(%1 || %2, '')")
                              .arg(textLiteral(separator), trimmedOrNull(part));
    // With ', ' and the parts 'a', '' and 'b' the join is ', a, b', and substr from 3 leaves 'a,
    // b'. At least one part is needed for substr to have its text.
    return QStringLiteral("substr(%1, %2)")
        .arg(withSeparators.join(QStringLiteral(" || ")))
        .arg(separator.size() + 1);
}

QString Dialect::labelledText(const QString& before, const QString& expr, const QString& after) {
    return QStringLiteral("(%1 || %2 || %3)")
        .arg(textLiteral(before), trimmedOrNull(expr), textLiteral(after));
}

QString Dialect::strictJoin(const QStringList& parts) {
    QStringList asText;
    // The cast lets two numbers be joined, for which PostgreSQL has no || operator.
    for (const QString& part : parts)
        asText << QStringLiteral("CAST(%1 AS TEXT)").arg(part);
    return QStringLiteral("(%1)").arg(asText.join(QStringLiteral(" || ")));
}

QString Dialect::caseBlindKey(const QString& column) const {
    return engine_ == Engine::PostgreSQL ? QStringLiteral("LOWER(CAST(%1 AS TEXT))").arg(column)
                                         : column;
}

QString Dialect::upsert(const QString& insertSql, const QString& conflictColumns,
                        const QString& updateAssignments) const {
    // The conflict columns must be those of a unique or primary key, or the engine rejects the
    // statement; `insertSql` must end where ON CONFLICT may follow.
    return QStringLiteral("%1 ON CONFLICT (%2) DO UPDATE SET %3")
        .arg(insertSql, conflictColumns, updateAssignments);
}

} // namespace db
