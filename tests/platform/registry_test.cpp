/*
 * Checks that RegistryStore and UserRegistry keep values through QSettings in the native format
 * and user scope, each test inside a TemporaryAppFolder. RegistryStore returns a given fallback
 * until a value is set and keeps values under the Settings group. UserRegistry keeps backslash
 * paths per root in a store named Registry, and returns only plain string values.
 */
#include "platform/registry/registrystore.h"
#include "platform/registry/userregistry.h"
#include "support/temporaryappfolder.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace tiz::registry;

TEST(RegistryStore, ValuesRoundTripUnderTheApplicationTitle)
{
    tiz::test::TemporaryAppFolder folder;
    // The fallback is returned while nothing is stored.
    EXPECT_EQ(RegistryStore::value("MainLeft", "1000"), "1000");
    ASSERT_TRUE(RegistryStore::setValue("MainLeft", "1500"));
    EXPECT_EQ(RegistryStore::value("MainLeft", "1000"), "1500");

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarvel Rivirized Izeziv",
                       "Tarvel Rivirized Izeziv");
    // Reading the raw QSettings store shows that the value sits under the Settings group.
    EXPECT_EQ(settings.value("Settings/MainLeft").toString(), "1500");
}

TEST(UserRegistry, PlainTextValuesOnly)
{
    tiz::test::TemporaryAppFolder folder;
    const QString key = "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";
    EXPECT_FALSE(UserRegistry::stringValue(RegistryRoot::CurrentUser, key, "SMTP Server"));
    ASSERT_TRUE(UserRegistry::setStringValue(RegistryRoot::CurrentUser, key, "SMTP Server",
                                             "mail.example.com"));
    EXPECT_EQ(UserRegistry::stringValue(RegistryRoot::CurrentUser, key, "SMTP Server"),
              "mail.example.com");
    // Values are kept per root, so the same path under LocalMachine finds nothing.
    EXPECT_FALSE(UserRegistry::stringValue(RegistryRoot::LocalMachine, key, "SMTP Server"));

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tarvel Rivirized Izeziv",
                    "Registry");
    // The QSettings path uses slashes where UserRegistry uses backslashes. A string list stored
    // there is not returned as a string.
    store.setValue("Software/Other/List", QStringList{"a", "b"});
    store.sync();
    EXPECT_FALSE(UserRegistry::stringValue(RegistryRoot::CurrentUser, "Software\\Other", "List"));
}
