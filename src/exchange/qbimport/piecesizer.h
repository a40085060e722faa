#pragma once

#include "exchange/modquickbooks.h"

#include <QString>
#include <QtGlobal>

namespace qb {

// How many records a piece of a query asks for, so that QuickBooks' answer
// stays under what the link carries at once: at most the import's piece
// size, fewer where the answers already seen say that many would not fit,
// and fewer again for a kind whose answer the link once refused (remembered
// while the program runs, so that the next import fits).
class PieceSizer
{
public:
    // answerLimit: the link's limit in bytes as an answer travels; 0 for none.
    PieceSizer(modQuickBooks::QbQueryKind kind, qint64 answerLimit);

    // The records the next piece asks for (1 or more).
    int records() const;
    // An answer that came, holding so many records.
    void seen(const QString &answer, int records);
    // The answer to a piece of `asked` records was refused at `bytes`: later
    // pieces of the kind ask for fewer, the first of a run only a few, whose
    // answer sizes the pieces after it.
    void refused(int asked, qint64 bytes);

    // Forgets every refusal (tests).
    static void forgetRefusals();

private:
    // The bytes an answer takes as it travels: escaped as text.
    static qint64 travellingBytes(const QString &answer);
    // The room a piece may fill: a margin is kept for records larger than those seen.
    qint64 room() const;

    modQuickBooks::QbQueryKind m_kind;
    qint64 m_limit;
    qint64 m_largestRecord = 0; // bytes per record of the fullest answer seen
};

} // namespace qb
