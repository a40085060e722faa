// The main() of every test program: a QApplication (offscreen under CTest)
// so that widgets, fonts and printers can be used, then the tests.
//
// A test program holds the files of one test area; CTest runs it once per
// file with --tiz-source=<file name>, which keeps only the tests written in
// that file (each file still runs in a process of its own).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view sourceOption = "--tiz-source=";

// Takes --tiz-source=<file> out of the arguments and returns the file name.
std::string takeSourceOption(int &argc, char **argv)
{
    std::string source;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (i > 0 && argument.substr(0, sourceOption.size()) == sourceOption)
            source = std::string(argument.substr(sourceOption.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return source;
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

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string source = takeSourceOption(argc, argv);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A filter given on the command line wins; otherwise run the file's tests.
    if (!source.empty() && GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, filterForSource(source));
    return RUN_ALL_TESTS();
}
