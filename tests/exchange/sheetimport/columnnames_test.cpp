// The column names a workbook's first row gives.
#include "exchange/sheetimport/columnnames.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

TEST(ColumnNames, BlankNamesGetTheirNumberAndRepeatsBecomeUnique)
{
    const QStringList first = { QStringLiteral("Code"), QString(), QStringLiteral("Price"),
                                QStringLiteral("price"), QStringLiteral(" "), QStringLiteral("Price") };
    const QStringList expected = { QStringLiteral("Code"), QStringLiteral("F2"), QStringLiteral("Price"),
                                   QStringLiteral("price1"), QStringLiteral("F5"), QStringLiteral("Price2") };
    EXPECT_EQ(tiz::sheetimport::uniqueColumnNames(first), expected);
}
