// Data field names find their columns exactly, as the renderer resolves them.

#include "platform/db/recordset.h"
#include "support/testdatabase.h"
#include "templates/utilities/fieldindex.h"

#include <gtest/gtest.h>

using namespace tiz;

// FieldIndex trims the name but compares case exactly, returning the 0-based column or -1 for no
// match, a blank name or a null recordset; "PaymentTerm" is column 1, after "Code".
TEST(FieldIndex, FindsTrimmedNamesWithTheirCase)
{
    test::TestDatabase database;
    ASSERT_TRUE(database.isReady());
    db::Recordset rows;
    ASSERT_TRUE(rows.open(database.connection(),
                          QStringLiteral("SELECT 1 AS \"Code\", 2 AS \"PaymentTerm\"")));
    EXPECT_EQ(modFunctions::FieldIndex(&rows, QStringLiteral("PaymentTerm")), 1);
    EXPECT_EQ(modFunctions::FieldIndex(&rows, QStringLiteral("  PaymentTerm ")), 1);
    EXPECT_EQ(modFunctions::FieldIndex(&rows, QStringLiteral("paymentterm")), -1);
    EXPECT_EQ(modFunctions::FieldIndex(&rows, QStringLiteral("   ")), -1);
    EXPECT_EQ(modFunctions::FieldIndex(nullptr, QStringLiteral("Code")), -1);
}
