/*
 * Tests how MailToLink builds a mailto URL from an address, subject and body, and which links
 * ShellOpen passes on. The fixture records every URL given to the UrlOpener handler in fully
 * encoded form. The tests can then compare exactly what would reach the desktop. TearDown resets
 * the handler so later tests do not record into this fixture.
 */
#include "core/files/shelllinks.h"
#include "core/files/urlopener.h"

#include <gtest/gtest.h>

using namespace Module1;

namespace {

class ShellLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tiz::core::UrlOpener::setHandler([this](const QUrl &url) {
            // FullyEncoded keeps the percent escapes, so the recorded text can be compared with
            // MailToLink's output as is.
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override { tiz::core::UrlOpener::setHandler({}); }
    QStringList opened;
};

}  // namespace

TEST_F(ShellLinksTest, MailToLinks)
{
    struct Case
    {
        QString address, subject, body, expected;
    } cases[] = {
        {"ann@example.com", "", "Hello", "mailto:ann@example.com?body=Hello"},
        {"ann@example.com", "Order 5", "Hi Ann", "mailto:ann@example.com?subject=Order%205&body=Hi%20Ann"},
        {"MAILTO:ann@example.com", "", "", "MAILTO:ann@example.com"},
        {"ann@example.com", "A&B?", "x=1\r\nbye", "mailto:ann@example.com?subject=A%26B%3F&body=x%3D1%0D%0Abye"},
        {"a@x.com,b@x.com", "", "", "mailto:a@x.com,b@x.com"},
    };
    // Empty subject and body are left out, and the parts are joined with ? and &. Spaces become
    // %20, and reserved characters and CRLF are escaped. An address that already starts with
    // mailto, in any case, is kept as given, and a comma list of addresses stays unescaped.
    for (const Case &c : cases)
        EXPECT_EQ(MailToLink(c.address, c.subject, c.body), c.expected) << c.expected.toStdString();
    EXPECT_TRUE(OpenMailTo("ann@example.com", "A&B", "x"));
    EXPECT_EQ(opened, QStringList{"mailto:ann@example.com?subject=A%26B&body=x"});
}

TEST_F(ShellLinksTest, OnlyWebAndMailLinksAreOpened)
{
    struct Case
    {
        QString link;
        bool opens;
    } cases[] = {
        {"https://example.com/a?b=c", true},
        {"http://example.com", true},
        {"www.example.com", true},
        {"mailto:ann@example.com", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\notepad.exe", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // Only web and mail links reach the handler. Four cases open; the rest return false without
    // calling it.
    for (const Case &c : cases)
        EXPECT_EQ(ShellOpen(nullptr, c.link), c.opens) << c.link.toStdString();
    EXPECT_EQ(opened.size(), 4);
    EXPECT_EQ(opened.at(2), "http://www.example.com");
}
