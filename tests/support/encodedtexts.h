#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tiz::test {

// One text as files on disk may hold it: UTF-8, UTF-8 behind a byte-order
// mark (as some editors write it), and Latin-1 (older installations). Every
// reader of text files gives the same text for each.
struct EncodedText
{
    const char *encoding;
    QByteArray bytes;
};

inline QList<EncodedText> encodingsOf(const QString &text)
{
    return {{"UTF-8", text.toUtf8()},
            {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
            {"Latin-1", text.toLatin1()}};
}

}  // namespace tiz::test
