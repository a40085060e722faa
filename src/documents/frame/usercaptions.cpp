/*
 * Puts user-typed captions on labels and buttons so that an ampersand shows as itself, and reads a
 * label's caption back.
 */
#include "documents/frame/usercaptions.h"

#include "platform/text/mnemonictext.h"

#include <QAbstractButton>
#include <QLabel>

namespace tiz::documents {

namespace {

    QString ampersandsShown(QString typed)
    {
        return typed.replace(QLatin1Char('&'), QStringLiteral("&&"));
    }

}  // namespace

void UserCaptions::show(QWidget *target, const QString &typed)
{
    // Ampersands are doubled only where the control would treat them as marks, so a buddy-less
    // label shows the text unchanged.
    if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(label->buddy() ? ampersandsShown(typed) : typed);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(ampersandsShown(typed));
}

QString UserCaptions::shown(const QLabel &label)
{
    return label.buddy() ? withoutMnemonic(label.text()) : label.text();
}

}  // namespace tiz::documents
