#pragma once

#include <QByteArray>
#include <QString>

namespace tiz::mail {

// A file to attach, read whole.
struct MailAttachment
{
    QString path;
    QByteArray content;

    // The name after the last folder separator, trimmed.
    QString fileName() const;
};

}  // namespace tiz::mail
