#pragma once

#include "exchange/modquickbooks.h"

#include <QString>
#include <QtGlobal>

namespace qb {

// How many records a piece of a query asks for, so that QuickBooks' answer
// stays under what the link carries at once: at most the import's piece
// size, fewer where the answers seen say that many would not fit, and fewer
// again for a kind whose answer the link once refused. What a link with a
// limit teaches (the records a refused kind asks at most, the bytes a record
// of the kind took at most) is kept in the user's settings, so that every
// later run, after a restart too, sizes its first piece by it.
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
    // pieces of the kind ask for fewer; the first after it, where no record
    // of the kind was ever measured, only a few, whose answer sizes the
    // pieces after it.
    void refused(int asked, qint64 bytes);

private:
    // The bytes an answer takes as it travels: escaped as text.
    static qint64 travellingBytes(const QString &answer);
    // The room a piece may fill: a margin is kept for records larger than those seen.
    qint64 room() const;

    modQuickBooks::QbQueryKind m_kind;
    qint64 m_limit;
    int m_refusedRecords = 0; // the most a piece asks since the link refused one; 0 for never
    qint64 m_largestRecord = 0; // bytes per record of the fullest answer seen, in any run
};

} // namespace qb
