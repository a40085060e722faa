#pragma once

#include <QString>
#include <optional>

namespace tiz::registry {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Read access to values that other programs leave for this one (the mail
// account defaults), kept by QSettings as a "Registry" store under the
// application title: the sub-key path with "\" as group separator, the value
// name as key. The user's store for CurrentUser, the system-wide one for
// LocalMachine.
class UserRegistry
{
public:
    // The value's text when it is stored as plain text; nullopt when the key
    // or the value is missing or holds anything else.
    static std::optional<QString> stringValue(RegistryRoot root, const QString &subKey,
                                              const QString &valueName);
    static bool setStringValue(RegistryRoot root, const QString &subKey,
                               const QString &valueName, const QString &value);
};

}  // namespace tiz::registry
