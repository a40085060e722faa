// How long a step waits for the server's answer is a setting of the main
// settings file, beside the server's address; a value that is no number of
// seconds, or too short to let ordinary steps finish, keeps the default.

#include "core/database/databasesettings.h"
#include "platform/db/connectionlimits.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerAnswerLimitTest, TheSettingGivesTheSecondsAStepWaitsForTheServer)
{
    const struct
    {
        const char *file;
        int seconds;
    } cases[] = {
        { "", 30 },
        { "[InventoryMain]\nServer=db.example\n", 30 },
        { "[InventoryMain]\nServerAnswerSeconds=45\n", 45 },
        { "[inventorymain]\nserveranswerseconds = \"120\"\n", 120 },
        { "[InventoryMain]\nServerAnswerSeconds=5\n", 5 },
        { "[InventoryMain]\nServerAnswerSeconds=4\n", 30 },
        { "[InventoryMain]\nServerAnswerSeconds=0\n", 30 },
        { "[InventoryMain]\nServerAnswerSeconds=-10\n", 30 },
        { "[InventoryMain]\nServerAnswerSeconds=half a minute\n", 30 },
        { "[Other]\nServerAnswerSeconds=45\n", 30 },
    };
    const tiz::db::ConnectionLimits before = tiz::db::ConnectionLimits::current();
    for (const auto &each : cases) {
        tiz::test::TemporaryAppFolder folder;
        folder.writeFile("Pradmoor.ini", each.file);
        EXPECT_EQ(Module1::DatabaseSettings::serverAnswerSeconds(), each.seconds) << each.file;
        Module1::DatabaseSettings::applyServerAnswerLimit();
        const tiz::db::ConnectionLimits applied = tiz::db::ConnectionLimits::current();
        EXPECT_EQ(applied.answerWaitSeconds, each.seconds) << each.file;
        // The other limits stay as they were.
        EXPECT_EQ(applied.lockWaitMilliseconds, before.lockWaitMilliseconds);
        EXPECT_EQ(applied.idleInTransactionSeconds, before.idleInTransactionSeconds);
    }
    tiz::db::ConnectionLimits::set(before);
}

}  // namespace
