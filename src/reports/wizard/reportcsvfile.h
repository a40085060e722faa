#pragma once

#include "reports/wizard/reportquery.h"

#include <QString>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// Writes the rows of a report's CSV statement to a file: the captions, then
// one record per row, then an empty line. The file is replaced only when
// the statement and the writing succeeded.
class ReportCsvFile
{
public:
    explicit ReportCsvFile(db::Connection &connection) : m_connection(connection) {}

    bool write(const CsvStatement &statement, const QString &path);
    QString errorText() const { return m_error; }

private:
    db::Connection &m_connection;
    QString m_error;
};

}  // namespace tiz::reports
