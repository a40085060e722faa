#include "core/database/newdatabasefile.h"

#include "core/connection/database.h"
#include "core/connection/modulesql.h"
#include "core/database/commandhelpers.h"
#include "core/database/databasecommandhost.h"
#include "core/database/databasesettings.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/clock.h"

#include <QDir>
#include <QFileInfo>

namespace Module1 {

using namespace DatabaseCommandSteps;

namespace {

struct NewFileForm
{
    const char *templateName;
    const char *filter;
    const char *suffix;
    bool datedName;     // "Invent" + mmyy + ".idb", else "Invent.mdb"
    bool selectAfter;   // upgrade again and dock the first entry
};

const NewFileForm &formOf(NewFileKind kind)
{
    static const NewFileForm current
        = { "Ginvent.ddb", "Database Files (*.idb)", "idb", true, true };
    static const NewFileForm older
        = { "Invent.ddb", "MS Access Files (*.mdb)", "mdb", false, false };
    return kind == NewFileKind::Current ? current : older;
}

} // namespace

QString MakeDatabaseFileFromTemplate(DatabaseCommandHost &host, NewFileKind kind)
{
    const NewFileForm &form = formOf(kind);
    const QString templatePath
        = tiz::ApplicationFolder::filePath(QString::fromLatin1(form.templateName));
    if (!QFileInfo(templatePath).isFile()) {
        report(QStringLiteral("The template database %1 is missing, so no new database file "
                              "can be made.")
                   .arg(templatePath));
        return {};
    }
    const QString proposed = form.datedName
        ? QStringLiteral("Invent") + tiz::ui::clock().now().date().toString(QStringLiteral("MMyy"))
            + QStringLiteral(".idb")
        : QStringLiteral("Invent.mdb");
    const QString chosen = chooseFile(tiz::ui::FileRequest::Mode::Save,
        QStringLiteral("Create new database"), QString::fromLatin1(form.filter),
        tiz::ApplicationFolder::filePath(proposed), QString::fromLatin1(form.suffix), tiz::ui::ReplaceQuestion::Caller);
    if (chosen.isEmpty())
        return {};
    if (samePath(chosen, templatePath)) {
        // The template must stay empty for the next new database.
        report(QStringLiteral("The template database cannot be the new database. "
                              "Choose another file name."));
        return {};
    }
    if (QFileInfo::exists(chosen)
        && !confirmReplace(QStringLiteral("Are you sure you want to replace existing file?")))
        return {};
    host.dockMainForm();
    // The copy is built in a partial file beside the chosen one, noted by
    // this run, so that what a killed run leaves there goes at the next
    // start. It is complete before the current database is closed; the file
    // it replaces stays whole until then.
    QString error;
    const WorkFolder work = freshWorkFolder(&error);
    if (!work || !work->noteWritingIn(folderOf(chosen), &error)) {
        report(error);
        return {};
    }
    if (!replaceFile(templatePath, chosen, &error, {}, [] { releaseConnection(); })) {
        report(error);
        return {};
    }
    if (!DatabaseSettings::putPath(QStringLiteral("Database"), chosen, &error)) {
        report(error);
        return {};
    }
    if (form.selectAfter)
        host.resetTab();
    host.loadConnectionSettings(QStringLiteral("1"));
    if (!OpenConnection())
        return {};
    return chosen;
}

void NewDatabaseFile(DatabaseCommandHost &host, NewFileKind kind)
{
    if (MakeDatabaseFileFromTemplate(host, kind).isEmpty() || !formOf(kind).selectAfter)
        return;
    (void)ModuleSQL::UpgradeDatabase();
    host.selectFirstEntry();
}

} // namespace Module1
