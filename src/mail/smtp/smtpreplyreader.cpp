/*
 * Splits incoming bytes into lines and lines into replies. A line that is not yet ended waits in
 * m_pending, and a reply that is not yet finished waits in m_current.
 */
#include "mail/smtp/smtpreplyreader.h"

#include <cctype>

namespace tiz::mail {

namespace {

bool startsWithCode(const QByteArray &line)
{
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0]))
           && std::isdigit(static_cast<unsigned char>(line[1]))
           && std::isdigit(static_cast<unsigned char>(line[2]));
}

}  // namespace

QList<SmtpReply> SmtpReplyReader::feed(const QByteArray &bytes)
{
    m_pending.append(bytes);
    QList<SmtpReply> complete;
    qsizetype lineEnd;
    while ((lineEnd = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(lineEnd);
        m_pending.remove(0, lineEnd + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_current.lines.append(QString::fromUtf8(line));
        const bool coded = startsWithCode(line);
        // Example: "250-mail\r\n250 STARTTLS\r\n" gives one reply with code 250 and two lines; a
        // line without three leading digits closes a reply with code 0.
        if (coded && line.size() > 3 && line[3] == '-')
            continue;  // more lines of this reply follow
        m_current.code = coded ? line.left(3).toInt() : 0;
        complete.append(m_current);
        m_current = {};
    }
    return complete;
}

void SmtpReplyReader::clear()
{
    m_pending.clear();
    m_current = {};
}

}  // namespace tiz::mail
