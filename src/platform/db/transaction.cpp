/*
 * Ties a connection's transaction to a scope. `m_active` records whether beginning succeeded and
 * is cleared before commit or rollback is sent, so each transaction is ended once and the
 * destructor's rollback does nothing after commit().
 */
#include "platform/db/transaction.h"

#include "platform/db/connection.h"

namespace tiz::db {

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_active = m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_connection.commitTransaction();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollbackTransaction();
}

}  // namespace tiz::db
