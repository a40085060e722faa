/*
 * Tests GetRegString on the mail account key in a temporary folder: a value never stored reads as
 * an empty text.
 */
#include "core/settings/modreg.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

TEST(ModReg, MailAccountDefaults)
{
    tiz::test::TemporaryAppFolder folder;
    using tiz::registry::RegistryRoot;
    using tiz::registry::UserRegistry;
    EXPECT_TRUE(modReg::GetRegString(RegistryRoot::CurrentUser, modReg::kMailAccountKey,
                                     modReg::kSmtpServerValue)
                    .isEmpty());
    ASSERT_TRUE(UserRegistry::setStringValue(RegistryRoot::CurrentUser, modReg::kMailAccountKey,
                                             modReg::kSmtpEmailValue,
                                             QString("shop@example.com") + QChar(0) + "junk"));
    EXPECT_EQ(modReg::GetRegString(RegistryRoot::CurrentUser, modReg::kMailAccountKey,
                                   modReg::kSmtpEmailValue),
              tiz::Value("shop@example.com"));
}
