#pragma once

#include <QByteArray>
#include <QString>

namespace tiz::mail {

// A piece of the message text as it goes after DATA, with what the progress
// display says about it.
struct MessageSegment
{
    enum class Kind { Body, Attachment, Closing };
    Kind kind = Kind::Body;
    QString fileName;  // of an attachment, for the status line
    QByteArray bytes;  // CR LF line ends, not yet dot-stuffed
};

}  // namespace tiz::mail
