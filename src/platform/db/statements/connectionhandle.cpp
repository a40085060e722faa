/*
 * Resolves a handle through the shared link: the handle keeps a weak pointer plus the session it
 * was taken in, and get() yields the connection only while both still match.
 */
#include "platform/db/statements/connectionhandle.h"

namespace tiz::db {

ConnectionHandle::ConnectionHandle(const std::shared_ptr<ConnectionLink> &link)
    : m_link(link), m_session(link ? link->session : 0)
{
}

Connection *ConnectionHandle::get() const
{
    const auto link = m_link.lock();
    if (!link || link->session != m_session)
        return nullptr;
    return link->connection;
}

Connection *ConnectionHandle::object() const
{
    const auto link = m_link.lock();
    return link ? link->connection : nullptr;
}

}  // namespace tiz::db
