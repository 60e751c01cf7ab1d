#include "frame/SaveFlow.h"

#include "frame/FieldTable.h"
#include "frame/FormCycle.h"
#include "frame/SessionHold.h"
#include "frame/StoredRecord.h"
#include "platform/db/Connection.h"

#include <utility>

namespace frame {

namespace {

// What the user is told of a save or a delete whose COMMIT lost the server and did not land, or
// whose outcome the server could not be asked.
QString lostCommitMessage(db::CommitOutcome outcome, bool deleting) {
    if (outcome == db::CommitOutcome::Unknown)
        return deleting ? QStringLiteral(
                              "The Connection To The Server Was Lost And Could Not Be Restored: "
                              "Whether The Record Was Deleted Is Not Known.")
                        : QStringLiteral(
                              "The Connection To The Server Was Lost And Could Not Be Restored: "
                              "Whether The Record Was Saved Is Not Known. Save Again Once The "
                              "Server Is Back: A Record Saved Is Not Saved Twice.");
    return deleting
               ? QStringLiteral(
                     "The Connection To The Server Was Lost: The Record Was Not Deleted.")
               : QStringLiteral("The Connection To The Server Was Lost: The Record Was Not Saved. "
                                "Please Save Again.");
}

// The record a transaction holds, forgotten when the transaction ends.
class HeldForTheTransaction {
public:
    explicit HeldForTheTransaction(db::LockedRow& held) : held_(held) {}
    ~HeldForTheTransaction() { held_ = db::LockedRow(); }
    HeldForTheTransaction(const HeldForTheTransaction&) = delete;
    HeldForTheTransaction& operator=(const HeldForTheTransaction&) = delete;

private:
    db::LockedRow& held_;
};

} // namespace

SaveFlow::SaveFlow(QString table, QString keyColumn)
    : table_(std::move(table)), keyColumn_(std::move(keyColumn)) {}

QString SaveFlow::savedDespiteLoss() {
    return QStringLiteral("The Connection To The Server Was Lost, But The Record Was Saved.");
}

QString SaveFlow::deletedDespiteLoss() {
    return QStringLiteral("The Connection To The Server Was Lost, But The Record Was Deleted.");
}

std::optional<qint64> SaveFlow::landedEarlier() {
    if (!lostSave_)
        return std::nullopt;
    const db::CommitOutcome outcome = db::current().outcomeOf(lostSave_->commit);
    if (outcome == db::CommitOutcome::Unknown)
        throw db::SaveRefused(lostCommitMessage(outcome, false));
    const qint64 key = lostSave_->key;
    lostSave_.reset();
    if (outcome != db::CommitOutcome::Committed)
        return std::nullopt;
    return key;
}

SaveFlow::Saved SaveFlow::save(const Save& s, const Steps& steps) {
    try {
        return trySave(s, steps);
    } catch (const db::DbError& e) {
        // Lost before its COMMIT (or at it, not committed): nothing reached the database.
        if (e.isConnectionLost())
            throw db::SaveRefused(db::kLostNothingSaved);
        throw;
    }
}

SaveFlow::Saved SaveFlow::trySave(const Save& s, const Steps& steps) {
    // Saved already, its COMMIT's answer lost with the server: shown, never saved twice.
    if (const std::optional<qint64> key = landedEarlier())
        return {.end = Saved::End::Stored, .key = *key, .landedAtLostCommit = true};
    if (!steps.checks())
        return {};
    Saved out;
    try {
        bool written = false;
        try {
            written = writeOnce(s, steps, out);
        } catch (const db::DbError& e) {
            // The guard rolled back; a number another workstation stored meanwhile is taken
            // again.
            if (!s.adding || !s.retryOnDuplicate || !e.isUniqueViolation())
                throw;
            written = writeOnce(s, steps, out);
        }
        out.end = written ? Saved::End::Stored : Saved::End::Repeated;
        return out;
    } catch (const db::CommitLost& lost) {
        // The entry stays for another try; one whose outcome is not known is asked after first.
        if (lost.outcome() == db::CommitOutcome::Unknown)
            lostSave_ = LostSave{lost.commit(), out.key};
        throw db::SaveRefused(lostCommitMessage(lost.outcome(), false));
    } catch (const db::RecordGone&) {
        // Deleted or changed at another workstation meanwhile: nothing is written, the entry
        // stays to be read, and Cancel shows what is stored now.
        readAgainAtCancel_ = true;
        throw;
    } catch (const db::RecordChanged&) {
        readAgainAtCancel_ = true;
        throw;
    }
}

bool SaveFlow::writeOnce(const Save& s, const Steps& steps, Saved& out) {
    std::optional<formcycle::MainWindowBusy> busy;
    if (s.disablesMainWindow)
        busy.emplace();
    db::Connection& c = db::current();
    db::Transaction tx(c, db::Transaction::Save);
    const HeldForTheTransaction held(held_);
    holdSession(c, steps, s.adding, false);
    // Two workstations saving one title, or taking the next code, at the same moment: the second
    // waits here until the first has committed, then sees what it stored.
    if (steps.uniqueValues)
        LockUniqueValuesAndCodes(c, table_);
    // An edit holds the record from here on: another workstation's edit or delete of it waits,
    // and one that came first is found.
    if (!s.adding)
        take(c, s.key, *s.shown, steps, false);
    if (s.untouched) {
        // Nothing to write, audit columns included: rolled back as it stands.
        out.key = s.key;
        out.untouched = true;
        return true;
    }
    out.repeated = steps.repeated(c, s.adding ? 0 : s.key);
    if (out.repeated)
        return false;
    out.key = steps.write(c, s.adding);
    tx.commit();
    out.landedAtLostCommit = tx.foundCommitted();
    return true;
}

bool SaveFlow::remove(qint64 key, const db::RecordSet& shown, const Steps& steps,
                      bool disablesMainWindow) {
    try {
        std::optional<formcycle::MainWindowBusy> busy;
        if (disablesMainWindow)
            busy.emplace();
        db::Connection& c = db::current();
        db::Transaction tx(c, db::Transaction::Save);
        const HeldForTheTransaction held(held_);
        holdSession(c, steps, false, true);
        take(c, key, shown, steps, true);
        if (steps.guard)
            steps.guard(c, key);
        steps.remove(c, key);
        tx.commit();
        return tx.foundCommitted();
    } catch (const db::CommitLost& lost) {
        // Deleted or not, a Delete asked again finds out: the record no longer exists.
        throw db::SaveRefused(lostCommitMessage(lost.outcome(), true));
    } catch (const db::DbError& e) {
        if (e.isConnectionLost())
            throw db::SaveRefused(lostCommitMessage(db::CommitOutcome::NotCommitted, true));
        throw;
    }
}

void SaveFlow::holdSession(db::Connection& c, const Steps& steps, bool adding, bool deleting) {
    if (!steps.session)
        return;
    const std::optional<qint64> session = steps.session(adding);
    if (!session)
        return;
    HoldCurrentSession(c, *session,
                       deleting            ? SessionWrite::Delete
                       : !adding           ? SessionWrite::Change
                       : steps.newDocument ? SessionWrite::NewDocument
                                           : SessionWrite::NewRecord);
}

void SaveFlow::take(db::Connection& c, qint64 key, const db::RecordSet& shown, const Steps& steps,
                    bool deleting) {
    held_ = db::LockedRow();
    steps.lockFirst(c, key);
    held_ = db::lockStoredRecord(c, table_, keyColumn_, key);
    if (held_.isEmpty())
        throw db::RecordGone();
    // The rest first: a record the window keeps from changes (a document locked meanwhile) is
    // refused in its own words before the change of its lock column counts as any other change.
    if (!steps.restAsShown(c, key) || !sameStoredRow(shown, held_.row()))
        throw db::RecordChanged(deleting);
}

} // namespace frame
