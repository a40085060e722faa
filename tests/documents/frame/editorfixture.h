#pragma once

#include "documents/frame/documenteditor.h"

#include "core/fillers/defaulttemplates.h"
#include "platform/ui/clock.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"

#include <cstdint>
#include <memory>

namespace tiz::test {

// A company database with its views, the built-in templates and a hand-set
// clock, with sales document editors on it that are never shown.
class EditorFixture : public CompanyDatabaseTest
{
protected:
    EditorFixture() : CompanyDatabaseTest(Views::With) {}

    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ui::setClock(&clock);
        templates::BuiltInTemplates::install();
    }
    void TearDown() override
    {
        ui::setClock(nullptr);
        core::DefaultTemplates::setTextSource({});
    }

    // Loads document `key` of `kind` (a new one for a negative key) on `on`,
    // or on the test's database.
    std::unique_ptr<documents::DocumentEditor> open(const QString &kind = QStringLiteral("Invoice"),
                                                    std::int64_t key = -1, db::Connection *on = nullptr)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(on ? *on : db());
        editor->pbRegim = kind;
        editor->pbInvKey = QString::number(key);
        editor->pbNew = key < 0;
        EXPECT_TRUE(editor->Form_Load()) << kind.toStdString() << " " << responder.lastPrompt().toStdString();
        return editor;
    }

    TemporaryAppFolder folder;
    ScriptedResponder responder;
    ManualClock clock;
};

}  // namespace tiz::test
