#pragma once

#include <QString>
#include <stdexcept>

namespace tiz::db {
class Connection;
}

namespace qb {

// A local row the export needs could not be read: the run reports it
// rather than taking the row for missing.
class ExportFailure : public std::runtime_error
{
public:
    explicit ExportFailure(const QString &description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    {
    }
    // The failure of the latest statement on the connection, reading from a table.
    static ExportFailure reading(const tiz::db::Connection &connection, const QString &table);
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

} // namespace qb
