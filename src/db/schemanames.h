#pragma once

namespace tiz::schema {

// Gives the data layer the spelling of every table and column name, so that
// labels the server returns folded to lower case come back as created, and
// which integer columns hold yes/no flags.
class SchemaNames
{
public:
    // Safe to call any number of times.
    static void registerAll();
};

}  // namespace tiz::schema
