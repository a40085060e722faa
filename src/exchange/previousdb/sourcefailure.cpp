/*
 * Turns a failed read of a previous database into a reason for the user, from the errors its
 * connection holds. Only the first error is looked at, and its number is taken as an engine code
 * only on SQLite connections, so server failures fall through to their own description.
 */
#include "exchange/previousdb/sourcefailure.h"

#include "platform/db/connection.h"

namespace tiz::previousdb {

namespace sourcefailure_detail {

// The file engine's result codes: another connection holds the file; a
// read-only connection meets a change left unfinished.
constexpr std::int64_t kBusy = 5;
constexpr std::int64_t kLocked = 6;
constexpr std::int64_t kReadOnlyRollback = 8 | (3 << 8);

// 0 when there is no error or the engine is not SQLite, so the code checks in held and reason
// never match on a server.
std::int64_t lastCode(const db::Connection &source)
{
    const ProviderErrors &errors = source.errors();
    return errors.isEmpty() || source.engine() != db::Engine::Sqlite ? 0 : errors.first().number;
}

} // namespace sourcefailure_detail

bool SourceFailure::held(const db::Connection &source)
{
    // Only the low byte is compared, so extended codes built on busy or locked count too;
    // kReadOnlyRollback, 8 | (3 << 8), has a low byte of 8 and is not taken for either.
    const std::int64_t primary = sourcefailure_detail::lastCode(source) & 0xff;
    return primary == sourcefailure_detail::kBusy || primary == sourcefailure_detail::kLocked;
}

QString SourceFailure::reason(const db::Connection &source)
{
    const ProviderErrors &errors = source.errors();
    if (errors.isEmpty())
        return QStringLiteral("The previous database could not be read.");
    if (held(source))
        return QStringLiteral("the previous database is in use by another program, which holds it; try again once "
                              "that program has let it go");
    // Compared whole, with its extended part, unlike the codes in held.
    if (sourcefailure_detail::lastCode(source) == sourcefailure_detail::kReadOnlyRollback)
        return QStringLiteral("a change left unfinished when a program ended lies in the journal file beside it, "
                              "and the import, which only reads, cannot undo it");
    return errors.first().description;
}

} // namespace tiz::previousdb
