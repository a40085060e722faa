#include "core/windows/dialogs/frmloginsql.h"

#include "core/connection/connectionsecrets.h"
#include "core/settings/encryption.h"
#include "core/settings/modini.h"
#include "platform/ui/dialogs.h"
#include "core/login/labelledfield.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

frmLoginSQL *g_sqlLoginInstance = nullptr;

const QString kMainSection = QStringLiteral("InventoryMain");
const QString kOldSection = QStringLiteral("InventoryOld");

}  // namespace

const QString frmLoginSQL::DefaultCaption = QStringLiteral("Login SQL Server");

frmLoginSQL &frmLoginSQL::instance()
{
    if (!g_sqlLoginInstance)
        g_sqlLoginInstance = new frmLoginSQL;
    return *g_sqlLoginInstance;
}

void frmLoginSQL::unload()
{
    delete g_sqlLoginInstance;
    g_sqlLoginInstance = nullptr;
}

bool frmLoginSQL::Ask(const QString &caption, const QString &regim)
{
    frmLoginSQL &dialog = instance();
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.pbRegim = regim;
    // Each showing asks for the password anew: one left in the box would be
    // typed after by a user who types it again.
    dialog.txtPassword->clear();
    tiz::ui::execModal(dialog);
    return dialog.LoginSucceeded;
}

frmLoginSQL::frmLoginSQL()
{
    setWindowTitle(DefaultCaption);

    auto *form = new QFormLayout;
    txtUserID = tiz::core::addLabelledField(form, QStringLiteral("&User Name:"), "txtUserID");
    txtPassword = tiz::core::addLabelledField(form, QStringLiteral("&Password:"), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtDatabase = tiz::core::addLabelledField(form, QStringLiteral("&Database:"), "txtDatabase");
    txtServer = tiz::core::addLabelledField(form, QStringLiteral("&Server:"), "txtServer");

    layOut(form);
    loadFromSettings();
}

void frmLoginSQL::loadFromSettings()
{
    const QString path = modINI::MainSettingsPath();
    txtUserID->setText(modINI::GetProfileValue(path, kMainSection, QStringLiteral("UserID"),
                                               QStringLiteral("sa")));
    txtDatabase->setText(modINI::GetProfileValue(path, kMainSection, QStringLiteral("DatabaseSQL"),
                                                 QStringLiteral("inventory")));
    txtServer->setText(modINI::GetProfileValue(path, kMainSection, QStringLiteral("Server"), {}));
    txtPassword->clear();
}

void frmLoginSQL::cmdOK_Click()
{
    const QString section = pbRegim == QLatin1String("Old") ? kOldSection : kMainSection;
    const QString password = txtPassword->text();
    QString stored;
    if (!password.isEmpty()) {
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        stored = Encryption::CipherText(password, key);
        // A password that would not come back as typed is refused, not stored.
        if (stored.isEmpty() || Encryption::DecipherText(stored, key) != password) {
            tiz::ui::msgBox(QStringLiteral("The password holds a character that cannot be stored "
                                           "in the settings file."));
            return;
        }
    }
    const QString path = modINI::MainSettingsPath();
    const bool written =
        modINI::PutProfileValue(path, section, QStringLiteral("DatabaseSQL"), txtDatabase->text())
        && modINI::PutProfileValue(path, section, QStringLiteral("Server"), txtServer->text())
        && modINI::PutProfileValue(path, section, QStringLiteral("UserID"), txtUserID->text())
        && modINI::PutProfileValue(path, section, QStringLiteral("Password"), stored);
    if (!written) {
        tiz::ui::msgBox(QStringLiteral("The settings file %1 cannot be written.").arg(path));
        return;
    }
    succeed();
}

void frmLoginSQL::done(int result)
{
    LoginDialog::done(result);
    // Caption and mode hold for one showing only.
    setWindowTitle(DefaultCaption);
    pbRegim.clear();
}
