#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tiz::test {

// Lines told between a test and another clerk's program it started
// (ClerkProgram), one a line, over a socket each side holds an end of. A
// line is waited for as its bytes come, up to a minute: a program that
// never answers fails the test that waits, never holds it; a side that
// went away is an answer too (none), never a signal that ends the other.
class ClerkChannel
{
public:
    // A socket the channel owns and closes.
    explicit ClerkChannel(int socket);
    ~ClerkChannel();
    ClerkChannel(const ClerkChannel &) = delete;
    ClerkChannel &operator=(const ClerkChannel &) = delete;

    // False when the other side is gone.
    bool tell(const QString &line);
    // The next line; none when the other side closed its end or told
    // nothing within the minute.
    std::optional<QString> heard();

    // The descriptor of the clerk's program's end (testmain gives it to a role).
    static constexpr int kProgramEnd = 3;

private:
    int m_socket;
    QByteArray m_pending;
};

}  // namespace tiz::test
