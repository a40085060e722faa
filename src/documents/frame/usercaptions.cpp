#include "documents/frame/usercaptions.h"

#include "core/printsettings/givencaptions.h"
#include "core/settings/modini.h"
#include "documents/frame/screentemplatemap.h"
#include "platform/text/mnemonictext.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QLabel>

namespace tiz::documents {

namespace {

    constexpr int kTitleLabel = 6;

    QString ampersandsShown(QString typed)
    {
        return typed.replace(QLatin1Char('&'), QStringLiteral("&&"));
    }

}  // namespace

void UserCaptions::show(QWidget *target, const QString &typed)
{
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(label->buddy() ? ampersandsShown(typed) : typed);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(ampersandsShown(typed));
}

QString UserCaptions::shown(const QLabel &label)
{
    return label.buddy() ? withoutMnemonic(label.text()) : label.text();
}

QMap<int, QString> UserCaptions::ofLabels(const QMap<int, QLabel *> &labels)
{
    QMap<int, QString> captions;
    for (const QLabel *label : labels)
        if (const int own = printLabelIndexOf(label->objectName()); own >= 0 && own != kTitleLabel)
            captions.insert(own, shown(*label));
    return captions;
}

QMap<int, QString> UserCaptions::changed(const QMap<int, QString> &before, const QMap<int, QString> &now)
{
    QMap<int, QString> changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    return changed;
}

void UserCaptions::store(const QString &kind, const QMap<int, QString> &captions)
{
    QString error;
    if (!core::GivenCaptions::store(modINI::MainSettingsPath(), kind, captions, &error))
        ui::msgBox(QStringLiteral("The captions could not be stored:\n") + error);
}

}  // namespace tiz::documents
