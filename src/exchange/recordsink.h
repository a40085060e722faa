#pragma once

#include "exchange/records/qbcollection.h"

#include <QString>
#include <memory>

namespace qb {

// Adds a finished record to a program-wide collection, explaining why it
// could not (collection never created, key already present).
class RecordSink
{
public:
    template<typename Record>
    static bool add(const std::shared_ptr<Collection<Record>> &collection,
        const char *collectionName, const QString &key, std::shared_ptr<Record> record,
        QString &failure)
    {
        if (!collection) {
            failure = QStringLiteral("%1 has not been created for this response.")
                          .arg(QLatin1String(collectionName));
            return false;
        }
        if (!collection->add(key, std::move(record))) {
            failure = QStringLiteral("The key \"%1\" is already present in %2.")
                          .arg(key, QLatin1String(collectionName));
            return false;
        }
        return true;
    }
};

} // namespace qb
