#include "platform/db/finding/containedtextindex_p.h"

#include <algorithm>

namespace tiz::db {

namespace {

constexpr int kContainedPieceLength = 4;

// The piece of text at `at` as one number; false for a piece that spans two
// cells (it holds the NUL between them), which no search asks for.
bool containedPieceAt(const QString &text, qsizetype at, quint64 *key)
{
    *key = 0;
    for (int i = 0; i < kContainedPieceLength; ++i) {
        const char16_t unit = text.at(at + i).unicode();
        if (unit == 0)
            return false;
        *key = (*key << 16) | unit;
    }
    return true;
}

}  // namespace

void ContainedTextIndex::clear()
{
    m_built = false;
    m_columns.clear();
    m_texts.clear();
    m_rowsByPiece.clear();
}

void ContainedTextIndex::build(int rowCount, const QList<int> &columns, const CellText &cellText)
{
    clear();
    m_columns = columns;
    m_texts.reserve(size_t(rowCount));
    std::vector<quint64> pieces;
    for (int row = 0; row < rowCount; ++row) {
        QString text;
        for (const int column : columns)
            text += cellText(row, column).toUpper() + QChar(0);
        pieces.clear();
        quint64 piece = 0;
        for (qsizetype at = 0; at + kContainedPieceLength <= text.size(); ++at)
            if (containedPieceAt(text, at, &piece))
                pieces.push_back(piece);
        std::sort(pieces.begin(), pieces.end());
        pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
        for (const quint64 piece : pieces)
            m_rowsByPiece[piece].push_back(row);  // rows ascend: each list stays sorted
        m_texts.push_back(std::move(text));
    }
    m_built = true;
}

bool ContainedTextIndex::rowContains(int row, const QString &wanted) const
{
    return m_texts[size_t(row)].contains(wanted);
}

int ContainedTextIndex::find(int rowCount, const QList<int> &columns, const QString &text, int from,
                             const CellText &cellText)
{
    const QString wanted = text.toUpper();
    if (wanted.contains(QChar(0))) {
        // Cells are kept apart by NUL: such a text is compared cell by cell.
        for (int row = from; row < rowCount; ++row)
            for (const int column : columns)
                if (cellText(row, column).toUpper().contains(wanted))
                    return row;
        return -1;
    }
    if (!m_built || m_columns != columns || int(m_texts.size()) != rowCount)
        build(rowCount, columns, cellText);
    if (wanted.size() < kContainedPieceLength) {
        for (int row = from; row < rowCount; ++row)
            if (rowContains(row, wanted))
                return row;
        return -1;
    }
    // The rows holding the rarest piece of the text are the only candidates.
    const std::vector<int> *candidates = nullptr;
    quint64 piece = 0;
    for (qsizetype at = 0; at + kContainedPieceLength <= wanted.size(); ++at) {
        containedPieceAt(wanted, at, &piece);
        const auto found = m_rowsByPiece.find(piece);
        if (found == m_rowsByPiece.end())
            return -1;
        if (!candidates || found->second.size() < candidates->size())
            candidates = &found->second;
    }
    for (auto it = std::lower_bound(candidates->begin(), candidates->end(), from); it != candidates->end(); ++it)
        if (rowContains(*it, wanted))
            return *it;
    return -1;
}

}  // namespace tiz::db
