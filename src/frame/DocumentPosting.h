#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The posting of one kind of document: it writes, rewrites and removes the ledger vouchers a
// document implies, inside the caller's transaction. False refuses the save, which is then
// rolled back as a whole; a posting that says why (refusal()) has its reason shown on a line of
// its own under the window's message. Posting classes include this header alone, not the
// window pattern.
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

private:
    QString refusal_;
};
