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
    // The connection to the server broke: it was opened again at once, the
    // server could not be reached, or (inside a transaction, whose work is
    // gone) it is opened again by the next step.
    enum class Reopening { Done, Failed, Later };
    static QString connectionLost(const QString &engineText, Reopening reopening);

    // Whether the latest failure is one of the above: nothing was changed
    // and the same step may well succeed when tried again.
    static bool mayTryAgain(const ProviderErrors &errors);
};

}  // namespace tiz::db
