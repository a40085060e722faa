#pragma once

#include <QString>

namespace tiz::db {
class Connection;
}

namespace tiz::previousdb {

// Why a previous database could not be read, told as the previous
// database: never as "the company file", which is the one in use.
class SourceFailure
{
public:
    // The reason of the source's last failure: its own words, or that
    // another program holds the file, or that it waits for a change to be
    // undone that reading cannot undo.
    static QString reason(const db::Connection &source);
    // Whether another program holds the file.
    static bool held(const db::Connection &source);
};

} // namespace tiz::previousdb
