#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/providererror.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tiz::db {

class Driver;
class DriverStatement;
class PendingRead;

// A prepared statement with '?' marks for bound values (numbered from 0),
// run as often as needed. After exec() a query is positioned before its first
// row: `while (statement.next()) statement.value(0)`. Failures go to the
// error list of the connection that prepared it.
class Statement
{
public:
    Statement();
    Statement(std::shared_ptr<Driver> driver, std::unique_ptr<DriverStatement> statement);
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;
    ~Statement();

    bool isValid() const { return m_statement != nullptr; }
    int parameterCount() const;
    // A value that cannot be bound (text holding a NUL character among them)
    // makes the next exec() fail, reason in the connection's errors(),
    // instead of running with the value bound before.
    Statement &bind(int index, const Value &value);
    Statement &bindAll(const QList<Value> &values);
    static QString nulTextMessage();
    void clearBindings();

    bool exec();
    bool exec(const QList<Value> &values);
    bool next();
    // Ends the reading of the last run where it stands. A statement kept
    // between a window's reads is finished after each: one left on a row
    // keeps its read open, which on a file holds it against every other
    // clerk's write for as long as the window waits for its user.
    void finish();
    bool failed() const;
    // The server is still computing the rows of the last exec(), which did
    // not wait for them (a query read in pages on a server); next() waits.
    bool waitsForServer() const;

    int columnCount() const;
    const ColumnInfo &column(int index) const;
    // The column with this label (case-insensitive); -1 when there is none.
    int columnIndex(const QString &name) const;
    Value value(int index) const;
    Value value(const QString &name) const;
    void readRow(std::vector<Value> &row) const;
    std::int64_t rowsAffected() const;
    // The errors of the session that prepared it (after a failure: why).
    const ProviderErrors &errors() const;
    // This statement's rows are being read by `reader` a few at a time: it
    // reads the rest before any other statement of the session runs.
    void holdRowsFor(std::weak_ptr<PendingRead> reader);

private:
    std::shared_ptr<Driver> m_driver;  // keeps the engine handle alive
    std::unique_ptr<DriverStatement> m_statement;
    bool m_bindFailed = false;  // since the last exec()
    bool m_refused = false;     // the last exec() did not run: no rows, failed()
};

}  // namespace tiz::db
