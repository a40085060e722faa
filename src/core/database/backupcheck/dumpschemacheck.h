#pragma once

#include "core/database/backupcheck/dumpcontents.h"
#include "core/database/backupcheck/sqltokens.h"
#include "core/database/backupcheck/tabletext.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Module1 {

// A dump judged by its text before any of it runs, against the dump of a
// database the program's schema made (the reference): every statement of
// its schema must be one the reference holds, or a table of the schema with
// no more than the reference gives it, or an index an earlier build made;
// its data only rows of the schema's tables and the numbering of the
// schema's sequences. Views pass by their name: they are never restored
// from a dump, the program makes its own after.
class DumpSchemaCheck
{
public:
    DumpSchemaCheck(const QString &referenceSchemaText, const QString &referenceSchemaList);

    // The data entries (`dataList`) that set a sequence, to read their text
    // with; empty when there are none.
    static QList<int> sequenceEntries(const QString &dataList);

    // The empty text when the dump holds only what the program makes;
    // otherwise the sentence for the user.
    QString problem(const DumpContents &dump) const;
    // The entries a restore takes, in the dump's order: every one the
    // schema and data lists name but the views. Asked only of a dump
    // without a problem.
    static QList<int> entriesToRestore(const DumpContents &dump);

private:
    using Statement = SqlTokens::Statement;

    QStringList foreignStatements(const QList<Statement> &statements) const;
    QStringList foreignData(const DumpContents &dump, const QHash<QString, TableText> &tables) const;
    QStringList tableDifferences(const Statement &statement) const;
    bool isOwnSequenceSetting(const Statement &statement) const;

    QSet<QString> m_statements;
    QHash<QString, TableText> m_tables;
    QSet<QString> m_sequences;
};

} // namespace Module1
