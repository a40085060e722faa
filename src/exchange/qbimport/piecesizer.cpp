#include "exchange/qbimport/piecesizer.h"

#include "exchange/qbimport/querypieces.h"

#include <QHash>
#include <algorithm>

namespace qb {

namespace piecesizer_detail {

    // The records a piece of a kind asks for at most since the link refused one.
    QHash<int, int> gRefusedKinds;

    // What the call around an answer adds, and what an answer holds besides its records.
    constexpr qint64 kEnvelopeBytes = 4096;
    // The first piece after a refusal, whose answer tells the size of a record:
    // how many records the refused answer held is not known.
    constexpr int kProbeRecords = 10;

} // namespace piecesizer_detail

PieceSizer::PieceSizer(modQuickBooks::QbQueryKind kind, qint64 answerLimit)
    : m_kind(kind)
    , m_limit(answerLimit)
{
}

void PieceSizer::forgetRefusals()
{
    piecesizer_detail::gRefusedKinds.clear();
}

qint64 PieceSizer::travellingBytes(const QString &answer)
{
    return answer.toHtmlEscaped().toUtf8().size();
}

qint64 PieceSizer::room() const
{
    return std::max<qint64>(1, m_limit * 3 / 4 - piecesizer_detail::kEnvelopeBytes);
}

int PieceSizer::records() const
{
    int records = QueryPieces::pieceSize();
    const auto refused = piecesizer_detail::gRefusedKinds.constFind(m_kind);
    if (refused != piecesizer_detail::gRefusedKinds.cend()) {
        records = std::min(records, refused.value());
        if (m_largestRecord == 0)
            records = std::min(records, piecesizer_detail::kProbeRecords);
    }
    if (m_limit > 0 && m_largestRecord > 0)
        records = int(std::min<qint64>(records, room() / m_largestRecord));
    return std::max(1, records);
}

void PieceSizer::seen(const QString &answer, int records)
{
    if (records <= 0 || m_limit <= 0)
        return;
    m_largestRecord = std::max(m_largestRecord, (travellingBytes(answer) + records - 1) / records);
}

void PieceSizer::refused(int asked, qint64 bytes)
{
    // The answer held `asked` records at most: scaled down to the room, they fit.
    int fewer = std::max(1, asked / 2);
    if (m_limit > 0 && bytes > 0)
        fewer = int(std::clamp<qint64>(qint64(asked) * room() / bytes, 1, fewer));
    int &known = piecesizer_detail::gRefusedKinds[m_kind];
    known = known > 0 ? std::min(known, fewer) : fewer;
}

} // namespace qb
