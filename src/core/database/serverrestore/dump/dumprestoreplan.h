#pragma once

#include "core/database/serverrestore/dump/dumptableofcontents.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::schema {
class TableDef;
}

namespace Module1 {

// What a restore takes from a dump, judged from its table of contents as
// data: the rows of each of the program's tables (the columns they fill, as
// the entry's COPY statement lists them, each one the program's) and each
// of the program's sequences' number. None of the dump's statements is run:
// the schema is the program's own. Besides the program's tables, their
// keys, their sequences, indexes of the program's naming and its views
// (which the program makes itself), a dump may hold only the settings
// pg_dump writes for its own script; anything else (a function, a trigger,
// an extension, another table) is no part of a company, and the dump is
// refused naming it.
class DumpRestorePlan
{
public:
    struct TableRows
    {
        const tiz::schema::TableDef *table = nullptr;
        // The program's names of the columns, in the order of the rows' fields.
        QStringList columns;
    };
    // A table's numbering as the backup sets it; the load makes sure it
    // goes on after the keys loaded.
    struct SequenceNumber
    {
        qint64 value = 0;
        bool called = false;
    };

    // No value when the dump is not a company's (*problem: the sentence
    // for the user).
    static std::optional<DumpRestorePlan> of(const DumpTableOfContents &contents, QString *problem);

    // The rows the data block of entry `id` holds; none for an entry that
    // is no table's rows.
    const TableRows *rows(int id) const;
    // The entries whose rows must come (each table's, once).
    QList<int> rowEntries() const { return m_rows.keys(); }
    // The number the backup sets for the numbering of `table`'s key; none
    // when it sets none.
    const SequenceNumber *sequence(const tiz::schema::TableDef *table) const;

private:
    QHash<int, TableRows> m_rows;
    QHash<const tiz::schema::TableDef *, SequenceNumber> m_sequences;
};

} // namespace Module1
