#pragma once

namespace tiz::test {

// Watches every SQLite database connection the test program opens (the
// test's own, the program's, another clerk's): a transaction that changes a
// document's total, kind or status, or a payment application of it, must
// also have the balance keeper store that document's balance before it
// commits; otherwise the test that ran it fails, naming the document and
// the statement that changed it. It sees what the database sees, however
// the writer spelled its statement or wherever it lives.
//
// A new document that stores with its row what it owes with nothing paid
// (a sales receipt nothing, any other its total) has its balance stored.
// Work orders, transfers and stock adjustments keep no balance anybody owes.
//
// Rows a test writes by a single statement outside any transaction, or
// inside a FixtureWrites scope, are the test's own fixture and are not
// watched.
void watchBalanceWriters();

// Holds the watch off for the rows the test itself writes on this thread
// (fixtures written in a transaction of the test's own).
class FixtureWrites
{
public:
    FixtureWrites();
    ~FixtureWrites();
    FixtureWrites(const FixtureWrites &) = delete;
    FixtureWrites &operator=(const FixtureWrites &) = delete;
};

}  // namespace tiz::test
