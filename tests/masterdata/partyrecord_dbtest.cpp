/*
 * Exercises saving customer and vendor rows through PartyRecord. Each save opens the row or a new
 * one, writes the name into its recordset as the editor's bound box would, and calls save with a
 * placement giving name, job flag, picked parent key and typed parent text. Refusals must leave
 * the table untouched and report text, title and the field to focus. Successful saves must store
 * the colon-joined full name, parent, level, user key and edit date. Renaming or moving a parent
 * must rewrite the full name of every job below it, also on a retry after the database refused a
 * save.
 */
#include "masterdata/party/partyrecord.h"

#include "core/settings/globals.h"
#include "../core/coretestdatabase.h"
#include "support/refusingtrigger.h"

#include <gtest/gtest.h>

namespace tiz::masterdata {
namespace {

using Outcome = PartyRecord::Outcome;
using Focus = PartyRecord::Focus;

class PartyRecordTest : public test::CoreDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it provides the database these rows are inserted
        // into.
        CoreDatabaseTest::SetUp();
        // Every save stamps this user key, which SavesFullNameParentAndLevel reads back as 7.
        Module1::gUserKey = 7;
        // Harbor (1) > Harbor:East (2); O'Neil (3) stands alone.
        for (const char *table : {"Customer", "Vendor"}) {
            const QString key = table == QLatin1String("Customer") ? "CustomerKey" : "VendorKey";
            const QString name = table == QLatin1String("Customer") ? "CustomNomer" : "VendorNomer";
            // Table and column names go in through arg, and values through bound parameters, so
            // the name with an apostrophe needs no quoting.
            const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, FullName, Parent, Sublevel) VALUES (?, ?, ?, ?, ?)")
                                       .arg(table, key, name);
            run(insert, {1, "Harbor", "Harbor", 0, 0});
            // Key 2 is a job of key 1: parent 1, level 1, full name prefixed with its parent's.
            run(insert, {2, "East", "Harbor:East", 1, 1});
            run(insert, {3, "O'Neil", "O'Neil", 0, 0});
        }
    }

    // Saves the row (new when key is -1) with the name written into it as
    // the editor's bound box would.
    Outcome save(const PartyMode &mode, std::int32_t key, const PartyRecord::Placement &placement,
                 PartyRecord::Refusal &refusal, std::int32_t *savedKey = nullptr)
    {
        // A fresh record per save, so no state from an earlier save in the same test is reused.
        PartyRecord record(db(), mode);
        // The second argument is true exactly when the key is negative, which opens a new row.
        EXPECT_TRUE(record.open(key, key < 0));
        // The name column comes from the mode, so the same helper writes CustomNomer or
        // VendorNomer.
        EXPECT_TRUE(record.rows().setValue(mode.name(), Value(placement.name)));
        const Outcome outcome = record.save(placement, refusal);
        // Read after save, so a new row reports the key the save gave it.
        if (savedKey)
            *savedKey = record.key();
        return outcome;
    }

    QList<Value> row(const PartyMode &mode, std::int32_t key)
    {
        // Returns the eight columns in this order: name, full name, parent, level, user key, edit
        // date, credit limit and hold. The list is empty when the key has no row.
        db::Statement query = db().prepare(QStringLiteral("SELECT %1, FullName, Parent, Sublevel, UserKey, DateEdit, "
                                                          "CreditLimit, Hold FROM %2 WHERE %3 = ?")
                                               .arg(mode.name(), mode.tableName(), mode.key()));
        EXPECT_TRUE(query.exec({Value(key)}));
        QList<Value> values;
        if (query.next()) {
            for (int i = 0; i < 8; ++i)
                values << query.value(i);
        }
        return values;
    }

    // Both lookups are dereferenced at once, so each mode name must be found.
    const PartyMode &customer = *findPartyMode("Customer");
    const PartyMode &vendor = *findPartyMode("vendor");
};

