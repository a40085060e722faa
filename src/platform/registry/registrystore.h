#pragma once

#include <QString>

namespace tiz::registry {

// The per-user store of application values (window placements and the like),
// kept by QSettings under the application title, group "Settings".
class RegistryStore
{
public:
    static QString value(const QString &key, const QString &defaultValue);
    static bool setValue(const QString &key, const QString &value);
};

}  // namespace tiz::registry
