#pragma once

#include <QStringView>
#include <QtGlobal>

namespace tiz::schema {

// The largest item picture the program stores (ImageP.ImageI). A server
// backup holds its bytes written out in hexadecimal, and a restore reads no
// longer field of any column (CopyRows): a larger picture could be stored
// but never restored.
inline constexpr qint64 kLargestPicture = qint64(32) * 1024 * 1024;

// What a server backup holds of one value, and of one row, at most: a
// restore refuses more. A value is held in COPY's text form: bytes as "\\x"
// and two hexadecimal digits a byte (so the largest picture is the longest
// value), a text as its UTF-8 bytes with each backslash, line end, carriage
// return, tab, backspace, form feed and vertical tab written as two.
inline constexpr qint64 kLongestBackupValue = 3 + 2 * kLargestPicture;
inline constexpr qint64 kLongestBackupRow = qint64(80) * 1024 * 1024;

// The bytes a server backup takes to hold `text`.
inline qint64 backupTextBytes(QStringView text)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += (c == u'\\' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\b' || c == u'\f' || c == u'\v')
                ? 2
                : 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace tiz::schema
