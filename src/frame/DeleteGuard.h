#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace db {
class Connection;
}

// The delete guard: before a master record or a document is deleted, counts the rows of every
// table that TableRelationships says refers to it. When any exist it shows, in one critical box,
// an empty first line and then one line per referring table that has rows, and returns true: the
// deletion must be refused. Runs inside the delete's transaction when there is one. A
// relationship row naming a table or column that does not exist is an error, not a silent pass.
bool CheckReferences(const QString& tableName, const QString& keyColumn, qint64 keyValue);

// The same check without a message box, on `c`: the message CheckReferences shows, empty when
// nothing refers to the record (for a check repeated inside a delete's transaction).
QString ReferencesMessage(db::Connection& c, const QString& tableName, const QString& keyColumn,
                          qint64 keyValue);

namespace frame {

// What keeps a record from being deleted, in the words the clerk reads: the message under its
// title (empty: the program's), with the critical icon, or the information icon for a notice.
// A data window's delete asks for it before its question, where it is shown, and again inside
// the delete's transaction under the record's lock, where it is thrown (db::SaveRefused) and
// shown once the transaction is rolled back: a document another workstation saved naming the
// record meanwhile keeps it.
struct DeleteRefusal {
    DeleteRefusal(QString message, QString title = {}, bool notice = false)
        : message(std::move(message)), title(std::move(title)), notice(notice) {}
    QString message;
    QString title;
    bool notice = false;
};
using DeleteGuardResult = std::optional<DeleteRefusal>;

// The title of the refusals of the windows' own delete checks.
QString deleteRefusalTitle();

// Whether a row of `table` holds `key` in `column` (names of the program's own, never typed
// text).
bool NamedIn(db::Connection& c, const QString& table, const QString& column, qint64 key);
// The refusal of a record a row of `table` names by `column` ("Delete Confirmation", critical);
// none while no row does.
DeleteGuardResult UsedInRefusal(db::Connection& c, const QString& table, const QString& column,
                                qint64 key, const QString& message);
// The refusal TableRelationships gives for the record (CheckReferences' message and title).
DeleteGuardResult ReferencesRefusal(db::Connection& c, const QString& tableName,
                                    const QString& keyColumn, qint64 keyValue);
// The refusal thrown inside a delete's transaction.
[[noreturn]] void throwRefusal(const DeleteRefusal& refusal);

} // namespace frame
