// A caption as printed or announced: the access key's mark gone, a doubled
// ampersand shown as one.

#include "platform/text/mnemonictext.h"

#include <gtest/gtest.h>

namespace {

TEST(MnemonicText, ReadsTheCaptionAsShown)
{
    const struct
    {
        const char *caption;
        const char *shown;
    } cases[] = {
        { "Paid &Amount:", "Paid Amount:" },
        { "&Save", "Save" },
        { "Terms && Conditions", "Terms & Conditions" },
        { "R&&&D", "R&D" },
        { "Trailing &", "Trailing " },
        { "No mark", "No mark" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(tiz::withoutMnemonic(QString::fromLatin1(c.caption)), QString::fromLatin1(c.shown)) << c.caption;
}

}  // namespace
