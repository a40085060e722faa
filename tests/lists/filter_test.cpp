// The filter dialog: rows by list, the statement's date range, Cancel, and
// the criteria kept in the list's section.

#include "core/settings/modini.h"
#include "lists/filter/filter.h"
#include "support/manualclock.h"
#include "support/temporaryappfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// One dialog is loaded twice with different lists. The second Form_Load must relabel and reshow
// the rows, e.g. the Balance row shown for customers becomes "Price:" for products.
TEST(FilterDialog, RowsAndCaptionsFollowTheList)
{
    // Settings are read from and written to this folder's settings path, so criteria kept by other
    // tests cannot show up here.
    tiz::test::TemporaryAppFolder folder;
    Filter filter;
    filter.pbCurrent_Form = "CustomerList";
    ASSERT_TRUE(filter.Form_Load());
    EXPECT_EQ(filter.chkNumber->text(), "Name from");
    EXPECT_TRUE(filter.chkTotal->isHidden());
    EXPECT_TRUE(filter.txtDateFrom->isHidden());
    EXPECT_FALSE(filter.chkBalance->isHidden());
    filter.pbCurrent_Form = "ProductList";
    ASSERT_TRUE(filter.Form_Load());
    EXPECT_EQ(filter.chkBalance->text(), "Price:");
    EXPECT_EQ(filter.chkGroup->text(), "Department");
    EXPECT_FALSE(filter.chkLocation->isHidden());
}

// The inner scope ends the first dialog before the stored section is read back, and before a
// second dialog loads it.
TEST(FilterDialog, OkStoresTheCriteriaAndTheNextLoadRestoresThem)
{
    tiz::test::TemporaryAppFolder folder;
    {
        Filter filter;
        filter.pbCurrent_Form = "ProductList";
        ASSERT_TRUE(filter.Form_Load());
        filter.chkBalance->setChecked(true);
        filter.cmbBalance->setCurrentText(">");
        // The amount is stored as typed ("12,5") but bound as the number 12.5.
        filter.txtBalance->setText("12,5");
        ASSERT_TRUE(filter.cmdOK_Click());
        EXPECT_TRUE(filter.pbFilterIni);
        // On the product list the Balance row compares SalesPrice.
        EXPECT_EQ(filter.pbCondition.text, "SalesPrice > ?");
        EXPECT_EQ(filter.pbCondition.values, QList<tiz::Value> { tiz::Value(12.5) });
    }
    EXPECT_EQ(
        modINI::GetProfileValue(folder.settingsPath(), "ProductList", "txtBalance", "-"), "12,5");
    // A status that was never chosen is stored as -1.
    EXPECT_EQ(
        modINI::GetProfileValue(folder.settingsPath(), "ProductList", "cmbStatus", "-"), "-1");
    Filter again;
    again.pbCurrent_Form = "ProductList";
    ASSERT_TRUE(again.Form_Load());
    EXPECT_TRUE(again.chkBalance->isChecked());
    // A restored check enables its text box, while the unchecked Name row keeps its box disabled.
    EXPECT_TRUE(again.txtBalance->isEnabled());
    EXPECT_FALSE(again.txtName->isEnabled());
    // A non-numeric amount is cleared when the box is left.
    again.txtBalance->setText("many");
    emit again.txtBalance->editingFinished();
    EXPECT_TRUE(again.txtBalance->text().isEmpty());
}

// The clock is fixed at 17 Mar 2024, 9:00, so the default period is predictable.
TEST(FilterDialog, TheStatementAsksForAPeriodAndCancelForgetsIt)
{
    tiz::test::TemporaryAppFolder folder;
    tiz::test::ManualClock clock(QDateTime(QDate(2024, 3, 17), QTime(9, 0)));
    Filter filter;
    filter.pbCurrent_Form = "Statement";
    ASSERT_TRUE(filter.Form_Load());
    EXPECT_EQ(filter.windowTitle(), "Statement");
    // OK with the default dates gives the first of the month through today.
    ASSERT_TRUE(filter.cmdOK_Click());
    EXPECT_EQ(filter.pbDateFrom, "03/01/24");
    EXPECT_EQ(filter.pbDateTo, "03/17/24");
    // The upper value is bound one day past the shown To date (18 Mar for 03/17/24).
    EXPECT_EQ(filter.pbCondition.values,
        (QList<tiz::Value> { tiz::Value(QDate(2024, 3, 1)), tiz::Value(QDate(2024, 3, 18)) }));
    EXPECT_FALSE(filter.pbFilterIni); // the statement leaves the lists' state alone

    // An unreadable From date leaves the earlier pbDateFrom unchanged.
    filter.txtDateFrom->setText("no date");
    ASSERT_TRUE(filter.cmdOK_Click());
    EXPECT_EQ(filter.pbDateFrom, "03/01/24"); // kept
    filter.cmdCancel_Click();
    EXPECT_TRUE(filter.pbFilter_String.isEmpty());
}
