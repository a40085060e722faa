#include "core/database/serverrestore/copyrows.h"

namespace Module1 {

namespace {

    // A row is read whole before it is sent; a company's longest (an item's
    // picture, as text) is far below it.
    constexpr qsizetype kLongestRow = 512 * 1024 * 1024;

} // namespace

CopyRows::CopyRows(const QString &table, int columns)
    : m_table(table)
    , m_columns(columns)
{
}

std::optional<QByteArray> CopyRows::take(const QByteArray &piece, QString *problem)
{
    QByteArray whole;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = piece.indexOf('\n', from);
        if (end < 0)
            break;
        const QByteArray line = m_partial + piece.mid(from, end - from);
        m_partial.clear();
        from = end + 1;
        *problem = checked(line);
        if (!problem->isEmpty())
            return std::nullopt;
        if (!m_ended) {
            whole += line;
            whole += '\n';
        }
    }
    m_partial += piece.mid(from);
    if (m_partial.size() > kLongestRow) {
        *problem = QStringLiteral("The backup's row %1 of the table %2 is longer than any row of a company.")
                       .arg(m_rows + 1)
                       .arg(m_table);
        return std::nullopt;
    }
    return whole;
}

QString CopyRows::checked(const QByteArray &line)
{
    if (m_ended) {
        if (line.isEmpty())
            return {};
        return QStringLiteral("The backup holds more after the end of the rows of the table %1.").arg(m_table);
    }
    if (line == "\\.") {
        m_ended = true;
        return {};
    }
    ++m_rows;
    if (line.contains('\r'))
        return QStringLiteral("The backup's row %1 of the table %2 holds a bare carriage return.").arg(m_rows).arg(m_table);
    const qsizetype fields = line.count('\t') + 1;
    if (fields != m_columns)
        return QStringLiteral("The backup's row %1 of the table %2 has %3 fields where the table's columns are %4.")
            .arg(m_rows)
            .arg(m_table)
            .arg(fields)
            .arg(m_columns);
    return {};
}

QString CopyRows::finish() const
{
    if (m_partial.isEmpty())
        return {};
    return QStringLiteral("The rows of the table %1 in the backup end in the middle of a row.").arg(m_table);
}

} // namespace Module1
