#pragma once

#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "qbpeer.h"
#include "support/scriptedresponder.h"
#include "support/companydatabasetest.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace tiz::test {

// A company database (tables and fixed rows) on the engine of the run, the
// qbXML peer with its small company and an open session on it. Message boxes
// are answered OK and kept for the test to read.
class QbImportTest : public CompanyDatabaseTest
{
protected:
    explicit QbImportTest(Views views = Views::Without) : CompanyDatabaseTest(views) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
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

    qb::ImportDatabase &idb() { return *importDb; }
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
    std::unique_ptr<qb::ImportDatabase> importDb;
};

} // namespace tiz::test
