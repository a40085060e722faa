#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace tiz::db {
class Connection;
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

} // namespace SaveSteps

} // namespace tiz::documents
