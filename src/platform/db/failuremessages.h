#pragma once

#include "platform/db/providererror.h"

#include <QString>

namespace tiz::db {

// The texts of failures a user can try again after: the program's sentence
// first (what happened, what to do), then the engine's own words on the
// same line, in parentheses, without the line breaks and tabs the client
// library puts in them.
class FailureMessages
{
public:
    // The file's lock was held by another connection past the wait limit.
    static QString fileInUse(const QString &engineText);
    // A row or table another session holds was not freed within the limit:
    // said in words, without the engine's.
    static QString serverDataInUse(const QString &engineText);
    // The connection to the server broke: it was opened again at once, the
    // server could not be reached, or (inside a transaction, whose work is
    // gone) it is opened again by the next step.
    enum class Reopening { Done, Failed, Later };
    static QString connectionLost(const QString &engineText, Reopening reopening);
    // The server did not answer within the wait limit of an interactive
    // step; the connection was given up and is opened again by the next step.
    static QString serverSilent(int seconds, bool insideTransaction);
    // The connection broke and the server refused the password when it was
    // opened again: it is not offered again until the database is opened
    // anew (each refusal is a failed login in the server's log).
    static QString passwordRefused(const QString &engineText);
    // The number lock another clerk's save holds was not freed within the
    // limit: serverDataInUse's `dataInUseText` said of that lock.
    static QString numbersInUse(const QString &dataInUseText);
    // The same said of what another clerk's save holds (`held`: "an item
    // of this document"), when that is known.
    static QString heldInUse(const QString &held, const QString &dataInUseText);
    // Whether the latest failure is serverDataInUse().
    static bool isDataInUse(const ProviderErrors &errors);
    // A commit was sent and its answer never came: whether the work was
    // stored is known only once the server answers again. The error's
    // number is kOutcomeUnknown (SQLSTATE 08007, transaction resolution
    // unknown).
    static constexpr std::int64_t kOutcomeUnknown = 8007;
    static QString outcomeUnknown(const QString &engineText);
    // The same when the server gave no answer within the wait limit: asking
    // it again at once would keep the clerk waiting once more.
    static QString outcomeUnknownAfterSilence(int seconds);
    static bool isOutcomeUnknown(const ProviderErrors &errors);
    // Whether the latest failure is the connection to the server broken
    // (connectionLost, passwordRefused after it, or an unknown outcome):
    // the server went away while the step ran.
    static bool isConnectionLost(const ProviderErrors &errors);
    static bool isOutcomeUnknownAfterSilence(const ProviderErrors &errors);

    // `sentence`, then the engine's text on one line in parentheses; the
    // sentence alone when the engine said nothing.
    static QString withEngineText(const QString &sentence, const QString &engineText);

    // The engine's text on one line: a line break before an indented line
    // continues the sentence, any other one separates two messages; runs of
    // spaces and other control characters become one space.
    static QString oneLine(const QString &engineText);

    // Whether the latest failure is one of the above (but an unknown
    // outcome): nothing was changed and the same step may well succeed when
    // tried again.
    static bool mayTryAgain(const ProviderErrors &errors);
};

}  // namespace tiz::db
