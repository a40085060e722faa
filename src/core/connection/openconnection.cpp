#include "core/connection/companysettings.h"
#include "core/database/serverrestore/stagingdrop.h"
#include "core/connection/database.h"
#include "core/connection/databaselogin.h"
#include "core/values/fieldvalues.h"
#include "core/settings/globals.h"
#include "core/windows/placement/maincaption.h"
#include "core/windows/dialogs/messages.h"
#include "core/connection/modulesql.h"
#include "core/connection/waitingcompany.h"
#include "core/settings/modini.h"
#include "core/login/storedpasswords.h"
#include "core/windows/waitcursor.h"
#include "db/schemanames.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QScopeGuard>
#include <optional>
#include <vector>

namespace Module1 {

namespace {

    QString text(const tiz::Value &value)
    {
        return FieldText(value).toText().trimmed();
    }

    // The company values an open takes; `present` is false when the table has no row.
    struct CompanyRow
    {
        bool present = false;
        QString name, email, smtp, adminName, adminPassword, version;
        bool smtpAuth = false;
        int priceDecimals = 2;
        int amountDecimals = 2;
    };

    QString companySql()
    {
        return QStringLiteral("SELECT CompanyName,Email,SMTP,DefaultEmail,AdminName,AdminPwd,BarCode,"
                              "DataProvider,TaxHead FROM Company ORDER BY CompanyKey");
    }

    // The first company row, read after every open: no value when the read
    // failed (a database without the table is no company database).
    std::optional<CompanyRow> readCompany(tiz::db::Connection &connection)
    {
        CompanyRow row;
        tiz::db::Statement query = connection.prepare(companySql());
        if (!query.isValid() || !query.exec())
            return std::nullopt;
        if (!query.next())
            return query.failed() ? std::nullopt : std::optional(row);
        row.present = true;
        row.name = text(query.value(0));
        row.email = text(query.value(1));
        row.smtp = text(query.value(2));
        row.smtpAuth = query.value(3).toBool();
        row.adminName = text(query.value(4));
        row.adminPassword = text(query.value(5));
        row.priceDecimals = int(query.value(6).toInteger());
        row.amountDecimals = int(query.value(7).toInteger());
        row.version = text(query.value(8));
        return row;
    }

    // The failure path of an open: the plain caption and one message, the
    // program's sentence first and the engine's reasons after it on the same
    // line; the connection is released.
    bool openFailed(std::unique_ptr<tiz::db::Connection> &connection, const QString &message, bool setCaption,
                    const QString &after = {})
    {
        const QString reasons = connection ? tiz::errorDescriptions(connection->errors()) : QString();
        if (setCaption)
            SetMainCaption(gAppTitle);
        tiz::ui::msgBox(tiz::db::FailureMessages::withEngineText(message, reasons) + after);
        if (connection)
            connection->close();
        connection.reset();
        return false;
    }

    // A company that is not under its name on the server may wait where a
    // stopped restore left it: said after the server's own words.
    QString waitingCompanyOf(const tiz::db::Connection &connection)
    {
        const QString sentence = WaitingCompany::sentence(
            connection.parameters(),
            modINI::GetProfileValue(modINI::MainSettingsPath(), QStringLiteral("InventoryMain"),
                                    QStringLiteral("MaintenanceDatabase"), QStringLiteral("postgres")));
        return sentence.isEmpty() ? QString() : QStringLiteral("\n") + sentence;
    }

