// The wizard's reports as the catalogue gives them.
#include "reports/wizard/reportcatalogue.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace tiz::reports;

namespace {

// Captions come in field order, so a caption's position equals the field index that wizard rows
// refer to.
QStringList captionsOf(const ReportEntry &entry)
{
    QStringList captions;
    for (const ReportField &field : entry.fields)
        captions << field.caption;
    return captions;
}

TEST(ReportCatalogue, VendorsReadTheCustomerFieldsUnderTheirOwnCaptions)
{
    const ReportEntry vendors = *ReportCatalogue::entry("Vendors Report");
    const ReportEntry customers = *ReportCatalogue::entry("Customers Report");
    // The vendor entry reuses the customer layout, but under vendor captions at positions 2 and 5.
    EXPECT_EQ(captionsOf(vendors).mid(0, 7), QStringList({"Nothing", "Group", "Vendor", "Company Name", "Phone",
                                                          "Sum Receiving", "Billing Address 1"}));
    EXPECT_EQ(captionsOf(vendors).last(), "Web");
    EXPECT_EQ(captionsOf(customers)[2], "Customer");
    EXPECT_EQ(captionsOf(customers)[5], "Sum Invoices");
    EXPECT_EQ(vendors.title, "Vendor Report");
    EXPECT_EQ(vendors.source, "VendorBalance");
    EXPECT_EQ(customers.title, "Customer Report");
}

TEST(ReportCatalogue, OverstockSharesTheReorderEntryUnderItsOwnName)
{
    const ReportEntry overstock = *ReportCatalogue::entry("Overstock Report");
    const ReportEntry reorder = *ReportCatalogue::entry("Reorder Report");
    EXPECT_EQ(overstock.name, "Overstock Report");
    // Looked up by its own name, the entry keeps that name but prints under the reorder title.
    EXPECT_EQ(overstock.title, "Reorder Report");
    EXPECT_EQ(captionsOf(overstock), captionsOf(reorder));
    EXPECT_EQ(overstock.spareField, reorder.spareField);
}

TEST(ReportCatalogue, EveryReportOffersElevenFieldsAndANumberAsItsSpare)
{
    for (const QString &name : ReportCatalogue::names()) {
        const ReportEntry entry = *ReportCatalogue::entry(name);
        // At least twelve fields: "Nothing" at index 0 plus eleven real fields.
        EXPECT_GE(entry.fields.size(), 12) << name.toStdString();
        EXPECT_EQ(entry.fields[0].caption, "Nothing");
        // value() keeps an out-of-range spare index from reading past the list.
        EXPECT_TRUE(entry.fields.value(entry.spareField).isNumber()) << name.toStdString();
    }
}

TEST(ReportCatalogue, AnUnknownNameGivesNoEntry)
{
    EXPECT_FALSE(ReportCatalogue::entry("Stock Report").has_value());
    // Lookup is by exact name, so a name that differs only in letter case finds nothing.
    EXPECT_FALSE(ReportCatalogue::entry("inventory report").has_value());
}

}  // namespace
