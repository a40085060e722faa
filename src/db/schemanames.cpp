#include "db/schemanames.h"

#include "db/schema.h"
#include "db/views/viewcolumns.h"
#include "db/viewtexts.h"
#include "platform/db/columncatalogue.h"

#include <QSet>

namespace tiz::schema {

namespace {

    using tiz::db::CataloguedColumn;
    using tiz::db::ColumnCatalogue;

    void registerTables()
    {
        for (const TableDef &table : Schema::instance().tables()) {
            for (const ColumnDef &column : table.columns()) {
                CataloguedColumn entry;
                entry.spelling = column.name;
                entry.boolean = column.type == ColumnType::Boolean;
                // The server's citext carries no length of its own.
                entry.textSize = column.type == ColumnType::Text ? column.size : 0;
                ColumnCatalogue::registerColumn(table.name(), entry);
            }
        }
    }

    // What one item of a view's select list is, from what it reads: a column
    // of a table or of an earlier view keeps its size and kind under the
    // view's label; a subquery's column or an expression is computed.
    CataloguedColumn viewEntry(const ViewColumn &column, const QSet<QString> &numbers)
    {
        CataloguedColumn entry;
        if (!column.relation.isEmpty()) {
            if (const auto source = ColumnCatalogue::column(column.relation, column.column))
                entry = *source;
            else
                entry.number = numbers.contains(column.column);
        } else {
            entry.number = column.number;
        }
        entry.spelling = column.label;
        return entry;
    }

    // Returns the view's labels.
    QStringList registerView(const ModuleSQL::ViewText &view)
    {
        QStringList labels;
        const QSet<QString> numbers = ViewColumns::numberLabels(view.sql);
        for (const QString &label : numbers)
            ColumnCatalogue::registerNumberLabel(label);
        for (const ViewColumn &column : ViewColumns::read(view.sql)) {
            if (column.column == QLatin1String("*")) {
                if (const TableDef *table = Schema::instance().table(column.relation)) {
                    for (const ColumnDef &tableColumn : table->columns()) {
                        if (const auto entry
                            = ColumnCatalogue::column(table->name(), tableColumn.name))
                            ColumnCatalogue::registerColumn(view.name, *entry);
                    }
                }
                continue;
            }
            const CataloguedColumn entry = viewEntry(column, numbers);
            ColumnCatalogue::registerColumn(view.name, entry);
            if (entry.number)
                ColumnCatalogue::registerNumberLabel(entry.spelling);
            labels << entry.spelling;
        }
        return labels;
    }

} // namespace

void SchemaNames::registerAll()
{
    // A name spelt two ways (PKey, Pkey) keeps the spelling met first.
    QSet<QString> seen;
    const auto add = [&seen](const QString &name) {
        if (seen.contains(name.toLower()))
            return;
        seen.insert(name.toLower());
        ColumnCatalogue::registerName(name);
    };
    for (const TableDef &table : Schema::instance().tables()) {
        add(table.name());
        for (const ColumnDef &column : table.columns())
            add(column.name);
    }
    registerTables();
    // The views in creation order, so that a view reading a view finds it.
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(tiz::db::Engine::Sqlite)) {
        add(view.name);
        for (const QString &label : registerView(view))
            add(label);
    }
}

} // namespace tiz::schema
