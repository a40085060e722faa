#pragma once

#include "core/connection/database.h"
#include "support/testdatabase.h"

namespace tiz::test {

// The program's own connection (Module1::gConnection), open on the test's
// database for as long as this lives: what reads it rather than the
// connection it is given (the page renderers, a page saved as HTML) reads
// the test's company. Closed as it goes, so that no later test finds it.
class ProgramConnection
{
public:
    explicit ProgramConnection(const TestDatabase &database) { Module1::gConnection = database.openAnother(); }
    ~ProgramConnection() { Module1::CloseConnection(); }
    ProgramConnection(const ProgramConnection &) = delete;
    ProgramConnection &operator=(const ProgramConnection &) = delete;

    bool isOpen() const { return Module1::gConnection != nullptr; }
};

}  // namespace tiz::test
