/*
 * Checks COPY text as it streams through. take is fed the dump's pieces in order and keeps the
 * state of the current line in members between calls, so a row, a backslash or the end mark split
 * across two pieces is read as if it were whole. take returns the bytes to pass on, and finish,
 * called after the last piece, says whether the rows ended at their end mark.
 */
#include "core/database/serverrestore/copyrows.h"

namespace Module1 {

namespace {

    qsizetype megabytes(qsizetype bytes)
    {
        // Whole megabytes, rounded down: 3 MB and 5 bytes gives 3.
        return bytes / (1024 * 1024);
    }

} // namespace

CopyRows::CopyRows(const QString &table, int columns)
    : m_table(table)
    , m_columns(columns)
{
}

QString CopyRows::rowProblem(const QString &what) const
{
    // m_rows counts the rows already ended, so a problem found after 4 whole rows is reported in
    // row 5.
    return QStringLiteral("The backup's row %1 of the table %2 %3").arg(m_rows + 1).arg(m_table, what);
}

std::optional<QByteArray> CopyRows::take(const QByteArray &piece, QString *problem)
{
    problem->clear();
    const char *const data = piece.constData();
    const qsizetype size = piece.size();
    // Once the rows have ended, nothing of a later piece is sent.
    qsizetype sent = m_ended ? 0 : size;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (m_ended) {
            if (c != '\n') {
                *problem = QStringLiteral("The backup holds more after the end of the rows of the table %1.").arg(m_table);
                return std::nullopt;
            }
            continue;
        }
        if (m_endMarkBegun) {
            if (c != '\n') {
                // The line is no row: the rows read end before it.
                *problem = QStringLiteral("The backup's end mark of the rows of the table %1, after its row %2, has "
                                          "more on its line, which the server reads as no row.")
                               .arg(m_table)
                               .arg(m_rows);
                return std::nullopt;
            }
            m_ended = true;
            // Everything up to and including the end mark's line end is sent: of the 8 bytes a,
            // tab, b, newline, backslash, period, newline, newline, the first 7 go out and the
            // blank line is held back.
            sent = i + 1;
            continue;
        }
        if (c == '\r') {
            *problem = rowProblem(QStringLiteral("holds a bare carriage return."));
            return std::nullopt;
        }
        if (m_afterBackslash) {
            // The server takes the character after a backslash as part of
            // the field, whatever it is, and ends the rows at a period.
            m_afterBackslash = false;
            if (c == '.') {
                // The backslash was counted at the foot of the loop when it came, so a line length
                // of 1 means it began the line.
                if (m_lineLength != 1) {
                    *problem = rowProblem(QStringLiteral("holds \\. within it, which the server reads as the end "
                                                         "of the rows."));
                    return std::nullopt;
                }
                m_endMarkBegun = true;
                continue;
            }
            if (c == '\n') {
                *problem = rowProblem(QStringLiteral("holds a backslash before its line's end, which the server "
                                                     "reads as one row with the next line."));
                return std::nullopt;
            }
        } else if (c == '\\') {
            // Falls through, so the backslash counts toward both the line and the field.
            m_afterBackslash = true;
        } else if (c == '\t') {
            // m_fields starts at 1, so n tabs make n + 1 fields; a tab counts toward the line but
            // begins a new, empty field.
            ++m_fields;
            m_fieldLength = 0;
            ++m_lineLength;
            continue;
        } else if (c == '\n') {
            *problem = rowEnded();
            if (!problem->isEmpty())
                return std::nullopt;
            continue;
        }
        ++m_lineLength;
        ++m_fieldLength;
        if (m_fieldLength > kLongestField) {
            *problem = rowProblem(QStringLiteral("holds a field longer than %1 MB, more than any column of a "
                                                 "company holds.")
                                      .arg(megabytes(kLongestField)));
            return std::nullopt;
        }
        if (m_lineLength > kLongestRow) {
            *problem = rowProblem(QStringLiteral("is longer than %1 MB, more than any row of a company.")
                                      .arg(megabytes(kLongestRow)));
            return std::nullopt;
        }
    }
    // No copy of the piece: it shares its bytes.
    return sent == size ? piece : piece.left(sent);
}

QString CopyRows::rowEnded()
{
    // With 3 columns, the line "a\tb" has 2 fields and is refused.
    if (m_fields != m_columns)
        return rowProblem(QStringLiteral("has %1 fields where the table's columns are %2.").arg(m_fields).arg(m_columns));
    ++m_rows;
    m_lineLength = 0;
    m_fieldLength = 0;
    m_fields = 1;
    return {};
}

QString CopyRows::finish() const
{
    if (m_ended)
        return {};
    // A stream that ends at "\." without its line end has m_endMarkBegun set, and is reported as
    // ending in the middle of a row.
    if (m_lineLength > 0 || m_endMarkBegun)
        return QStringLiteral("The rows of the table %1 in the backup end in the middle of a row.").arg(m_table);
    return QStringLiteral("The rows of the table %1 in the backup end without their end mark.").arg(m_table);
}

} // namespace Module1
