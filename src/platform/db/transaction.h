#pragma once

namespace tiz::db {

class Connection;

// A transaction for one scope: begun by the constructor, rolled back by the
// destructor unless commit() succeeded. Nested ones become savepoints.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Connection &m_connection;
    bool m_active = false;
};

}  // namespace tiz::db
