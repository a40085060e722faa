#include "core/database/commandhelpers.h"
#include "core/database/databasesettings.h"
#include "core/work/privatetemporaryfolder.h"
#include "core/work/runfolder.h"
#include "support/temporaryappfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The system's temporary folder of one test: TMPDIR points into a folder of
// the test's own, so that what another account could have left in the
// shared one is made here.
class OwnTemporaryFolder
{
public:
    OwnTemporaryFolder()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~OwnTemporaryFolder() { qputenv("TMPDIR", m_old); }
    QString path() const { return m_dir.path(); }
    QString usual() const { return m_dir.filePath(QStringLiteral("izeziv-work-%1").arg(::getuid())); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// A reading's run killed part way: the program that held the run folder's
// lock is gone and its answer file stays. The folder it left.
QString killedReadingIn(const QString &parent)
{
    const pid_t killed = ::fork();
    if (killed == 0) {
        QString ignored;
        auto *run = new RunFolder(parent, &ignored);
        QFile answer(run->filePath(QStringLiteral("sheet-abcdef")));
        const bool written = answer.open(QIODevice::WriteOnly) && answer.write("an answer cut short") > 0;
        answer.close();
        ::_exit(run->isValid() && written ? 0 : 1);
    }
    int status = 0;
    if (killed < 0 || ::waitpid(killed, &status, 0) != killed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QString();
    const QStringList runs = QDir(parent).entryList({ QStringLiteral("run-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    return runs.size() == 1 ? QDir(parent).filePath(runs.first()) : QString();
}

// Where each private folder the start would sweep was opened.
QStringList existingFolders()
{
    QStringList folders;
    for (const tiz::ini::FolderHandle &folder : PrivateTemporaryFolder::existing())
        folders << folder.openedAs();
    return folders;
}

// Where the folder a reading would work in is.
QString workFolder(QString *error)
{
    const tiz::ini::FolderHandle folder = PrivateTemporaryFolder::open(error);
    return folder.isValid() ? folder.openedAs() : QString();
}

} // namespace

TEST(PrivateTemporaryFolder, IsMadeForThisUserAloneAndKept)
{
    OwnTemporaryFolder temporary;
    QString error;
    const QString folder = workFolder(&error);
    EXPECT_EQ(folder, temporary.usual()) << error.toStdString();
    EXPECT_EQ(modeOf(folder) & 07777, mode_t(0700));
    EXPECT_EQ(workFolder(&error), folder);
    EXPECT_EQ(existingFolders(), QStringList { folder });
}

// The usual name taken first in a way that would let another account see,
// change or choose what the program works with: the program works in a
// private folder of its own beside it, the same one each time, and leaves
// the taken one as it found it.
TEST(PrivateTemporaryFolder, AUsualFolderAnotherAccountCouldReachIsNeverTaken)
{
    struct Case
    {
        const char *what;
        std::function<bool(const QString &usual, const QString &elsewhere)> take;
        bool needsRoot;
    };
    const Case cases[] = {
        { "open to every account", [](const QString &usual, const QString &) {
              return QDir().mkdir(usual) && ::chmod(QFile::encodeName(usual).constData(), 0777) == 0;
          }, false },
        { "readable by the group", [](const QString &usual, const QString &) {
              return QDir().mkdir(usual) && ::chmod(QFile::encodeName(usual).constData(), 0750) == 0;
          }, false },
        { "a link to a folder elsewhere", [](const QString &usual, const QString &elsewhere) {
              return QDir().mkdir(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0
                  && QFile::link(elsewhere, usual);
          }, false },
        { "a file", [](const QString &usual, const QString &) {
              QFile file(usual);
              return file.open(QIODevice::WriteOnly);
          }, false },
        { "another account's", [](const QString &usual, const QString &) {
              return QDir().mkdir(usual) && ::chmod(QFile::encodeName(usual).constData(), 0700) == 0
                  && ::chown(QFile::encodeName(usual).constData(), 65534, 65534) == 0;
          }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::getuid() != 0)
            continue;
        OwnTemporaryFolder temporary;
        const QString elsewhere = temporary.path() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(c.take(temporary.usual(), elsewhere));
        const mode_t taken = modeOf(temporary.usual());

        QString error;
        const QString folder = workFolder(&error);
        ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
        EXPECT_NE(folder, temporary.usual());
        EXPECT_NE(QFileInfo(folder).canonicalFilePath(), QFileInfo(elsewhere).canonicalFilePath());
        EXPECT_TRUE(PrivateTemporaryFolder::isPrivate(folder));
        EXPECT_EQ(workFolder(&error), folder);
        EXPECT_EQ(existingFolders(), QStringList { folder });
        EXPECT_EQ(modeOf(temporary.usual()), taken);
    }
}

// What a killed reading left in this user's private temporary folder goes at
// the next start, as what a killed backup leaves in the program's own work
// folder does; what stands in a folder another account could reach is never
// looked into.
TEST(PrivateTemporaryFolder, TheNextStartSweepsWhatAKilledReadingLeft)
{
    tiz::test::TemporaryAppFolder app;
    OwnTemporaryFolder temporary;
    QString error;
    const QString folder = workFolder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    const QString killed = killedReadingIn(folder);
    ASSERT_FALSE(killed.isEmpty());
    RunFolder running(folder, &error);
    ASSERT_TRUE(running.isValid()) << error.toStdString();

    // An open folder of the usual shape beside it, holding what looks like
    // a killed run: another account could have put it there.
    const QString open = temporary.path() + QStringLiteral("/izeziv-work-%1-open").arg(::getuid());
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString planted = killedReadingIn(open);
    ASSERT_FALSE(planted.isEmpty());

    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList { killed });
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(running.path()));
    EXPECT_TRUE(QFileInfo::exists(planted));
    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList());
}

// A folder named run-… that is a link, in the program's work folder and in
// the private temporary one, pointing at a folder that looks like a killed
// run's (a lock whose holder is gone, files): the start removes nothing
// through it, neither the target's files nor the target; the link stays.
TEST(PrivateTemporaryFolder, TheStartRemovesNothingThroughALink)
{
    tiz::test::TemporaryAppFolder app;
    OwnTemporaryFolder temporary;
    QString error;
    const QString folder = workFolder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    const QString work = Module1::DatabaseSettings::workFolder();
    ASSERT_TRUE(QDir().mkpath(work));
    const QString elsewhere = temporary.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = killedReadingIn(elsewhere);
    ASSERT_FALSE(target.isEmpty());
    const QStringList held = QDir(target).entryList(QDir::Files | QDir::Hidden);
    ASSERT_TRUE(held.contains(QStringLiteral("sheet-abcdef"))) << held.join(", ").toStdString();
    const QStringList links { work + QStringLiteral("/run-link"), folder + QStringLiteral("/run-link") };
    for (const QString &link : links)
        ASSERT_TRUE(QFile::link(target, link));

    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList());
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), held);
    for (const QString &link : links)
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
}

