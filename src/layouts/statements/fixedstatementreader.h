#pragma once

#include "layouts/kit/layoutrowreader.h"
#include "layouts/statements/fixedstatement.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::layouts {

// Reads a customer's or a vendor's statement for its fixed layout: the
// party, the company, the two balances and the documents of the period.
// Documents and payments count while their Status is below 2 or empty, as
// the balance views count them, so the listed documents and the balances
// agree. A failed query is reported as such, never as a missing row or 0.
class FixedStatementReader : public LayoutRowReader
{
public:
    explicit FixedStatementReader(db::Connection &connection);

    // The party of the kind ("Customer" or "Vendor") and the period.
    Found readParty(const QString &kind, std::int32_t key, const QDate &from, const QDate &to,
                    FixedStatement &statement);
    // Company, balances and documents; false when a query failed.
    bool readRest(std::int32_t key, FixedStatement &statement);

private:
    bool readBalances(std::int32_t key, FixedStatement &statement);
    bool readDocuments(std::int32_t key, FixedStatement &statement);
};

}  // namespace tiz::layouts
