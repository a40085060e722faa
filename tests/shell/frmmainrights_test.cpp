/*
 * Applies a set of user rights to a main window whose connection never opens, then checks which
 * navigation rows and commands remain. It then restores the rights and expects the designed rows
 * and states to come back. restoreNavigation runs first, so the captions taken before the rights
 * are applied serve as the baseline.
 */
#include "core/login/userrights.h"
#include "shell/frmmain.h"
#include "shell/navigationlist.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Captions are collected in row order, so a comparison checks both which rows remain and their
// order.
QStringList rows(const NavigationList &list)
{
    QStringList captions;
    for (int row = 0; row < list.count(); ++row)
        captions << list.item(row)->text();
    return captions;
}

} // namespace

TEST(FrmMainRightsTest, AUsersRightsHideTheWindowsCommandsAndTheAdministratorGetsThemBack)
{
    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    frmMain window;
    window.setConnectionOpener([] { return false; });
    window.restoreNavigation();
    const QStringList designed = rows(*window.List1);

    tiz::core::UserRightValues rights;
    // Every known right column starts granted, so only the three set to false below take effect.
    for (const QString &column : tiz::core::UserRights::allColumns())
        rights.insert(column, true);
    rights[QStringLiteral("ProductList")] = false;
    rights[QStringLiteral("InvoiceNew")] = false;
    rights[QStringLiteral("VendorList")] = false;
    tiz::core::UserRights::apply(window, rights);

    EXPECT_EQ(rows(*window.List1),
        QStringList({ "Receiving", "Shipping", "Transfers", "Reports", "Vendors", "Customers",
            "Locations" }));
    EXPECT_FALSE(window.menuEntry(QStringLiteral("mnuListProduct"))->isVisible());
    EXPECT_FALSE(window.menuEntry(QStringLiteral("mnuListVendor"))->isEnabled());
    EXPECT_TRUE(window.button(QStringLiteral("cmdnewInvoice"))->isHidden());
    // Under these rights mnuListEstimates is visible, yet after restore it is hidden. Restore
    // therefore returns to the designed state rather than showing everything.
    EXPECT_TRUE(window.menuEntry(QStringLiteral("mnuListEstimates"))->isVisible());

    tiz::core::UserRights::restore(window);
    EXPECT_EQ(rows(*window.List1), designed);
    EXPECT_TRUE(window.menuEntry(QStringLiteral("mnuListProduct"))->isVisible());
    EXPECT_TRUE(window.menuEntry(QStringLiteral("mnuListVendor"))->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("cmdnewInvoice"))->isHidden());
    EXPECT_FALSE(window.menuEntry(QStringLiteral("mnuListEstimates"))->isVisible());
}