// The private folder is judged once, by its handle, and the run is made in
// the folder judged: another account that renames it away and puts a
// folder of its own (or a link) in its place, as a temporary folder without
// the sticky bit lets it, does not have the run made in its folder.
TEST(PrivateTemporaryFolder, TheFolderWorkedInIsTheFolderJudged)
{
    OwnTemporaryFolder temporary;
    QString error;
    const tiz::ini::FolderHandle judged = PrivateTemporaryFolder::open(&error);
    ASSERT_TRUE(judged.isValid()) << error.toStdString();
    const QString moved = temporary.path() + QStringLiteral("/moved-away");
    const QString others = temporary.path() + QStringLiteral("/others");
    ASSERT_TRUE(QDir().rename(judged.openedAs(), moved));
    ASSERT_TRUE(QDir().mkdir(others));
    ASSERT_TRUE(QFile::link(others, judged.openedAs()));

    RunFolder run(judged.path(), &error);
    ASSERT_TRUE(run.isValid()) << error.toStdString();
    EXPECT_EQ(QDir(others).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(moved).entryList({ QStringLiteral("run-*") }, QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// The marked leftovers of a killed writer in the settings folder go at the
// next start, this account's alone: a marked file or folder another
// account owns there stays as it is, even for a program run as root.
TEST(PrivateTemporaryFolder, TheNextStartLeavesAnotherAccountsLeftovers)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give a file to another account";
    tiz::test::TemporaryAppFolder app;
    OwnTemporaryFolder temporary;
    const QDir settings(app.path());
    const QString own = settings.filePath(QStringLiteral("Company.ini.izeziv-partial-a1b2c3"));
    const QString othersFile = settings.filePath(QStringLiteral("Company.ini.izeziv-partial-d4e5f6"));
    const QString othersFolder = settings.filePath(QStringLiteral("Reports.izeziv-partial-g7h8i9"));
    for (const QString &file : { own, othersFile }) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write("cut short") > 0) << file.toStdString();
    }
    ASSERT_TRUE(QDir().mkdir(othersFolder));
    QFile inside(QDir(othersFolder).filePath(QStringLiteral("page")));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    for (const QString &path : { othersFile, othersFolder })
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();

    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList { own });
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(othersFile));
    EXPECT_TRUE(QFileInfo::exists(inside.fileName()));
    EXPECT_EQ(Module1::DatabaseCommandSteps::removeWhatKilledRunsLeft(), QStringList());
}
