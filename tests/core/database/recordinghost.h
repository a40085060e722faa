/*
 * Stands in for the main window in database command tests. Each window callback appends a tag to
 * `calls`, status texts to `status` and progress values to `progress`, so a test can check what a
 * command asked of the window and in what order. Loading connection settings also sets the global
 * connection string, so later steps connect as the window would. Hiding progress, showing the
 * panel and yielding record nothing.
 */
#pragma once

#include "core/connection/connectionstring.h"
#include "core/database/databasecommandhost.h"
#include "core/database/databasesettings.h"
#include "core/settings/globals.h"

#include <QStringList>

namespace tiz::test {

// The main window's side of the database commands, recorded; the
// connection settings are built from the settings file as the window does.
class RecordingHost : public Module1::DatabaseCommandHost
{
public:
    void dockMainForm() override { calls << QStringLiteral("dock"); }
    void resetTab() override { calls << QStringLiteral("reset"); }
    void redockSelected() override { calls << QStringLiteral("redock"); }
    void releaseDockedForm() override { calls << QStringLiteral("release"); }
    void redockReleased() override { calls << QStringLiteral("redock released"); }
    void selectFirstEntry() override { calls << QStringLiteral("select"); }
    void loadConnectionSettings(const QString &kind) override
    {
        calls << QStringLiteral("load ") + kind;
        // Kind "2" takes database, user, password and server from the "inventory" server login.
        // Any other kind uses only the "Database" setting and leaves user, password and server
        // empty.
        if (kind == QLatin1String("2")) {
            const Module1::ServerLogin login
                = Module1::DatabaseSettings::serverLogin(QStringLiteral("inventory"));
            Module1::gConnectionString = Module1::BuildConnectionString(
                kind, login.database, login.user, login.password, login.server);
        } else {
            Module1::gConnectionString = Module1::BuildConnectionString(kind,
                Module1::DatabaseSettings::value(QStringLiteral("Database")), {}, {}, {});
        }
    }
    void setStatusText(const QString &text) override { status << text; }
    void showProgress(int twips) override { progress << twips; }
    void hideProgress() override { }
    void setMainPanelVisible(bool) override { }
    void yield() override { }

    // Tags in call order; a load records its kind, e.g. "load 2".
    QStringList calls;
    QStringList status;
    QList<int> progress;
};

} // namespace tiz::test
