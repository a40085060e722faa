#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace tiz::bench {

// A company database (tables, views and fixed rows) on SQLite in a temporary
// folder of its own, which is also the application folder.
class BenchCompany
{
public:
    explicit BenchCompany(const QString &fileName = QStringLiteral("bench.ddb"));

    db::Connection &connection() { return m_connection; }
    // A file of the company's folder.
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // One company for the whole run, made on first use; `fill` adds the
    // benchmark's rows in one transaction.
    static BenchCompany &shared(const QString &fileName, const std::function<void(db::Connection &)> &fill);

private:
    QTemporaryDir m_folder;
    db::Connection m_connection;
};

// Adds `count` stock items "IT0000001"… with prices, costs and departments,
// through one prepared statement (the caller holds the transaction).
void addNumberedItems(db::Connection &connection, int count);

}  // namespace tiz::bench
