/*
 * Checks the column name catalogue, which is shared through static calls. A name registered in one
 * spelling comes back in that spelling when asked for in any case, and the first spelling
 * registered wins. Names never registered come back as given. Boolean flags and text sizes are
 * also looked up without regard to case.
 */
#include "platform/db/columncatalogue.h"

#include <gtest/gtest.h>

using namespace tiz::db;

namespace {

TEST(ColumnCatalogueTest, RestoresFoldedLabelsOnly)
{
    // The catalogue is shared static state, so the test empties it first and again at the end,
    // leaving nothing behind for other tests.
    ColumnCatalogue::clear();
    ColumnCatalogue::registerName(QStringLiteral("PKey"));
    ColumnCatalogue::registerName(QStringLiteral("Pkey"));  // a later spelling does not replace it
    ColumnCatalogue::registerName(QStringLiteral("InvNomer"));
    EXPECT_EQ(ColumnCatalogue::canonical(QStringLiteral("pkey")), QStringLiteral("PKey"));
    EXPECT_EQ(ColumnCatalogue::canonical(QStringLiteral("invnomer")), QStringLiteral("InvNomer"));
    EXPECT_EQ(ColumnCatalogue::canonical(QStringLiteral("Total")), QStringLiteral("Total"));  // quoted in its own spelling
    EXPECT_EQ(ColumnCatalogue::canonical(QStringLiteral("unknown")), QStringLiteral("unknown"));
    ColumnCatalogue::registerBoolean(QStringLiteral("DefaultEmail"));
    EXPECT_TRUE(ColumnCatalogue::isBoolean(QStringLiteral("defaultemail")));
    EXPECT_FALSE(ColumnCatalogue::isBoolean(QStringLiteral("Email")));
    ColumnCatalogue::registerTextSize(QStringLiteral("Customer"), QStringLiteral("Phone"), 20);
    // Table and column are both matched without regard to case: registered as Customer and Phone,
    // they are found as customer and PHONE.
    EXPECT_EQ(ColumnCatalogue::textSize(QStringLiteral("customer"), QStringLiteral("PHONE")), 20);
    ColumnCatalogue::clear();
    EXPECT_EQ(ColumnCatalogue::canonical(QStringLiteral("pkey")), QStringLiteral("pkey"));
}

}  // namespace
