#pragma once

#include "support/clerkprogram/clerkprogram.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tiz::test {

class TestDatabase;

// Another workstation's program changing the company's amount decimals in
// Our Company, on its own connection, while this program runs with the
// decimals it read when it opened the company.
class DecimalsClerk
{
public:
    // Her program opens Our Company, chooses `decimals` and saves; success
    // when the window stored them. What it told her is in told() either way.
    ::testing::AssertionResult choose(const TestDatabase &database, int decimals);
    const QStringList &told() const { return m_told; }

private:
    ClerkProgram m_program;
    QStringList m_told;
};

}  // namespace tiz::test
