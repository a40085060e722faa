/*
 * Runs a CSV statement and writes its captions and rows into a file, recording a readable error
 * text on any failure.
 */
#include "reports/wizard/reportcsvfile.h"

#include "platform/text/csvwriter.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"

#include <QDateTime>
#include <QSaveFile>
#include <vector>

namespace tiz::reports {

bool ReportCsvFile::write(const CsvStatement &statement, const QString &path)
{
    m_error.clear();
    db::Statement query = m_connection.prepare(statement.sql, db::Connection::StatementUse::Once);
    // A report over a large company may keep the server busy for long.
    const db::Connection::UnlimitedWait longRead(m_connection);
    // An invalid statement or a failed execution reports the connection's errors, and nothing is
    // written.
    if (!query.isValid() || !query.exec(statement.values)) {
        m_error = errorDescriptions(m_connection.errors());
        return false;
    }
    CsvWriter writer;
    writer.addRecord(statement.captions);
    std::vector<Value> row;
    while (query.next()) {
        query.readRow(row);
        // A date is written as its day, as the report shows it.
        for (Value &value : row)
            if (value.isDateTime())
                value = Value(QDateTime(value.toDateTime().date(), QTime(0, 0)));
        writer.addValues(QList<Value>(row.begin(), row.end()));
    }
    // A fetch that fails part way also discards the rows read so far.
    if (query.failed()) {
        m_error = errorDescriptions(m_connection.errors());
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, and the extra line break ends the file with an
    // empty line.
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.bytes()) != writer.bytes().size()
        || file.write("\r\n") != 2 || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tiz::reports
