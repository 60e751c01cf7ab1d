#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QString>

namespace db {

// The few SQL fragments in which SQLite and PostgreSQL differ. Each takes SQL expressions
// (column names or '?' placeholders), never typed values, and returns an expression that
// means the same on the connection's engine.
class Dialect {
public:
    explicit Dialect(Engine engine) : engine_(engine) {}
    explicit Dialect(const Connection& connection) : engine_(connection.engine()) {}

    Engine engine() const { return engine_; }

    // The server's current date and date-time.
    QString currentDate() const;
    QString currentDateTime() const;
    // Whole-number year, month (1-12) and day of month of a date expression.
    QString year(const QString& dateExpr) const;
    QString month(const QString& dateExpr) const;
    QString day(const QString& dateExpr) const;
    // The English name of the month of a date expression ("January" to "December"), the same on
    // both engines whatever the server's language.
    QString monthName(const QString& dateExpr) const;
    // The date `daysExpr` days after `dateExpr` (days may be negative), as a date.
    QString addDays(const QString& dateExpr, const QString& daysExpr) const;
    // Whole days from `fromExpr` to `toExpr` (to - from).
    QString daysBetween(const QString& fromExpr, const QString& toExpr) const;
    // The date part of a date-time expression.
    QString dateOf(const QString& dateTimeExpr) const;
    // A date expression as the text day/month/year with a four-digit year ("05/01/2024").
    QString dayMonthYear(const QString& dateExpr) const;
    // A date-time expression as the text "09-Mar-2025 23:59:30" (English month names, 24-hour
    // clock), the way the system prints dates and times inside a text. The expression is used
    // more than once: a column, never a '?'.
    QString dayMonthNameYearTime(const QString& dateTimeExpr) const;
    // Typed text in a LIKE: every LIKE on text a user typed binds its pattern built by
    // likeLiteral / likeContains and compares through like / likeNoCase, so '%' and '_' typed
    // in a search box are matched as themselves, not as wildcards.
    //
    // The typed text as a pattern that matches exactly that text: '\', '%' and '_' are escaped
    // with '\', the escape character that like() and likeNoCase() name.
    static QString likeLiteral(const QString& text);
    // "%text%" with the text escaped: the pattern of a "contains" search.
    static QString likeContains(const QString& text);
    // `expr LIKE patternExpr` with '\' as the escape character (both engines spell it alike);
    // case-insensitive columns compare without regard to case, as everywhere.
    static QString like(const QString& expr, const QString& patternExpr);
    // The same without regard to case, for expressions that are not case-insensitive columns.
    QString likeNoCase(const QString& expr, const QString& patternExpr) const;
    // An expression as text / as a whole number.
    QString toText(const QString& expr) const;
    QString toInteger(const QString& expr) const;
    // The characters of `expr` from 1-based `start`, `length` long.
    QString substring(const QString& expr, const QString& start, const QString& length) const;
    // Texts joined for a slip or a statement: the parts (SQL expressions, each used once, so a
    // '?' among them takes one value), each trimmed, with `separator` between two parts that
    // both show something; an empty or Null part leaves out its separator too, so no text ends
    // in "Lahore #" or ", ,". Never Null; empty when every part is.
    static QString joinedText(const QStringList& parts, const QString& separator);
    // A part that carries words of its own around its value ("Shift: " before a shift's title,
    // brackets round a panel company): the words with the trimmed value, or Null when the value
    // is empty or Null, so that joinedText leaves it out whole.
    static QString labelledText(const QString& before, const QString& expr,
                                const QString& after = QString());
    // Texts joined as they stand (SQL expressions, each as text), with no separator of their
    // own: any part Null makes the whole Null, as a listing's "number - name" column is empty
    // for a patient the register does not hold.
    static QString strictJoin(const QStringList& parts);
    // The sort key of a case-insensitive text column: the order its own comparison gives, equal
    // texts but for case together. On PostgreSQL the text lowered once per row, since its
    // case-insensitive type lowers both sides again at every comparison of a sort; on SQLite the
    // column itself, whose collation ignores case.
    QString caseBlindKey(const QString& column) const;
    // Insert or, when `conflictColumns` already hold the key, update `updateAssignments`
    // ("col = excluded.col, ..."): both engines spell it ON CONFLICT.
    QString upsert(const QString& insertSql, const QString& conflictColumns,
                   const QString& updateAssignments) const;
    // The next `count` keys of the identity column `keyColumn` of `table` (names of the
    // program's own), taken ahead of the insert that then writes them, so that the rows that name
    // them need not wait for it: a statement whose rows (NextKey) are the keys, ascending. On
    // PostgreSQL taken for good (a transaction rolled back leaves them unused, as its inserts
    // would); on SQLite the keys after the highest ever given, for a transaction that holds the
    // database's write lock (every transaction of the program does).
    Statement nextKeys(const QString& table, const QString& keyColumn, int count) const;

private:
    Engine engine_;
};

} // namespace db
