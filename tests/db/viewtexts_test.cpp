/*
 * Checks the view texts that ModuleSQL::viewTexts gives for each engine. Each must be one CREATE
 * VIEW under its own unrepeated name. Their names must match the reference index's views, in its
 * order. On Postgres, each view must come after every view its query names. The reference test
 * skips when no index is found, and fails if the index lists no views.
 */
#include "db/viewtexts.h"
#include "support/referencetables.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using tiz::db::Engine;

namespace {

// Every test except the dependency one runs once per engine listed here.
const Engine engines[] = { Engine::Sqlite, Engine::Postgres };

TEST(ViewTexts, EachIsOneCreateViewUnderItsOwnName)
{
    for (const Engine engine : engines) {
        const QList<ModuleSQL::ViewText> views = ModuleSQL::viewTexts(engine);
        QSet<QString> names;
        for (const ModuleSQL::ViewText &view : views) {
            // The set collects the names already seen, so a name given twice fails here.
            EXPECT_FALSE(names.contains(view.name)) << view.name.toStdString();
            names.insert(view.name);
            EXPECT_TRUE(
                view.sql.startsWith(QStringLiteral("CREATE VIEW %1 AS SELECT ").arg(view.name)))
                << view.sql.toStdString();
        }
    }
}

// The views are those the reference index names, in its creation order.
TEST(ViewTexts, AreTheViewsOfTheReferenceIndexInItsOrder)
{
    const tiz::test::ReferenceTables reference = tiz::test::readReferenceTables();
    if (!reference.found())
        GTEST_SKIP()
            << "No reference index of the tables at "
            << tiz::test::referenceTablesPath().toStdString()
            << " (shared/reference/tables.md beside the checkout, or TIZ_REFERENCE_TABLES)";
    ASSERT_FALSE(reference.views.isEmpty())
        << "no views read from " << reference.path.toStdString();
    for (const Engine engine : engines) {
        QStringList names;
        for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(engine))
            names << view.name;
        // Joining both lists with spaces compares their names and their order in one readable
        // message.
        EXPECT_EQ(names.join(u' ').toStdString(), reference.views.join(u' ').toStdString());
    }
}

// The server refuses a view whose sources do not exist yet, so every view
// must come after the views it reads.
TEST(ViewTexts, EveryViewComesAfterTheViewsItReads)
{
    const QList<ModuleSQL::ViewText> views = ModuleSQL::viewTexts(Engine::Postgres);
    for (qsizetype reader = 0; reader < views.size(); ++reader) {
        // Only the text after the first " AS " is searched, the query the view reads from.
        const QString select = views[reader].sql.section(QStringLiteral(" AS "), 1);
        for (qsizetype source = 0; source < views.size(); ++source) {
            // Word boundaries keep a view's name inside a longer name from counting as a read.
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(views[source].name));
            if (source != reader && select.contains(word)) {
                EXPECT_LT(source, reader) << views[reader].name.toStdString() << " reads "
                                          << views[source].name.toStdString();
            }
        }
    }
}

} // namespace
