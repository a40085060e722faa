#pragma once

#include <QString>
#include <optional>

namespace tiz::db {

// What the schema says of one column of a table or a view.
struct CataloguedColumn
{
    QString spelling;  // as the table or view text writes it
    bool boolean = false;  // a yes/no flag held as the integer 0 or 1
    bool number = false;  // a view's expression that gives a number
    int textSize = 0;  // declared length of a text column; 0 for none
};

// Canonical spellings of table and column names. The server folds unquoted
// names to lower case; labels that come back folded are given the spelling
// registered here (by the schema). Process-wide; register before use.
class ColumnCatalogue
{
public:
    // The first spelling registered for a name is kept.
    static void registerName(const QString &name);
    // A column holding a yes/no flag as the integer 0 or 1: its values are
    // read as booleans on both engines.
    static void registerBoolean(const QString &name);
    static bool isBoolean(const QString &label);
    // The declared length of a text column whose engine type carries none
    // (citext on the server); 0 when not registered.
    static void registerTextSize(const QString &table, const QString &column, int size);
    static int textSize(const QString &table, const QString &column);
    // The registered spelling of `label` when it is the folded form of a
    // registered name; `label` itself otherwise.
    static QString canonical(const QString &label);

    // One column of a table or view (a view's columns as the server reports
    // them: the server names the view, not the table behind it).
    static void registerColumn(const QString &relation, const CataloguedColumn &column);
    static std::optional<CataloguedColumn> column(const QString &relation, const QString &column);
    // A label that the views give a computed number. The file engine reports
    // no type for an expression, nor the view it comes from: the label is
    // all there is to go by.
    static void registerNumberLabel(const QString &label);
    static bool isNumberLabel(const QString &label);

    static void clear();
};

}  // namespace tiz::db
