#include "support/clerkprogram/clerkprogram.h"

#include "support/clerkprogram/clerkchannel.h"
#include "support/processwatch.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace tiz::test {

namespace {

    constexpr int kEndWaitMilliseconds = 60 * 1000;

    // The descriptor moved above those the child is given, closed on exec.
    int raised(int descriptor)
    {
        const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
        ::close(descriptor);
        return moved;
    }

}  // namespace

ClerkProgram::ClerkProgram() = default;

ClerkProgram::~ClerkProgram()
{
    m_channel.reset();
    end();
}

::testing::AssertionResult ClerkProgram::start(const char *role, const QStringList &arguments)
{
    if (!m_folder.isValid())
        return ::testing::AssertionFailure() << "no folder for the clerk's program's output";
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return ::testing::AssertionFailure() << "no socket for the clerk's program";
    const int ours = raised(ends[0]);
    const int theirs = raised(ends[1]);
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray log = QFile::encodeName(m_folder.filePath(QStringLiteral("clerk.log")));
    QList<QByteArray> texts { program, QByteArray("--tiz-clerk=") + role };
    for (const QString &argument : arguments)
        texts << QByteArray("--tiz-clerk-arg=") + argument.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, theirs, ClerkChannel::kProgramEnd);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = ::posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(theirs);
    m_channel = std::make_unique<ClerkChannel>(ours);
    if (spawned != 0) {
        m_pid = -1;
        return ::testing::AssertionFailure() << "the clerk's program could not start: " << std::strerror(spawned);
    }
    return ::testing::AssertionSuccess();
}

bool ClerkProgram::tell(const QString &line)
{
    return m_channel && m_channel->tell(line);
}

std::optional<QString> ClerkProgram::heard()
{
    return m_channel ? m_channel->heard() : std::nullopt;
}

::testing::AssertionResult ClerkProgram::ended()
{
    if (m_pid <= 0)
        return ::testing::AssertionFailure() << "the clerk's program was not running";
    const bool ended = ProcessWatch::endsWithin(m_pid, kEndWaitMilliseconds);
    if (!ended)
        ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (ended ? "the clerk's program failed" : "the clerk's program never ended")
                                         << ":\n" << output().toStdString();
}

QString ClerkProgram::output() const
{
    QFile log(m_folder.filePath(QStringLiteral("clerk.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void ClerkProgram::end()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

}  // namespace tiz::test
