#include "core/printsettings/documenttitle.h"

namespace tiz::core {

QString documentTitle(const QString &kind)
{
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("Receiving List");
    return kind;
}

}  // namespace tiz::core
