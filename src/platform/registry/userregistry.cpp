/*
 * Maps a root, a backslash sub-key and a value name onto a QSettings store named Registry under
 * the application title, opened on each call; the root picks the scope.
 */
#include "platform/registry/userregistry.h"

#include "platform/ui/dialogs.h"

#include <QSettings>

namespace tiz::registry {

namespace {

const QString kStoreName = QStringLiteral("Registry");

QSettings::Scope scopeOf(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

QString groupOf(const QString &subKey)
{
    QString group = subKey;
    // QSettings splits groups on '/', so "Software\Mail" becomes "Software/Mail".
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

}  // namespace

std::optional<QString> UserRegistry::stringValue(RegistryRoot root, const QString &subKey,
                                                 const QString &valueName)
{
    QSettings store(QSettings::NativeFormat, scopeOf(root), ui::applicationTitle(), kStoreName);
    // With fallbacks off, a read looks only in this scope and store, never in system-wide or
    // organisation-wide ones.
    store.setFallbacksEnabled(false);
    store.beginGroup(groupOf(subKey));
    const QVariant stored = store.value(valueName);
    // A value stored as a number or a list counts as missing instead of being turned into text.
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

bool UserRegistry::setStringValue(RegistryRoot root, const QString &subKey,
                                  const QString &valueName, const QString &value)
{
    QSettings store(QSettings::NativeFormat, scopeOf(root), ui::applicationTitle(), kStoreName);
    store.setFallbacksEnabled(false);
    store.beginGroup(groupOf(subKey));
    store.setValue(valueName, value);
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

}  // namespace tiz::registry
