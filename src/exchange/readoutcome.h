#pragma once

#include <QString>

namespace qb {

// How reading a response ended, and the text that explains a failure.
struct ReadOutcome
{
    enum class Result {
        Read, // every response element read
        NotLoaded, // not well-formed XML; message: the parser's reason
        StatusFailure, // QuickBooks reported an error; message: its status message
        ReadFailure, // reading stopped; message: the description
    };
    Result result = Result::Read;
    QString message;

    bool ok() const { return result == Result::Read; }
};

} // namespace qb
