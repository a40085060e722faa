/*
 * Gathers the numbers an import stored, grouped by LastNum column and then by series, keeping only
 * the highest of each series; raises turns each highest into one UPDATE, and raiseCounters runs
 * them with the connection's dialect.
 */
#include "core/numbering/importednumbers.h"

#include "core/numbering/numberorder.h"
#include "platform/db/connection.h"

#include <algorithm>

namespace tiz::numbering {

void ImportedNumbers::add(const QString &lastNumColumn, const NumberedColumn &stored, const QString &number)
{
    const QString text = number.trimmed();
    const NumberParts parts = NumberParts::of(text);
    // A blank number, or one whose series part is its whole text (no count follows), is skipped.
    if (text.isEmpty() || text.size() == parts.series.size())
        return;
    auto kind = std::find_if(m_kinds.begin(), m_kinds.end(),
                             [&](const Kind &known) { return known.lastNumColumn == lastNumColumn; });
    if (kind == m_kinds.end())
        kind = m_kinds.insert(m_kinds.end(), Kind{ lastNumColumn, stored, {} });
    // The series key is the lower-cased series plus its digit count: "INV0042" gives "inv#4", so
    // "inv0099" shares it but "INV42" does not.
    const QString name = parts.series.toLower() + QLatin1Char('#') + QString::number(text.size() - parts.series.size());
    auto series = std::find_if(kind->series.begin(), kind->series.end(),
                               [&](const Series &known) { return known.name == name; });
    if (series == kind->series.end())
        kind->series.push_back({ name, text });
    else
        series->highest = higherNumber(series->highest, text);
}

std::vector<tiz::db::BatchStep> ImportedNumbers::raises(const tiz::db::Dialect &dialect) const
{
    std::vector<tiz::db::BatchStep> steps;
    for (const Kind &kind : m_kinds)
        for (const Series &series : kind.series)
            steps.push_back(LastNumberRaise::importUpdate(dialect, kind.lastNumColumn, series.highest));
    return steps;
}

bool ImportedNumbers::raiseCounters(tiz::db::Connection &connection) const
{
    std::vector<tiz::db::BatchStep> steps = raises(connection.dialect());
    // With no steps there is nothing to write, which counts as success.
    return steps.empty() || connection.executeBatch(steps);
}

}  // namespace tiz::numbering
