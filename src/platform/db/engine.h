#pragma once

namespace tiz::db {

// The two database engines: a database file (SQLite) and a server (PostgreSQL).
enum class Engine { Sqlite, Postgres };

}  // namespace tiz::db
