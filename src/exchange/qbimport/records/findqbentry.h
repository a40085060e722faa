#pragma once

#include "exchange/records/qbcollection.h"

#include <QString>
#include <QStringView>

// Searches in a collection of QuickBooks entries by name, as the exporters
// ask whether QuickBooks already holds an entry.
namespace Module1 {

namespace detail {
    template<typename Record>
    int findQbEntryBy(const qb::Collection<Record> *collection, QStringView member, const QString &text)
    {
        if (!collection)
            return 0;
        const QString wanted = text.trimmed().toUpper();
        for (int position = 1; position <= collection->count(); ++position)
            if (collection->item(position)->value(member).trimmed().toUpper() == wanted)
                return position;
        return 0;
    }
} // namespace detail

// The 1-based position of the first entry whose Name, trimmed and upper-cased,
// equals the text treated alike; 0 when none does (or there is no collection).
template<typename Record>
int FindQbEntryByName(const qb::Collection<Record> *collection, const QString &text)
{
    return detail::findQbEntryBy(collection, u"Name", text);
}

// The same with the entries' FullName.
template<typename Record>
int FindQbEntryByFullName(const qb::Collection<Record> *collection, const QString &text)
{
    return detail::findQbEntryBy(collection, u"FullName", text);
}

} // namespace Module1
