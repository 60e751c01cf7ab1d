#pragma once

#include "platform/db/LockedRow.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace frame {

struct Field;

// The save and the delete of a data window's record, each in one transaction: the save checks,
// the locks (the session written into first, then the unique values and codes, the window's own,
// the record's), the record compared with what the window showed, the write, the COMMIT and what
// a lost COMMIT turned out to be, and the words of every refusal met on the way. The window keeps
// the window: the rights, the questions, the mode and what is shown after (DataForm). Nothing here
// waits for a person: what refuses is thrown once the transaction is rolled back (db::SaveRefused,
// RecordGone, RecordChanged), and the window's guard shows it.
class SaveFlow {
public:
    SaveFlow(QString table, QString keyColumn);

    // The window's parts of a save or a delete, run in this order.
    struct Steps {
        // Inside the transaction, its first lock: the session the save or the delete writes
        // into (`adding`: a new record's, else the record's as shown), held against a session
        // start and refused unless it is the current one (frame::HoldCurrentSession); none for
        // a record of no session.
        std::function<std::optional<qint64>(bool adding)> session;
        // What a new record writes into that session: a document entered in it, or rows of the
        // session the settings name (a new party's opening row).
        bool newDocument = true;
        // Before the transaction: the save checks in the window's order; false after a refusal
        // it showed itself.
        std::function<bool()> checks;
        // Inside an edit's or a delete's transaction, before the record's lock: the window's own
        // first locks (a product's).
        std::function<void(db::Connection&, qint64 key)> lockFirst;
        // Under the record's lock: what the window showed besides the row (a document's lines) is
        // stored as it was shown.
        std::function<bool(db::Connection&, qint64 key)> restAsShown;
        // The window's fields hold unique values or codes: they are locked before the record.
        bool uniqueValues = false;
        // Under those locks: the first field whose value another record of the table holds
        // (`key` the record edited, 0 for a new one); nullptr when none.
        std::function<const Field*(db::Connection&, qint64 key)> repeated;
        // The write of a new record (its key) or of the record edited (its key).
        std::function<qint64(db::Connection&, bool adding)> write;
        // Inside a delete's transaction, under the record's lock and before anything is removed:
        // the delete guard counted again, throwing its refusal (a document another workstation
        // saved naming the record since the guard was first asked keeps it).
        std::function<void(db::Connection&, qint64 key)> guard;
        // The delete of the record.
        std::function<void(db::Connection&, qint64 key)> remove;
    };

    // A save as the window asks for it.
    struct Save {
        bool adding = false;
        qint64 key = 0; // the record edited
        // The record as the window showed it, compared with the one stored.
        const db::RecordSet* shown = nullptr;
        // An edit whose entry the clerk left as it was shown: nothing is written (the record still
        // locked and compared, so one changed meanwhile is refused as ever).
        bool untouched = false;
        // A new record refused by a unique index (a number another workstation took meanwhile)
        // is written once more.
        bool retryOnDuplicate = false;
        bool disablesMainWindow = true;
    };
    // What became of it.
    struct Saved {
        enum class End {
            Stored,   // written (or found written after a lost COMMIT): `key`
            Refused,  // a save check refused it, in its own words
            Repeated, // `repeated` holds a value another record holds: nothing written
        } end = End::Refused;
        qint64 key = 0;
        // The connection was lost at the COMMIT and the record was found stored after it.
        bool landedAtLostCommit = false;
        // An untouched edit: nothing was written.
        bool untouched = false;
        const Field* repeated = nullptr;
    };

    Saved save(const Save& s, const Steps& steps);
    // Deletes the record `key` the window shows as `shown`; true when its COMMIT lost the
    // connection and the record was found deleted after it.
    bool remove(qint64 key, const db::RecordSet& shown, const Steps& steps,
                bool disablesMainWindow);

    // The record as an edit's or a delete's transaction locked and read it, before anything was
    // written (empty outside one).
    const db::LockedRow& held() const { return held_; }
    // An edit was refused because the record changed or went meanwhile: Cancel reads it again.
    bool readAgainAtCancel() const { return readAgainAtCancel_; }
    // The record was read again (a move, a record shown by its key).
    void recordRead() { readAgainAtCancel_ = false; }
    // The entry is left: a save of it whose outcome was not learnt is asked about no more.
    void entryLeft() { lostSave_.reset(); }

    // What the user is told of a save whose COMMIT lost the connection but landed.
    static QString savedDespiteLoss();
    static QString deletedDespiteLoss();

private:
    // A save of this entry whose COMMIT lost the server, its outcome not learnt: the server is
    // asked again before the entry is saved once more. The key stored when it was committed
    // after all; nothing when it was not (the entry is saved now); SaveRefused when the server
    // still cannot say.
    std::optional<qint64> landedEarlier();
    // The save, a lost connection before its COMMIT not yet told in words.
    Saved trySave(const Save& s, const Steps& steps);
    // One try of the save's transaction; false when a repeated value refused it.
    bool writeOnce(const Save& s, const Steps& steps, Saved& out);
    // The transaction's first lock: the session the steps write into held, and refused unless
    // it is the current one.
    static void holdSession(db::Connection& c, const Steps& steps, bool adding, bool deleting);
    // Inside a save's or a delete's transaction, before anything is written: the window's first
    // locks, then the record locked and read again; db::RecordGone when it is no longer stored,
    // db::RecordChanged when it is stored otherwise than it was shown (its row, and the rest).
    void take(db::Connection& c, qint64 key, const db::RecordSet& shown, const Steps& steps,
              bool deleting);

    QString table_;
    QString keyColumn_;
    db::LockedRow held_;
    bool readAgainAtCancel_ = false;
    struct LostSave {
        db::LostCommit commit;
        qint64 key = 0;
    };
    std::optional<LostSave> lostSave_;
};

} // namespace frame
