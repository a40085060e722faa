#pragma once

#include "platform/db/batchstep.h"
#include "platform/grid/gridcolumn.h"

#include <QString>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::lists {

// The columns a user chose for a list (View Options), kept as the
// TemplateScreen text of the Template row named after the mode and "List".
class ListTemplate
{
public:
    // Reads the text; nullopt when there is no such row. False when the read
    // failed (reason in the connection's errors).
    static bool read(
        db::Connection &connection, const QString &regim, std::optional<QString> &text);
    // The query read() runs, to read it ahead with others.
    static db::BatchStep readStep(const QString &regim);

    // Shows and captions the columns by the text. Without a row, the
    // columns from 7 on are hidden; with an empty text, only columns 1 to 5
    // are shown; otherwise each check line "scrHead,check,<c>,<0|1>[,<caption>]"
    // sets column c + 1. Column 0, the key, is never shown by a template.
    static void apply(std::vector<grid::GridColumn> &columns, const std::optional<QString> &text);
};

} // namespace tiz::lists
