#include "db/schemanames.h"

#include "db/schema.h"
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
        }
    }
}

}  // namespace tiz::schema
