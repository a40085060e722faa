/*
 * Carries the line-start state between feed() calls: "a\r\n" and then ".b" give "a\r\n" and "..b",
 * and endOfData() then returns "\r\n.\r\n" because the text did not end a line.
 */
#include "mail/smtp/dotstuffer.h"

namespace tiz::mail {

QByteArray DotStuffer::feed(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 64 + 1);
    for (const char c : bytes) {
        if (m_atLineStart && c == '.')
            out.append('.');
        out.append(c);
        m_atLineStart = (c == '\n');
    }
    if (!bytes.isEmpty())
        m_empty = false;
    return out;
}

QByteArray DotStuffer::endOfData() const
{
    return (m_atLineStart && !m_empty) ? QByteArrayLiteral(".\r\n") : QByteArrayLiteral("\r\n.\r\n");
}

}  // namespace tiz::mail
