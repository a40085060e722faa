/*
 * Reads and writes one per-user QSettings store named by the application title, as both
 * organisation and application, opening it afresh on each call and working inside the Settings
 * group.
 */
#include "platform/registry/registrystore.h"

#include "platform/ui/dialogs.h"

#include <QFile>
#include <QSettings>

namespace tiz::registry {

namespace {

const QString kGroup = QStringLiteral("Settings");

}  // namespace

QString RegistryStore::value(const QString &key, const QString &defaultValue)
{
    const QString title = ui::applicationTitle();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, title, title);
    settings.beginGroup(kGroup);
    const QVariant stored = settings.value(key);
    // A key never written yields the caller's default, and any stored value is read back as text.
    if (!stored.isValid())
        return defaultValue;
    return stored.toString();
}

bool RegistryStore::setValue(const QString &key, const QString &value)
{
    const QString title = ui::applicationTitle();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, title, title);
    settings.beginGroup(kGroup);
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    // Only once the sync has succeeded is the file set readable and writable by its owner alone.
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

}  // namespace tiz::registry
