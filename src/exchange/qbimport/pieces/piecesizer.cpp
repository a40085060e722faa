#include "exchange/qbimport/pieces/piecesizer.h"

#include "exchange/qbimport/pieces/querypieces.h"
#include "platform/registry/registrystore.h"

#include <algorithm>

namespace qb {

namespace piecesizer_detail {

    // What the call around an answer adds, and what an answer holds besides its records.
    constexpr qint64 kEnvelopeBytes = 4096;
    // The first piece after a refusal, whose answer tells the size of a record:
    // how many records the refused answer held is not known.
    constexpr int kProbeRecords = 10;

    // The settings a kind's lessons are kept under.
    QString refusedKey(modQuickBooks::QbQueryKind kind)
    {
        return QStringLiteral("QuickBooks piece records %1").arg(kind);
    }
    QString recordKey(modQuickBooks::QbQueryKind kind)
    {
        return QStringLiteral("QuickBooks record bytes %1").arg(kind);
    }

    // A kept number; 0 for none or a text that is not a positive number.
    qint64 keptNumber(const QString &key)
    {
        bool ok = false;
        const qint64 value = tiz::registry::RegistryStore::value(key, {}).trimmed().toLongLong(&ok);
        return ok && value > 0 ? value : 0;
    }

    // Kept for later runs; one that cannot be written only leaves them to
    // learn it again.
    void keep(const QString &key, qint64 value)
    {
        tiz::registry::RegistryStore::setValue(key, QString::number(value));
    }

} // namespace piecesizer_detail

PieceSizer::PieceSizer(modQuickBooks::QbQueryKind kind, qint64 answerLimit)
    : m_kind(kind)
    , m_limit(answerLimit)
{
    using namespace piecesizer_detail;
    // Only a link with a limit refuses an answer for its size.
    if (m_limit <= 0)
        return;
    m_refusedRecords = int(std::min<qint64>(keptNumber(refusedKey(kind)), QueryPieces::kPieceSize));
    m_largestRecord = keptNumber(recordKey(kind));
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
    if (m_refusedRecords > 0) {
        records = std::min(records, m_refusedRecords);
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
    const qint64 perRecord = (travellingBytes(answer) + records - 1) / records;
    if (perRecord <= m_largestRecord)
        return;
    m_largestRecord = perRecord;
    piecesizer_detail::keep(piecesizer_detail::recordKey(m_kind), m_largestRecord);
}

void PieceSizer::refused(int asked, qint64 bytes)
{
    // The answer held `asked` records at most: scaled down to the room, they fit.
    int fewer = std::max(1, asked / 2);
    if (m_limit > 0 && bytes > 0)
        fewer = int(std::clamp<qint64>(qint64(asked) * room() / bytes, 1, fewer));
    m_refusedRecords = m_refusedRecords > 0 ? std::min(m_refusedRecords, fewer) : fewer;
    piecesizer_detail::keep(piecesizer_detail::refusedKey(m_kind), m_refusedRecords);
}

} // namespace qb
