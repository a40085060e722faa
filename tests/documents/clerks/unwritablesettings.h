#pragma once

#include "core/settings/modini.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace tiz::test {

// The main settings file cannot be written while this stands (a folder is
// in its place): a window that stores its print choice there after a save
// says so, after the save stored the document and before the window reads
// it back. `meanwhile` runs while that message stands, as another clerk's
// steps while this clerk has not answered it yet; the clerk answers once
// the server's answers `clerk` held for the read-back were let go (they
// are held a few seconds), so the window reads what is stored then.
class UnwritableSettings
{
public:
    UnwritableSettings(ScriptedResponder &responder, db::Connection &clerk, std::function<void()> meanwhile)
    {
        QFile::remove(path());
        EXPECT_TRUE(QDir().mkpath(path()));
        responder.answerMessageAfter(
            [&clerk, meanwhile = std::move(meanwhile)] {
                meanwhile();
                clerk.readAhead({});
            },
            ui::vbOK);
    }
    ~UnwritableSettings() { QDir(path()).removeRecursively(); }
    UnwritableSettings(const UnwritableSettings &) = delete;
    UnwritableSettings &operator=(const UnwritableSettings &) = delete;

private:
    static QString path() { return modINI::MainSettingsPath(); }
};

}  // namespace tiz::test
