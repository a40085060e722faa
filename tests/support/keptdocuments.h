#pragma once

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QString>
#include <vector>

namespace tiz::test {

// The documents that keep a balance, as both watches of balance writers
// know them: the words their applications name them by, and the keeper's
// statement that stores their balances.
struct KeptKind
{
    const char *word; // the applications' Payment value
    const char *documents;
    const char *applications;
};

const std::vector<KeptKind> &keptKinds();
bool isDocumentTable(const QString &table);
bool isApplicationTable(const QString &table);
// A document or application table's own spelling of `name` (any case);
// empty when `name` is neither.
QString keptTableNamed(const QString &name);
// A document's key as the watches name it: a number without its places,
// empty for no value.
QString documentKeyText(const Value &value);
// The document table an application row names, by its table and word;
// nullptr when it names none that keeps a balance.
const char *documentsOf(const QString &applications, const QString &word);
// Work orders and transfers (invoice kinds 2 and 3) and stock adjustments
// (receipt kind 4) keep no balance anybody owes.
bool keptKind(const QString &documents, double kind);
// What a new document owes with nothing paid: a sales receipt (invoice
// kind 1) nothing, any other its total.
double owedWithNothingPaid(const QString &documents, double kind, double total);

// The keeper's statement of one kind on one engine, split around its list
// of keys (" IN (" … ")").
struct KeeperStatement
{
    QString documents;
    QString keyColumn;
    QString head; // up to "IN ("
    QString tail; // after the keys' ")"
};
const std::vector<KeeperStatement> &keeperStatements(db::Engine engine);

}  // namespace tiz::test
