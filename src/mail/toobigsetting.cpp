#include "mail/toobigsetting.h"

#include "platform/ui/dialogs.h"

#include <QSettings>

namespace tiz::mail {

namespace {

const QString kKey = QStringLiteral("Settings/Too big");

}  // namespace

bool TooBigSetting::isSet()
{
    const QSettings settings(ui::applicationTitle());
    return settings.value(kKey).toString() == QLatin1String("True");
}

void TooBigSetting::set()
{
    QSettings settings(ui::applicationTitle());
    settings.setValue(kKey, QStringLiteral("True"));
}

}  // namespace tiz::mail
