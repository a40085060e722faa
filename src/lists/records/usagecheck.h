#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::lists {

// One reason a record cannot be deleted: a query of the rows that refer to
// it (its key bound to every '?'), the message that opens the refusal and
// how each found row is listed.
struct UsageCheck
{
    enum class Entry {
        Numbered, // "# <number>; "
        Named, // " <name>; "
        Dated, // "<word><number> from: <date>" CR LF
        Line, // "<word><number>" CR LF
    };

    const char *sql; // first column the number or name; second the date (Dated)
    const char *message;
    Entry entry;
    const char *word; // Dated, Line: " Invoice # "
};

// The rows that go with a record when it is deleted (its picture, its own
// component list): "DELETE FROM <table> WHERE <column> = ?".
struct Dependant
{
    const char *table;
    const char *column;
};

struct DeleteRule
{
    const char *regim;
    QList<UsageCheck> checks;
    QList<Dependant> dependants;
    // A record that is never deleted (the company's own location), 0 for
    // none, and what the refusal says.
    std::int64_t keptKey = 0;
    const char *keptMessage = nullptr;
};

// The rule of a mode; nullptr for an unknown one.
const DeleteRule *findDeleteRule(const QString &regim);

} // namespace tiz::lists
