#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace db {

// A statement and the values bound to its '?' placeholders, in order. Built piece by piece, so
// a typed value only ever travels as a parameter.
struct Statement {
    QString sql;
    QVariantList params;

    Statement() = default;
    Statement(QString text, QVariantList values = {})
        : sql(std::move(text)), params(std::move(values)) {}

    // Appends SQL text and the values of its placeholders.
    Statement& add(const QString& text, const QVariantList& values = {}) {
        sql += text;
        params += values;
        return *this;
    }
    Statement& add(const Statement& other) { return add(other.sql, other.params); }

    // " AND (column >= ? AND column < ?)": whole days from `from`'s start to the start of the day
    // after `to` (`to` null: the one day `from`), so a time of day never drops a row from its
    // last day. Nothing when `from` is null.
    Statement& addWholeDays(const QString& column, const QDate& from, const QDate& to = QDate());

    // " AND column IN (?, ...)", one bound value per entry of the list; an empty list matches no
    // row (" AND 1 = 0").
    Statement& addIn(const QString& column, const QVariantList& values);
    // " AND column NOT IN (?, ...)", one bound value per entry; an empty list adds nothing.
    Statement& addNotIn(const QString& column, const QVariantList& values);
    // " AND (column IS NULL OR column NOT IN (?, ...))": the rows of none of the values, those
    // without a value among them; an empty list adds nothing.
    Statement& addNotInOrNull(const QString& column, const QVariantList& values);

    bool operator==(const Statement& o) const { return sql == o.sql && params == o.params; }
};

} // namespace db
