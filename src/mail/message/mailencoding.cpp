/*
 * Encodes text for mail: quotedPrintable cuts CR LF text into lines and quotedLine escapes each
 * one with soft breaks; headerText packs UTF-8 into base64 encoded words, and addressHeader
 * applies that to the display name alone.
 */
#include "mail/message/mailencoding.h"

#include <QList>

namespace tiz::mail {

namespace {

constexpr int kMaxLine = 76;
constexpr int kWordBytes = 45;  // 60 base64 characters, 72 with the word's frame

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray encodedByte(unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return QByteArray("=") + digits[byte >> 4] + digits[byte & 0x0f];
}

QByteArray quotedLine(const QByteArray &line)
{
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line.at(i));
        const bool last = i + 1 == line.size();
        // A space or tab stays literal only mid-line; at the end of a line it becomes "=20" or
        // "=09", so trailing whitespace survives.
        const bool literal = (byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last);
        const QByteArray piece = literal ? QByteArray(1, char(byte)) : encodedByte(byte);
        // Room for the piece and, unless it ends the line, a soft break "=".
        if (column + piece.size() > (last ? kMaxLine : kMaxLine - 1)) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
    return out;
}

}  // namespace

QByteArray MailEncoding::quotedPrintable(const QByteArray &crlfText)
{
    const QList<QByteArray> lines = crlfText.split('\n');
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // The CR is dropped only before a '\n'; a lone '\r' at the very end is kept and encoded as
        // "=0D".
        const bool hadCr = line.endsWith('\r') && i + 1 < lines.size();
        if (hadCr)
            line.chop(1);
        out += quotedLine(line);
        if (i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray MailEncoding::headerText(const QString &text)
{
    if (isPlainAscii(text))
        return text.toUtf8();
    QList<QByteArray> words;
    QByteArray chunk;
    // Whole characters per word: a word may not split a UTF-8 sequence.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is converted as one character, so its four UTF-8 bytes stay together in
        // one word.
        qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > kWordBytes) {
            words << chunk;
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray &word : std::as_const(words)) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?utf-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

QByteArray MailEncoding::addressHeader(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    // open <= 0 covers both no '<' at all (-1) and a bare "<addr>" with no name before it; both
    // are passed on as raw UTF-8.
    if (open <= 0 || isPlainAscii(text))
        return text.toUtf8();
    const QString name = text.left(open).trimmed();
    return headerText(name) + ' ' + text.mid(open).toUtf8();
}

}  // namespace tiz::mail
