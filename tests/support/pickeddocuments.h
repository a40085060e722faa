#pragma once

#include "support/statementwrites.h"

#include "platform/db/connectionparameters.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::test {

// A document that keeps a balance, by its table and key.
struct PickedDocument
{
    QString documents;
    QString key;
};

// The documents whose balance a write that names no key changed: the rows
// its WHERE picks, read again in a session of the watch's own while the
// writer's transaction is still open, so that the watch sees them as they
// were before it (an update of a document, or an application's change or
// removal: the documents it named, and those an update names instead).
// `table` is the balance table written (as keptTableNamed() spells it),
// `rowsChanged` the rows the write changed (-1 unknown). None when they
// cannot be told: the text does not say which rows it picks, the count of
// rows read differs from the count written (a row the transaction wrote
// before), an update gives an application a document the text does not
// tell, or the server could not answer.
std::optional<std::vector<PickedDocument>> pickedDocuments(const StatementWrite &write, const QString &table,
                                                           const db::ConnectionParameters &parameters,
                                                           std::int64_t rowsChanged);

}  // namespace tiz::test
