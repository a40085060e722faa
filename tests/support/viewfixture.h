#pragma once

#include "support/fixturetable.h"

#include <QList>

namespace tiz::db {
class Connection;
}

namespace tiz::test {

// A small company whose documents exercise every view: customers and vendors
// with and without documents, items with each stock flag, invoices, sales
// receipts, a transfer and a work order, sales and purchase orders, receipts
// and an adjustment, payments and their applications, with statuses 0, 1, 2
// and empty. Keys are given explicitly so that tests can name rows.
// It relies on the fixed rows of a new database (statuses, item kinds,
// location 1 "_Company").
class ViewFixture
{
public:
    static const QList<FixtureTable> &tables();
    // Inserts every row with bound values in one transaction.
    static bool insertInto(db::Connection &connection);
    // The same for a test's own rows.
    static bool insertInto(db::Connection &connection, const QList<FixtureTable> &tables);
};

} // namespace tiz::test
