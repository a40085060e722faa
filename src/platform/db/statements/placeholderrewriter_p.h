#pragma once

#include <QString>

namespace tiz::db {

// Statements are written with '?' for every bound value; the server wants
// $1, $2, ... Marks inside literals, quoted names and comments stay.
class PlaceholderRewriter
{
public:
    static QString toNumbered(const QString &sql, int *count = nullptr);
};

}  // namespace tiz::db
