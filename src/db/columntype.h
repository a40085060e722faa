#pragma once

namespace tiz::schema {

// The portable column kinds of the schema description; each engine has its
// own spelling of each (see DdlWriter).
enum class ColumnType {
    Key, // integer primary key numbered by the database, first value 1
    Code, // integer primary key whose values are written explicitly
    Integer, // 32-bit integer: reference keys, codes, counts
    Boolean, // 0/1, never Null
    Money, // floating amount, written to four places
    Real, // quantity, rate, percent, written to five places (StoredNumber)
    Text, // text of a declared size, compared without regard to case
    Memo, // long text, compared without regard to case
    Date, // date without a time
    DateTime, // date and time
    Blob, // long binary
};

} // namespace tiz::schema
