#pragma once

#include "exchange/records/qbcollection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

namespace qb {

// One QuickBooks record read by member name, whatever its class.
using EntryView = std::function<QString(QStringView member)>;

// The records of a collection in order; the collection itself is released.
template<typename Record>
QList<EntryView> takeEntries(std::shared_ptr<Collection<Record>> &collection)
{
    QList<EntryView> views;
    if (collection) {
        views.reserve(collection->count());
        for (const std::shared_ptr<Record> &record : *collection)
            views.append([record](QStringView member) { return record->value(member); });
    }
    collection = nullptr;
    return views;
}

} // namespace qb

namespace qb {

// Lines (document lines, item components) by the TxnID or ListID they belong
// to, in collection order; built once per answer.
using LineIndex = QHash<QString, QList<EntryView>>;

// Indexes the records by their second member (InvoiceID, BillID) and
// releases the collection.
template<typename Line> LineIndex takeLineIndex(std::shared_ptr<Collection<Line>> &collection)
{
    LineIndex index;
    if (collection)
        for (const std::shared_ptr<Line> &line : *collection)
            index[(*line)[1]].append([line](QStringView member) { return line->value(member); });
    collection = nullptr;
    return index;
}

} // namespace qb
