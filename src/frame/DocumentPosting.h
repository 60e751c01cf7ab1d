#pragma once

#include "platform/db/Transaction.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace db {
class Connection;
}

// What a posting found that refuses the save and that the user must be told (an account a line
// needs that is not set), thrown from inside the posting: the posting's own call catches it and
// returns false with refusal() saying why, so no message is shown while the save's transaction
// is open. One that no posting call catches is a refusal like any other (db::SaveRefused).
class PostingRefusal : public db::SaveRefused {
public:
    explicit PostingRefusal(const QString& why) : db::SaveRefused(why) {}
};

// The refusal of a posting whose configured account is not set: the posting's `text` ("Sales
// Account is missing in Configuration...") and, on a line of its own, what to do. Where the stored
// settings hold an account that this workstation's, loaded at its log-on, lack (another
// workstation set it since), the clerk is told to log on again, which loads them; otherwise where
// the account is set, for a user who may set it, or to ask one who may.
QString ConfiguredAccountMissing(const QString& text);

// The posting of one kind of document: it writes, rewrites and removes the ledger vouchers a
// document implies, inside the caller's transaction. False refuses the save, which is then
// rolled back as a whole; a posting that says why (refusal()) has its reason shown on a line of
// its own under the window's message, once the transaction is rolled back. Posting classes
// include this header alone, not the window pattern.
class DocumentPosting {
public:
    virtual ~DocumentPosting() = default;
    virtual bool AddVoucher(db::Connection& c, qint64 documentId) = 0;
    virtual bool UpdateVoucher(db::Connection& c, qint64 documentId) = 0;
    virtual bool DeleteVoucher(db::Connection& c, qint64 documentId) = 0;

    // Why the last call returned false ("Receipt Expense Account Is Not Defined In Settings.");
    // empty when it did not say, or returned true.
    const QString& refusal() const { return refusal_; }

protected:
    // Ends a call with false, saying why.
    bool refuse(const QString& why) {
        refusal_ = why;
        return false;
    }
    // Forgets the reason of an earlier call; each call starts with it.
    void clearRefusal() { refusal_.clear(); }
    // Runs a call of the posting, which throws PostingRefusal for a reason to tell: false, saying
    // it. The reason of an earlier call is forgotten first.
    bool refusing(const std::function<bool()>& call) {
        clearRefusal();
        try {
            return call();
        } catch (const PostingRefusal& e) {
            return refuse(e.message());
        }
    }

private:
    QString refusal_;
};

// What a window tells of a posting that refused: its own `message`, with the posting's reason
// (refusal()) on a line of its own under it when the posting gave one.
inline QString PostingRefusalText(const QString& message, const DocumentPosting& posting) {
    return posting.refusal().isEmpty() ? message : message + QLatin1Char('\n') + posting.refusal();
}
