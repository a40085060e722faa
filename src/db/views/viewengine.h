#pragma once

namespace tiz::db {

// The two database engines the views are written for.
enum class Engine { Sqlite, Postgres };

}  // namespace tiz::db
