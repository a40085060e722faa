/*
 * Checks which texts typed into a field open as web or mail links, and which are refused or are
 * not links at all. A test handler replaces the desktop URL opener, so each case sees exactly
 * which URL would have been handed over, if any.
 */
#include "masterdata/fieldlink.h"

#include "core/files/urlopener.h"

#include <gtest/gtest.h>

namespace tiz::masterdata {
namespace {

class FieldLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler records the fully encoded URL and reports success, so no browser or mail
        // program starts during the test.
        core::UrlOpener::setHandler([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    // Putting back the empty handler keeps this fixture's lambda, which captures the fixture, from
    // outliving it.
    void TearDown() override { core::UrlOpener::setHandler({}); }
    QStringList opened;
};

TEST_F(FieldLinkTest, OpensOnlyWebAndMailLinks)
{
    using O = FieldLink::Outcome;
    struct Case
    {
        const char *text;
        O outcome;
        QString opened;  // empty: nothing handed to the desktop
    };
    const Case cases[] = {
        {"www.harbor.example", O::Opened, "http://www.harbor.example"},
        {" https://harbor.example/a?b=1 ", O::Opened, "https://harbor.example/a?b=1"},
        {"http://harbor.example", O::Opened, "http://harbor.example"},
        {"sales@harbor.example", O::Opened, "mailto:sales@harbor.example"},
        {"mailto:sales@harbor.example", O::Opened, "mailto:sales@harbor.example"},
        {"file:///etc/hosts.allow", O::Refused, {}},
        {"/usr/bin/xterm.sh", O::Refused, {}},
        {"javascript:alert(1).x", O::Refused, {}},
        {"smb://server.example/share", O::Refused, {}},
        {"notes.txt", O::Refused, {}},
        {"555-1234", O::NotALink, {}},
        {"", O::NotALink, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared per case, so a refused case is checked against its own empty list rather than an
        // earlier case's URL.
        opened.clear();
        EXPECT_EQ(FieldLink::open(QString::fromUtf8(c.text)), c.outcome);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
}

}  // namespace
}  // namespace tiz::masterdata
