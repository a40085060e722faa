/*
 * Imports a sibling edition's Access file into a new database made from the template. The user
 * picks the file, whose path is kept under DatabaseVostra, and the file is opened. When the
 * source's company row holds an administrator password, the login window checks it against the
 * source's users, copied into a scratch SQLite database so the source is never written. The copy
 * then runs in one transaction on the global connection under a progress window whose Stop ends
 * it. Only a full copy is committed; any failure is shown to the user and gives false.
 */
#include "exchange/sibling/siblingimportcommand.h"

#include "core/connection/database.h"
#include "core/database/commandhelpers.h"
#include "core/database/databasecommandhost.h"
#include "core/database/databasesettings.h"
#include "core/database/newdatabasefile.h"
#include "core/login/frmlogin.h"
#include "core/work/workprogress.h"
#include "exchange/sibling/mdbsource.h"
#include "exchange/sibling/siblingcopy.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tiz::sibling {

namespace siblingimportcommand_detail {

using namespace Module1::DatabaseCommandSteps;

// The window of an import from another company, with its Stop.
WorkProgress::Names importWindowNames()
{
    return { QStringLiteral("frmImportProgress"), QStringLiteral("Import"), QStringLiteral("Tables imported"),
             QStringLiteral("Stop the import") };
}

// The source's administrator login, when its company row has a password:
// the login window over the source's users (copied into a private database
// of their own, as the source is never written). True when there is no
// password or the login succeeded.
bool sourceLoginSucceeds(MdbSource &source, QString *problem)
{
    MdbTableData company;
    if (!source.read(QStringLiteral("Company"), &company, problem))
        return false;
    const int nameColumn = company.columnIndex(QStringLiteral("AdminName"));
    const int passwordColumn = company.columnIndex(QStringLiteral("AdminPwd"));
    // With no company row or no AdminPwd column there is nothing to check, so the login is
    // skipped.
    if (company.rows.empty() || passwordColumn < 0)
        return true;
    const Value password = company.rows.front()[static_cast<size_t>(passwordColumn)];
    // A Null, empty or all-blank password also needs no login.
    if (password.isEmptyOrNull() || password.toText().trimmed().isEmpty())
        return true;
    const QString adminName = nameColumn < 0
        ? QString()
        : company.rows.front()[static_cast<size_t>(nameColumn)].toText().trimmed();

    // The scratch folder and its users.db are removed when the function returns; the connection,
    // declared after the folder, is destroyed first.
    QTemporaryDir folder;
    db::Connection users;
    if (!folder.isValid()
        || !users.open(db::ConnectionParameters::sqliteFile(folder.filePath(QStringLiteral("users.db")), true))
        || !users.execute(QStringLiteral("CREATE TABLE Users (UserKey INTEGER, UserName TEXT COLLATE NOCASE, UserPwd TEXT)"))) {
        *problem = QStringLiteral("The users of the source cannot be read.");
        return false;
    }
    MdbTableData sourceUsers;
    QString ignored;
    // A missing or unreadable Users table is not an error: the scratch table simply stays empty
    // and the login window gets no users to match.
    if (source.hasTable(QStringLiteral("Users")) && source.read(QStringLiteral("Users"), &sourceUsers, &ignored)) {
        const int key = sourceUsers.columnIndex(QStringLiteral("UserKey"));
        const int name = sourceUsers.columnIndex(QStringLiteral("UserName"));
        const int pwd = sourceUsers.columnIndex(QStringLiteral("UserPwd"));
        // Users are copied only when all three columns exist, since each insert takes key, name
        // and password by position.
        if (key >= 0 && name >= 0 && pwd >= 0) {
            for (const auto &row : sourceUsers.rows)
                users.execute(QStringLiteral("INSERT INTO Users VALUES (?,?,?)"),
                    { row[static_cast<size_t>(key)], row[static_cast<size_t>(name)], row[static_cast<size_t>(pwd)] });
        }
    }
    // The login window is unloaded whatever the answer was.
    const bool succeeded = frmLogin::Ask(users, adminName, password.toText(), false);
    frmLogin::unload();
    return succeeded;
}

} // namespace siblingimportcommand_detail

bool ImportFromSibling(Module1::DatabaseCommandHost &host)
{
    using namespace siblingimportcommand_detail;
    const QString last = Module1::DatabaseSettings::value(QStringLiteral("DatabaseVostra"), tiz::ApplicationFolder::path());
    const QString chosen = chooseFile(tiz::ui::FileRequest::Mode::Open,
        QStringLiteral("Open Pellam Rivirized izeziv database"), QStringLiteral("MS Access Database Files (*.mdb)"),
        last);
    if (chosen.isEmpty())
        return false;
    QString error;
    if (!Module1::DatabaseSettings::putPath(QStringLiteral("DatabaseVostra"), chosen, &error)) {
        report(error);
        return false;
    }
    const std::unique_ptr<MdbSource> source = MdbSource::open(chosen, &error);
    if (!source) {
        report(error);
        return false;
    }
    // A refused or cancelled login leaves error empty, so the command ends quietly; only a read
    // failure is reported.
    if (!sourceLoginSucceeds(*source, &error)) {
        if (!error.isEmpty())
            report(error);
        return false;
    }
    if (Module1::MakeDatabaseFileFromTemplate(host).isEmpty() || !Module1::gConnection)
        return false;

    // The window, transaction and copier live only in this block, so all three are gone before the
    // error is shown below.
    bool copied = false;
    {
        WorkProgress progress(importWindowNames());
        db::Transaction transaction(*Module1::gConnection);
        SiblingCopy copier(*source, *Module1::gConnection);
        // copyAll runs only on an active transaction; progress.report's answer is what tells the
        // copy whether to go on after each table and every few thousand rows.
        copied = transaction.isActive() && copier.copyAll(&error, [&progress](qint64 done, qint64 total) {
            return progress.report(QStringLiteral("Copying the tables of the company."), done, total);
        });
        // A commit that fails after a full copy takes the connection's last error as the message,
        // or a fixed text when there is none.
        if (copied && !transaction.commit()) {
            copied = false;
            error = Module1::gConnection->errors().isEmpty() ? QStringLiteral("The copy could not be saved.")
                                                             : Module1::gConnection->errors().back().description;
        }
        // An empty error here means copyAll never ran because the transaction did not start.
        if (!copied && error.isEmpty())
            error = QStringLiteral("The copy could not start: ")
                + (Module1::gConnection->errors().isEmpty() ? QString()
                                                            : Module1::gConnection->errors().back().description);
    }
    if (!copied) {
        tell(error);
        return false;
    }
    host.selectFirstEntry();
    return true;
}

} // namespace tiz::sibling
