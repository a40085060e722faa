/*
 * Exercises FieldBinder, which ties line edits, a check box and a combo box to the columns of a
 * Recordset's current row. load shows the row, typing marks a box dirty, commit writes the dirty
 * boxes into the row, and update saves the row. Values that code writes into the row show at once
 * without counting as a change. The fixture creates one Customer row and binds six controls; each
 * test drives that cycle and reads the database back.
 */
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/fieldbinder.h"
#include "support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;
using namespace tiz::grid;

namespace {

// Every test runs under the C locale and under en_US (two-digit years,
// month-first dates).
class FieldBinderTest : public ::testing::TestWithParam<const char *>
{
protected:
    // Number and date text depend on the default locale, so it is set first; TearDown puts the C
    // locale back for later tests.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QString::fromUtf8(GetParam())));
        ASSERT_TRUE(database.isReady());
        Connection &c = database.connection();
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Customer (CustomerKey %1, CompanyName varchar(12), "
                                             "Taxable integer NOT NULL DEFAULT 0, Terms integer, Notes text, "
                                             "Price double precision, Since DATE)")
                                  .arg(c.dialect().autoKeyType())));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Customer (CompanyName, Taxable, Terms, Price, Since) "
                                             "VALUES ('Acme', 1, 2, 1234.5678, '2024-03-03')")));
        ASSERT_TRUE(customers.open(c, QStringLiteral("SELECT * FROM Customer ORDER BY CustomerKey"), {},
                                   LockType::Optimistic));
        customers.setUpdateTarget(QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
        terms.addItem(QStringLiteral("Net 10"), 1);
        terms.addItem(QStringLiteral("Net 30"), 2);
        binder.setRecordset(&customers);
        // The column is named in lower case here yet finds CompanyName, as the loaded Acme shows.
        binder.bind(&name, QStringLiteral("companyname"));
        binder.bind(&taxable, QStringLiteral("Taxable"));
        // ItemData mode matches the row value against each item's data, not its text, so Terms 2
        // selects Net 30.
        binder.bind(&terms, QStringLiteral("Terms"), FieldBinder::ComboMode::ItemData);
        binder.bind(&notes, QStringLiteral("Notes"));
        // Price shows through this format, so 1234.5678 appears as 1,234.57.
        binder.bind(&price, QStringLiteral("Price"), QStringLiteral("###,##0.00"));
        binder.bind(&since, QStringLiteral("Since"));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // What typing does: the text changes and the edit says so.
    static void type(QLineEdit &edit, const QString &text)
    {
        // selectAll then insert replaces the text the way typing does, so the binder takes it as
        // the user's change.
        edit.selectAll();
        edit.insert(text);
    }
    Value stored(const QString &column)
    {
        // Reads the first row straight from the database, bypassing the recordset, to see what
        // update saved.
        return database.connection().scalar(QStringLiteral("SELECT %1 FROM Customer ORDER BY CustomerKey").arg(column));
    }
    QString error() { return database.connection().errors().value(0).description; }

    test::TestDatabase database;
    Recordset customers;
    FieldBinder binder;
    QLineEdit name;
    QLineEdit notes;
    QLineEdit price;
    QLineEdit since;
    QCheckBox taxable;
    QComboBox terms;
};

TEST_P(FieldBinderTest, LoadShowsTheRowAndTakesMaximumLengths)
{
    binder.load();
    EXPECT_EQ(name.text(), QStringLiteral("Acme"));
    // The edit's maximum length comes from the varchar(12) column.
    EXPECT_EQ(name.maxLength(), 12);
    EXPECT_TRUE(taxable.isChecked());
    EXPECT_EQ(terms.currentText(), QStringLiteral("Net 30"));
    EXPECT_FALSE(binder.isDirty());  // loading is no change
}

