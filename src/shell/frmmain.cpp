#include "shell/frmmain.h"

#include "core/connection/connectionsecrets.h"
#include "core/connection/connectionstring.h"
#include "core/settings/encryption.h"
#include "core/settings/globals.h"
#include "core/windows/maincaption.h"
#include "core/settings/modini.h"
#include "core/windows/pause.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("InventoryMain");

QString mainSetting(const QString &key, const QString &defaultValue)
{
    return modINI::GetProfileValue(modINI::MainSettingsPath(), kSection, key, defaultValue);
}

bool putMainSetting(const QString &key, const QString &value, QString *error = nullptr)
{
    return modINI::PutProfileValue(modINI::MainSettingsPath(), kSection, key, value, error);
}

QString defaultDatabasePath()
{
    return tiz::ApplicationFolder::filePath(QStringLiteral("Invent.idb"));
}

}  // namespace

frmMain::frmMain()
{
    setWindowTitle(Module1::gAppTitle);
    Module1::InstallMainCaption([this](const QString &caption) { setWindowTitle(caption); });
    resize(1024, 700);
    mnuAccess7 = new QAction(QStringLiteral("&Database File"), this);
    mnuAccess7->setObjectName(QStringLiteral("mnuAccess7"));
    mnuAccess7->setCheckable(true);
    mnuSQL7 = new QAction(QStringLiteral("MS S&QL database"), this);
    mnuSQL7->setObjectName(QStringLiteral("mnuSQL7"));
    mnuSQL7->setCheckable(true);
}

frmMain::~frmMain()
{
    Module1::InstallMainCaption({});
    if (Module1::gMainForm == this)
        Module1::gMainForm = nullptr;
}

void frmMain::load()
{
    setWindowTitle(Module1::gAppTitle);
    InstallStarterDatabase();
    LoadConnectionSettings(mainSetting(QStringLiteral("Type"), QStringLiteral("0")));
}

void frmMain::InstallStarterDatabase()
{
    const QString starter = tiz::ApplicationFolder::filePath(QStringLiteral("Dinvent.ddb"));
    const QString database = defaultDatabasePath();
    if (!QFileInfo(starter).isFile() || QFileInfo::exists(database))
        return;
    if (QFile::copy(starter, database))
        Module1::Pause(1);
}

void frmMain::LoadConnectionSettings(const QString &kind)
{
    mnuAccess7->setChecked(false);
    mnuSQL7->setChecked(false);

    QString path = mainSetting(QStringLiteral("Database"), defaultDatabasePath());
    if (!QFileInfo(path).isFile())
        path = defaultDatabasePath();
    if (!QFileInfo(path).isFile() && OpenDatabaseFile())
        return;

    QString error;
    if (!putMainSetting(QStringLiteral("Database"), path, &error)
        || !putMainSetting(QStringLiteral("Type"), kind, &error))
        tiz::ui::msgBox(error);

    bool isNumber = false;
    const int kindNumber = kind.trimmed().toInt(&isNumber);
    if (!isNumber) {
        // The conversion error of a kind that is no number, as the handler shows it.
        tiz::ui::msgBox(QStringLiteral("Type mismatch"));
        return;
    }
    if (kindNumber == 0 || kindNumber == 1) {
        mnuAccess7->setChecked(true);
        Module1::gConnectionString = Module1::BuildConnectionString(kind, path, {}, {}, {});
    } else if (kindNumber == 2) {
        mnuSQL7->setChecked(true);
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        const QString password =
            Encryption::DecipherText(mainSetting(QStringLiteral("Password"), {}), key);
        const QString database =
            mainSetting(QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
        const QString login = mainSetting(QStringLiteral("UserID"), QStringLiteral("sa"));
        const QString server = mainSetting(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        Module1::gConnectionString =
            Module1::BuildConnectionString(kind, database, login, password, server);
    }
}

bool frmMain::OpenDatabaseFile()
{
    const QString chosen = tiz::ui::openFileName(
        QStringLiteral("Open Company database"), QStringLiteral("Database Files (*.idb)"),
        mainSetting(QStringLiteral("Database"), tiz::ApplicationFolder::path()));
    if (chosen.isEmpty())
        return false;
    putMainSetting(QStringLiteral("Database"), QLatin1Char('\'') + chosen + QLatin1Char('\''));
    LoadConnectionSettings(QStringLiteral("1"));
    return true;
}
