#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"

namespace db {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.beginTransaction();
    active_ = true;
}

Transaction::~Transaction() {
    if (active_)
        connection_.rollbackTransaction();
}

void Transaction::commit() {
    if (!active_)
        return;
    active_ = false;
    connection_.commitTransaction();
}

void Transaction::rollback() {
    if (!active_)
        return;
    active_ = false;
    connection_.rollbackTransaction();
}

} // namespace db