    bool openMain(bool firstOpen)
    {
        CloseConnection();
        gConnection = std::make_unique<tiz::db::Connection>();
        if (!gConnection->open(gConnectionString))
            return openFailed(gConnection, QStringLiteral("Not connect with Database"), true,
                              waitingCompanyOf(*gConnection));
        gPrevConnectionString = gConnectionString;
        gConnectionString = gConnection->connectionString();
        // What a restore that failed on this server could not drop then
        // (the server down after its disk filled) is dropped now.
        if (firstOpen && gConnection->engine() == tiz::db::Engine::Postgres)
            StagingDrop::finishNoted(gConnection->parameters());

        // On a server the reads after the upgrade travel with its last write
        // (the version it stores); what the open did not use is not kept.
        tiz::db::Connection *opened = gConnection.get();
        const auto forgetReads = qScopeGuard([opened] {
            if (Module1::gConnection.get() != opened)
                return;
            opened->readAfterNextWrite({});
            opened->readAhead({});
        });
        if (firstOpen) {
            std::vector<tiz::db::BatchStep> reads = tiz::core::StoredPasswordReads();
            reads.push_back({ companySql(), {} });
            gConnection->readAfterNextWrite(std::move(reads));
        }
        const ModuleSQL::UpgradeOutcome upgrade
            = firstOpen ? ModuleSQL::UpgradeDatabase() : ModuleSQL::UpgradeOutcome::Done;
        if (upgrade == ModuleSQL::UpgradeOutcome::Failed)
            return openFailed(gConnection, QStringLiteral("Not connect with Database"), true);
        if (upgrade == ModuleSQL::UpgradeOutcome::Refused) {
            // The user was told why; the company is not opened.
            SetMainCaption(gAppTitle);
            CloseConnection();
            return false;
        }
        // Passwords an older database holds in clear become hashes before
        // anyone logs in. A database that cannot be written keeps them and
        // still opens; the login compares clear ones as well.
        if (!tiz::core::SecureStoredPasswords(*gConnection))
            ShowErrorList(gConnection->errors());

        const std::optional<CompanyRow> read = readCompany(*gConnection);
        if (!read)
            return openFailed(gConnection, QStringLiteral("Not connect with Database"), true);
        const CompanyRow &company = *read;
        if (!company.present)
            return true;
        if (!company.adminPassword.isEmpty()
            && !AskDatabaseLogin(*gConnection, company.adminName, company.adminPassword, true)) {
            SetMainCaption(gAppTitle);
            CloseConnection();
            return false;
        }
        SetMainCaption(gAppTitle + QStringLiteral(" of ") + company.name);
        gCompanyName = company.name;
        gCompanyEmail = company.email;
        gSmtpServer = company.smtp;
        gSmtpAuth = company.smtpAuth;
        // Built on every open, so that another database shows its own decimals.
        BuildNumberFormats(
            company.priceDecimals, company.amountDecimals, !company.version.isEmpty());
        return true;
    }

} // namespace

bool OpenConnection()
{
    WaitCursor wait;
    tiz::schema::SchemaNames::registerAll();
    if (!gConnection)
        return openMain(true);
    if (gConnection->connectionString() != gConnectionString)
        return openMain(false);
    return true;
}

bool OpenSourceConnection()
{
    WaitCursor wait;
    tiz::schema::SchemaNames::registerAll();
    if (gSourceConnection && gSourceConnection->connectionString() == gSourceConnectionString)
        return true;
    if (gSourceConnection)
        gSourceConnection->close();
    gSourceConnection = std::make_unique<tiz::db::Connection>();
    if (!gSourceConnection->open(gSourceConnectionString))
        return openFailed(
            gSourceConnection, QStringLiteral("Not connect with destination Database"), false);
    gSourceConnectionString = gSourceConnection->connectionString();
    const std::optional<CompanyRow> read = readCompany(*gSourceConnection);
    if (!read)
        return openFailed(
            gSourceConnection, QStringLiteral("Not connect with destination Database"), false);
    const CompanyRow &company = *read;
    if (company.present && !company.adminPassword.isEmpty()
        && !AskDatabaseLogin(*gSourceConnection, company.adminName, company.adminPassword, false)) {
        gSourceConnection->close();
        gSourceConnection.reset();
        return false;
    }
    return true;
}

} // namespace Module1
