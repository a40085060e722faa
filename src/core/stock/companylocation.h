#pragma once

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The company's own location is the Warehouse row of key 1: every line of
// no location is stored there and the company's name is given to it.
class CompanyLocation
{
public:
    // Adds it, under key 1, to a company that has no location at all;
    // several clerks may find the table empty at once and one row is made.
    // False after a failure (reason in the connection's errors()).
    static bool addToEmptyTable(db::Connection &connection);
    // Makes it again under key 1 when no location has that key (a company
    // whose location 1 an earlier build let be deleted), whatever other
    // locations there are; in the caller's transaction when there is one.
    static bool addIfMissing(db::Connection &connection);
};

}  // namespace tiz::core
