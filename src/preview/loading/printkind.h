#pragma once

#include <QString>

namespace tiz::preview {

// How the records of a print kind are laid out.
enum class LayoutClass { Document, Payment, Statement, Label, LabelSheet, None };

// The kinds the template preview prints and the tables and columns each one
// reads. One row per kind; the queries are built from it by PrintDataSource.
struct PrintKind
{
    const char *kind;
    LayoutClass layout;
    const char *headerTable;   // the record's table or view
    const char *keyColumn;     // its key column
    const char *numberColumn;  // the document number; "" for labels and statements
    const char *detailTable;   // "" when the kind has no detail rows
    const char *paidView;      // amounts paid (field code p); "" for none

    // The row of a kind; nullptr for a kind that is not printed by template.
    static const PrintKind *find(const QString &kind);
};

}  // namespace tiz::preview
