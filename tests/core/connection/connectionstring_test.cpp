#include "core/connection/connectionstring.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using namespace Module1;

namespace {

const QString kFileString =
    "Provider=Microsoft.Jet.OLEDB.4.0;Password=;User ID=Admin;Data Source=%1;"
    "Mode=Share Deny None;Extended Properties='';Jet OLEDB:System database=;"
    "Jet OLEDB:Registry Path='';Jet OLEDB:Database Password=%2;Jet OLEDB:Engine Type=5;"
    "Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
    "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password='';"
    "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
    "Jet OLEDB:Don't Copy Locale on Compact=False;"
    "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False";

struct Case
{
    const char *kind;
    const char *database;
    const char *login;
    const char *password;
    const char *server;
    QString expected;
    int dbType;
};

}  // namespace

TEST(ConnectionString, TableOfCases)
{
    tiz::test::TemporaryAppFolder folder;
    const Case cases[] = {
        {"0", "/data/Invent.idb", "", "", "", kFileString.arg("/data/Invent.idb", "qamlet7316"), 0},
        {"1", "/data/Invent.idb", "sa", "pw", "srv",
         kFileString.arg("/data/Invent.idb", "qamlet7316"), 1},
        {"2", "inventory", "sa", "secret", "127.0.0.1",
         "Provider= 'sqloledb.1' ;Persist Security Info=True;User ID= 'sa';Password= 'secret';"
         "Initial Catalog= 'inventory';Data Source=127.0.0.1;Connect Timeout=0",
         2},
        {"2", "inventory", "sa", "", "127.0.0.1",
         "Provider= 'sqloledb.1' ;Persist Security Info=True;User ID= 'sa';Password= '';"
         "Initial Catalog= 'inventory';Data Source=127.0.0.1;Connect Timeout=0",
         2},
        {"3", "x", "", "", "", "", 3},
        // Values that would otherwise end their setting early.
        {"2", "inv", "o'neil", "a'b;c", "host", 
         "Provider= 'sqloledb.1' ;Persist Security Info=True;User ID= 'o''neil';"
         "Password= 'a''b;c';Initial Catalog= 'inv';Data Source=host;Connect Timeout=0",
         2},
        {"1", "/data/a;b.idb", "", "", "", kFileString.arg("\"/data/a;b.idb\"", "qamlet7316"), 1},
    };
    for (const Case &c : cases) {
        gDbType = -1;
        bool ok = false;
        EXPECT_EQ(BuildConnectionString(c.kind, c.database, c.login, c.password, c.server, &ok),
                  c.expected)
            << c.kind << " " << c.database;
        EXPECT_TRUE(ok);
        EXPECT_EQ(gDbType, c.dbType);
    }
}

TEST(ConnectionString, SourceStringCarriesTheSiblingPassword)
{
    tiz::test::TemporaryAppFolder folder;
    gDbType = 2;
    EXPECT_EQ(BuildSourceConnectionString("1", "/old/Invent.idb", "", "", ""),
              kFileString.arg("/old/Invent.idb", "wod41"));
    EXPECT_EQ(gDbType, 1);
    EXPECT_EQ(BuildSourceConnectionString("2", "db", "u", "p", "s"),
              BuildConnectionString("2", "db", "u", "p", "s"));
}

TEST(ConnectionString, KindThatIsNotANumberFails)
{
    tiz::test::TemporaryAppFolder folder;
    gDbType = 2;
    bool ok = true;
    EXPECT_EQ(BuildConnectionString("x", "/a.idb", "", "", "", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(gDbType, 2);
}

TEST(ConnectionString, DatabasePasswordsComeFromTheSettings)
{
    tiz::test::TemporaryAppFolder folder;
    ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "InventoryMain", "DatabasePassword",
                                        "changed"));
    EXPECT_EQ(BuildConnectionString("0", "/a.idb", "", "", ""),
              kFileString.arg("/a.idb", "changed"));
}
