#pragma once

#include "platform/db/value.h"
#include "support/clerkprogram/clerkprogram.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tiz::test {

class TestDatabase;

// Another clerk receiving items in a program of her own: a new receipt
// typed into the receiving editor on her own connection to the test's
// company, saved by her window's own Save when the test says so, while
// this program goes on (its own save waiting, or held beside hers).
class ReceivingClerk
{
public:
    struct Line
    {
        std::int64_t item;
        QString code;
        double received;
        double price;
    };

    // Her program opens the company of `database` with the receipt of
    // `lines` typed, ready to save, under the number proposed or the one
    // she types (`number`).
    ::testing::AssertionResult open(const TestDatabase &database, const std::vector<Line> &lines,
                                    const QString &number = {});
    // Her session on the server (0 on a file).
    const Value &session() const { return m_session; }
    // She presses Save and her program ends: success once her receipt is
    // stored. From any thread.
    ::testing::AssertionResult save();
    // The same in two steps: the press, which returns at once while her
    // program saves, and the end of her save.
    bool press();
    ::testing::AssertionResult stored();
    // The number her receipt was stored under, and what her window told her.
    const QString &number() const { return m_number; }
    const QStringList &told() const { return m_told; }

private:
    ClerkProgram m_program;
    Value m_session;
    QString m_number;
    QStringList m_told;
};

}  // namespace tiz::test
