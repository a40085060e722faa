#pragma once

#include "db/databasebuilder.h"
#include "support/testdatabase.h"
#include "webconnectorlink.h"

namespace tiz::test {

// A company database on the engine of the run, with the qbXML peer and the
// Web Connector's client of WebConnectorLink.
class WebConnectorRun : public WebConnectorLink
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(database.connection()); // with the views the exports read
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        WebConnectorLink::SetUp();
    }

    db::Connection &connection() { return database.connection(); }
    qint64 count(const QString &sql) { return connection().scalar(sql).toInteger(); }

    TestDatabase database;
};

} // namespace tiz::test
