#include "platform/db/providererror.h"

#include <QStringList>

namespace tiz {

QString errorDescriptions(const ProviderErrors &errors, const QString &separator)
{
    QStringList descriptions;
    for (const ProviderError &error : errors)
        descriptions << error.description;
    return descriptions.join(separator);
}

}  // namespace tiz
