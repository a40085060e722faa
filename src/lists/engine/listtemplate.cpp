/*
 * Reads a list's column template from the Template table and applies it to a grid's columns.
 * read() separates three cases: no row, an empty value and stored text. apply() treats each of
 * them differently.
 */
#include "lists/engine/listtemplate.h"

#include "platform/db/connection.h"

#include <QStringList>

namespace tiz::lists {

db::BatchStep ListTemplate::readStep(const QString &regim)
{
    return { QStringLiteral("SELECT TemplateScreen FROM Template WHERE FormName = ?"),
        { Value(regim + QStringLiteral("List")) } };
}

bool ListTemplate::read(
    db::Connection &connection, const QString &regim, std::optional<QString> &text)
{
    text.reset();
    const db::BatchStep step = readStep(regim);
    db::Statement query = connection.prepare(step.sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec(step.values))
        return false;
    if (query.next()) {
        const Value value = query.value(0);
        // A null or empty value becomes an empty text, not nullopt, so apply() shows columns 1 to
        // 5 rather than using its no-row default.
        text = value.isEmptyOrNull() ? QString() : value.toText();
    }
    // next() returning false means either the end of the rows or an error; failed() tells the two
    // apart.
    return !query.failed();
}

void ListTemplate::apply(std::vector<grid::GridColumn> &columns, const std::optional<QString> &text)
{
    const int count = int(columns.size());
    if (!text) {
        // Columns 0 to 6 keep whatever hidden state they already had.
        for (int c = 7; c < count; ++c)
            columns[size_t(c)].hidden = true;
        return;
    }
    for (int c = 1; c < count; ++c)
        columns[size_t(c)].hidden = true;
    if (text->trimmed().isEmpty()) {
        for (int c = 1; c <= 5 && c < count; ++c)
            columns[size_t(c)].hidden = false;
        return;
    }
    const QStringList lines = text->split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        if (line.size() <= 10)
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 4 || fields[0] != QLatin1String("scrHead")
            || fields[1] != QLatin1String("check"))
            continue;
        bool ok = false;
        const int index = fields[2].trimmed().toInt(&ok);
        // An unreadable index counts as 0, which is column 1. "scrHead,check,2,1,Total" shows
        // column 3 captioned Total; any fourth field other than "1" hides the column.
        const int column = (ok ? index : 0) + 1;
        if (column < 1 || column >= count)
            continue;
        columns[size_t(column)].hidden = fields[3] != QLatin1String("1");
        if (fields.size() >= 5)
            columns[size_t(column)].caption = fields[4];
    }
}

} // namespace tiz::lists
