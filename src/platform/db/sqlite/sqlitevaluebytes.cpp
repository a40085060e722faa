#include "platform/db/sqlite/sqlitevaluebytes_p.h"

#include <sqlite3.h>

namespace tiz::db {

namespace {

void valueBytesFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const auto *table = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const auto *column = reinterpret_cast<const char *>(sqlite3_value_text(values[1]));
    if (!table || !column || sqlite3_value_type(values[2]) != SQLITE_INTEGER) {
        sqlite3_result_null(context);
        return;
    }
    // A handle on the value opens on text and binary values alone, and
    // tells their size from the row's record.
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(sqlite3_context_db_handle(context), "main", table, column, sqlite3_value_int64(values[2]),
                          0, &blob)
        != SQLITE_OK) {
        sqlite3_blob_close(blob);
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int64(context, sqlite3_blob_bytes(blob));
    sqlite3_blob_close(blob);
}

}  // namespace

bool SqliteValueBytes::install(sqlite3 *handle)
{
    return sqlite3_create_function_v2(handle, "tiz_value_bytes", 3, SQLITE_UTF8, nullptr, valueBytesFunction, nullptr,
                                      nullptr, nullptr)
           == SQLITE_OK;
}

}  // namespace tiz::db
