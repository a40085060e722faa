/*
 * Creates a new inventory database on the SQL server and switches the program to it. One run
 * object carries the steps. After the login dialog and a readable table script, it checks the
 * configured name and creates, or drops and recreates, the database over a maintenance connection.
 * It then closes that connection, opens the new database, runs the table script and the views in
 * one transaction, and reopens the program's own connection to write the default rows. The
 * destructor closes both connections and restores the main panel and progress bar, so every early
 * return also cleans up.
 */
#include "core/database/newserverdatabase.h"

#include "core/connection/database.h"
#include "core/connection/restoremark.h"
#include "core/database/commandhelpers.h"
#include "core/database/databasecommandhost.h"
#include "core/database/databasesettings.h"
#include "core/database/serverdatabases.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "core/windows/dialogs/messages.h"
#include "core/windows/waitcursor.h"
#include "db/viewtexts.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/failuremessages.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

#include <QFile>

namespace Module1 {

using namespace DatabaseCommandSteps;

namespace {

// The bar value shown once the schema commits; buildSchema climbs from 1000 by 100 for views 1 to
// 54, so it reaches at most 6400 before this.
constexpr int kFullBar = 7000;

// The table script without its last character (a line end or an
// end-of-file mark); no value when the file cannot be read.
std::optional<QString> readTableScript()
{
    // The whole script file is read at once from the program's folder.
    QFile file(tiz::ApplicationFolder::filePath(QStringLiteral("InvSQL.psw")));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // isOpen() catches a failed open, and error() catches a read that failed after opening; either
    // way the reason is reported and no script is returned.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        report(QStringLiteral("The table script %1 cannot be read: %2")
                   .arg(file.fileName(), file.errorString()));
        return std::nullopt;
    }
    QString text = QString::fromUtf8(bytes);
    // The bytes are taken as UTF-8 before the last character is dropped; chop on an empty text
    // leaves it empty.
    text.chop(1);
    return text;
}

// No is the default button; only an explicit Yes returns true.
bool ask(const QString &prompt)
{
    return tiz::ui::msgBox(prompt,
               tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2,
               QStringLiteral("SQL Server "))
        == tiz::ui::vbYes;
}

// The command's steps on the server; each failure is shown where it occurs.
class NewServerDatabaseRun
{
public:
    explicit NewServerDatabaseRun(DatabaseCommandHost &host)
        : m_host(host)
    {
    }
    // Runs on every exit from run(), early returns included, so the panel and the progress bar are
    // always put back.
    ~NewServerDatabaseRun()
    {
        m_server.close();
        m_database.close();
        m_host.setMainPanelVisible(true);
        m_host.hideProgress();
    }

    void run()
    {
        // A cancelled login dialog ends the command before the script is read.
        if (!frmLoginSQL::Ask())
            return;
        const std::optional<QString> script = readTableScript();
        if (!script)
            return;
        const ServerLogin login = DatabaseSettings::serverLogin(QStringLiteral("inventory"));
        // The name comes from the stored server login and is checked before any connection; a name
        // shaped like a restore's leftover database is refused.
        m_name = login.database;
        if (!ServerDatabases::isValidName(m_name)) {
            report(ServerDatabases::invalidNameMessage(m_name));
            return;
        }
        if (RestoreMark::isLeftoverLikeName(m_name)) {
            report(RestoreMark::leftoverLikeNameRefusal(m_name, QStringLiteral("made"))
                   + QStringLiteral(" Give the company another name."));
            return;
        }
        QString problem;
        const std::optional<tiz::db::ConnectionParameters> address
            = login.parameters(m_name, &problem);
        if (!address) {
            report(problem);
            return;
        }
        // The server is reached through the maintenance database, since the target may not exist
        // yet.
        if (!m_server.open(*address, DatabaseSettings::maintenanceDatabase()))
            return failed(m_server.connection());
        if (!createDatabase())
            return;
        m_server.close();
        if (!m_database.open(*address))
            return failed(m_database);
        // The panel stays hidden while the schema is built; yield lets the window repaint between
        // the long steps.
        m_host.setMainPanelVisible(false);
        m_host.yield();
        if (!buildSchema(*script))
            return failed(m_database);
        m_database.close();
        tiz::ui::msgBox(QStringLiteral("The Database is created"));
        m_host.setMainPanelVisible(true);
        m_host.hideProgress();
        switchToNewDatabase();
    }

private:
    bool createDatabase()
    {
        // Three cases: no value means the query failed and is shown as a connection failure; false
        // asks before a plain create; true asks before a drop and create.
        const std::optional<bool> exists = m_server.exists(m_name);
        if (!exists) {
            failed(m_server.connection());
            return false;
        }
        if (!*exists) {
            if (!ask(QStringLiteral("Are you sure you want to create Database ") + m_name
                    + QStringLiteral("?")))
                return false;
            WaitCursor wait;
            // The create-only path shows 150 and then 500; the drop path shows 100, 200 and then
            // 500.
            m_host.showProgress(150);
            if (!m_server.create(m_name))
                return failedCreate(false);
            m_host.showProgress(500);
            return true;
        }
        if (!ask(QStringLiteral("Database ") + m_name
                + QStringLiteral(" already exists.Are you sure you want to drop this database "
                                 "and create new?")))
            return false;
        // The server drops no database that the program still uses.
        m_host.dockMainForm();
        releaseConnection();
        WaitCursor wait;
        m_host.showProgress(100);
        if (!m_server.drop(m_name))
            return failedCreate(false);
        m_host.showProgress(200);
        m_host.yield();
        // Passing true makes the message say that the old database is already gone.
        if (!m_server.create(m_name))
            return failedCreate(true);
        m_host.showProgress(500);
        m_host.yield();
        return true;
    }

