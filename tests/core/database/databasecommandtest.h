#pragma once

#include "core/connection/database.h"
#include "core/settings/modini.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "recordinghost.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

namespace tiz::test {

// The database commands work on the program's one connection and its login
// window: each test starts and ends with both closed, in an application
// folder of its own, with every message answered OK unless it says more.
class DatabaseCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module1::CloseConnection();
        frmLoginSQL::unload();
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    }
    void TearDown() override
    {
        Module1::CloseConnection();
        frmLoginSQL::unload();
    }
    void put(const QString &key, const QString &value)
    {
        ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), "InventoryMain", key, value));
    }

    TemporaryAppFolder folder;
    ScriptedResponder responder;
    RecordingHost host;
};

}  // namespace tiz::test