TEST_P(FieldBinderTest, UserChangesAreTrackedAndWrittenBack)
{
    binder.load();
    int dirtySignals = 0;
    QObject::connect(&binder, &FieldBinder::dirtyChanged, [&dirtySignals] { ++dirtySignals; });
    name.setText(QString());
    name.insert(QStringLiteral("Acme & Sons"));  // as typing does
    taxable.setChecked(false);
    terms.setCurrentIndex(0);
    EXPECT_TRUE(binder.isDirty());
    EXPECT_TRUE(binder.isDirty(&name));
    EXPECT_FALSE(binder.isDirty(&notes));
    // Three controls changed, but dirtyChanged came once, on the change from clean to dirty.
    EXPECT_EQ(dirtySignals, 1);
    ASSERT_TRUE(binder.commit());
    EXPECT_FALSE(binder.isDirty());
    ASSERT_TRUE(customers.update()) << database.connection().errors().value(0).description.toStdString();
    Connection &c = database.connection();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CompanyName FROM Customer")).toText(), QStringLiteral("Acme & Sons"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Taxable FROM Customer")).toInteger(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Terms FROM Customer")).toInteger(), 1);
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT Notes FROM Customer")).isNull());  // untouched
}

TEST_P(FieldBinderTest, AtTheEndOfTheRowsetControlsAreEmpty)
{
    customers.moveNext();
    // Moving past the only row leaves no current row, so every control is cleared and the combo
    // has no selection.
    binder.load();
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_FALSE(taxable.isChecked());
    EXPECT_EQ(terms.currentIndex(), -1);
}

TEST_P(FieldBinderTest, BoxesShowWhatCodeWritesIntoTheRow)
{
    binder.load();
    EXPECT_EQ(price.text(), QStringLiteral("1,234.57"));  // the binding's display format
    // Each setValue on the row shows in its box at once.
    ASSERT_TRUE(customers.setValue(QStringLiteral("Price"), Value(9.25)));
    EXPECT_EQ(price.text(), QStringLiteral("9.25"));
    ASSERT_TRUE(customers.setValue(QStringLiteral("CompanyName"), Value("Beta")));
    EXPECT_EQ(name.text(), QStringLiteral("Beta"));
    ASSERT_TRUE(customers.setValue(QStringLiteral("Taxable"), Value(0)));
    EXPECT_FALSE(taxable.isChecked());
    EXPECT_FALSE(binder.isDirty());  // code's writes are no change of the user
}

TEST_P(FieldBinderTest, TypingStaysUntilCommittedOrReverted)
{
    binder.load();
    type(name, QStringLiteral("Typed"));
    ASSERT_TRUE(customers.setValue(QStringLiteral("Price"), Value(9.25)));  // a recalculation
    EXPECT_EQ(name.text(), QStringLiteral("Typed"));
    EXPECT_EQ(price.text(), QStringLiteral("9.25"));
    // Loading again keeps the typed box; only revert or commit ends the typing.
    binder.load();
    EXPECT_EQ(name.text(), QStringLiteral("Typed"));
    EXPECT_TRUE(binder.isDirty());
    EXPECT_TRUE(binder.isDirty(&name));
    binder.revert();
    EXPECT_EQ(name.text(), QStringLiteral("Acme"));
    EXPECT_FALSE(binder.isDirty());

    type(name, QStringLiteral("Typed"));
    ASSERT_TRUE(binder.commit());
    ASSERT_TRUE(customers.update()) << error().toStdString();
    EXPECT_EQ(stored(QStringLiteral("CompanyName")), Value("Typed"));
    // update saves the recalculated Price along with the typed name.
    EXPECT_EQ(stored(QStringLiteral("Price")), Value(9.25));
}

TEST_P(FieldBinderTest, ABoxBackAtWhatItShowedWritesNothing)
{
    binder.load();
    const QString shownPrice = price.text();
    const QString shownDate = since.text();
    type(price, QStringLiteral("1"));
    type(price, shownPrice);
    type(since, QStringLiteral("1/1/99"));
    type(since, shownDate);
    // Typing away and back still marks the box dirty. Yet commit compares the box with what it
    // showed and finds nothing to write. So the row never enters edit, and Price keeps its full
    // 1234.5678 rather than the shown 1,234.57.
    EXPECT_TRUE(binder.isDirty());
    ASSERT_TRUE(binder.commit());
    EXPECT_EQ(customers.editMode(), EditMode::None);  // nothing was written
    EXPECT_EQ(customers.value(QStringLiteral("Price")), Value(1234.5678));

    // Typing what was shown after code changed the field writes the typing.
    type(price, shownPrice);
    // Code changes the row under the typed box, and the box keeps the typing. Since the row no
    // longer holds what was shown, commit writes the typed 1,234.57, read back as 1234.57.
    ASSERT_TRUE(customers.setValue(QStringLiteral("Price"), Value(5.0)));
    EXPECT_EQ(price.text(), shownPrice);
    ASSERT_TRUE(binder.commit());
    EXPECT_EQ(customers.value(QStringLiteral("Price")), Value(1234.57));
}