    bool buildSchema(const QString &script)
    {
        WaitCursor wait;
        // The script and every view run in one transaction; any failure returns before commit().
        tiz::db::Transaction transaction(m_database);
        if (!transaction.isActive() || !m_database.execute(script))
            return false;
        int bar = 1000;
        m_host.showProgress(bar);
        m_host.yield();
        const QList<ModuleSQL::ViewText> views = ModuleSQL::viewTexts(tiz::db::Engine::Postgres);
        for (int i = 0; i < views.size(); ++i) {
            // With 60 views, for example, view 0 and views 55 to 59 run without moving the bar,
            // which then jumps from 6400 to kFullBar.
            if (i >= 1 && i <= 54) {
                bar += 100;
                m_host.showProgress(bar);
                m_host.yield();
            }
            if (!m_database.execute(views.at(i).sql)) {
                // The connection's error is rewritten to name the view, keeping the first provider
                // error's number, so failed(m_database) shows which view broke.
                const tiz::ProviderErrors errors = m_database.errors();
                m_database.setError(errors.value(0).number,
                    QStringLiteral("View %1: %2").arg(views.at(i).name, tiz::errorDescriptions(errors)));
                return false;
            }
        }
        if (!transaction.commit())
            return false;
        m_host.showProgress(kFullBar);
        m_host.yield();
        return true;
    }

    void switchToNewDatabase()
    {
        m_host.dockMainForm();
        // A first open: the upgrade adds the company row and the version.
        releaseConnection();
        m_host.resetTab();
        // The settings set "2" are loaded before OpenConnection is tried; if the open fails, no
        // default rows are written.
        m_host.loadConnectionSettings(QStringLiteral("2"));
        if (!OpenConnection())
            return;
        // Default rows are written only on the opened connection; on failure the provider errors
        // and a sentence are shown and no entry is selected.
        if (!AddDefaultLookups()) {
            ShowAdoErrors();
            report(QStringLiteral("The default rows of the new database were not written."));
            return;
        }
        m_host.selectFirstEntry();
    }

    // One message: the program's sentence, the server's reasons after it.
    void failed(const tiz::db::Connection &connection)
    {
        tiz::ui::msgBox(tiz::db::FailureMessages::withEngineText(QStringLiteral("Not connect with Database"),
                                                                tiz::errorDescriptions(connection.errors())));
    }

    // Always returns false, so callers can return its result directly.
    bool failedCreate(bool afterDrop)
    {
        const QString reason = m_server.lastError();
        if (afterDrop)
            report(QStringLiteral("The database %1 was dropped, but the new one could not be "
                                  "created: %2")
                       .arg(m_name, reason));
        else
            report(QStringLiteral("The database %1 was not created: %2").arg(m_name, reason));
        return false;
    }

    DatabaseCommandHost &m_host;
    // Used only while creating: run() closes it before the new database is opened.
    ServerDatabases m_server;
    tiz::db::Connection m_database;
    // Set from the login in run() and used by the create steps and their messages.
    QString m_name;
};

} // namespace

void NewServerDatabase(DatabaseCommandHost &host)
{
    // A temporary run object; its destructor restores the window once run() returns.
    NewServerDatabaseRun(host).run();
}

} // namespace Module1
