#pragma once

#include "frame/LookupCatalogue.h"
#include "platform/db/Transaction.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace db {
class Connection;
}

namespace frame {

// A master record a save names (a room, a doctor, a receipt type): the row of `table` whose
// `keyColumn` holds `key`, as the clerk knows it (its `noun` and `title`), and the field that
// chose it.
struct NamedMaster {
    QString table;
    QString keyColumn;
    qint64 key = 0;
    QString noun;
    QString title;
    QWidget* field = nullptr;
};

// The master table a look-up combo's catalogue entry reads, with its key and the noun of its rows:
// what a save holds of the key the combo stores. None for a widget that is no such combo, for a
// list of a statement of its own, for one a view gives (a report's) and for the sessions.
struct MasterOf {
    LookupTable table;
    QString noun;
};
std::optional<MasterOf> masterOf(const QWidget* combo);

// "The room Ward C was deleted at another workstation. Choose another room."
QString masterGoneMessage(const QString& noun, const QString& title);

// A master a save names was deleted at another workstation since the window listed it: the
// save is refused, nothing written, and the clerk chooses another in `field()`.
class MasterGone : public db::SaveRefused {
public:
    explicit MasterGone(const NamedMaster& master);
    QWidget* field() const { return field_; }

private:
    QPointer<QWidget> field_;
};

// Inside a save's transaction: every master it names held against another workstation's delete
// until the transaction ends, table by table, the keys of each ascending. On PostgreSQL each row's
// shared lock: a delete under way (its record locked) is waited for, and a delete that comes
// later waits until this save has ended and then counts what it stored. On SQLite the write lock
// the transaction holds since its start. The reads go with the save's next statement (no round
// trip of their own); the first master no longer stored throws MasterGone from there. In the
// order of locks they come after the document's number series and before the voucher series.
void HoldNamedMasters(db::Connection& c, const QList<NamedMaster>& masters);

} // namespace frame
