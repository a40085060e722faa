#pragma once

#include <cstdint>
#include <memory>

namespace tiz::db {

class Connection;

// What a connection shares with the handles it gives out: where it lives now
// (it may be moved) and which of its sessions is current.
struct ConnectionLink
{
    Connection *connection = nullptr;  // null once the connection is destroyed
    std::uint64_t session = 0;         // raised by every open and close
};

// A weak reference to one session of a connection. It yields the connection
// only while that object exists and has been neither closed nor opened again
// since the handle was taken, so a rowset can tell that its connection was
// replaced instead of reading freed memory.
class ConnectionHandle
{
public:
    ConnectionHandle() = default;
    ConnectionHandle(const std::shared_ptr<ConnectionLink> &link);

    // Null when the session is over.
    Connection *get() const;
    // The connection object while it exists, even after its session ended
    // (to report the failure on it).
    Connection *object() const;

private:
    std::weak_ptr<ConnectionLink> m_link;
    std::uint64_t m_session = 0;
};

}  // namespace tiz::db
