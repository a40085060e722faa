/*
 * Stores the large-attachment choice as "True" under "Too big" in the registry store; any other
 * value, or none, reads as unset.
 */
#include "mail/toobigsetting.h"

#include "platform/registry/registrystore.h"

namespace tiz::mail {

namespace {

const QString kKey = QStringLiteral("Too big");

}  // namespace

bool TooBigSetting::isSet()
{
    return registry::RegistryStore::value(kKey, {}) == QLatin1String("True");
}

void TooBigSetting::set()
{
    registry::RegistryStore::setValue(kKey, QStringLiteral("True"));
}

}  // namespace tiz::mail
