#include "support/clerkprogram/clerkrole.h"

#include "support/clerkprogram/clerkchannel.h"

#include <QHash>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>

namespace tiz::test {

namespace {

    QHash<QString, ClerkRole::Body> &roles()
    {
        static QHash<QString, ClerkRole::Body> registered;
        return registered;
    }

    class RoleTest : public ::testing::Test
    {
    public:
        RoleTest(ClerkRole::Body body, QStringList arguments)
            : m_body(std::move(body)), m_arguments(std::move(arguments))
        {
        }
        void TestBody() override
        {
            ClerkChannel channel(ClerkChannel::kProgramEnd);
            m_body(channel, m_arguments);
        }

    private:
        ClerkRole::Body m_body;
        QStringList m_arguments;
    };

}  // namespace

ClerkRole::ClerkRole(const char *name, Body body)
{
    roles().insert(QString::fromLatin1(name), std::move(body));
}

int ClerkRole::run(const std::string &name, const QStringList &arguments)
{
    const Body body = roles().value(QString::fromStdString(name));
    if (!body) {
        std::fprintf(stderr, "This test program has no clerk role \"%s\".\n", name.c_str());
        return 2;
    }
    ::testing::RegisterTest("OtherClerk", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [body, arguments]() -> RoleTest * { return new RoleTest(body, arguments); });
    GTEST_FLAG_SET(filter, "OtherClerk.*");
    // The role is this program's one test: the share of its file's tests
    // that started it (a file run in parts) is not this program's.
    qunsetenv("GTEST_TOTAL_SHARDS");
    qunsetenv("GTEST_SHARD_INDEX");
    return RUN_ALL_TESTS();
}

}  // namespace tiz::test
