#pragma once

#include <QtGlobal>

namespace db {
class Connection;
}

// The posting of one kind of document: it writes, rewrites and removes the ledger vouchers a
// document implies, inside the caller's transaction. False refuses the save, which is then
// rolled back as a whole. Posting classes include this header alone, not the window pattern.
class DocumentPosting {
public:
    virtual ~DocumentPosting() = default;
    virtual bool AddVoucher(db::Connection& c, qint64 documentId) = 0;
    virtual bool UpdateVoucher(db::Connection& c, qint64 documentId) = 0;
    virtual bool DeleteVoucher(db::Connection& c, qint64 documentId) = 0;
};
