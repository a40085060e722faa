#pragma once

#include <vector>

struct pg_result;

namespace tiz::db {

class PostgresDriver;
class PostgresStatement;

// Statements sent to the server in pipeline mode, all in one exchange: the
// client sends them with one sync and reads their results in order. After
// a statement fails the server skips the rest up to the sync.
class PostgresPipeline
{
public:
    explicit PostgresPipeline(PostgresDriver &driver) : m_driver(driver) {}

    // Each statement takes its result; false at the first that failed (its
    // reason on the driver) or when the exchange broke.
    bool run(const std::vector<PostgresStatement *> &statements);
    // The results as they came (null for a statement without one); the
    // caller owns them. Errors are recorded only for a broken exchange.
    std::vector<pg_result *> collect(const std::vector<PostgresStatement *> &statements);

private:
    bool flushAll();
    void finish();

    PostgresDriver &m_driver;
};

}  // namespace tiz::db
