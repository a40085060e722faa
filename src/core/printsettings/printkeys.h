#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

// The print list: the records that a list or an editor hands to a printed,
// previewed, rendered or mailed document, in list order.
namespace Module1 {

// Keys of the kind's header table (documents, payments) or of its parties
// (statements).
extern QList<std::int32_t> gPrintKeys;
// The numbers or names that go with the keys.
extern QStringList gPrintNames;

}  // namespace Module1
