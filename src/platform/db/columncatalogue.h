#pragma once

#include <QString>

namespace tiz::db {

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
    static void clear();
};

}  // namespace tiz::db
