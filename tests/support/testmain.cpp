// The main() of every test program: a QApplication (offscreen under CTest)
// so that widgets, fonts and printers can be used, then the tests.
//
// A test program holds the files of one test area; CTest runs it once per
// file with --tiz-source=<file name>, which keeps only the tests written in
// that file (each file still runs in a process of its own).
//
// TIZ_TEST_SCREENS="1280x720,1600x1000" gives the offscreen platform those
// screens side by side (the first is the primary one), for the tests that
// check how windows fit real screen sizes.
//
// TIZ_TEST_WINDOW_MANAGER=1280x720 runs the program as users run it instead:
// on an X server of that size of its own, under the openbox window manager
// (tests/support/underwindowmanager.sh starts both and ends them).
#include "support/balancewatch.h"
#include "support/clerkprogram/clerkrole.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view sourceOption = "--tiz-source=";

// Takes every `option`<value> out of the arguments and returns the values.
std::vector<std::string> takeOption(int &argc, char **argv, std::string_view option)
{
    std::vector<std::string> values;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (i > 0 && argument.substr(0, option.size()) == option)
            values.emplace_back(argument.substr(option.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return values;
}

// Takes --tiz-source=<file> out of the arguments and returns the file name.
std::string takeSourceOption(int &argc, char **argv)
{
    const std::vector<std::string> sources = takeOption(argc, argv, sourceOption);
    return sources.empty() ? std::string() : sources.back();
}

bool isWrittenIn(const char *path, const std::string &file)
{
    const std::string_view text(path ? path : "");
    if (text.size() < file.size() || text.substr(text.size() - file.size()) != file)
        return false;
    return text.size() == file.size() || text[text.size() - file.size() - 1] == '/';
}

// A gtest filter naming every test written in `file`; one that matches
// nothing when the file has none, so that no other file's tests run.
std::string filterForSource(const std::string &file)
{
    std::string filter;
    const auto *unit = ::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto *suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto *info = suite->GetTestInfo(t);
            if (!isWrittenIn(info->file(), file))
                continue;
            if (!filter.empty())
                filter += ':';
            filter += std::string(info->test_suite_name()) + '.' + info->name();
        }
    }
    return filter.empty() ? std::string("-*") : filter;
}

QString configureTestScreens()
{
    const QString sizes = qEnvironmentVariable("TIZ_TEST_SCREENS");
    if (sizes.isEmpty())
        return {};
    QStringList screens;
    int left = 0;
    for (const QString &size : sizes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = size.split(QLatin1Char('x'));
        if (parts.size() != 2)
            continue;
        const int width = parts[0].toInt();
        const int height = parts[1].toInt();
        screens << QStringLiteral(R"({"name":"S%1x%2","x":%3,"y":0,"width":%1,"height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1})")
                       .arg(width)
                       .arg(height)
                       .arg(left);
        left += width;
    }
    const QString path = QDir::temp().filePath(QStringLiteral("tiz-test-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(QStringLiteral(R"({"screens":[%1]})").arg(screens.join(QLatin1Char(','))).toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    return path;
}

// Runs this program again under a window manager of its own when the test
// asks for one and does not run under it yet; returns only when it cannot.
void runUnderWindowManager(char **argv)
{
    const QByteArray size = qgetenv("TIZ_TEST_WINDOW_MANAGER");
    if (size.isEmpty() || qEnvironmentVariableIsSet("TIZ_UNDER_WINDOW_MANAGER"))
        return;
    const QByteArray script = qgetenv("TIZ_SOURCE_DIR") + "/tests/support/underwindowmanager.sh";
    std::vector<char *> arguments { const_cast<char *>("bash"), const_cast<char *>(script.constData()),
                                    const_cast<char *>(size.constData()) };
    for (char **argument = argv; *argument; ++argument)
        arguments.push_back(*argument);
    arguments.push_back(nullptr);
    execvp("bash", arguments.data());
    std::perror("underwindowmanager.sh");
    std::exit(2);
}

}  // namespace

int main(int argc, char **argv)
{
    runUnderWindowManager(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string source = takeSourceOption(argc, argv);
    // Started again by a test as another clerk's program (ClerkProgram):
    // the role and what it is given.
    const std::vector<std::string> clerk = takeOption(argc, argv, "--tiz-clerk=");
    QStringList clerkArguments;
    for (const std::string &argument : takeOption(argc, argv, "--tiz-clerk-arg="))
        clerkArguments << QString::fromStdString(argument);
    const QString screens = configureTestScreens();
    QApplication app(argc, argv);
    if (!screens.isEmpty())
        QFile::remove(screens);
    ::testing::InitGoogleTest(&argc, argv);
    // Every transaction on a database file that changes a document's total
    // or applications must have the keeper store its balance.
    tiz::test::watchBalanceWriters();
    if (!clerk.empty())
        return tiz::test::ClerkRole::run(clerk.back(), clerkArguments);
    // A filter given on the command line wins; otherwise run the file's tests.
    if (!source.empty() && GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, filterForSource(source));
    return RUN_ALL_TESTS();
}
