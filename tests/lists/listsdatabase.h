#pragma once

#include "support/companydatabasetest.h"

namespace tiz::test {

// A company database with its tables, views and fixed rows.
class ListsDatabaseTest : public CompanyDatabaseTest
{
protected:
    ListsDatabaseTest() : CompanyDatabaseTest(Views::With) {}
};

} // namespace tiz::test

// Readable QString values in the test output.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