TEST_F(PartyRecordTest, RefusalsWriteNothingAndSayWhy)
{
    struct Case
    {
        const char *what;
        const PartyMode *mode;
        std::int32_t key;
        PartyRecord::Placement placement;
        QString text;
        QString title;
        Focus focus;
    };
    // A name counts as taken regardless of case or trailing spaces, as "harbor" and "O'Neil "
    // show. A new job "East" under Harbor is refused because Harbor:East exists. A typed parent
    // must match an existing full name. A row may not be placed under itself or under one of its
    // own jobs.
    const Case cases[] = {
        {"blank name", &customer, -1, {"   ", false, 0, {}}, "Please enter Customer Name", {}, Focus::Name},
        {"blank vendor name", &vendor, -1, {"", false, 0, {}}, "Please enter Vendor Name", {}, Focus::Name},
        {"job without parent", &customer, -1, {"Phase1", true, 0, " "}, "Please enter Parent Customer Name", {},
         Focus::Parent},
        {"vendor job without parent", &vendor, -1, {"Phase1", true, 0, ""}, "Please enter Parent Vendor Name", {},
         Focus::Parent},
        {"new row with a used name", &customer, -1, {"harbor", false, 0, {}},
         "This  Name is already in use.\r Please use another Name.", "Customer Number", Focus::Name},
        {"vendor keeps the customer title", &vendor, -1, {"Harbor", false, 0, {}},
         "This  Name is already in use.\r Please use another Name.", "Customer Number", Focus::Name},
        {"used name with an apostrophe", &customer, -1, {"O'Neil ", false, 0, {}},
         "This  Name is already in use.\r Please use another Name.", "Customer Number", Focus::Name},
        {"used job name", &customer, -1, {"East", true, 1, "Harbor"},
         "This  Name is already in use.\r Please use another Name.", "Customer Number", Focus::Name},
        {"typed parent that is no row", &customer, -1, {"Phase1", true, 0, "Harbour"},
         "There is no customer named \"Harbour\".\nPlease choose the parent customer from the list.", "Customer",
         Focus::Parent},
        {"a row under its own job", &customer, 1, {"Harbor", true, 2, "Harbor:East"},
         "A customer cannot be a job of itself or of one of its own jobs.", "Customer", Focus::Parent},
        {"a row under itself", &vendor, 2, {"East", true, 2, "Harbor:East"},
         "A vendor cannot be a job of itself or of one of its own jobs.", "Vendor", Focus::Parent},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before and after each refused save to prove that no row was inserted.
        const int before = count(c.mode->tableName());
        PartyRecord::Refusal refusal;
        EXPECT_EQ(save(*c.mode, c.key, c.placement, refusal), Outcome::Refused);
        EXPECT_EQ(refusal.text, c.text);
        EXPECT_EQ(refusal.title, c.title);
        EXPECT_EQ(refusal.focus, c.focus);
        EXPECT_EQ(count(c.mode->tableName()), before);
        // Also proves that a refused save of an existing row did not rename rows 1 or 2.
        EXPECT_EQ(row(*c.mode, 1).value(1).toText(), "Harbor");
        EXPECT_EQ(row(*c.mode, 2).value(1).toText(), "Harbor:East");
    }
}

