#pragma once

#include "db/databasebuilder.h"
#include "exchange/modquickbooks.h"
#include "exchange/qbcollections.h"
#include "exchange/qbimport/importdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"
#include "support/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace tiz::test {

// A company database (tables and fixed rows) on the engine of the run, the
// qbXML peer with its small company and an open session on it. Message boxes
// are answered OK and kept for the test to read.
class QbImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
        ASSERT_TRUE(builder.addDefaultRows()) << builder.lastError().toStdString();
        responder.setDefaultMessageAnswer(ui::vbOK);
        modQuickBooks::ReleaseQbCollections();
        ASSERT_TRUE(modQuickBooks::OpenQbSession());
        importDb = std::make_unique<qb::ImportDatabase>(db());
    }
    void TearDown() override
    {
        importDb.reset();
        modQuickBooks::CloseQbSession();
        modQuickBooks::ReleaseQbCollections();
    }

    db::Connection &db() { return database.connection(); }
    qb::ImportDatabase &idb() { return *importDb; }
    void run(const QString &sql, const QList<Value> &values = {})
    {
        ASSERT_TRUE(db().execute(sql, values))
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
    }
    Value scalar(const QString &sql, const QList<Value> &values = {}) { return db().scalar(sql, values); }
    int count(const QString &sql, const QList<Value> &values = {})
    {
        return int(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, values).toInteger());
    }
    // Every row of the query, its columns joined by "|".
    QStringList rows(const QString &sql, const QList<Value> &values = {})
    {
        QStringList result;
        db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec(values)) << sql.toStdString();
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.columnCount(); ++i)
                columns << query.value(i).toText();
            result << columns.join(u'|');
        }
        return result;
    }
    QStringList prompts() const
    {
        QStringList result;
        for (const ui::MessageRequest &message : responder.messages())
            result << message.prompt;
        return result;
    }

    ScriptedResponder responder;
    QbPeer peer;
    TestDatabase database;
    std::unique_ptr<qb::ImportDatabase> importDb;
};

} // namespace tiz::test
