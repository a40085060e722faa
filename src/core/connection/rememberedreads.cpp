/*
 * Keeps one list of queries per lowercased name in a static hash for the whole process. It records
 * the queries a step runs on a connection and merges lists without duplicates.
 */
#include "core/connection/rememberedreads.h"

#include "platform/db/connection.h"

#include <QHash>
#include <algorithm>

namespace tiz::core {

namespace {

    QHash<QString, std::vector<db::BatchStep>> &readsByName()
    {
        static QHash<QString, std::vector<db::BatchStep>> reads;
        return reads;
    }

    // A list longer than this is stored empty by remember, so that name replays nothing.
    constexpr size_t kMostReads = 64;

}  // namespace

std::vector<db::BatchStep> RememberedReads::of(const QString &name)
{
    // Names are lowercased, so "Invoice" and "invoice" share one entry; an unknown name gives an
    // empty list.
    return readsByName().value(name.toLower());
}

void RememberedReads::remember(const QString &name, std::vector<db::BatchStep> reads)
{
    if (reads.size() > kMostReads)
        reads.clear();
    readsByName().insert(name.toLower(), std::move(reads));
}

std::vector<db::BatchStep> RememberedReads::during(db::Connection &connection, const std::function<void()> &step)
{
    connection.recordReads();
    try {
        step();
    } catch (...) {
        // The recording is ended before the rethrow, so the connection is not left recording after
        // the failed step.
        connection.takeRecordedReads();
        throw;
    }
    return connection.takeRecordedReads();
}

void RememberedReads::append(std::vector<db::BatchStep> &to, std::vector<db::BatchStep> reads)
{
    for (db::BatchStep &read : reads) {
        const bool held = std::any_of(to.begin(), to.end(), [&read](const db::BatchStep &step) {
            return step.sql == read.sql && step.values == read.values;
        });
        if (!held)
            to.push_back(std::move(read));
    }
}

void RememberedReads::forgetAll()
{
    readsByName().clear();
}

}  // namespace tiz::core
