#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/value.h"

#include <cstdint>
#include <vector>

namespace tiz::db {

// One prepared statement of an engine. Parameters are numbered from 0.
class DriverStatement
{
public:
    virtual ~DriverStatement() = default;

    virtual int parameterCount() const = 0;
    // False, with the reason on the driver, when the value could not be bound
    // (the statement must then not run with what it held before).
    virtual bool bind(int index, const Value &value) = 0;
    virtual void clearBindings() = 0;
    // Runs the statement; a query is then positioned before its first row.
    virtual bool exec() = 0;
    // Reads without changing anything: the rows other rowsets still have to
    // read from this session may go on waiting.
    virtual bool readsOnly() const { return false; }
    // The server is still working on the rows of a run whose answer the
    // program did not wait for; next() would wait for it.
    virtual bool waitsForServer() { return false; }
    // The next row; false at the end and after a failure (see failed()).
    virtual bool next() = 0;
    virtual bool failed() const = 0;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo &column(int index) const = 0;
    virtual Value value(int index) const = 0;
    // Every column of the current row into `row` (resized to columnCount()).
    virtual void readRow(std::vector<Value> &row) const = 0;
    virtual std::int64_t rowsAffected() const = 0;
    // Ends the last run's reading before its last row: whatever the engine
    // holds for it (a file's read lock, a result, a cursor) is let go. The
    // bound values stay for the next run.
    virtual void finish() = 0;
};

}  // namespace tiz::db
