#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tiz::db {
class Connection;
struct BatchStep;
}

namespace tiz::documents {

// Steps the payment, adjustment and receipt saves take alike around their own.
namespace SaveSteps {

    // What a save's transaction came to: the key its header row got, and
    // whether the number was taken meanwhile or the commit got no answer.
    struct Attempt
    {
        std::int64_t key = 0;
        bool refused = false;
        bool unanswered = false;
    };

    // Runs `work` (the save's transaction) with the connection's errors
    // cleared; an exception it throws is a failure, its text the error
    // when the connection has none.
    bool guarded(db::Connection &connection, const std::function<bool()> &work);

    // The box the clerk is sent back to, when it can take the focus.
    void focus(QWidget *box);

    // The first column of every row `read` returns, as keys, in one round
    // trip; nothing when the read fails (never an empty list in its place).
    std::optional<std::vector<std::int64_t>> keysOf(db::Connection &connection, const db::BatchStep &read);

} // namespace SaveSteps

} // namespace tiz::documents
