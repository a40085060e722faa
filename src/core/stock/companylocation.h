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
};

}  // namespace tiz::core
