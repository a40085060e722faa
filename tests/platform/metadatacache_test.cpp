#include "platform/db/statements/metadatacache.h"

#include <gtest/gtest.h>

using namespace tiz::db;

namespace {

struct SchemaCase
{
    const char16_t *sql;
    bool changes;
};

// A schema keyword counts as a whole word in any case, wherever it stands
// (a quoted one too: the cache is only forgotten); a longer word that holds
// one does not.
const SchemaCase kSchemaCases[] = {
    { u"CREATE TABLE t (a INTEGER)", true },
    { u"create index ix on t(a)", true },
    { u"  Alter Table t ADD COLUMN b TEXT", true },
    { u"DROP VIEW Stock", true },
    { u"ALTER TABLE a RENAME TO b", true },
    { u"UPDATE t SET a = 1;DROP TABLE u", true },
    { u"SELECT a FROM t WHERE b = 'drop'", true },
    { u"SELECT (CREATE)", true },
    { u"SELECT a FROM t\nRENAME", true },
    { u"SELECT Created, Dropped, Renamed, Alterations FROM t", false },
    { u"SELECT DropShip, x_drop, drop_x, drop1, 2drop FROM t", false },
    { u"SELECT \u00e9drop, drop\u00e9, \u0661create FROM t", false },
    { u"SELECT CREAT, DRO, ALTE, RENAM FROM t", false },
    { u"SELECT On_Hand FROM Stock WHERE FullName = ?", false },
    { u"", false },
};

TEST(MetadataCacheTest, SchemaKeywordsCountAsWholeWordsInAnyCase)
{
    for (const SchemaCase &c : kSchemaCases)
        EXPECT_EQ(MetadataCache::changesSchema(QString::fromUtf16(c.sql)), c.changes)
            << QString::fromUtf16(c.sql).toStdString();
}

TEST(MetadataCacheTest, TextsReadAgainGiveTheSameAnswer)
{
    // Every case three times over, more texts than are remembered in between.
    MetadataCache cache;
    for (int round = 0; round < 3; ++round)
        for (const SchemaCase &c : kSchemaCases) {
            const QString sql = QString::fromUtf16(c.sql);
            EXPECT_EQ(cache.mayChangeSchema(sql), c.changes) << round << ' ' << sql.toStdString();
            EXPECT_EQ(cache.mayChangeSchema(QString(sql)), c.changes) << round << ' ' << sql.toStdString();
        }
    // A text of the same length as a remembered one is read for itself.
    EXPECT_FALSE(cache.mayChangeSchema(QStringLiteral("SELECT 1 FROM t WHERE a = 'keep'")));
    EXPECT_TRUE(cache.mayChangeSchema(QStringLiteral("SELECT 1 FROM t WHERE a = 'drop'")));
}

TEST(MetadataCacheTest, ForgetsTablesOnlyWhenTheSchemaMayChange)
{
    MetadataCache cache;
    TableMetadata metadata;
    metadata.columns.insert(QStringLiteral("a"), QStringLiteral("A"));
    cache.store(QStringLiteral("T"), QStringLiteral("Key"), metadata);
    cache.forgetIfSchemaChanges(QStringLiteral("SELECT Dropped FROM T"));
    ASSERT_TRUE(cache.find(QStringLiteral("t"), QStringLiteral("key")).has_value());
    EXPECT_EQ(cache.find(QStringLiteral("t"), QStringLiteral("key"))->columns, metadata.columns);
    cache.forgetIfSchemaChanges(QStringLiteral("alter table T add b int"));
    EXPECT_FALSE(cache.find(QStringLiteral("T"), QStringLiteral("Key")).has_value());
}

}  // namespace
