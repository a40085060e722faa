/*
 * Tests UserRights::apply and UserRights::restore on FakeMainWindow, which starts with eight
 * navigation rows and treats unset commands as visible, except the two estimate commands hidden in
 * the design. allRights gives a value to every column UserRights::allColumns lists, so a test
 * changes one right by overwriting its entry. Withheld rights hide or grey commands and drop or
 * reorder rows. restore after a user's apply brings back the designed rows and command states;
 * without one it leaves the window untouched.
 */
#include "core/login/userrights.h"
#include "fakemainwindow.h"

#include <gtest/gtest.h>

using tiz::core::UserRightValues;
using tiz::core::UserRights;
using tiz::test::FakeMainWindow;

namespace {

UserRightValues allRights(bool granted)
{
    UserRightValues rights;
    // Each listed column gets the same value, so apply sees no right missing from the map.
    for (const QString &column : UserRights::allColumns())
        rights.insert(column, granted);
    return rights;
}

} // namespace

TEST(UserRightsTest, ItemsWithheldAndInvoicesGrantedLeaveTheNavigationWithoutItems)
{
    FakeMainWindow window;
    UserRightValues rights = allRights(true);
    rights[QStringLiteral("ProductList")] = false;
    UserRights::apply(window, rights);
    EXPECT_EQ(window.captions(),
        QStringList({ "Receiving", "Shipping", "Transfers", "Reports", "Vendors", "Customers",
            "Locations" }));
    // Shipping sits second but keeps the tab number 8 of its designed row.
    EXPECT_EQ(window.rows.at(1), qMakePair(QStringLiteral("Shipping"), 8));
    EXPECT_FALSE(window.isCommandVisible(QStringLiteral("mnuListProduct")));
    // cmdInvoice stays visible because the invoice right is granted while only ProductList is
    // withheld.
    EXPECT_TRUE(window.isCommandVisible(QStringLiteral("cmdInvoice")));
    // The estimate commands, hidden in the design, show for a user with the right.
    EXPECT_TRUE(window.isCommandVisible(QStringLiteral("mnuListEstimates")));
}

TEST(UserRightsTest, VendorsWithheldGreyTheMenuEntryAndKeepTheRow)
{
    FakeMainWindow window;
    UserRightValues rights = allRights(true);
    rights[QStringLiteral("VendorList")] = false;
    UserRights::apply(window, rights);
    EXPECT_TRUE(window.isCommandVisible(QStringLiteral("mnuListVendor")));
    // A withheld vendor right greys the menu entry instead of hiding it, and the Vendors row
    // stays.
    EXPECT_FALSE(window.isCommandEnabled(QStringLiteral("mnuListVendor")));
    EXPECT_TRUE(window.captions().contains(QStringLiteral("Vendors")));
}

TEST(UserRightsTest, NoRightsLeaveOnlyTheVendorRowAndHideEveryCommandOfARight)
{
    FakeMainWindow window;
    UserRights::apply(window, allRights(false));
    // With no rights at all, Vendors is the only navigation row left.
    EXPECT_EQ(window.captions(), QStringList { "Vendors" });
    for (const char *name : { "mnuListCompany", "mnuOurCompany", "cmdInvoice", "mnuListInvoices",
             "cmdNewCustomer", "mnuNewCustomer", "cmdnewInvoice", "mnuNewInvoice", "cmdNewProduct",
             "mnuNewProduct", "cmdnewReceive", "mnuNewReceiver", "mnuNewVendor", "cmdSaleReceipt",
             "mnuBackup", "mnuRestore", "mnuNewTransfer" })
        EXPECT_FALSE(window.isCommandVisible(QString::fromLatin1(name))) << name;
    // The "Create New:" vendor button has no right of its own.
    EXPECT_TRUE(window.isCommandVisible(QStringLiteral("cmdNewVendor")));
}

TEST(UserRightsTest, AnAdministratorLoginAfterUsersRestoresTheWindowAsDesigned)
{
    FakeMainWindow window;
    // A copy of the designed rows, compared after restore.
    const auto before = window.rows;
    UserRightValues first = allRights(false);
    first[QStringLiteral("EstimateList")] = true;
    UserRights::apply(window, first);
    // Two applies in a row are followed by restore, which returns to the design and not to the
    // first user's state.
    UserRights::apply(window, allRights(true)); // a second user in between
    UserRights::restore(window);
    EXPECT_EQ(window.rows, before);
    EXPECT_TRUE(window.isCommandVisible(QStringLiteral("mnuListCompany")));
    EXPECT_TRUE(window.isCommandEnabled(QStringLiteral("mnuListVendor")));
    // The first user's estimate right showed this command; restore hides it again as the design
    // has it.
    EXPECT_FALSE(window.isCommandVisible(QStringLiteral("mnuListEstimates")));

    // Without a user login before, the administrator's login changes nothing.
    window.clearNavigation();
    // The cleared rows stay empty, so restore without a user apply before it adds no rows.
    UserRights::restore(window);
    EXPECT_TRUE(window.rows.isEmpty());
}
