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

class FieldBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(database.isReady());
        Connection &c = database.connection();
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Customer (CustomerKey %1, CompanyName varchar(12), "
                                             "Taxable integer NOT NULL DEFAULT 0, Terms integer, Notes text)")
                                  .arg(c.dialect().autoKeyType())));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Customer (CompanyName, Taxable, Terms) VALUES ('Acme', 1, 2)")));
        ASSERT_TRUE(customers.open(c, QStringLiteral("SELECT * FROM Customer"), {}, LockType::Optimistic));
        customers.setUpdateTarget(QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
        terms.addItem(QStringLiteral("Net 10"), 1);
        terms.addItem(QStringLiteral("Net 30"), 2);
        binder.setRecordset(&customers);
        binder.bind(&name, QStringLiteral("companyname"));
        binder.bind(&taxable, QStringLiteral("Taxable"));
        binder.bind(&terms, QStringLiteral("Terms"), FieldBinder::ComboMode::ItemData);
        binder.bind(&notes, QStringLiteral("Notes"));
    }
    test::TestDatabase database;
    Recordset customers;
    FieldBinder binder;
    QLineEdit name;
    QLineEdit notes;
    QCheckBox taxable;
    QComboBox terms;
};

TEST_F(FieldBinderTest, LoadShowsTheRowAndTakesMaximumLengths)
{
    binder.load();
    EXPECT_EQ(name.text(), QStringLiteral("Acme"));
    EXPECT_EQ(name.maxLength(), 12);
    EXPECT_TRUE(taxable.isChecked());
    EXPECT_EQ(terms.currentText(), QStringLiteral("Net 30"));
    EXPECT_FALSE(binder.isDirty());  // loading is no change
}

TEST_F(FieldBinderTest, UserChangesAreTrackedAndWrittenBack)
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

TEST_F(FieldBinderTest, AtTheEndOfTheRowsetControlsAreEmpty)
{
    customers.moveNext();
    binder.load();
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_FALSE(taxable.isChecked());
    EXPECT_EQ(terms.currentIndex(), -1);
}

}  // namespace
