#include "db/schemanames.h"

#include "db/schema.h"
#include "db/viewtexts.h"
#include "platform/db/columncatalogue.h"

#include <QSet>

namespace tiz::schema {

void SchemaNames::registerAll()
{
    // A name spelt two ways (PKey, Pkey) keeps the spelling met first.
    QSet<QString> seen;
    const auto add = [&seen](const QString &name) {
        if (seen.contains(name.toLower()))
            return;
        seen.insert(name.toLower());
        tiz::db::ColumnCatalogue::registerName(name);
    };
    for (const TableDef &table : Schema::instance().tables()) {
        add(table.name());
        for (const ColumnDef &column : table.columns()) {
            add(column.name);
            if (column.type == ColumnType::Boolean)
                tiz::db::ColumnCatalogue::registerBoolean(column.name);
            // The server's citext carries no length of its own.
            if (column.type == ColumnType::Text)
                tiz::db::ColumnCatalogue::registerTextSize(table.name(), column.name, column.size);
        }
    }
    // Then the views and their computed columns; a base column's spelling wins
    // (the server folds IType and iType alike).
    for (const QString &label : ModuleSQL::viewLabels())
        add(label);
}

} // namespace tiz::schema
