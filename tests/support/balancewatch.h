#pragma once

namespace tiz::test {

// Watches what the test program writes to a company database: a
// transaction that changes a document's total, kind or status, or a payment
// application of it, must also have the balance keeper store that
// document's balance before it commits; otherwise the test that ran it
// fails, naming the document and the statement that changed it. A single
// statement outside a transaction commits by itself and is watched alike.
//
// On a database file it sees what the database sees, through SQLite's own
// hooks on every connection the test program opens (the test's own, the
// program's, another clerk's), however the writer spelled its statement or
// wherever it lives. On a server it reads every statement the program's
// connections send (ServerBalanceWatch), and, in a session of its own, the
// rows a write picked without naming their keys and the tables under a
// view: the only road there that adds nothing to the database.
//
// A new document that stores with its row what it owes with nothing paid
// (a sales receipt nothing, any other its total) has its balance stored.
// Work orders, transfers and stock adjustments keep no balance anybody owes.
//
// Rows a test writes inside a FixtureWrites scope are the test's own
// fixture and are not watched.
//
// Its hook on a file also tells the statement watch installed at the time
// (db::StatementWatch) each statement a connection has run, with its text
// alone, so that a test's watch sees a file's statements as a server's.
void watchBalanceWriters();

// Holds the watch off for the rows the test itself writes on this thread
// (its fixture rows, by single statements or in a transaction of its own).
// Never around a call of the program's own.
class FixtureWrites
{
public:
    FixtureWrites();
    ~FixtureWrites();
    FixtureWrites(const FixtureWrites &) = delete;
    FixtureWrites &operator=(const FixtureWrites &) = delete;
};

}  // namespace tiz::test
