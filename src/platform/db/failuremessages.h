#pragma once

#include "platform/db/providererror.h"

#include <QString>

namespace tiz::db {

// The texts of failures a user can try again after, each keeping the
// engine's own words and saying what they mean and what to do.
class FailureMessages
{
public:
    // The file's lock was held by another connection past the wait limit.
    static QString fileInUse(const QString &engineText);
    // A row or table another session holds was not freed within the limit.
    static QString serverDataInUse(const QString &engineText);
    // The connection to the server broke; `reopened`: it is open again.
    static QString connectionLost(const QString &engineText, bool reopened);

    // Whether the latest failure is one of the above: nothing was changed
    // and the same step may well succeed when tried again.
    static bool mayTryAgain(const ProviderErrors &errors);
};

}  // namespace tiz::db
