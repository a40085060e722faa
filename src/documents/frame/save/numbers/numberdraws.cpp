/*
 * Keeps the numbers one Save press finds taken: drawPast() draws past a taken number only when it
 * is the proposed one and refuses a draw that repeats, and storedMessage() tells the first one
 * taken, then forgets them all.
 */
#include "documents/frame/save/numbers/numberdraws.h"

namespace tiz::documents {

std::optional<QString> NumberDraws::drawPast(const QString &taken, const QString &proposed, const Draw &draw)
{
    const QString number = taken.trimmed();
    if (proposed.trimmed().isEmpty() || number != proposed.trimmed())
        return std::nullopt;
    m_taken << number;
    const std::optional<QString> next = draw(number);
    // `number` was listed just above, so a draw that gives back the very number found taken also
    // ends the draws.
    if (!next || next->trimmed().isEmpty() || m_taken.contains(next->trimmed()))
        return std::nullopt;
    if (m_firstTaken.isEmpty())
        m_firstTaken = number;
    return next;
}

QString NumberDraws::storedMessage(const QString &noun, const QString &stored)
{
    const QString taken = m_firstTaken;
    clear();
    if (taken.isEmpty())
        return QString();
    return QStringLiteral("Number %1 was taken by another user meanwhile: this %2 was stored as number %3.")
        .arg(taken, noun, stored.trimmed());
}

void NumberDraws::clear()
{
    m_firstTaken.clear();
    m_taken.clear();
}

}  // namespace tiz::documents