TEST_F(PartyRecordTest, SavesFullNameParentAndLevel)
{
    struct Case
    {
        const char *what;
        const PartyMode *mode;
        std::int32_t key;
        PartyRecord::Placement placement;
        QString fullName;
        int parent;
        int sublevel;
    };
    // A new job's full name is its parent's full name, a colon and its name. "harbor:east"
    // resolves to row 2 and stores that row's spelling. When the typed parent disagrees with
    // picked key 2, the typed parent wins and the parent becomes 3. Spaces around a name are
    // dropped from the full name. Every job here is stored at level 1, even a job of a job.
    const Case cases[] = {
        {"a job of a job takes the whole chain", &customer, -1, {"Phase2", true, 2, "Harbor:East"},
         "Harbor:East:Phase2", 2, 1},
        {"a typed parent is resolved to its row", &vendor, -1, {"Phase3", true, 0, "harbor:east"},
         "Harbor:East:Phase3", 2, 1},
        {"a stale pick gives way to the typed parent", &customer, -1, {"West", true, 2, "O'Neil"}, "O'Neil:West", 3, 1},
        {"a name with an apostrophe", &customer, -1, {" Dan's Deli ", false, 0, {}}, "Dan's Deli", 0, 0},
        {"clearing the job makes a top-level row", &customer, 2, {"East", false, 1, "Harbor"}, "East", 0, 0},
        {"re-saving with its own name", &vendor, 3, {"O'Neil", false, 0, {}}, "O'Neil", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PartyRecord::Refusal refusal;
        std::int32_t key = 0;
        ASSERT_EQ(save(*c.mode, c.key, c.placement, refusal, &key), Outcome::Saved) << refusal.text.toStdString();
        ASSERT_GT(key, 0);
        // An existing row keeps its key; only new rows get a fresh one.
        if (c.key > 0) {
            EXPECT_EQ(key, c.key);
        }
        const QList<Value> saved = row(*c.mode, key);
        ASSERT_EQ(saved.size(), 8);
        // Compared with the placement's name untrimmed: the name column keeps exactly what was
        // typed.
        EXPECT_EQ(saved[0].toText(), c.placement.name);  // the name as typed
        EXPECT_EQ(saved[1].toText(), c.fullName);
        EXPECT_EQ(saved[2].toInteger(), c.parent);
        EXPECT_EQ(saved[3].toInteger(), c.sublevel);
        EXPECT_EQ(saved[4].toInteger(), 7);
        // The edit date is set on every save.
        EXPECT_FALSE(saved[5].isEmptyOrNull());
        if (c.key < 0) {
            // A new row starts its numbers and flags at 0.
            EXPECT_EQ(saved[6].toDouble(), 0.0);
            EXPECT_EQ(saved[7].toInteger(), 0);
        }
    }
}

TEST_F(PartyRecordTest, RenamingAParentRenamesEveryJobBelowIt)
{
    // Key 4 puts a third level under Harbor:East, so the rename must reach more than direct
    // children.
    run("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, Parent, Sublevel) VALUES (4, 'Phase2', "
        "'Harbor:East:Phase2', 2, 1)");
    PartyRecord::Refusal refusal;
    // Renaming key 1 must rewrite keys 2 and 4, leave key 3 alone and leave the Vendor table's
    // rows alone.
    ASSERT_EQ(save(customer, 1, {"Port", false, 0, {}}, refusal), Outcome::Saved);
    EXPECT_EQ(row(customer, 1).value(1).toText(), "Port");
    EXPECT_EQ(row(customer, 2).value(1).toText(), "Port:East");
    EXPECT_EQ(row(customer, 4).value(1).toText(), "Port:East:Phase2");
    EXPECT_EQ(row(customer, 3).value(1).toText(), "O'Neil");
    // The vendor side of the same names is another table.
    EXPECT_EQ(row(vendor, 2).value(1).toText(), "Harbor:East");

    // Moving a job under another parent carries its own jobs along.
    ASSERT_EQ(save(customer, 2, {"East", true, 3, "O'Neil"}, refusal), Outcome::Saved);
    // Key 2 moves from parent 1 to parent 3, and its job 4 follows it into the new chain.
    EXPECT_EQ(row(customer, 2).value(1).toText(), "O'Neil:East");
    EXPECT_EQ(row(customer, 4).value(1).toText(), "O'Neil:East:Phase2");
}

TEST_F(PartyRecordTest, ARenameThatFailedAtSaveRenamesEveryJobOnTheRetry)
{
    // The save fails at the renamed row itself or at a job below it.
    const char *refusedRows[] = {"OLD.Parent = 0", "OLD.Parent <> 0"};
    // Four rounds: each table with the trigger refusing the top row, then with it refusing a job
    // row.
    for (const PartyMode *mode : {&customer, &vendor}) {
        for (const char *refused : refusedRows) {
            SCOPED_TRACE(mode->tableName().toStdString() + " refusing " + refused);
            // Each round first restores the names that the previous round's successful retry
            // changed, so all four rounds start from Harbor and Harbor:East.
            run(QStringLiteral("UPDATE %1 SET %2 = 'Harbor', FullName = 'Harbor' WHERE %3 = 1")
                    .arg(mode->tableName(), mode->name(), mode->key()));
            run(QStringLiteral("UPDATE %1 SET FullName = 'Harbor:East' WHERE %2 = 2").arg(mode->tableName(), mode->key()));
            PartyRecord record(db(), *mode);
            ASSERT_TRUE(record.open(1, false));
            ASSERT_TRUE(record.rows().setValue(mode->name(), Value("Port")));
            PartyRecord::Refusal refusal;
            // The trigger is live only while this object exists and until remove is called; the
            // condition picks which rows it refuses.
            test::RefusingTrigger refusing(db(), mode->tableName(), QString::fromLatin1(refused));
            ASSERT_TRUE(refusing.isReady()) << test::errorsOf(db()).toStdString();
            // A database refusal comes back as Failed, not as Refused, and neither row keeps a
            // partial rename.
            EXPECT_EQ(record.save({"Port", false, 0, {}}, refusal), Outcome::Failed);
            EXPECT_EQ(row(*mode, 1).value(1).toText(), "Harbor");
            EXPECT_EQ(row(*mode, 2).value(1).toText(), "Harbor:East");

            ASSERT_TRUE(refusing.remove()) << test::errorsOf(db()).toStdString();
            // The retry on the same record object must rename both rows, with row 2 still under
            // parent 1 and row 3 untouched.
            ASSERT_EQ(record.save({"Port", false, 0, {}}, refusal), Outcome::Saved);
            EXPECT_EQ(row(*mode, 1).value(0).toText(), "Port");
            EXPECT_EQ(row(*mode, 1).value(1).toText(), "Port");
            EXPECT_EQ(row(*mode, 2).value(1).toText(), "Port:East");
            EXPECT_EQ(row(*mode, 2).value(2).toInteger(), 1);
            EXPECT_EQ(row(*mode, 3).value(1).toText(), "O'Neil");
        }
    }
}

}  // namespace
}  // namespace tiz::masterdata
