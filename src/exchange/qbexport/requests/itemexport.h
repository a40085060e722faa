#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>

namespace tiz::db {
class Connection;
}

namespace qb {

// Which items of the Stock view an export takes: the item list's condition
// as it stands (text with '?' marks, and its values), empty for every item.
struct ItemSelection
{
    QString condition;
    QList<tiz::Value> values;
};

} // namespace qb

namespace modQuickBooks {

// Brings the selected items into QuickBooks after its payment methods and tax
// codes: an item QuickBooks lacks (matched by ListID or by full name, trimmed
// and ignoring case) is added, a service, part or fixed asset it holds is
// modified where it differs, an item held under another type is reported.
// collect False: every problem is asked or shown at once (questions titled
// "Export") and the summary shown, the result is empty; collect True: the
// problem lines and the summary come back as one text. No item selected, or
// QuickBooks' items could not be read (one message), ends the run with
// nothing sent and an empty result.
QString ExportItems(tiz::db::Connection &connection, const qb::ItemSelection &selection, bool collect);

} // namespace modQuickBooks