TEST_P(FieldBinderTest, FormattedNumbersAndTwoDigitYearsAreReadBack)
{
    binder.load();
    // The group separator is read back: 2,345.5 becomes 2345.5 and then shows again as 2,345.50.
    type(price, QStringLiteral("2,345.5"));
    type(since, QStringLiteral("3/4/24"));  // month/day/two-digit year in every locale
    ASSERT_TRUE(binder.commit());
    EXPECT_EQ(price.text(), QStringLiteral("2,345.50"));  // shown again in its format
    ASSERT_TRUE(customers.update()) << error().toStdString();
    EXPECT_EQ(stored(QStringLiteral("Price")), Value(2345.5));
    EXPECT_EQ(stored(QStringLiteral("Since")).toDateTime().date(), QDate(2024, 3, 4));

    // A date outside the window shows all four digits, so it reads back.
    ASSERT_TRUE(customers.setValue(QStringLiteral("Since"), Value(QDate(1924, 3, 3))));
    EXPECT_TRUE(since.text().contains(QStringLiteral("1924"))) << since.text().toStdString();
    // The added space makes the text differ from what was shown, so commit reads it back and gets
    // 1924, since all four digits are there.
    type(since, since.text() + QLatin1Char(' '));
    ASSERT_TRUE(binder.commit());
    EXPECT_EQ(customers.value(QStringLiteral("Since")).toDateTime().date(), QDate(1924, 3, 3));
}

TEST_P(FieldBinderTest, AnotherCurrentRowShowsInEveryBox)
{
    ASSERT_TRUE(database.connection().execute(QStringLiteral("INSERT INTO Customer (CompanyName) VALUES ('Beta')")));
    // requery reloads the rowset, and its first row shows in the boxes without a load call.
    ASSERT_TRUE(customers.requery());
    EXPECT_EQ(name.text(), QStringLiteral("Acme"));  // read again: shown again
    type(name, QStringLiteral("Typed"));
    ASSERT_TRUE(customers.moveNext());
    EXPECT_EQ(name.text(), QStringLiteral("Beta"));
    // Moving to another row drops the typing unsaved; the new row's Null Price shows as empty.
    EXPECT_FALSE(binder.isDirty());
    EXPECT_TRUE(price.text().isEmpty());
    ASSERT_TRUE(customers.addNew());
    EXPECT_TRUE(name.text().isEmpty());
}

// Every test of the suite runs once per locale name.
INSTANTIATE_TEST_SUITE_P(Locales, FieldBinderTest, ::testing::Values("C", "en_US"));

}  // namespace

namespace {

// A date stored with its time of day (the register stores its sales so)
// shows as its day, as a day stored alone does; the box left as shown
// writes nothing, so the time stays.
TEST_P(FieldBinderTest, ADateWithItsTimeOfDayShowsAsItsDay)
{
    binder.load();
    const QDateTime stamped(QDate(2026, 3, 10), QTime(23, 59, 30));
    ASSERT_TRUE(customers.setValue(QStringLiteral("Since"), Value(stamped)));
    const QString shown = since.text();
    ASSERT_TRUE(customers.setValue(QStringLiteral("Since"), Value(QDateTime(QDate(2026, 3, 10), QTime(0, 0)))));
    // The stamped value and the midnight one show alike, with no time part.
    EXPECT_EQ(shown, since.text());
    EXPECT_FALSE(shown.contains(QLatin1Char(':'))) << shown.toStdString();
    ASSERT_TRUE(customers.setValue(QStringLiteral("Since"), Value(stamped)));
    // The box was not typed into, so commit leaves the stamped time in the row.
    ASSERT_TRUE(binder.commit());
    EXPECT_EQ(customers.value(QStringLiteral("Since")).toDateTime(), stamped);
}

}  // namespace
