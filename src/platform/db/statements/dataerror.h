#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tiz::db {

// A failure raised where a result cannot carry it: a move whose implicit
// write of the row being left failed (a loop until EOF would otherwise spin
// on the same row), a field read by a name the rowset does not have.
class DataError : public std::runtime_error
{
public:
    DataError(std::int64_t number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }
    std::int64_t number() const { return m_number; }
    QString description() const { return m_description; }

    // The number the old data-access layer gave a name not in the fields.
    static constexpr std::int64_t FieldNotFound = 3265;

private:
    std::int64_t m_number;
    QString m_description;
};

}  // namespace tiz::db
