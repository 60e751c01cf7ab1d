#pragma once

namespace db {

class Connection;

// One transaction on the one connection. The guard rolls back unless commit() was called, so an
// exception or an early return leaves nothing written. Shared procedures never open one: they
// work inside their caller's.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return active_; }

private:
    Connection& connection_;
    bool active_ = false;
};

} // namespace db
