#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace tiz::test {

class ClerkChannel;

// Another clerk's program: this test program started again in a process
// of its own, running one ClerkRole, told what to do and heard line by
// line. What it prints goes to a file of its own, shown when it fails. A
// program still running when this goes is ended.
class ClerkProgram
{
public:
    ClerkProgram();
    ~ClerkProgram();
    ClerkProgram(const ClerkProgram &) = delete;
    ClerkProgram &operator=(const ClerkProgram &) = delete;

    ::testing::AssertionResult start(const char *role, const QStringList &arguments);

    // Safe from any thread, one at a time.
    bool tell(const QString &line);
    std::optional<QString> heard();

    // Waits for the program to end (up to a minute): success when its
    // role's test passed, else what it printed.
    ::testing::AssertionResult ended();
    QString output() const;

private:
    void end();

    QTemporaryDir m_folder;
    pid_t m_pid = -1;
    std::unique_ptr<ClerkChannel> m_channel;
};

}  // namespace tiz::test
