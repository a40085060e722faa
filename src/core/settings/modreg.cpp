/*
 * Reads one per-user registry string and returns its text cut at its first NUL character.
 */
#include "core/settings/modreg.h"

#include "core/settings/localecharset.h"

namespace modReg {

tiz::Value GetRegString(RegistryRoot root, const QString &subKey, const QString &valueName)
{
    const auto text = tiz::registry::UserRegistry::stringValue(root, subKey, valueName);
    if (!text)
        return {};
    return Module1::CutAtNul(*text);
}

}  // namespace modReg
